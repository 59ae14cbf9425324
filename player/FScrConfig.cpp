// The settings window's life: creation, showing, the reload message of
// other programs, OK, Apply, Close, Help and the web links.
#include "FScrConfig.h"

#include "EffectLists.h"

#include "BitmapImage.h"
#include "FScrConfig_Icons.h"
#include "FScrSvr.h"
#include "FGalStudioDownload.h"
#include "FNewProject.h"
#include "FileUtil.h"
#include "LinkLabel.h"
#include "Folders.h"
#include "FrameLoop.h"
#include "MessageBoxes.h"
#include "QtBridges.h"
#include "ReloadMessage.h"
#include "SimpleSound.h"
#include "TransitionSampler.h"
#include "WebLinks.h"
#include "uAnimEngine.h"
#include "uConfig.h"
#include "uOVProject.h"
#include "uSoundEffect.h"
#include "ui_FScrConfig.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include <exception>

// The window lives in this function, so it is destroyed after the event loop has ended. The loop's
// exit code is the result.
int RunSettingsWindow() {
    TfmScrConfig window;
    // The window is the program's main window: however it closes, the program ends.
    QObject::connect(&window, &QDialog::finished, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    window.show();
    return QApplication::exec();
}

// ------------------------------------------------------------------ creation

TfmScrConfig::TfmScrConfig(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TfmScrConfig>()) {
    // The order matters: setupUi makes the controls that the later steps use, and ConnectControls
    // comes last, so changes made to controls during setup do not reach its handlers. The settings
    // go into the controls only in FormShow, when the window is first shown.
    ui->setupUi(this);
    setObjectName("fmScrConfig");
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint);
    FormCreate();
    SetupGrid();
    SetupIcons();
    SizeEffectLists();
    ConnectControls();
}

TfmScrConfig::~TfmScrConfig() {
    // Nothing is written here: only OK, Apply and Add write the settings file.
    StopAnimation();
    StopSimpleSound();
}

// The window's objects: the settings as they are on disk, the scratch
// project and the engine of the previews, and the listener for reloads.
void TfmScrConfig::FormCreate() {
    // Set before FormShow loads the settings, because a QSpinBox clamps a value to the range it
    // has at that moment.
    ui->txtDuration->setRange(kDurationMin, kDurationMax);
    FConfig = std::make_unique<TConfig>();
    FProject = std::make_unique<TProject>();
    FEngine = std::make_unique<TAnimEngine>();

    // Listens under kSettingsWindowClass, the same name the package installer posts its reload
    // message to; the two must stay equal.
    FReceiver = new TAppMessageReceiver(kSettingsWindowClass, this);
    connect(FReceiver, &TAppMessageReceiver::MessageReceived, this,
            [this](quint32 msg, qint64 w, qint64 l) { AppMessage(msg, w, l); });

    tmrAnim = new TFrameLoop([this] { tmrAnimTimer(); }, TFramePacer(GetTickCount64, 32), this);
    tmrAnim->setObjectName("tmrAnim");

    // The transition time is passed as a callback, so the sampler gets the spin box's value at the
    // moment it asks. Frames come back through the second callback, steps and the end through the
    // two signals below.
    FSampler = new TTransitionSampler(
        kPreviewWidth, kPreviewHeight, [this] { return int32_t(ui->txtTransTime->value()); },
        [this](const TBitmap32& frame) { ShowTransitionFrame(frame); }, this);
    connect(FSampler, &TTransitionSampler::StepShown, this, &TfmScrConfig::TransitionStepShown);
    connect(FSampler, &TTransitionSampler::Finished, this, &TfmScrConfig::TransitionFinished);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    QAction* load = PopupMenu1->addAction(QStringLiteral("Load Playlist"));
    load->setObjectName("LoadPlaylist2");
    QAction* save = PopupMenu1->addAction(QStringLiteral("Save Playlist"));
    save->setObjectName("SavePlaylist1");
    connect(load, &QAction::triggered, this, [this] { LoadPlaylist2Click(); });
    connect(save, &QAction::triggered, this, [this] { SavePlaylist1Click(); });
    ui->ToolButton3->setMenu(PopupMenu1);
    // InstantPopup opens the menu on a press. The button has no click handler in ConnectControls;
    // its work is in the menu's two actions.
    ui->ToolButton3->setPopupMode(QToolButton::InstantPopup);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName("PopupMenu2");
    QAction* stretch = PopupMenu2->addAction(QStringLiteral("Stretch"));
    stretch->setObjectName("Stretch1");
    QAction* proportional = PopupMenu2->addAction(QStringLiteral("Proportional"));
    proportional->setObjectName("Center1");
    // Both actions share one handler and differ only in the argument: 2 for Stretch, 1 for
    // Proportional.
    connect(stretch, &QAction::triggered, this, [this] { Center1Click(2); });
    connect(proportional, &QAction::triggered, this, [this] { Center1Click(1); });
    ui->ToolButton7->setMenu(PopupMenu2);
    ui->ToolButton7->setPopupMode(QToolButton::InstantPopup);

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName("PopupMenu3");
    const std::pair<const char*, int> items[] = {{"Enable All", 1}, {"Disable All", 2}, {"Invert Selection", 3}};
    for (const auto& [text, tag] : items) {
        QAction* a = PopupMenu3->addAction(QString::fromUtf8(text));
        a->setData(tag);
        // The init capture copies tag into the lambda, so each action keeps its own number after
        // the loop: "Invert Selection" calls SelectFile(3).
        connect(a, &QAction::triggered, this, [this, tag = tag] { SelectFile(tag); });
    }

    // These addresses are only for the labels' text. The click handlers call ReadWebLinks again
    // and do not use what the labels show.
    const TWebLinks links = ReadWebLinks();
    ui->lblGallery->setText(QString::fromStdString(links.GalleryPage));
    ui->lblWebsite->setText(QString::fromStdString(links.HomePage));
    connect(ui->lblGallery, &TLinkLabel::clicked, this, [this] { GalleryLinkClick(); });
    connect(ui->lblWebsite, &TLinkLabel::clicked, this, [this] { WebsiteLinkClick(); });

    // The widget is given the address of the window's own bitmap. FormShow later resizes that
    // bitmap in place and only asks for a repaint, so the bitmap must not be replaced by another
    // object.
    ui->imgPreview->SetFrame(&FPreviewFrame);
    ui->imgPreview->setToolTip(QStringLiteral("Preview"));
}

void TfmScrConfig::SetupIcons() {
    const std::pair<QToolButton*, TScrConfigIcon> icons[] = {
        {ui->ToolButton3, TScrConfigIcon::Playlist},  {ui->ToolButton1, TScrConfigIcon::Add},
        {ui->ToolButton2, TScrConfigIcon::Remove},    {ui->ToolButton11, TScrConfigIcon::Edit},
        {ui->btnStudio, TScrConfigIcon::Studio},      {ui->ToolButton7, TScrConfigIcon::Wallpaper},
        {ui->SpeedButton1, TScrConfigIcon::Up},       {ui->SpeedButton4, TScrConfigIcon::Down},
        {ui->SpeedButton2, TScrConfigIcon::Position}, {ui->SpeedButton10, TScrConfigIcon::Sound},
        {ui->SpeedButton3, TScrConfigIcon::FullScreen},
    };
    for (const auto& [button, kind] : icons) button->setIcon(ScrConfigIcon(kind));
    // These buttons show a caption under the icon. The minimum width keeps the ones with short
    // captions from being narrower than 60, while longer captions can still widen theirs.
    for (QToolButton* b : {ui->ToolButton3, ui->ToolButton1, ui->ToolButton2, ui->ToolButton11, ui->btnStudio,
                           ui->ToolButton7}) {
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        b->setIconSize(QSize(26, 26));
        b->setMinimumWidth(60);
    }
    for (QToolButton* b : {ui->SpeedButton1, ui->SpeedButton4, ui->SpeedButton2}) {
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setIconSize(QSize(20, 20));
    }
    ui->SpeedButton10->setIconSize(QSize(18, 18));
    ui->SpeedButton3->setIconSize(QSize(16, 16));
}

void TfmScrConfig::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Qt sends a show event each time the window appears, also when it is restored after being
    // minimized. Loading again then would overwrite changes in the controls that have not been
    // saved, so FormShow runs the first time only.
    if (FShown) return;
    // Set before FormShow, so a show event that arrives while it runs does not start a second
    // load.
    FShown = true;
    FormShow();
}

// Loads every control (which loads the playlist) and shows the first page.
void TfmScrConfig::FormShow() {
    FPreviewFrame.SetSize(kPreviewWidth, kPreviewHeight);
    ui->imgPreview->update();
    LoadSettings();
    FillAvailableEffects(ui->lbTransitionEffect);
    // LoadSettings changes controls, and their change signals enable Apply; it is therefore
    // disabled after the loading, not before.
    ui->btnApply->setEnabled(false);
    FillMusicList();
    ui->PageControl1->setCurrentIndex(0);
}

// ------------------------------------------------------------- reload message

void TfmScrConfig::AppMessage(uint32_t msg, int64_t /*wParam*/, int64_t lParam) {
    // The installer posts kReloadPlaylistParam as both parameters, but only lParam is compared.
    // Any other message is ignored.
    if (msg != kReloadPlaylistMessage || lParam != kReloadPlaylistParam) return;
    ReloadFromFile();
}

// The settings file as it now is on disk (another program has added to its
// playlist), and the playlist rebuilt from it.
void TfmScrConfig::ReloadFromFile() {
    if (FWalk.Busy()) {
        // The playlist is being walked: reload once that work has ended,
        // after the handler that walked it has returned.
        if (FReloadPending) return;
        // Messages that arrive during one walk share a single reload: of three, the first
        // registers the callback and the other two return at the test above.
        FReloadPending = true;
        FWalk.RunWhenIdle([this] {
            // Cleared before the call is queued. If the playlist is being walked again when that
            // call runs, ReloadFromFile can then register a new wait; with the flag still set it
            // would return and the reload would be lost.
            FReloadPending = false;
            QMetaObject::invokeMethod(this, [this] { ReloadFromFile(); }, Qt::QueuedConnection);
        });
        return;
    }
    try {
        // The new object is built from the old one's file name before it takes its place, so a
        // constructor that throws leaves FConfig as it was. Changes held only in the old object
        // are gone after the exchange.
        FConfig = std::make_unique<TConfig>(FConfig->FileName());
        RefreshCatalog();
    } catch (const std::exception& e) {
        ShowError(QString::fromLocal8Bit(e.what()));
    }
}

// ------------------------------------------------------------------- buttons

void TfmScrConfig::EnableApply() { ui->btnApply->setEnabled(true); }

void TfmScrConfig::ShowError(const QString& text) { MessageDlg(text, TDlgKind::Error, QMessageBox::Ok, this); }

// The window closes after the running handler has returned.
void TfmScrConfig::CloseLater(int result) {
    // The result is captured by value, because the call runs after CloseLater has returned. done
    // emits finished, the signal on which RunSettingsWindow ends the program.
    QMetaObject::invokeMethod(this, [this, result] { done(result); }, Qt::QueuedConnection);
}

// OK: store every control, write the settings file and close. A file that
// cannot be written keeps the window open, with nothing lost.
void TfmScrConfig::Button1Click() {
    // OK does this before saving, unlike Apply, so it has happened even when the save fails and
    // the window stays open.
    AutoPreviewOff();
    try {
        // The controls must reach FConfig before UpdateFile writes it. Both steps share one try
        // block, so a failure in either is reported the same way and skips the closing.
        SaveSettings();
        FConfig->UpdateFile();
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("The settings could not be saved.\r\n") + QString::fromLocal8Bit(e.what()));
        return;
    }
    CloseLater(QDialog::Accepted);
}

// Apply: store every control and write the settings file.
void TfmScrConfig::btnApplyClick() {
    try {
        SaveSettings();
        FConfig->UpdateFile();
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("The settings could not be saved.\r\n") + QString::fromLocal8Bit(e.what()));
        return;
    }
    // Reached only when the write succeeded. After a failure the button stays enabled and the user
    // can try again.
    ui->btnApply->setEnabled(false);
}

// Close: nothing is written.
void TfmScrConfig::Button3Click() {
    try {
        SaveMusicList(*FConfig);
    } catch (const std::exception&) {
        // The memory copy is dropped with the window anyway.
    }
    // Rejected is only the dialog's result code; RunSettingsWindow ends the program for this
    // result just as for Accepted.
    CloseLater(QDialog::Rejected);
}

// Help: the help pages in the player's folder, opened by the desktop.
void TfmScrConfig::SpeedButton11Click() {
    // The path is joined without adding a separator, so GetPlayerDir must return one at its end.
    const std::string file = GetPlayerDir() + "help/index.html";
    // Tested separately, so that a missing file and a desktop that cannot open it give different
    // messages.
    if (!FileExists(file)) {
        MessageDlg(QStringLiteral("The help file ") + FromStored(file) + QStringLiteral(" was not found."),
                   TDlgKind::Information, QMessageBox::Ok, this);
        return;
    }
    if (!OpenDocument(QFile::decodeName(QByteArray::fromStdString(file))))
        MessageDlg(QStringLiteral("The help file could not be opened."), TDlgKind::Information, QMessageBox::Ok, this);
}

void TfmScrConfig::GalleryLinkClick() { OpenWebLink(ReadWebLinks().GalleryPage); }

void TfmScrConfig::WebsiteLinkClick() { OpenWebLink(ReadWebLinks().HomePage); }

// Called once, at the end of the constructor; a second call would make each handler run twice.
// cbAutoPreview uses clicked where the other check boxes use toggled: clicked is not emitted when
// code sets the box, so its handler runs for the user's clicks only.
void TfmScrConfig::ConnectControls() {
    // Pictures List.
    connect(ui->ToolButton1, &QToolButton::clicked, this, [this] { ToolButton1Click(); });
    connect(ui->ToolButton2, &QToolButton::clicked, this, [this] { ToolButton2Click(); });
    connect(ui->ToolButton11, &QToolButton::clicked, this, [this] { ToolButton11Click(); });
    connect(ui->btnStudio, &QToolButton::clicked, this, [this] { ToolButton10Click(); });
    connect(ui->SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(ui->SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    connect(ui->SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });

    // Settings. Qt's toggled and valueChanged fire for changes made by code
    // too, as the handlers expect; LoadSettings calls the rules itself.
    connect(ui->rbChange, &QRadioButton::toggled, this, [this] { rbChangeClick(); });
    // cbStretch is a radio button. toggled fires when it is switched on and also when another
    // button of its group switches it off, so one connection covers both directions.
    connect(ui->cbStretch, &QRadioButton::toggled, this, [this] { cbStretchClick(); });
    connect(ui->cbDirectX, &QCheckBox::toggled, this, [this] { cbDirectXClick(); });
    connect(ui->tbSpeed, &QSlider::valueChanged, this, [this] { tbSpeedChange(); });
    connect(ui->SpeedButton6, &QPushButton::clicked, this, [this] { SpeedButton6Click(); });
    connect(ui->cbSound, &QCheckBox::toggled, this, [this] { cbSoundClick(); });
    // This control and the ones below that call EnableApply directly have no rule of their own: a
    // change only marks that there is something to save.
    connect(ui->tbSoundLevel, &QSlider::valueChanged, this, [this] { EnableApply(); });
    connect(ui->txtDuration, &QSpinBox::valueChanged, this, [this] { EnableApply(); });
    connect(ui->txtTransTime, &QSpinBox::valueChanged, this, [this] { EnableApply(); });
    for (QCheckBox* box : {ui->cbAutoWallpaper, ui->cbMusic, ui->cbProportional, ui->cbTransition})
        connect(box, &QCheckBox::toggled, this, [this] { EnableApply(); });
    connect(ui->cbImageQuality, &QComboBox::currentIndexChanged, this, [this] { EnableApply(); });
    connect(ui->SpeedButton10, &QToolButton::clicked, this, [this] { SpeedButton10Click(); });

    // Music List.
    connect(ui->btnMusicAdd, &QPushButton::clicked, this, [this] { btnMusicAddClick(); });
    connect(ui->btnMusicRemove, &QPushButton::clicked, this, [this] { btnMusicRemoveClick(); });

    // Transition Effects.
    ConnectEffectLists(this,
                       {ui->lbTransitionEffect, ui->lbSelectedTrans, ui->SpeedButton5, ui->SpeedButton7,
                        ui->SpeedButton8, ui->SpeedButton9},
                       [this](int effect) { ChooseEffect(effect); }, [this] { EnableApply(); });

    // Preview panel and buttons.
    connect(ui->cbAutoPreview, &QCheckBox::clicked, this, [this] { cbAutoPreviewClick(); });
    connect(ui->SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(ui->Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(ui->btnApply, &QPushButton::clicked, this, [this] { btnApplyClick(); });
    connect(ui->Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(ui->SpeedButton11, &QPushButton::clicked, this, [this] { SpeedButton11Click(); });
}

// --------------------------------------------------------- outside services

QStringList TfmScrConfig::ChooseProjectFiles() {
    QFileDialog dlg(this, QStringLiteral("Add"));
    dlg.setObjectName("OpenDlg");
    // Several files can be chosen at once, but each must already exist.
    dlg.setFileMode(QFileDialog::ExistingFiles);
    dlg.setNameFilters({QStringLiteral("Orvane Files (*.ovp *.ovi)"), QStringLiteral("All Files (*)")});
    dlg.setDefaultSuffix(QStringLiteral("ovp"));
    return dlg.exec() == QDialog::Accepted ? dlg.selectedFiles() : QStringList();
}

// Cancelling gives an empty string, as it does in ChoosePlaylistToSave, so a caller can test both
// in the same way.
QString TfmScrConfig::ChoosePlaylistToLoad() {
    return QFileDialog::getOpenFileName(this, QStringLiteral("Load Playlist"), QString(),
                                        QStringLiteral("Orvane Playlist (*.opl)"));
}

QString TfmScrConfig::ChoosePlaylistToSave() {
    QFileDialog dlg(this, QStringLiteral("Save Playlist"));
    dlg.setObjectName("SaveDialogPlaylist");
    // In this mode the dialog accepts names of files that do not exist yet, and by default asks
    // before an existing one is chosen.
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setNameFilter(QStringLiteral("Orvane Playlist (*.opl)"));
    // Added to a name typed without an ending: "holiday" becomes "holiday.opl".
    dlg.setDefaultSuffix(QStringLiteral("opl"));
    // The list is tested as well as the dialog's result, because front needs at least one entry.
    return dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty() ? dlg.selectedFiles().front() : QString();
}

QStringList TfmScrConfig::ChooseMusicFiles() {
    return QFileDialog::getOpenFileNames(this, QStringLiteral("Add Music"), QString(),
                                         QStringLiteral("Music Files (*.mp3 *.mid *.wav *.wma)"));
}

bool TfmScrConfig::AskPosition(const QString& defaultText, QString& text) {
    bool ok = false;
    // text is overwritten even when the user cancels, so a caller must go by the returned value.
    // Nothing here checks that the text is a number.
    text = QInputDialog::getText(this, QStringLiteral("Image position"), QStringLiteral("Move to position #"),
                                 QLineEdit::Normal, defaultText, &ok);
    return ok;
}

bool TfmScrConfig::EditProperties(TProject& project) { return ShowPictureProperties(project, this); }

void TfmScrConfig::RunFullScreenPreview(const std::string& fileName, TConfig& config, int32_t speed, bool music,
                                        bool sound, bool stretch, bool proportional) {
    PreviewProjectFile(fileName, config, speed, music, sound, stretch, proportional);
}

bool TfmScrConfig::StartProgram(const QString& program, const QStringList& arguments) {
    // A detached process keeps running after this window has closed. True means only that it was
    // started, not that it did its work.
    return QProcess::startDetached(program, arguments);
}

void TfmScrConfig::ShowStudioDownload() {
    TfmGalStudioDownload prompt(this);
    // exec returns when the prompt has closed, so the prompt can live on the stack. Its result is
    // not used.
    prompt.exec();
}

bool TfmScrConfig::OpenDocument(const QString& localFile) {
    // fromLocalFile escapes characters that have a meaning in a URL: the # in "a#1.html" stays
    // part of the file name and does not start a fragment.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(localFile));
}

bool TfmScrConfig::OpenWebLink(const std::string& address) { return OpenWebPage(address); }

// Each call makes a new object, which the caller owns.
std::unique_ptr<TSoundEffect> TfmScrConfig::MakeSounds() { return std::make_unique<TSoundEffect>(); }

QSize TfmScrConfig::ScreenSize() const {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // With no screen to ask, a fixed size is returned, so callers get a usable, non-empty size.
    if (!screen) return {1024, 768};
    // Qt gives the geometry in device-independent pixels; the ratio turns it into physical ones. A
    // screen of 1280 x 720 at ratio 1.5 gives 1920 x 1080.
    return screen->geometry().size() * screen->devicePixelRatio();
}
