/*
 * Edits a set of installer options in a dialog, beside a small preview of the setup's look. The
 * widgets themselves hold the state: Options() reads them into a new struct, SetOptions() writes a
 * struct back, and loading and saving a file go through these two. Text changes run on by signal,
 * from saver file to setup file and from program name to program group, so the dependent field has
 * to be set after the one it follows. The two background colours live in the gradient widget,
 * whichever way they were chosen.
 */
#include "FInstaller.h"

#include "BitmapImage.h"
#include "CreatorArt.h"
#include "FileUtil.h"
#include "MessageBoxes.h"
#include "RichTextDocument.h"
#include "uInstallerOptionsFile.h"
#include "ui_FInstaller.h"

#include <QColorDialog>
#include <QEvent>
#include <QFileDialog>
#include <QMenu>
#include <QPixmap>

namespace {

QColor ToQColor(TColorRef c) { return QColor(RedOfRef(c), GreenOfRef(c), BlueOfRef(c)); }
// Only red, green and blue are carried over; a QColor's alpha is lost, so half-transparent red and
// solid red give the same value.
TColorRef ToColorRef(const QColor& c) { return RGBColor(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue())); }

// The font of a new readme or licence text.
QFont EditorFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    return font;
}

// Empty text clears the editor without going through the parser. An ERichTextError ends here, so a
// readme that fails to parse does not keep SetOptions from going on to the licence text.
void SetRichText(QTextEdit* editor, const std::string& rtf) {
    if (rtf.empty()) {
        editor->clear();
        return;
    }
    try {
        RtfToDocument(rtf, *editor->document());
    } catch (const ERichTextError&) {
        // Not rich text: the editor keeps what it holds.
    }
}

// The folder to start a file dialog in: that of the path in the edit.
QString StartFolder(const QLineEdit* edit) { return PathToQt(ExtractFilePath(ToStored(edit->text()))); }

}  // namespace

TfmBuildInstaller::TfmBuildInstaller(QWidget* parent, const std::string& creatorDir)
    : QDialog(parent), ui(std::make_unique<Ui::TfmBuildInstaller>()), FCreatorDir(creatorDir) {
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // Rich editors and their bars.
    ui->StandardToolBar->Bind(ui->edtReadme, QStringLiteral("ToolButton1"), QStringLiteral("FontName1"),
                              QStringLiteral("FontSize1"));
    ui->ToolBar2->Bind(ui->EdtEULA, QStringLiteral("ToolButton19"), QStringLiteral("FontName2"),
                       QStringLiteral("Fontsize2"));
    // The lambda captures its editor, so one ShowPopup serves both. Qt emits
    // customContextMenuRequested only while the widget's context menu policy is
    // Qt::CustomContextMenu.
    for (QTextEdit* editor : {ui->edtReadme, ui->EdtEULA}) {
        editor->document()->setDefaultFont(EditorFont());
        connect(editor, &QTextEdit::customContextMenuRequested, this,
                [this, editor](const QPoint& at) { ShowPopup(editor, at); });
    }
    ui->StandardToolBar->MirrorSelection();
    ui->ToolBar2->MirrorSelection();
    // One menu serves both editors. Its actions carry no editor with them; each handler asks
    // ActiveEditor() when it is triggered.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(QStringLiteral("Cut"), this, &TfmBuildInstaller::Cut1Click)->setObjectName("Cut1");
    PopupMenu1->addAction(QStringLiteral("Copy"), this, &TfmBuildInstaller::Copy1Click)->setObjectName("Copy1");
    PopupMenu1->addAction(QStringLiteral("Paste"), this, &TfmBuildInstaller::Paste1Click)->setObjectName("Paste1");

    // The preview of the setup's look.
    for (const TInstallerColorPreset& preset : InstallerColorPresets())
        ui->cbPresetCol->addItem(QString::fromUtf8(preset.Name));
    // Adding the first item to an empty combo box makes it current; -1 undoes that, so no preset
    // appears chosen before the user picks one.
    ui->cbPresetCol->setCurrentIndex(-1);
    // The preview starts with the colours of a default-constructed TInstallerOptions, so a change
    // of those defaults shows here without further edits.
    const TInstallerOptions defaults;
    ui->GradientBck->SetLength(100);
    ui->GradientBck->SetDirection(180);
    ui->GradientBck->SetColor1(ToQColor(defaults.TopColor));
    ui->GradientBck->SetColor2(ToQColor(defaults.BottomColor));
    ui->imgDesktop->setPixmap(QPixmap::fromImage(DesktopPicture(172, 130)));
    ui->ImgLeft->setPixmap(QPixmap::fromImage(WizardPicture(TWizardPage::Welcome, 120, 92)));
    ui->ImgSmall->setPixmap(QPixmap::fromImage(WizardPicture(TWizardPage::Inner, 120, 92)));
    ui->pnlPreview->setFrameShape(QFrame::NoFrame);
    QFont titleFont = ui->lblBck1->font();
    titleFont.setItalic(true);
    titleFont.setBold(true);
    titleFont.setPointSize(7);
    for (QLabel* label : {ui->lblBck1, ui->lblBck2}) {
        label->setFont(titleFont);
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, label == ui->lblBck1 ? Qt::white : Qt::black);
        label->setPalette(pal);
    }
    // Hovering over a label, edit or button of one of the two image rows decides which wizard
    // picture is seen. Without mouse tracking Qt sends MouseMove only while a button is held. The
    // casts give the braced list one element type, which the loop needs to deduce it from three
    // widget classes.
    for (QWidget* w : {static_cast<QWidget*>(ui->lblImage), static_cast<QWidget*>(ui->edtImage),
                       static_cast<QWidget*>(ui->SpeedButton1), static_cast<QWidget*>(ui->lblSmallImage),
                       static_cast<QWidget*>(ui->edtSmallImage), static_cast<QWidget*>(ui->SpeedButton2)}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    // The toggled signal is not connected yet and would not fire for the starting state anyway, so
    // the handler is run by hand once to match visibility and enabling to the check box.
    cbFullScreenClick();

    // textChanged also fires for setText, so SetOptions and SetSaverFile set off these handlers
    // just as typing does. Setting a text equal to the present one fires nothing.
    connect(ui->edtProgName, &QLineEdit::textChanged, this, &TfmBuildInstaller::edtProgNameChange);
    connect(ui->edtSaverFile, &QLineEdit::textChanged, this, &TfmBuildInstaller::edtSaverFileChange);
    connect(ui->cbFullScreen, &QCheckBox::toggled, this, &TfmBuildInstaller::cbFullScreenClick);
    // activated fires for the user's picks only, so setting the index from code leaves the colours
    // alone. Picking the same preset again does fire, which brings its colours back after a manual
    // change.
    connect(ui->cbPresetCol, &QComboBox::activated, this, &TfmBuildInstaller::cbPresetColChange);
    connect(ui->btnTopColor, &QPushButton::clicked, this, &TfmBuildInstaller::btnTopColorClick);
    connect(ui->btnBottomColor, &QPushButton::clicked, this, &TfmBuildInstaller::btnBottomColorClick);
    connect(ui->s, &QToolButton::clicked, this, &TfmBuildInstaller::sClick);
    connect(ui->SpeedButton4, &QToolButton::clicked, this, &TfmBuildInstaller::SpeedButton4Click);
    connect(ui->SpeedButton1, &QToolButton::clicked, this, &TfmBuildInstaller::SpeedButton1Click);
    connect(ui->SpeedButton2, &QToolButton::clicked, this, &TfmBuildInstaller::SpeedButton2Click);
    connect(ui->Button1, &QPushButton::clicked, this, &TfmBuildInstaller::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &TfmBuildInstaller::Button2Click);
    connect(ui->Button3, &QPushButton::clicked, this, &QDialog::reject);
}

TfmBuildInstaller::~TfmBuildInstaller() = default;

// ---------------------------------------------------------------------------
// Files and options

void TfmBuildInstaller::SetSaverFile(const std::string& path) { ui->edtSaverFile->setText(FromStored(path)); }
std::string TfmBuildInstaller::SaverFile() const { return ToStored(ui->edtSaverFile->text()); }
// A later change of the saver file overwrites this path through edtSaverFileChange, so a caller
// with a setup name of its own sets the saver file first and this second.
void TfmBuildInstaller::SetSetupFile(const std::string& path) { ui->edtSetupFile->setText(FromStored(path)); }
std::string TfmBuildInstaller::SetupFile() const { return ToStored(ui->edtSetupFile->text()); }

// Takes the fields as they stand, without checks. Values whose check box is off are returned too,
// so a caption typed for a switched-off item is not lost on saving.
TInstallerOptions TfmBuildInstaller::Options() const {
    TInstallerOptions o;
    o.ProgName = ToStored(ui->edtProgName->text());
    o.ProgVer = ToStored(ui->edtProgVer->text());
    o.ProgGroup = ToStored(ui->EdtProgramGroup->text());
    o.CreateShortcut = ui->cbShortcut->isChecked();
    o.ShowEULA = ui->cbShowEULA->isChecked();
    o.ShowReadme = ui->cbShowNotes->isChecked();
    o.SetDefault = ui->cbSetDefault->isChecked();
    o.FullScreen = ui->cbFullScreen->isChecked();
    // Read from the gradient and not from the preset box, since a colour may also come from the
    // colour dialogs.
    o.TopColor = ToColorRef(ui->GradientBck->Color1());
    o.BottomColor = ToColorRef(ui->GradientBck->Color2());
    o.Image = ToStored(ui->edtImage->text());
    o.SmallImage = ToStored(ui->edtSmallImage->text());
    o.RunScreensaver = ui->cbRunSaver->isChecked();
    o.RunScreensaverText = ToStored(ui->edtRunSaver->text());
    o.ConfigureScreensaver = ui->cbConfigure->isChecked();
    o.ConfigureScreensaverText = ToStored(ui->edtConfigure->text());
    o.VisitWebsite = ui->cbWebsite->isChecked();
    o.VisitWebsiteText = ToStored(ui->edtWebsite->text());
    o.WebsiteURL = ToStored(ui->edtWebURL->text());
    o.Uninstall = ui->cbUninstall->isChecked();
    o.UninstallText = ToStored(ui->edtUninstall->text());
    // The rich text is generated from the document each time, so it need not match, character for
    // character, the text SetOptions was given.
    o.ReadmeRtf = DocumentToRtf(*ui->edtReadme->document());
    o.EulaRtf = DocumentToRtf(*ui->EdtEULA->document());
    return o;
}

// Fills the widgets from o. The saver and setup paths are not part of the options and stay as they
// are, and so does the entry shown in the preset box.
void TfmBuildInstaller::SetOptions(const TInstallerOptions& o) {
    ui->edtProgName->setText(FromStored(o.ProgName));  // proposes the group, set next
    ui->edtProgVer->setText(FromStored(o.ProgVer));
    ui->EdtProgramGroup->setText(FromStored(o.ProgGroup));
    ui->cbShortcut->setChecked(o.CreateShortcut);
    ui->cbShowEULA->setChecked(o.ShowEULA);
    ui->cbShowNotes->setChecked(o.ShowReadme);
    ui->cbSetDefault->setChecked(o.SetDefault);
    // toggled fires only if this changes the state, and then cbFullScreenClick adjusts the
    // preview; with an unchanged state the preview already fits.
    ui->cbFullScreen->setChecked(o.FullScreen);
    ui->GradientBck->SetColor1(ToQColor(o.TopColor));
    ui->GradientBck->SetColor2(ToQColor(o.BottomColor));
    ui->edtImage->setText(FromStored(o.Image));
    ui->edtSmallImage->setText(FromStored(o.SmallImage));
    ui->cbRunSaver->setChecked(o.RunScreensaver);
    ui->edtRunSaver->setText(FromStored(o.RunScreensaverText));
    ui->cbConfigure->setChecked(o.ConfigureScreensaver);
    ui->edtConfigure->setText(FromStored(o.ConfigureScreensaverText));
    ui->cbWebsite->setChecked(o.VisitWebsite);
    ui->edtWebsite->setText(FromStored(o.VisitWebsiteText));
    ui->edtWebURL->setText(FromStored(o.WebsiteURL));
    ui->cbUninstall->setChecked(o.Uninstall);
    ui->edtUninstall->setText(FromStored(o.UninstallText));
    SetRichText(ui->edtReadme, o.ReadmeRtf);
    SetRichText(ui->EdtEULA, o.EulaRtf);
    ui->StandardToolBar->MirrorSelection();
    ui->ToolBar2->MirrorSelection();
}

// The struct handed to the loader starts with the values on screen, so whatever the loader does
// not assign keeps its present value. SetOptions runs only after a successful load: on a false
// result or an EOrvaneError the user gets a message, the fields stay untouched and the caller gets
// false.
bool TfmBuildInstaller::LoadInstallerOptions(const std::string& file) {
    TInstallerOptions options = Options();
    try {
        if (!LoadInstallerOptionsFile(file, options)) {
            MessageDlg(QStringLiteral("The installer options file \"%1\" is damaged and cannot be read.\n\n"
                                      "The installer builder shows its preset values; they are saved in "
                                      "the file's place when you close it.")
                           .arg(PathToQt(file)),
                       TDlgKind::Warning, QMessageBox::Ok, this);
            return false;
        }
    } catch (const EOrvaneError& e) {
        MessageDlg(QStringLiteral("The installer options cannot be read.\n") + FromStored(e.what()),
                   TDlgKind::Error, QMessageBox::Ok, this);
        return false;
    }
    SetOptions(options);
    return true;
}

// Options() is called inside the try block, so an EOrvaneError raised while the fields are
// gathered is reported in the same way as one from writing the file. The false result lets the
// caller tell that nothing was confirmed as saved.
bool TfmBuildInstaller::SaveInstallerOptions(const std::string& file) {
    try {
        SaveInstallerOptionsFile(file, Options());
    } catch (const EOrvaneError& e) {
        MessageDlg(QStringLiteral("The installer options could not be saved to \"%1\".\n%2")
                       .arg(PathToQt(file), FromStored(e.what())),
                   TDlgKind::Error, QMessageBox::Ok, this);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Field handlers

void TfmBuildInstaller::edtProgNameChange(const QString& text) { ui->EdtProgramGroup->setText(text); }

// Proposes the setup file next to the saver: "Sea.scr" gives "Sea.exe" in the same folder. An
// empty saver path empties the setup path too. It runs on every change of the text, so a setup
// path entered by hand lasts only until the saver path changes again.
void TfmBuildInstaller::edtSaverFileChange(const QString& text) {
    const std::string saver = ToStored(text);
    ui->edtSetupFile->setText(saver.empty() ? QString() : FromStored(ChangeFileExt(saver, ".exe")));
}

// Full screen shows the two titles and enables the colour controls; otherwise the desktop picture
// is shown and the controls are greyed. The gradient keeps its colours while they are disabled,
// and Options() still returns them.
void TfmBuildInstaller::cbFullScreenClick() {
    const bool fullScreen = ui->cbFullScreen->isChecked();
    ui->imgDesktop->setVisible(!fullScreen);
    ui->lblBck1->setVisible(fullScreen);
    ui->lblBck2->setVisible(fullScreen);
    for (QWidget* w : {static_cast<QWidget*>(ui->btnTopColor), static_cast<QWidget*>(ui->btnBottomColor),
                       static_cast<QWidget*>(ui->lblPresetCol), static_cast<QWidget*>(ui->cbPresetCol)})
        w->setEnabled(fullScreen);
}

// The constructor adds the presets in the order of InstallerColorPresets(), and index is the
// position picked in that order. The struct is filled with the present colours first, so a colour
// that ApplyColorPreset does not assign goes back into the gradient unchanged.
void TfmBuildInstaller::cbPresetColChange(int index) {
    TInstallerOptions colors;
    colors.TopColor = ToColorRef(ui->GradientBck->Color1());
    colors.BottomColor = ToColorRef(ui->GradientBck->Color2());
    ApplyColorPreset(index, colors);
    ui->GradientBck->SetColor1(ToQColor(colors.TopColor));
    ui->GradientBck->SetColor2(ToQColor(colors.BottomColor));
}

void TfmBuildInstaller::btnTopColorClick() {
    // The dialog returns an invalid colour when it is cancelled, and the gradient then keeps the
    // one it has.
    const QColor color = QColorDialog::getColor(ui->GradientBck->Color1(), this, QStringLiteral("Top Color"));
    if (color.isValid()) ui->GradientBck->SetColor1(color);
}

void TfmBuildInstaller::btnBottomColorClick() {
    const QColor color = QColorDialog::getColor(ui->GradientBck->Color2(), this, QStringLiteral("Bottom Color"));
    if (color.isValid()) ui->GradientBck->SetColor2(color);
}

// The pictures are switched through ImgLeft alone; neither handler touches ImgSmall.
void TfmBuildInstaller::edtImageMouseMove() { ui->ImgLeft->show(); }

void TfmBuildInstaller::edtSmallImageMouseMove() { ui->ImgLeft->hide(); }

// Watches without consuming: the event goes on to the base class, so the edits and buttons keep
// working as usual. Leaving a widget is not handled, so the last picture chosen stays until the
// pointer reaches the other row.
bool TfmBuildInstaller::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
        if (watched == ui->lblImage || watched == ui->edtImage || watched == ui->SpeedButton1)
            edtImageMouseMove();
        else if (watched == ui->lblSmallImage || watched == ui->edtSmallImage || watched == ui->SpeedButton2)
            edtSmallImageMouseMove();
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Browse buttons

void TfmBuildInstaller::sClick() {
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Screensaver File"),
                                                      StartFolder(ui->edtSaverFile),
                                                      QStringLiteral("Screensaver Files (*.scr)"));
    // A cancelled dialog returns an empty string and the field keeps its path. Setting a new one
    // fires textChanged, so a browsed file proposes a setup file just as a typed one does.
    if (!path.isEmpty()) ui->edtSaverFile->setText(path);
}

void TfmBuildInstaller::SpeedButton4Click() {
    // A dialog object is needed here because the default suffix is a property of the object: a
    // name typed as "Sea" comes back as "Sea.exe".
    QFileDialog dialog(this, QStringLiteral("Output Filename"), StartFolder(ui->edtSetupFile),
                       QStringLiteral("Executable Files (*.exe)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("exe"));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        ui->edtSetupFile->setText(dialog.selectedFiles().first());
}

// Only the path is taken over. The bitmap is not opened here, and the preview keeps the picture
// the constructor drew.
void TfmBuildInstaller::SpeedButton1Click() {
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Image"), StartFolder(ui->edtImage),
                                                      QStringLiteral("Bitmap Files (*.bmp)"));
    if (!path.isEmpty()) ui->edtImage->setText(path);
}

void TfmBuildInstaller::SpeedButton2Click() {
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Small Image"),
                                                      StartFolder(ui->edtSmallImage),
                                                      QStringLiteral("Bitmap Files (*.bmp)"));
    if (!path.isEmpty()) ui->edtSmallImage->setText(path);
}

// ---------------------------------------------------------------------------
// Cut, Copy and Paste of the rich editors

QTextEdit* TfmBuildInstaller::ActiveEditor() const {
    // The tab in front decides, not the keyboard focus. On any other tab the result is null, and
    // the three handlers below then do nothing.
    if (ui->PageControl1->currentWidget() == ui->tsReadme) return ui->edtReadme;
    if (ui->PageControl1->currentWidget() == ui->tsEULA) return ui->EdtEULA;
    return nullptr;
}

// For a scroll area such as QTextEdit the position is given in viewport coordinates, so it is
// mapped from the viewport and not from the editor's frame. popup() returns at once; the chosen
// action runs later.
void TfmBuildInstaller::ShowPopup(QTextEdit* editor, const QPoint& at) {
    PopupMenu1->popup(editor->viewport()->mapToGlobal(at));
}

void TfmBuildInstaller::Cut1Click() {
    if (QTextEdit* editor = ActiveEditor()) editor->cut();
}

void TfmBuildInstaller::Copy1Click() {
    if (QTextEdit* editor = ActiveEditor()) editor->copy();
}

// What is pasted becomes part of the editor's document, so the next Options() call includes it in
// ReadmeRtf or EulaRtf, depending on the tab.
void TfmBuildInstaller::Paste1Click() {
    if (QTextEdit* editor = ActiveEditor()) editor->paste();
}
