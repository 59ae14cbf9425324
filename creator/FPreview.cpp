/*
 * Dresses the page and ties its three buttons to handlers that read the project at the moment of
 * the click, so a changed setting shows at the next preview without reloading the page. Without a
 * project each handler returns silently. The first checks the preview picture itself, while the
 * other two share CheckUIFile. A missing file, or an exception while the picture or the settings
 * window is loaded, ends in a message box and the page stays usable.
 */
#include "FPreview.h"

#include "BitmapImage.h"
#include "CreatorGlyphs.h"
#include "CreatorPage.h"
#include "DesignedWindowHost.h"
#include "FPreviewDisplay.h"
#include "FileUtil.h"
#include "MessageBoxes.h"
#include "PreviewPictures.h"
#include "uCreatorProject.h"
#include "uOVForms.h"
#include "ui_FPreview.h"

#include <QPointer>
#include <QShowEvent>
#include <exception>

// Only a reference to the services is kept, so the caller's object must outlive the page.
TfmPreview::TfmPreview(const TCreatorServices& services, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TfmPreview>()), FServices(services) {
    ui->setupUi(this);
    MakeWhitePage(this);
    const std::pair<QLabel*, TPreviewPicture> pictures[] = {
        {ui->Image1, TPreviewPicture::DisplayProperties},
        {ui->Image2, TPreviewPicture::ScreensaverSettings},
        {ui->Image3, TPreviewPicture::RunScreensaver}};
    // The pictures are made to the labels' designed sizes, which are known only once setupUi has
    // run.
    for (const auto& [image, picture] : pictures)
        image->setPixmap(QPixmap::fromImage(PreviewPagePicture(picture, image->size())));
    for (QLabel* label : {ui->Label1, ui->Label2, ui->Label3}) {
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
    }
    for (QPushButton* button : {ui->Button1, ui->Button2, ui->Button3})
        button->setIcon(QIcon(QPixmap::fromImage(SmallGlyph(TSmallGlyph::Play))));
    for (QFrame* rule : {ui->Bevel1, ui->Bevel2}) {
        QPalette light = rule->palette();
        light.setColor(QPalette::WindowText, QColor(220, 222, 230));
        rule->setPalette(light);
    }
    connect(ui->Button1, &QPushButton::clicked, this, [this] { JetButton1Click(); });
    connect(ui->Button2, &QPushButton::clicked, this, [this] { JetButton2Click(); });
    connect(ui->Button3, &QPushButton::clicked, this, [this] { JetButton3Click(); });
}

TfmPreview::~TfmPreview() = default;

void TfmPreview::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window
    // returns. Only a show made by the program puts the page back at its parent's top-left corner.
    if (!event->spontaneous()) move(0, 0);
}

void TfmPreview::JetButton1Click() {
    if (!CreatorProject) return;
    const std::string& preview = CreatorProject->Setting.PreviewFile;
    if (!FileExists(preview)) {
        MessageDlg(preview.empty() ? QStringLiteral("You have not specified the preview image.\r\n"
                                                    "Please go to Settings page to configure it.")
                                   : QStringLiteral("Invalid preview file.\r\nPlease configure it in Settings page."),
                   TDlgKind::Information, QMessageBox::Ok, this);
        return;
    }
    // The mock belongs to the page: should the page go while it is open,
    // the mock goes with it.
    QPointer<TfmDPPreview> mock = new TfmDPPreview(this);
    // The picture is loaded before the dialog opens, so a damaged file leads to the message alone
    // and never to an empty mock.
    try {
        mock->LoadPreview(preview);
    } catch (const std::exception& e) {
        delete mock;
        MessageDlg(QStringLiteral("The preview picture \"%1\" cannot be shown.\n%2")
                       .arg(FromStored(preview), FromStored(e.what())),
                   TDlgKind::Error, QMessageBox::Ok, this);
        return;
    }
    // exec() runs an event loop of its own, in which the page may be destroyed. Nothing of the
    // page may be used after this line.
    mock->exec();
    // If the page took the mock with it, the QPointer is null by now and the delete does nothing;
    // a plain pointer would delete it twice.
    delete mock;
}

// CreatorProject must be set. The callers test it first in the same condition, and the order of
// that "||" keeps a null project from getting here.
bool TfmPreview::CheckUIFile() {
    const std::string& uiFile = CreatorProject->UISetting.UIFile;
    if (uiFile.empty()) {
        MessageDlg(NoGuiFileMessage(), TDlgKind::Confirmation, QMessageBox::Ok, this);
        return false;
    }
    if (!FileExists(uiFile)) {
        MessageDlg(GuiFileNotFoundMessage(uiFile), TDlgKind::Confirmation, QMessageBox::Ok, this);
        return false;
    }
    return true;
}

void TfmPreview::JetButton2Click() {
    if (!CreatorProject || !CheckUIFile()) return;
    // A damaged file or one without "MainWindow" is said in plain words; no
    // window opens then.
    try {
        // The file is read afresh at each click, so the window follows what was last saved to it.
        // One try block covers both loading the forms and showing the window.
        TOVForms forms;
        forms.LoadFromFile(CreatorProject->UISetting.UIFile);
        ShowConfigWindow(forms, *CreatorProject, "MainWindow");
    } catch (const std::exception& e) {
        MessageDlg(QStringLiteral("The settings window of \"%1\" cannot be shown.\n%2")
                       .arg(FromStored(CreatorProject->UISetting.UIFile), FromStored(e.what())),
                   TDlgKind::Error, QMessageBox::Ok, this);
    }
}

void TfmPreview::JetButton3Click() {
    if (!CreatorProject || !CheckUIFile()) return;
    // The slideshow service is optional: when none is supplied, the click ends after the file
    // check without a message.
    if (FServices.RunSlideShow) FServices.RunSlideShow(*CreatorProject);
}
