// The player window: plays projects full screen. One class serves three
// callers, told apart by Tag():
//   0  screensaver: the playlist from the shared settings file, a picture
//      change every DURATION seconds with a transition, music, sound slots;
//   1  one-file preview for the settings window (PreviewProjectFile);
//   2  studio preview of a project the caller holds (PreviewProject);
//  -1  closed: nothing runs any more.
// What differs between the modes is one description (TScrSvrMode), set once
// when the mode is set up; the window's code asks it, never the number.
//
// Everything runs on the main thread. The frame step is a flat list of
// named steps (sound slots, picture change, engine step, draw), paced to
// 32 ms by the frame loop. Loading, fitting, the engine start, the sound
// slots, the picture schedule, the transition run and the music order are
// the playback library's; the window owns the screen, the pace and the
// input. A transition is a sub-state of the window: its steps run one per
// event-loop pass, input is ignored meanwhile, and the frame loop waits
// until it ends.
//
// Closing is always deferred to the event loop and never runs inside a frame
// step, a transition step or the show: a close that arrives there waits
// until that work has ended, so nothing is freed under running code.
//
// The window's sources are split by concern: FScrSvr.cpp (life, frame loop,
// input, closing), FScrSvr_Playlist.cpp (playlist, loading and fitting),
// FScrSvr_Transition.cpp, FScrSvr_Music.cpp, FScrSvr_Sound.cpp,
// FScrSvr_Keys.cpp and FScrSvr_Draw.cpp.
#pragma once

#include "CloseGuard.h"
#include "DeferredClose.h"
#include "FrameScreen.h"
#include "InputCloseRule.h"
#include "MusicOrder.h"
#include "PictureSchedule.h"
#include "PlaybackServices.h"
#include "PlayingWindowPace.h"
#include "Random.h"
#include "SaverWindow.h"
#include "SoundSlots.h"
#include "TBitmap32.h"
#include "Tick.h"

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QChar;
class TAnimEngine;
class TConfig;
class TMusicPlayer;
class TProject;
class TSoundEffect;
class TWorkerPool;
class TExitDeadline;
enum class TDlgKind;

// The screensaver (mode 0) as the application's main window. Returns when
// the window has closed: 0 after playing, 1 when it could not play at all
// (no playable playlist entry, or every load attempt failed). A deadline,
// when given, is armed as the window starts to close.
int RunScreenSaverWindow(TExitDeadline* deadline = nullptr);

// The one-file preview (mode 1), shown modally until it closes. The settings
// object stays the caller's; the window reads DIRECTX, IMAGEQUALITY,
// SoundVolume, MUSICRANDOM and the music list from it.
void PreviewProjectFile(const std::string& fileName, TConfig& config, int32_t speed, bool music, bool sound,
                        bool stretch, bool proportional);

// The studio preview (mode 2) of a project the caller holds (a private copy:
// the window fits it to the screen in place when stretch is on), shown
// modally until it closes.
void PreviewProject(TProject& project, bool stretch, bool proportional);

// What the window takes from outside, replaceable by tests and benchmarks.
using TScrSvrServices = TPlaybackServices;

// What differs between the window's modes.
struct TScrSvrMode {
    int Tag = 0;
    // The settings file's playlist, changed every DURATION seconds with
    // transitions; damaged entries leave it; the music of the settings; the
    // pointer hidden; the picture becomes the wallpaper at close (mode 0).
    bool Playlist = false;
    // The window's own settings file (mode 0); mode 1 reads the caller's.
    bool OwnSettings = false;
    // Display, sound and music settings come from a settings object (modes
    // 0 and 1). Without: window drawing, sound on, speed 100 (mode 2).
    bool ReadsSettings = false;
    // The window loads project files into a project of its own (modes 0 and
    // 1); mode 2 plays the caller's project as it is.
    bool LoadsFiles = false;
    // Characters act (speed, save, sound, music, Space) and F1's help shows
    // (modes 0 and 1).
    bool Commands = false;
    // Shown modally over its caller, keeping the pointer (modes 1 and 2).
    bool Modal = false;
    // The caller's Music flag starts the music list at show (mode 1).
    bool CallerMusic = false;

    static TScrSvrMode ScreenSaver();
    static TScrSvrMode FilePreview();
    static TScrSvrMode ProjectPreview();
    static TScrSvrMode ForTag(int tag);
};

// What the window keeps besides its own objects: the last load stage, the
// F1 flag and the mouse reference of the close rule.
struct TScrSvrUnitState {
    std::string Stage;  // "1" .. "5": how far the last load got
    bool HelpShown = false;
    TInputCloseRule Mouse;
};

class TfmScrSvr : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kNoFile = "<NOFILE>";
    static constexpr int kLoadAttempts = 10;
    static constexpr int kHelpLineLength = 45;
    // Frames, and the steps of a transition, start at most every 32 ms.
    static constexpr int kFrameIntervalMs = 32;
    // What the window writes while it plays, in the user's common folder
    // (GetUserCommonDir), made when first written: the last error of the
    // frame loop, one line ("error.txt"), and the picture the screensaver
    // leaves as the wallpaper ("OVWallpaper.bmp").
    static std::string ErrorLogFile();
    static std::string AutoWallpaperFile();

    explicit TfmScrSvr(TScrSvrServices services = {}, QWidget* parent = nullptr);
    ~TfmScrSvr() override;

    // Mode set-up, before Open.
    void SetupScreenSaver();
    void SetupFilePreview(const std::string& fileName, TConfig& config, int32_t speed, bool music, bool sound,
                          bool stretch, bool proportional);
    void SetupProjectPreview(TProject& project, bool stretch, bool proportional);

    // Covers the screen, shows the window and runs FormShow; then the frame
    // loop runs from the event loop. A window that cannot play asks to close
    // (the close itself happens in the event loop).
    void Open();

    // The window's operations.
    void FormCreate();
    void FormShow();
    void BuildPlaylist();
    std::string NextPlaylistFile();
    // Loads (modes 0 and 1, up to ten attempts along the playlist), fits and
    // binds the current project. False when every attempt failed: the
    // window is then closing.
    bool LoadCurrentProject();
    void AppIdle();
    void DrawFrame();
    void ShowFrame(int x, int y, const TBitmap32& bitmap);
    void ShowGraphic(int x, int y, const TBitmap32& bitmap);
    static void WriteLog(const std::string& fileName, const std::string& line, bool rewrite);
    bool FormCloseQuery();
    void FormClose();
    void LoadTransitionSettings();
    // Plays the first step at once; true when further steps follow from the
    // event loop (the window is busy until the last one).
    bool PlayTransition(int32_t transitionTime);
    std::string NextMusic();
    bool PlayMusic(const std::string& fileName);
    void MediaPlayerNotify();
    void StartSoundSlots();
    void UpdateSoundSlots();
    void StopSoundSlots();
    void FormKeyPress(QChar key);
    void FormKeyDown(int key);

    // The help text for a mode, each line padded to 45 characters.
    static std::vector<std::string> HelpLines(int mode);
    // Writes the help text into a bitmap (the engine's output).
    static void DrawHelp(TBitmap32& target, int mode);

    // State, for the entries, tests and benchmarks.
    int Tag() const { return FClosed ? -1 : FMode.Tag; }
    const TScrSvrMode& Mode() const { return FMode; }
    bool IsClosed() const { return FClosed; }
    bool Busy() const { return FPace.Busy(); }
    bool StartFailed() const { return FStartFailed; }
    const std::vector<std::string>& Playlist() const { return FPlaylist; }
    int32_t PlaylistIndex() const { return FPlaylistIndex; }
    const std::string& CurrentFile() const { return FCurrentFile; }
    const TScrSvrUnitState& UnitState() const { return FUnit; }
    const TPictureSchedule& Schedule() const { return FSchedule; }
    TProject* Project() const { return FProject; }
    TAnimEngine* Engine() const { return FEngine.get(); }
    TSoundEffect* Sounds() const { return FSounds.get(); }
    TMusicPlayer* MusicPlayer() const { return FMusicPlayer.get(); }
    const TSlotStates& SlotStates() const { return FSlots.States(); }
    // What the window shows now, as one picture (a copy: for tests).
    TBitmap32 BackBuffer() const { return FScreen.Shown(); }
    const TFrameScreen& Screen() const { return FScreen; }
    int32_t DisplayWidth() const { return FDisplay.Width; }
    int32_t DisplayHeight() const { return FDisplay.Height; }
    bool StretchOn() const { return FStretch; }
    bool ProportionalOn() const { return FProportional; }
    bool RandomOn() const { return FRandom; }
    bool DirectXOn() const { return FDirectX; }
    bool SoundOn() const { return FSound; }
    bool MusicOn() const { return FMusic; }
    bool TransitionEffectOn() const { return FTransitionEffect; }
    int32_t Duration() const { return FSchedule.Duration(); }
    int32_t Speed() const { return FSpeed; }
    int32_t TransitionTime() const { return FTransitionTime; }
    const std::vector<int>& TransitionList() const { return FTransitionList; }
    const std::vector<std::string>& MusicList() const { return FMusicOrder.List(); }
    int32_t MusicIndex() const { return FMusicOrder.Index(); }
    // The effect number of the transition running, 0 when none.
    int CurrentEffect() const;
    TScreenSize ScreenSize() const;

signals:
    // The window has closed (Tag is -1).
    void Closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int64_t Now() const { return FServices.Clock(); }
    uint64_t NextSeed();
    void SetMode(const TScrSvrMode& mode);
    void RequestClose();
    // Tells the user why the window cannot play (after the running work has
    // ended, never inside it) and closes.
    void FailAndClose(const std::string& text, TDlgKind kind);
    void LogFrameError(const std::string& message);
    // Removes a file that cannot be loaded from the playlist of the settings
    // file, and writes why into the error log.
    void RemoveFromCatalog(const std::string& fileName, const std::string& reason);
    // The picture change of the frame step; false when the frame ends here
    // (a transition goes on from the event loop, or the window is closing).
    bool ChangePicture();
    void FitProject();
    TWorkerPool& ResizeWorkers();
    void StartMusicList(const TConfig& config);
    bool MusicRandom() const;
    void SaveSpeeds();
    void ChangeSpeeds(int delta);
    TBitmap32* EngineOutput();
    void TransitionEnded(bool completed, const std::string& error);
    void FreeResources();

    TScrSvrServices FServices;
    TScrSvrMode FMode;
    bool FClosed = false;
    TRandom FRandomGen;
    TScrSvrUnitState FUnit;
    TPictureSchedule FSchedule;

    std::unique_ptr<TAnimEngine> FEngine;
    bool FEngineReady = false;  // the engine is bound to the project as it is now
    std::unique_ptr<TProject> FOwnedProject;
    TProject* FProject = nullptr;
    // Threads that resize the projects to the screen, made at the first
    // resize and kept: every picture change loads and resizes a project.
    std::unique_ptr<TWorkerPool> FResizeWorkers;
    std::unique_ptr<TConfig> FOwnedConfig;
    TConfig* FConfig = nullptr;

    std::vector<std::string> FPlaylist;
    int32_t FPlaylistIndex = -1;
    std::string FCurrentFile;
    TScreenSize FDisplay;  // the picture as shown
    bool FStretch = false;
    bool FProportional = true;
    bool FRandom = false;
    int32_t FSpeed = 100;
    bool FTransitionEffect = false;
    bool FSound = false;
    bool FMusic = false;
    bool FDirectX = false;
    int32_t FTransitionTime = 2000;
    std::vector<int> FTransitionList;
    TMusicOrder FMusicOrder;
    std::unique_ptr<TMusicPlayer> FMusicPlayer;
    std::unique_ptr<TSoundEffect> FSounds;
    TSoundSlots FSlots;

    // What the window shows: the engine's output painted from its own
    // memory, placed on the black screen (or stretched with "DirectX"); a
    // copy of it is held while a new project loads, and it is the old
    // picture of the next transition.
    TFrameScreen FScreen;
    // The frame loop and the transitions; while a transition runs the
    // window is busy and the frame loop waits.
    TPlayingWindowPace FPace;

    // Frame steps, transition steps, the show and key handling: a close
    // that arrives during them waits for their end.
    TCloseGuard FWork;
    TDeferredClose FCloser;
    bool FClosing = false;  // gave up playing; the close is on its way
    bool FStartFailed = false;
};
