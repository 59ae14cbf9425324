/*
 * Edits a project's screensaver settings through controls that hold a working copy:
 * LoadFromProject fills them from Setting and StoreToProject writes them back. The functions at
 * the top translate between the stored strings and the lists shown. The constructor builds the
 * pictures, the sampler and the timer, and the first show then runs FormShow once, which fills the
 * effect list before the project's settings are loaded. The preview picture follows its text field
 * through textChanged, whether the user or the program changes the text.
 */
#include "FScrSetting.h"

#include "BitmapImage.h"
#include "CreatorGlyphs.h"
#include "CreatorPage.h"
#include "EffectLists.h"
#include "FileUtil.h"
#include "MessageBoxes.h"
#include "MusicPlayer.h"
#include "PictureLoader.h"
#include "TransitionList.h"
#include "TransitionSampler.h"
#include "uCreatorGraphicUtil.h"
#include "uCreatorProject.h"
#include "uCreatorTools.h"
#include "ui_FScrSetting.h"

#include <QShowEvent>
#include <QTabBar>
#include <QTimer>

#include <algorithm>
#include <exception>

// ------------------------------------------------------------ mapping

std::vector<TMusicTrack> MusicTracksOf(const std::string& musicFile) {
    // Splits at semicolons and skips empty pieces: "a/x.mp3;;b/y.mp3" yields two tracks, x.mp3 and
    // y.mp3, each with its folder.
    std::vector<TMusicTrack> tracks;
    size_t start = 0;
    while (start < musicFile.size()) {
        size_t end = musicFile.find(';', start);
        // The last piece needs no closing semicolon. The start then moves one past the end of the
        // text, which the loop's "<" takes as finished.
        if (end == std::string::npos) end = musicFile.size();
        const std::string piece = musicFile.substr(start, end - start);
        if (!piece.empty()) tracks.push_back({ExtractFileName(piece), ExtractFilePath(piece)});
        start = end + 1;
    }
    return tracks;
}

// Nothing is put between folder and name, so Folder must end with its own separator. Each track is
// closed by a semicolon: "a/x.mp3" read by MusicTracksOf comes back as "a/x.mp3;", which reads as
// the same single track. No tracks give an empty text.
std::string MusicFileOf(const std::vector<TMusicTrack>& tracks) {
    std::string text;
    for (const TMusicTrack& t : tracks) text += t.Folder + t.Name + ";";
    return text;
}

// Proportional counts only together with stretch. The pair false and true gives 0, and
// StoreToProject then writes both as false.
int ImageSizeIndex(bool stretch, bool proportional) { return stretch ? (proportional ? 2 : 1) : 0; }

// Keeps the first of each number and the order in which they came: 3, 1, 3 becomes 3, 1.
std::vector<int> SelectedEffectNumbers(const std::string& transitionEffects) {
    std::vector<int> numbers;
    for (const int n : ParseTransitionNumbers(transitionEffects))
        if (std::find(numbers.begin(), numbers.end(), n) == numbers.end()) numbers.push_back(n);
    return numbers;
}

// ------------------------------------------------------------ creation

TfmScrSetting::TfmScrSetting(const TCreatorServices& services, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TfmScrSetting>()), FServices(services) {
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Screensaver Settings"));
    MakeWhitePage(this);
    ui->PageControl1->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab:selected { font-weight: bold; }"));

    // Long effect names end in "..." rather than scrolling the lists sideways.
    for (QListWidget* list : {ui->lbTransitionEffect, ui->lbSelectedTrans}) {
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setTextElideMode(Qt::ElideRight);
        list->setUniformItemSizes(true);
    }

    QFont heading = ui->lblDirectX->font();
    heading.setBold(true);
    ui->lblDirectX->setFont(heading);

    QRect screen;
    // MonitorPicture also fills in "screen", the place of the monitor's glass within the drawing,
    // so it must run before ImgPreview is positioned.
    ui->imgMonitor->setPixmap(QPixmap::fromImage(MonitorPicture(ui->ImgPreview->size(), screen)));
    ui->imgMonitor->resize(ui->imgMonitor->pixmap().size());
    // Both labels share one parent, so the glass's offset is added to the drawing's position: a
    // drawing at (20, 30) with its glass at (10, 12) puts the preview at (30, 42). It is then
    // raised above the drawing and stays hidden until there is a picture.
    ui->ImgPreview->move(ui->imgMonitor->pos() + screen.topLeft());
    ui->ImgPreview->raise();
    ui->ImgPreview->hide();
    ui->SpeedButton7->setIcon(QIcon(QPixmap::fromImage(SmallGlyph(TSmallGlyph::Browse))));
    ui->btnPlay->setIcon(QIcon(QPixmap::fromImage(SmallGlyph(TSmallGlyph::Play))));
    ui->btnStop->setIcon(QIcon(QPixmap::fromImage(SmallGlyph(TSmallGlyph::Stop))));

    FSampleFrame.SetSize(kSampleWidth, kSampleHeight);
    // The transition time is passed as a function rather than a number, so the sampler gets the
    // field's value as it stands when it asks. Without a clock among the services the system's
    // tick count is used.
    FSampler = new TTransitionSampler(
        kSampleWidth, kSampleHeight, [this] { return int32_t(ui->txtTransTime->value()); },
        [this](const TBitmap32& frame) { ShowSample(frame); }, this,
        FServices.Clock ? FServices.Clock : GetTickCount64);
    ui->imgTransPreview->SetFrame(&FSampleFrame);

    tmrPlay = new QTimer(this);
    tmrPlay->setObjectName("tmrPlay");
    // One tick a second, but the timer is only prepared here and not started.
    tmrPlay->setInterval(1000);
    connect(tmrPlay, &QTimer::timeout, this, [this] { tmrPlayTimer(); });

    ConnectControls();
}

// The music stops with the page.
TfmScrSetting::~TfmScrSetting() = default;

void TfmScrSetting::ConnectControls() {
    // ">>", ">", "<", "<<", and a click on an effect asks for its sample.
    ConnectEffectLists(this,
                       {ui->lbTransitionEffect, ui->lbSelectedTrans, ui->SpeedButton5, ui->SpeedButton17,
                        ui->SpeedButton8, ui->SpeedButton9},
                       [this](int effect) { FSampler->Choose(effect); });
    connect(ui->SpeedButton7, &QToolButton::clicked, this, [this] { SpeedButton7Click(); });
    // textChanged also fires for setText, unlike textEdited. LoadFromProject and SpeedButton7Click
    // rely on that to get the picture loaded.
    connect(ui->txtPreviewImage, &QLineEdit::textChanged, this, [this] { txtPreviewImageChange(); });
    connect(ui->btnAddMusic, &QPushButton::clicked, this, [this] { btnAddMusicClick(); });
    connect(ui->btnRemoveMusic, &QPushButton::clicked, this, [this] { btnRemoveMusicClick(); });
    connect(ui->btnClearMusic, &QPushButton::clicked, this, [this] { btnClearMusicClick(); });
    // The item handed on is the new current one and may be null when no row is current.
    connect(ui->ListMusic, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { ListMusicSelectItem(item); });
    connect(ui->ListMusic, &QTreeWidget::itemDoubleClicked, this, [this] { btnPlayClick(); });
    connect(ui->btnPlay, &QToolButton::clicked, this, [this] { btnPlayClick(); });
    connect(ui->btnStop, &QToolButton::clicked, this, [this] { btnStopClick(); });
}

void TfmScrSetting::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Later shows skip FormShow, so edits not yet stored survive leaving the page and coming back.
    // The flag is set before the call, so a show event arriving during FormShow does not run it
    // again.
    if (FShown || event->spontaneous()) return;
    FShown = true;
    FormShow();
}

// Music drops, the effect names, the sample's first picture, the settings.
void TfmScrSetting::FormShow() {
    // A list view receives its drops on the viewport and not on the list itself, so both the
    // permission and the filter belong there.
    ui->ListMusic->viewport()->setAcceptDrops(true);
    ui->ListMusic->viewport()->installEventFilter(this);
    FillAvailableEffects(ui->lbTransitionEffect);
    ShowSample(FSampler->Sample(0));
    LoadFromProject();
}

// ------------------------------------------------------- load and store

void TfmScrSetting::LoadFromProject() {
    // Without a project the controls keep the values they have.
    if (!Setting) return;
    ui->cbSound->setChecked(Setting->Sound);
    ui->txtDuration->setValue(Setting->Duration);
    ui->cbTransition->setChecked(Setting->Transition);
    ui->txtTransTime->setValue(Setting->TransitionTime);
    LoadSelectedEffects();
    ui->cbMusic->setChecked(Setting->Music);
    ui->cbImageSize->setCurrentIndex(ImageSizeIndex(Setting->Stretch, Setting->Proportional));
    ui->cbShowImageMode->setCurrentIndex(Setting->ShowImageMode);
    ui->cbDirectX->setChecked(Setting->DirectX);
    ui->cbDirectXQuality->setCurrentIndex(Setting->DirectXQuality);
    // Tracks are appended below, so the former project's must go first.
    ui->ListMusic->clear();
    for (const TMusicTrack& track : MusicTracksOf(Setting->MusicFile)) AppendTrack(track);
    ui->cbMusicPlayMode->setCurrentIndex(Setting->MusicMode);
    // The picture of another project never stays: a preview file that is
    // missing shows none.
    ui->ImgPreview->clear();
    ui->ImgPreview->hide();
    const QString preview = FromStored(Setting->PreviewFile);
    // QLineEdit sends no textChanged when the text stays the same, hence the direct call. In the
    // other branch setText triggers the handler, so the picture is read once either way.
    if (ui->txtPreviewImage->text() == preview)
        txtPreviewImageChange();  // the same text: the picture is read again
    else
        ui->txtPreviewImage->setText(preview);
}

// A list whose value lies outside its items (a hand-edited project) shows
// no item and keeps the stored value.
void TfmScrSetting::StoreToProject() {
    if (!Setting) return;
    Setting->Sound = ui->cbSound->isChecked();
    Setting->Duration = ui->txtDuration->value();
    Setting->Transition = ui->cbTransition->isChecked();
    Setting->TransitionTime = ui->txtTransTime->value();
    StoreSelectedEffects();
    Setting->Music = ui->cbMusic->isChecked();
    // The reverse of ImageSizeIndex: 0 clears both flags, 1 sets Stretch alone and 2 sets both.
    // With no item chosen the index is -1 and both flags keep their stored values.
    if (const int size = ui->cbImageSize->currentIndex(); size >= 0) {
        Setting->Stretch = size > 0;
        Setting->Proportional = size == 2;
    }
    if (ui->cbShowImageMode->currentIndex() >= 0) Setting->ShowImageMode = ui->cbShowImageMode->currentIndex();
    Setting->DirectX = ui->cbDirectX->isChecked();
    if (ui->cbDirectXQuality->currentIndex() >= 0) Setting->DirectXQuality = ui->cbDirectXQuality->currentIndex();
    // The text is rebuilt from the rows, so it ends in a semicolon even if the stored one did not.
    Setting->MusicFile = MusicFileOf(MusicTracks());
    if (ui->cbMusicPlayMode->currentIndex() >= 0) Setting->MusicMode = ui->cbMusicPlayMode->currentIndex();
    Setting->PreviewFile = ToStoredKeeping(ui->txtPreviewImage->text(), Setting->PreviewFile);
}

// ------------------------------------------------------ preview picture

void TfmScrSetting::SpeedButton7Click() {
    const QString file = FServices.ChoosePreviewPicture(this);
    // An empty answer leaves the field alone. Otherwise setText alone is enough, as
    // txtPreviewImageChange then loads the picture.
    if (!file.isEmpty()) ui->txtPreviewImage->setText(file);
}

// A text naming an existing file shows that picture; an empty text hides
// it; any other text leaves the picture as it was.
void TfmScrSetting::txtPreviewImageChange() {
    const QString text = ui->txtPreviewImage->text();
    if (text.isEmpty()) {
        ui->ImgPreview->hide();
        return;
    }
    // Converted with the same call as in StoreToProject, so the file looked for here is the one
    // that would be stored.
    const std::string path = ToStoredKeeping(text, Setting ? Setting->PreviewFile : std::string());
    // This runs at each keystroke, so a path still being typed is passed over without a message.
    if (!FileExists(path)) return;
    try {
        // "shown" has exactly the label's size. The loader is given that size as its target, and
        // SmoothResize then fills "shown" whatever size the loaded picture came out at.
        TBitmap32 picture, shown(ui->ImgPreview->width(), ui->ImgPreview->height());
        LoadPictureFileScaled(path, shown.Width(), shown.Height(), picture);
        SmoothResize(picture, shown);
        // copy() gives the image pixels of its own, since "shown" is gone when the block ends. The
        // label is changed only after loading and resizing have succeeded, so a damaged file
        // leaves the earlier picture standing.
        ui->ImgPreview->setPixmap(QPixmap::fromImage(WrapBitmap(shown).copy()));
        ui->ImgPreview->show();
    } catch (const std::exception& e) {
        MessageDlg(QStringLiteral("The picture \"%1\" cannot be shown.\n%2").arg(text, FromStored(e.what())),
                   TDlgKind::Error, QMessageBox::Ok, this);
    }
}
