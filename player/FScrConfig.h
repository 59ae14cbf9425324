// The player's settings window: the playlist with thumbnails and enable
// boxes, the display, sound and music settings, the transition list, a live
// preview of the selected project and of the chosen transition.
//
// The window edits a memory copy of the shared settings file (TConfig): the
// controls are loaded from it when the window shows, stored into it by
// SaveSettings and written to disk by OK and Apply. Add writes the file at
// once; Close and destroying the window write nothing.
//
// Everything runs on the main thread. Work that walks the playlist and may
// show a modal box (loading the playlist, Add, Edit...) holds a walk guard:
// a reload message from another program that arrives meanwhile waits until
// the walk has ended. The animated preview runs from a frame loop paced to
// 32 ms; the transition preview is the shared sampler's sequence of timer
// steps, so no handler ever runs a nested loop of its own.
//
// The window's sources are split by concern: FScrConfig.cpp (life, reload
// message, buttons, help and links), FScrConfig_Playlist.cpp (the playlist
// page's commands), FScrConfig_Grid.cpp (drawing the playlist rows and the
// mouse on them), FScrConfig_Settings.cpp (loading and saving the settings,
// the control rules, the music and transition lists) and
// FScrConfig_Preview.cpp (animated, still, transition and full-screen
// previews, test sound).
#pragma once

#include "CatalogThumbnails.h"
#include "CloseGuard.h"
#include "TBitmap32.h"
#include "Wallpaper.h"

#include <QDialog>
#include <QImage>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

class QMenu;
class QPainter;
class QRect;
class QTimer;
class TAnimEngine;
class TAppMessageReceiver;
class TConfig;
class TFrameLoop;
class TProject;
class TSoundEffect;
class TTransitionSampler;

namespace Ui {
class TfmScrConfig;
}

// Shows the settings window as the program's main window and runs the
// application until it closes. The application object must exist.
int RunSettingsWindow();

// One playlist row: its settings entry (path and value) and what the grid
// shows of it. Keeping them in one record keeps them in step. Its thumbnail
// is not kept here: the window reads the thumbnails of the rows it draws
// (TCatalogThumbnails).
struct TCatalogRow {
    std::string Path;
    std::string Value;  // "1" or empty: enabled; "0": disabled
    std::string Title;
    std::string Description;

    bool Enabled() const { return Value != "0"; }
    // The entry as the settings file and playlist files hold it.
    std::string Entry() const { return Path + "=" + Value; }
};

class TfmScrConfig : public QDialog {
    Q_OBJECT
public:
    static constexpr int kThumbWidth = 80;
    static constexpr int kThumbHeight = 60;
    static constexpr int kPreviewWidth = 191;
    static constexpr int kPreviewHeight = 143;
    static constexpr int kRowHeight = 70;
    static constexpr int kSpeedResetPosition = 10;  // 100 %
    // Where the "Wallpaper" command writes its picture: "OVWallpaper.bmp"
    // in the user's folder for the player (GetUserPlayerDir), made when
    // first written.
    static std::string WallpaperFile();

    explicit TfmScrConfig(QWidget* parent = nullptr);
    ~TfmScrConfig() override;

    // Playlist page.
    void LoadCatalog();
    void RefreshCatalog();
    // Reads one project's header and appends its row (with the value given).
    // False when the header or its thumbnail cannot be used.
    bool AddCatalogItem(const std::string& path, const std::string& value);
    void MoveCatalogItem(int from, int to);
    void ShowPreview(int row);
    void LoadPlaylist(const std::string& fileName);
    void SavePlaylist(const std::string& fileName);

    // Settings pages.
    void LoadSettings();
    void SaveSettings();  // into the window's settings object
    void SaveSettings(TConfig& config);
    void SetAutoPreview(bool on, int row);
    void PreviewTransition(int effect, int32_t timeMs);
    void LoadTransitionEffects();
    void SaveTransitionEffects(TConfig& config);
    void SaveMusicList(TConfig& config);

    // The reload message of another program (message 1123, lParam 99).
    void AppMessage(uint32_t msg, int64_t wParam, int64_t lParam);

    // Draws one cell of the playlist grid.
    void sgCatalogListDrawCell(QPainter& painter, const QRect& rect, int row, int col, bool selected);
    // The check box of the playlist rows, at (x, y), ticked or empty.
    static void DrawCheckBox(QPainter& painter, int x, int y, bool checked, const QColor& text,
                             const QColor& background);

    // State, for the tests.
    const std::vector<TCatalogRow>& Rows() const { return FRows; }
    // A row's thumbnail (read when first asked for), and how many the window
    // holds.
    QImage Thumbnail(int row);
    size_t ThumbnailsHeld() const { return FThumbnails.Held(); }
    std::vector<std::string> Entries() const;
    TConfig& Settings() { return *FConfig; }
    TProject& ScratchProject() { return *FProject; }
    int SelectedRow() const;
    bool AnimationRunning() const;
    bool TransitionBusy() const;
    int ChosenEffect() const;
    const TBitmap32& PreviewFrame() const { return FPreviewFrame; }
    // The transitions' sample pictures (made at the first transition preview).
    const TBitmap32& TransitionSample(int index);

signals:
    // A step of the transition preview was shown (step 0 is the first).
    void TransitionStepShown(int step, int progress);
    // The transition preview has ended and shows its target picture.
    void TransitionFinished();
    // An animated preview frame was shown.
    void AnimationFrameShown();

protected:
    // What the window asks of the user and of the desktop. Tests replace
    // these so that no real dialog, program or browser is involved.
    virtual QStringList ChooseProjectFiles();
    virtual QString ChoosePlaylistToLoad();
    virtual QString ChoosePlaylistToSave();
    virtual QStringList ChooseMusicFiles();
    // The "Image position" input box; false when cancelled.
    virtual bool AskPosition(const QString& defaultText, QString& text);
    virtual bool EditProperties(TProject& project);
    virtual void RunFullScreenPreview(const std::string& fileName, TConfig& config, int32_t speed, bool music,
                                      bool sound, bool stretch, bool proportional);
    virtual bool StartProgram(const QString& program, const QStringList& arguments);
    virtual void ShowStudioDownload();
    virtual bool OpenDocument(const QString& localFile);
    virtual bool OpenWebLink(const std::string& address);
    virtual std::unique_ptr<TSoundEffect> MakeSounds();
    // The size of the screen the wallpaper is made for.
    virtual QSize ScreenSize() const;

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Marks work that walks the playlist and may wait in a modal box: a
    // reload that arrives meanwhile runs when the outermost walk has ended.
    class TCatalogWalk : public TCloseGuard::TWork {
    public:
        explicit TCatalogWalk(TfmScrConfig& window) : TCloseGuard::TWork(window.FWalk) {}
    };

    // Life, buttons (FScrConfig.cpp).
    void FormCreate();
    void FormShow();
    void ConnectControls();
    void SetupIcons();
    void ReloadFromFile();
    void EnableApply();
    void CloseLater(int result);
    void Button1Click();
    void btnApplyClick();
    void Button3Click();
    void SpeedButton11Click();
    void GalleryLinkClick();
    void WebsiteLinkClick();
    void ShowError(const QString& text);

    // Playlist page (FScrConfig_Playlist.cpp).
    void ToolButton1Click();
    void ToolButton2Click();
    void ToolButton11Click();
    void ToolButton10Click();
    void Center1Click(int tag);
    void TellWallpaperLeftAlone(TWallpaperResult result, const std::string& file);
    void SpeedButton1Click();
    void SpeedButton4Click();
    void SpeedButton2Click();
    void SelectFile(int tag);
    void SavePlaylist1Click();
    void LoadPlaylist2Click();
    void sgCatalogListSelectCell(int row);
    void SelectRow(int row);
    void RemoveRow(int row);
    void RebuildGrid();
    void AppendGridRow();
    void SetCheckCell(int row);
    int FindRow(const std::string& path) const;
    std::unordered_set<std::string> ListedPaths() const;
    std::string SelectedPath() const;
    // A project that cannot be loaded: reported and its row removed, after
    // the running handler has returned.
    void ReportCorruptLater(const std::string& path);
    void ReportCorrupt(const std::string& path);
    bool LoadScratchProject(const std::string& path);

    // Grid mouse (FScrConfig_Grid.cpp).
    void SetupGrid();
    void sgCatalogListMouseDown(int row, int col);
    void sgCatalogListMouseMove(int col);

    // Settings (FScrConfig_Settings.cpp).
    void LoadSettingsTable();
    void SaveSettingsTable(TConfig& config);
    int SpeedValue() const;
    void rbChangeClick();
    void cbStretchClick();
    void cbDirectXClick();
    void tbSpeedChange();
    void SpeedButton6Click();
    void cbSoundClick();
    void btnMusicAddClick();
    void btnMusicRemoveClick();
    void FillMusicList();
    void SizeEffectLists();

    // Previews (FScrConfig_Preview.cpp).
    void AutoPreviewOff();
    void cbAutoPreviewClick();
    void tmrAnimTimer();
    void StopAnimation();
    void ShowPreviewFrame();
    void ChooseEffect(int effect);
    void ShowTransitionFrame(const TBitmap32& frame);
    void SpeedButton3Click();
    void SpeedButton10Click();

    std::unique_ptr<Ui::TfmScrConfig> ui;
    QMenu* PopupMenu1 = nullptr;  // "Playlist": load and save
    QMenu* PopupMenu2 = nullptr;  // "Wallpaper": stretch, proportional
    QMenu* PopupMenu3 = nullptr;  // the grid: enable, disable, invert

    std::unique_ptr<TConfig> FConfig;
    std::vector<TCatalogRow> FRows;
    TCatalogThumbnails FThumbnails;
    std::unique_ptr<TProject> FProject;  // scratch project of the previews
    std::unique_ptr<TAnimEngine> FEngine;
    std::unique_ptr<TSoundEffect> FSounds;  // made at the first "Test Sound"
    TBitmap32 FPreviewFrame;
    TAppMessageReceiver* FReceiver = nullptr;

    TFrameLoop* tmrAnim = nullptr;
    bool FAnimOn = false;

    TTransitionSampler* FSampler = nullptr;  // the transition preview

    bool FShown = false;
    TCloseGuard FWalk;
    bool FReloadPending = false;
    int FSelectSuppressed = 0;
    std::set<std::string> FCorruptPending;
    bool FWallpaperNoticeShown = false;  // the desktop left alone, said once
};
