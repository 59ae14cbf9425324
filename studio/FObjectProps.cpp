/*
 * Moves one overlay object's values into a dialog's controls and, on OK, back again. The caller
 * sets GifObject before the dialog shows, since the first show event fills the controls from it.
 * Edits stay in the controls until Button1Click writes them all and accepts, so any other way out
 * leaves the object untouched. Signals connected in the constructor keep the file picture and the
 * enabled state of the dependent edits in step, also while the controls are being filled.
 */
#include "FObjectProps.h"

#include "BitmapImage.h"
#include "FileUtil.h"
#include "PictureLoader.h"
#include "uExportDialogKit.h"
#include "uOVProject.h"
#include "uObject.h"
#include "ui_FObjectProps.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QShowEvent>

#include <climits>

namespace {

// A combo box's item index as stored: a byte, 255 for none.
uint8_t StoredIndex(int index) { return uint8_t(index < 0 ? 255 : index); }

// Keeps the index within the list: in a box of five items, 4 selects the last one, while 7 or the
// stored 255 selects none. A box showing none gives -1 and is stored as 255 again.
void ShowIndex(QComboBox* box, int index) { box->setCurrentIndex(index < box->count() ? index : -1); }

// The item whose text the box shows, -1 when the text is none of them.
int ShownIndex(const QComboBox* box) {
    // In an editable box the typed text can differ from the current item, so there the text
    // decides; elsewhere the current index is enough.
    if (!box->isEditable()) return box->currentIndex();
    return box->findText(box->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
}

// The image fitted into the label's fixed size (keeping its proportions,
// whole pixels repeated or dropped); enlarge: smaller images grow to fit too.
// The pixmap has pixels of its own: image may wrap a bitmap that goes when
// the caller returns, and an image of the right size would be shared as it is.
QPixmap Fitted(const QImage& image, const QLabel* label, bool enlarge) {
    // The frame takes its width on both sides: a label 150 wide with a frame of 1 leaves room for
    // 148 pixels.
    const int frame = 2 * label->frameWidth();
    const QSize room(label->maximumWidth() - frame, label->maximumHeight() - frame);
    const bool fits = image.width() <= room.width() && image.height() <= room.height();
    // With room for 150 by 110, an image of 300 by 100 becomes 150 by 50. One of 40 by 30 stays as
    // it is unless enlarge is set, which makes it 147 by 110 or close to it.
    const QImage shown = !enlarge && fits ? image : image.scaled(room, Qt::KeepAspectRatio, Qt::FastTransformation);
    return QPixmap::fromImage(shown.copy());
}

}  // namespace

TfmObjectProps::TfmObjectProps(QWidget* owner) : QDialog(owner), ui(std::make_unique<Ui::TfmObjectProps>()) {
    ui->setupUi(this);
    // A spin box's usual range of 0 to 99 would silently change larger or negative stored values
    // as they are shown, and OK would then store the changed ones.
    for (QSpinBox* box : {ui->txtPosLeft, ui->txtPosTop, ui->txtDisplayTime, ui->txtDurSecond, ui->txtDurCycle,
                          ui->txtAreaLeft, ui->txtAreaTop, ui->txtAreaRight, ui->txtAreaBottom})
        box->setRange(INT_MIN, INT_MAX);
    connect(ui->Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(ui->Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->txtFilenameButton, &QToolButton::clicked, this, [this] { txtFilenameButtonClick(); });
    connect(ui->txtFilename, &QLineEdit::textChanged, this, [this] { txtFilenameChange(); });
    connect(ui->cbPosType, &QComboBox::currentIndexChanged, this, [this] { UpdateControlStatus(); });
    connect(ui->grpDuration, &QButtonGroup::buttonToggled, this, [this] { UpdateControlStatus(); });
    // Sets the enabled states for the controls as the form first leaves them, before any object is
    // shown.
    UpdateControlStatus();
}

TfmObjectProps::~TfmObjectProps() = default;

void TfmObjectProps::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show event comes from the window system, for instance when a minimized window
    // is restored. Filling the controls again then would throw away the user's edits.
    if (!event->spontaneous()) FormShow();
}

void TfmObjectProps::FormShow() { ObjectToControls(); }

void TfmObjectProps::ShowProjectPicture(const TProject& project) {
    const QImage picture = WrapBitmap(project.Picture);
    if (picture.isNull())
        ui->imgPreview->clear();
    else
        ui->imgPreview->setPixmap(Fitted(picture, ui->imgPreview, true));
}

void TfmObjectProps::SetRadioGroup(QButtonGroup* group, QAbstractButton* on) {
    // An exclusive group cannot show none of its buttons on: a value that
    // names none of them turns them all off.
    group->setExclusive(false);
    // With on null every button ends up unchecked. Turning exclusivity on again afterwards checks
    // none by itself.
    for (QAbstractButton* b : group->buttons()) b->setChecked(b == on);
    group->setExclusive(true);
}

void TfmObjectProps::ObjectToControls() {
    if (!GifObject) return;
    const TGifObject& o = *GifObject;
    // A changed text runs txtFilenameChange, so the file's picture loads here as well.
    ui->txtFilename->setText(FromStored(o.Filename));
    ui->tbAnimSpeed->setValue(o.AnimSpeed);
    ui->tbOpacity->setValue(o.Opacity);
    // A value other than 0 or 1 checks neither button. ControlsToObject then finds none checked
    // and leaves the stored value alone; the duration and movement area groups work the same way.
    SetRadioGroup(ui->grpFacing, o.ObjFacing == 0 ? ui->rbFaceLeft : o.ObjFacing == 1 ? ui->rbFaceRight : nullptr);
    ui->txtPosLeft->setValue(o.PosLeft);
    ui->txtPosTop->setValue(o.PosTop);
    ShowIndex(ui->cbPosType, o.InitialPos);
    ShowIndex(ui->cbInitialDir, o.InitialDir);
    ui->txtDisplayTime->setValue(o.DisplaySec);
    ui->txtDurSecond->setValue(o.DisplayDurationSec);
    ui->txtDurCycle->setValue(o.DisplayDurationCycle);
    SetRadioGroup(ui->grpDuration, o.DisplayDurationType == 0   ? ui->rbDurTime
                                   : o.DisplayDurationType == 1 ? ui->rbDurCycle
                                   : o.DisplayDurationType == 2 ? ui->rbDurForever
                                                                : nullptr);
    ShowIndex(ui->cbMoveType, o.Motion);
    ui->tbMoveSpeed->setValue(o.MotionSpeed);
    SetRadioGroup(ui->grpMoveArea, o.MotionAreaType == 0   ? ui->rbMoveAreaBySize
                                   : o.MotionAreaType == 1 ? ui->rbMoveAreaCustom
                                                           : nullptr);
    ui->txtAreaLeft->setValue(o.BoundRect.Left);
    ui->txtAreaTop->setValue(o.BoundRect.Top);
    ui->txtAreaRight->setValue(o.BoundRect.Right);
    ui->txtAreaBottom->setValue(o.BoundRect.Bottom);
    ui->cbFlip->setChecked(o.DirFlip);
    // Controls that already held the right value sent no signal, so the enabled states are worked
    // out once more.
    UpdateControlStatus();
}

void TfmObjectProps::ControlsToObject() {
    if (!GifObject) return;
    TGifObject& o = *GifObject;
    o.Filename = ToStored(ui->txtFilename->text());
    o.AnimSpeed = ui->tbAnimSpeed->value();
    o.Opacity = ui->tbOpacity->value();
    if (ui->rbFaceLeft->isChecked()) o.ObjFacing = 0;
    else if (ui->rbFaceRight->isChecked()) o.ObjFacing = 1;
    o.PosLeft = ui->txtPosLeft->value();
    o.PosTop = ui->txtPosTop->value();
    o.InitialPos = StoredIndex(ShownIndex(ui->cbPosType));
    o.InitialDir = StoredIndex(ShownIndex(ui->cbInitialDir));
    o.DisplaySec = ui->txtDisplayTime->value();
    o.DisplayDurationSec = ui->txtDurSecond->value();
    o.DisplayDurationCycle = ui->txtDurCycle->value();
    if (ui->rbDurTime->isChecked()) o.DisplayDurationType = 0;
    else if (ui->rbDurCycle->isChecked()) o.DisplayDurationType = 1;
    else if (ui->rbDurForever->isChecked()) o.DisplayDurationType = 2;
    o.Motion = StoredIndex(ShownIndex(ui->cbMoveType));
    o.MotionSpeed = ui->tbMoveSpeed->value();
    if (ui->rbMoveAreaBySize->isChecked()) o.MotionAreaType = 0;
    else if (ui->rbMoveAreaCustom->isChecked()) o.MotionAreaType = 1;
    o.BoundRect = {ui->txtAreaLeft->value(), ui->txtAreaTop->value(), ui->txtAreaRight->value(),
                   ui->txtAreaBottom->value()};
    o.DirFlip = ui->cbFlip->isChecked();
}

// The object is written before accept, so it is complete by the time exec returns to the caller.
void TfmObjectProps::Button1Click() {
    ControlsToObject();
    accept();
}

void TfmObjectProps::txtFilenameButtonClick() {
    QFileDialog OpenDialog1(this);
    OpenDialog1.setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1.setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog1.setFileMode(QFileDialog::ExistingFile);
    if (OpenDialog1.exec() == QDialog::Accepted && !OpenDialog1.selectedFiles().isEmpty())
        ui->txtFilename->setText(OpenDialog1.selectedFiles().first());
}

void TfmObjectProps::txtFilenameChange() {
    const std::string path = NativePath(ui->txtFilename->text());
    // While a path is being typed it mostly names no file, and the last picture or message stays
    // up until it does.
    if (path.empty() || !FileExists(path)) return;
    // A GIF shows its first frame, still.
    TBitmap32 picture;
    // A file that cannot be read is an ordinary case here: the label says so and its tooltip gives
    // the reason. The name itself stays in the edit.
    try {
        LoadPictureFile(path, picture);
    } catch (const std::exception& e) {
        ui->Image1->clear();
        ui->Image1->setText(QStringLiteral("This file cannot be shown."));
        ui->Image1->setToolTip(FromStored(e.what()));
        return;
    }
    // Clears the reason left by an earlier file that failed.
    ui->Image1->setToolTip(QString());
    ui->Image1->setPixmap(Fitted(WrapBitmap(picture), ui->Image1, false));
}

void TfmObjectProps::UpdateControlStatus() {
    // Item 0 of the position list is the one that uses the typed left and top.
    const bool specify = ui->cbPosType->currentIndex() == 0;
    ui->txtPosLeft->setEnabled(specify);
    ui->txtPosTop->setEnabled(specify);
    ui->txtDurCycle->setEnabled(ui->rbDurCycle->isChecked());
    ui->txtDurSecond->setEnabled(ui->rbDurTime->isChecked());
}

// Object and project are used only during this call: exec returns when the dialog closes, and the
// picture has been copied into the label's pixmap.
bool ShowObjectProps(QWidget* owner, TGifObject& object, const TProject& project) {
    TfmObjectProps dialog(owner);
    dialog.GifObject = &object;
    dialog.ShowProjectPicture(project);
    return dialog.exec() == QDialog::Accepted;
}
