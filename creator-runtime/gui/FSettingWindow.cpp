/*
 * Carries a TUserSettings record into the dialog's controls and back. The constructor publishes
 * the generated form's widgets through the class's own fields and wires the buttons. After that,
 * SetValues fills the controls and Values builds a new record from them. OK goes through
 * Button1Click, which accepts only when the duration text converts, so a Values call on the same
 * text afterwards does not throw.
 */
#include "FSettingWindow.h"

#include "MessageBoxes.h"
#include "TUpDown.h"
#include "LinkLabel.h"
#include "ui_FSettingWindow.h"
#include "uCommonUtil.h"

#include <QGuiApplication>
#include <QRegularExpressionValidator>
#include <QScreen>

namespace {

// An index outside the list falls back to item 0. An ImageSize of -1, for instance, shows the
// first item, and Values then returns 0 for it.
void SelectItem(QComboBox* box, int index) { box->setCurrentIndex(index >= 0 && index < box->count() ? index : 0); }

}  // namespace

TfmSettingWindow::TfmSettingWindow(QWidget* owner) : QDialog(owner), ui(std::make_unique<Ui::TfmSettingWindow>()) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    cbImageSize = ui->cbImageSize;
    cbShowImageMode = ui->cbShowImageMode;
    tbSpeed = ui->tbSpeed;
    Label3 = ui->Label3;
    txtDuration = ui->txtDuration;
    UpDown1 = ui->UpDown1;
    cbMusic = ui->cbMusic;
    cbSound = ui->cbSound;
    cbTransition = ui->cbTransition;
    cbDirectX = ui->cbDirectX;
    cbImageQuality = ui->cbImageQuality;
    Button1 = ui->Button1;
    Button2 = ui->Button2;

    // The pattern also matches an empty field, so typing alone does not guarantee a number;
    // Button1Click checks for that.
    txtDuration->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), this));
    UpDown1->SetRange(kMinDuration, kMaxDuration);
    UpDown1->SetAssociate(txtDuration);
    UpDown1->SetPosition(kMinDuration);
    connect(Label3, &TLinkLabel::clicked, this, [this] { Label3Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here because the unique_ptr must see the complete Ui class to delete it, and the header
// only declares that class.
TfmSettingWindow::~TfmSettingWindow() = default;

void TfmSettingWindow::SetValues(const TUserSettings& values) {
    SelectItem(cbImageSize, values.ImageSize);
    SelectItem(cbShowImageMode, values.ImageMode);
    tbSpeed->setValue(values.Speed);  // -1 (a speed not in the table) shows 0
    cbSound->setChecked(values.Sound);
    cbMusic->setChecked(values.Music);
    cbTransition->setChecked(values.Transition);
    cbDirectX->setChecked(values.DirectX);
    SelectItem(cbImageQuality, values.DirectXQuality);
    UpDown1->SetPosition(values.Duration);
}

TUserSettings TfmSettingWindow::Values() const {
    TUserSettings values;
    values.ImageSize = cbImageSize->currentIndex();
    values.ImageMode = cbShowImageMode->currentIndex();
    values.Speed = tbSpeed->value();
    values.Sound = cbSound->isChecked();
    values.Music = cbMusic->isChecked();
    values.Transition = cbTransition->isChecked();
    // The duration comes from the typed text, not from UpDown1's position, so this line can throw
    // EConvertError.
    values.Duration = StrToInt(txtDuration->text().toStdString());
    values.DirectX = cbDirectX->isChecked();
    values.DirectXQuality = cbImageQuality->currentIndex();
    return values;
}

void TfmSettingWindow::Label3Click() { tbSpeed->setValue(kNormalSpeed); }

void TfmSettingWindow::Button1Click() {
    try {
        (void)StrToInt(txtDuration->text().toStdString());
    } catch (const EConvertError&) {
        MessageDlg(QStringLiteral("Please enter how many seconds each picture is shown."), TDlgKind::Warning,
                   QMessageBox::Ok, this);
        txtDuration->setFocus();
        return;
    }
    accept();
}

void TfmSettingWindow::setVisible(bool visible) {
    if (visible && !isVisible()) {
        // The size must be settled first, because the centring uses width and height. On a free
        // area 1920 wide, a dialog 400 wide starts at 959 - 200 = 759. Showing a dialog that is
        // already visible does not move it.
        adjustSize();
        const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
        if (screen)
            move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    }
    QDialog::setVisible(visible);
}
