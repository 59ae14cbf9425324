// The slideshow window: plays a creator project full screen. Still pictures
// (".JPG", ".BMP", ".GIF") and water projects follow one another every
// Duration seconds with a transition, background music plays, and projects
// play their sound slots. It is the screensaver of every screensaver the
// creator builds and the creator's own preview.
//
// Everything runs on the main thread. The frame step is a flat list of
// named steps (sound slots, picture change, engine step, present), paced to
// 33 ms by the frame loop. Loading, fitting, the engine start, the sound
// slots, the orders of pictures and music and the transition run are the
// playback library's; the window owns the screen, the pace and the input.
// A still is fitted once when it is loaded; the frame step only shows it.
//
// An item that cannot be loaded is skipped: the next pass tries the next
// one. When every item of the list failed in a row the window shows black
// and tries again after Duration seconds.
//
// Closing is deferred to the event loop: a key, a click or a pointer move
// asks for it, and a close that arrives inside a frame step or a transition
// step waits until that step has ended, so nothing is freed under running
// code. Transition steps run from the event loop, one a frame.
//
// The window's sources are split by concern: FOVScrSvr.cpp (life, frame
// loop, input, closing), FOVScrSvr_Items.cpp (choosing, loading and showing
// items), FOVScrSvr_Transition.cpp, FOVScrSvr_Sound.cpp (music and sound
// slots) and FOVSlideShow.cpp (the entries and the per-user settings).
#pragma once

#include "CloseGuard.h"
#include "DeferredClose.h"
#include "FrameScreen.h"
#include "InputCloseRule.h"
#include "ListOrder.h"
#include "PictureSchedule.h"
#include "PlaybackServices.h"
#include "PlayingWindowPace.h"
#include "Random.h"
#include "ScreenSize.h"
#include "SoundSlots.h"
#include "TBitmap32.h"
#include "Tick.h"
#include "UserFiles.h"

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TAnimEngine;
class TMusicPlayer;
class TOVCProject;
class TProject;
class TSoundEffect;
class TWorkerPool;

// What the window takes from outside, replaceable by tests and benchmarks.
using TOVScrSvrServices = TPlaybackServices;

// How RunSlideShow runs, besides the project.
struct TSlideShowOptions {
    // A screensaver program: a request to end from the session (SIGTERM,
    // SIGINT, SIGHUP) closes the window the normal way.
    bool CloseOnTermination = false;
    // The per-user settings of ProgramPath are laid over the project, as a
    // screensaver's are. Off for a preview inside another program (the
    // creator's), which plays the project as it stands.
    bool UserSettings = true;
    // The program whose per-user settings file is read (the running
    // program when empty).
    std::string ProgramPath;
    // A built screensaver: the music played is only what it carries, each
    // track a bare name of a file it unpacked; a track named with a folder
    // is not played (the creator's own previews play tracks where they are).
    bool CarriedMusicOnly = false;
    TOVScrSvrServices Services;
};

// Plays the project's checked files as a slideshow, modally, until the
// window closes. Every entry of Checked becomes "TRUE" first; then the
// per-user settings of the running program are laid over the project
// (unless options say otherwise).
// "No image found in Images List." for an empty file list. Raises nothing.
void RunSlideShow(TOVCProject& project);
void RunSlideShow(TOVCProject& project, const TSlideShowOptions& options);

// Plays one file with the display and speed settings of project: sound on,
// music off, no transition list of its own; the per-user display, sound and
// duration settings apply, the user's choice of pictures does not.
void RunSlideShowOnFile(const TOVCProject& project, const std::string& fileName);
void RunSlideShowOnFile(const TOVCProject& project, const std::string& fileName, const TSlideShowOptions& options);

// The per-user settings file of a program, named after the program's file
// (its long form when it exists): UserSettingsFileOf.
TUserFile SlideShowSettingsFile(const std::string& programPath);

// Lays the per-user settings file of the running program (or of
// programPath) over project: display size, show mode, speed, sound, music,
// transitions, duration and "DirectX"; with "ImageMode" 3 only the picture
// at "Index" stays checked, with "ImageMode" 2 the pictures listed under
// "Files" are unchecked. Nothing changes when the file does not exist.
void ApplyUserSettings(TOVCProject& project);
void ApplyUserSettings(TOVCProject& project, const std::string& programPath, bool pictureChoice = true);

class TOVfmScrSvr : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFrameIntervalMs = 33;
    static constexpr const char* kNothingToShow = "Unable to run screensaver.\r\nPlease configure!";

    explicit TOVfmScrSvr(TOVScrSvrServices services = {}, QWidget* parent = nullptr);
    ~TOVfmScrSvr() override;

    // The project played (borrowed; set before Open).
    void SetCreatorProject(const TOVCProject* project) { FCreatorProject = project; }

    // Covers the screen, shows the window and runs FormShow; then the frame
    // loop runs from the event loop.
    void Open();

    // The window's operations.
    void FormCreate();
    void FormShow();
    void AppIdle();
    // Loads CurrentFile as a still or a project; false when it cannot be
    // loaded (what was shown stays).
    bool LoadCurrentItem();
    void PresentFrame();
    // Plays the first step at once; true when further steps follow from the
    // event loop (the window is busy until the last one).
    bool PlayTransition(int32_t transitionTime);
    void NextPictureIndex();
    void LoadTransitionList();
    void StopSounds();
    void LoadProjectSounds();
    void UpdateSounds();
    void MediaPlayerNotify();
    void FormKeyDown(int key);
    void FormKeyPress();
    bool FormCloseQuery();
    void FormClose();

    // State, for the entries, tests and benchmarks.
    bool IsClosed() const { return FClosed; }
    bool Busy() const { return FPace.Busy(); }
    const std::vector<std::string>& Playlist() const { return FPictureOrder.List(); }
    int32_t PictureIndex() const { return FPictureOrder.Index(); }
    const std::string& CurrentFile() const { return FCurrentFile; }
    const std::string& ShownFile() const { return FShownFile; }
    bool IsStill() const { return FIsStill; }
    bool UseDirectX() const { return FUseDirectX; }
    const TBitmap32& StillFrame() const { return FStillFrame; }
    int32_t DisplayWidth() const { return FDisplay.Width; }
    int32_t DisplayHeight() const { return FDisplay.Height; }
    TProject* Project() const { return FProject.get(); }
    TAnimEngine* Engine() const { return FEngine.get(); }
    bool EngineReady() const { return FEngineReady; }
    TSoundEffect* Sounds() const { return FSounds.get(); }
    const TSlotStates& SlotStates() const { return FSlots.States(); }
    const std::vector<int>& TransitionList() const { return FTransitionList; }
    const std::vector<std::string>& MusicList() const { return FMusicOrder.List(); }
    int32_t MusicIndex() const { return FMusicOrder.Index(); }
    TMusicPlayer* MusicPlayer() const { return FMusicPlayer.get(); }
    bool MusicOn() const { return FMusic; }
    int CurrentEffect() const;
    // What the window shows: screen-sized in window drawing, the work size
    // with "DirectX" (the frame widget then stretches it over the screen).
    // What the window shows now, as one picture (a copy: for tests).
    TBitmap32 BackBuffer() const { return FScreen.Shown(); }
    const TPictureSchedule& Schedule() const { return FSchedule; }
    // Items that failed to load since the last one that loaded.
    int32_t FailuresInRow() const { return FFailuresInRow; }
    TScreenSize ScreenSize() const;

    // Copies of the creator settings, taken at show time.
    bool Stretch = false;
    bool Proportional = true;
    bool AutoChange = false;
    int32_t Duration = 30;
    int32_t Speed = 100;
    int32_t ShowMode = 0;
    bool Transition = false;
    int32_t TransitionTime = 2000;
    bool Sound = false;
    int32_t DirectXQuality = 1;
    int32_t MusicMode = 0;
    // Only tracks the running screensaver carries (TSlideShowOptions).
    bool CarriedMusicOnly = false;

signals:
    // The window has closed.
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
    void RequestClose();
    void ShowMessageLater(const std::string& text);
    // The picture change of the frame step; false when the frame ends here
    // (a transition goes on from the event loop, or the item failed).
    bool ChangePicture();
    bool ChangeDue() const;
    void ItemFailed();
    bool LoadStill();
    bool LoadProject();
    TWorkerPool& ResizeWorkers();
    void ShowBlack();
    void StartMusic();
    bool PlayMusic(const std::string& fileName);
    void PlayNextPlayableTrack(bool random);
    void StopMusic();
    void TransitionEnded(bool completed, const std::string& error);
    void FreeResources();

    TOVScrSvrServices FServices;
    const TOVCProject* FCreatorProject = nullptr;
    bool FClosed = false;
    TRandom FRandomGen;
    TInputCloseRule FMouse;
    int FF1Presses = 0;

    TListOrder FPictureOrder;  // the playlist: checked files in file-list order
    std::string FCurrentFile;
    std::string FShownFile;
    bool FIsStill = false;
    bool FUseDirectX = false;
    TScreenSize FDisplay;
    TBitmap32 FStillFrame;
    bool FStillShown = false;  // the back buffer holds the still as it is
    std::unique_ptr<TProject> FProject;
    std::unique_ptr<TAnimEngine> FEngine;
    bool FEngineReady = false;    // the engine is bound to the project as it is now
    bool FProjectLoaded = false;  // a project item was loaded once
    std::unique_ptr<TWorkerPool> FResizeWorkers;
    TPictureSchedule FSchedule;
    bool FSkipping = false;   // an item failed: the next pass tries the next one
    bool FAllFailed = false;  // every item failed in a row: retry after Duration
    int32_t FFailuresInRow = 0;

    std::vector<int> FTransitionList;

    std::unique_ptr<TSoundEffect> FSounds;
    TSoundSlots FSlots;
    bool FMusic = false;
    TListOrder FMusicOrder;
    std::unique_ptr<TMusicPlayer> FMusicPlayer;

    TFrameScreen FScreen;
    // The frame loop and the transitions; while a transition runs the
    // window is busy and the frame loop waits.
    TPlayingWindowPace FPace;

    // Frame steps, transition steps and the show: a close that arrives
    // during them waits for their end.
    TCloseGuard FWork;
    TDeferredClose FCloser;
};
