// The slideshow's entries: a creator project played as it is (with the
// per-user settings of the running screensaver laid over it), one file
// played with a project's display settings, and the per-user settings.
#include "FOVScrSvr.h"

#include "MessageBoxes.h"
#include "TerminationPipe.h"
#include "TerminationSignals.h"
#include "uCommonConst.h"
#include "uCommonUtil.h"
#include "uCreatorProject.h"
#include "uUserSettings.h"

#include <QEventLoop>
#include <cerrno>
#include <cstdio>
#include <exception>

namespace {

// The name the running program was started under.
std::string RunningProgram() { return program_invocation_name ? program_invocation_name : ""; }

std::string ProgramOf(const TSlideShowOptions& options) {
    return options.ProgramPath.empty() ? RunningProgram() : options.ProgramPath;
}

// Shows the window over project until it has closed.
void ShowWindow(const TOVCProject& project, const TSlideShowOptions& options) {
    TOVfmScrSvr window(options.Services);
    window.SetCreatorProject(&project);
    window.CarriedMusicOnly = options.CarriedMusicOnly;
    std::unique_ptr<TTerminationPipe> pipe;
    std::unique_ptr<TTerminationSignals> termination;
    if (options.CloseOnTermination) {
        pipe = std::make_unique<TTerminationPipe>();
        termination = std::make_unique<TTerminationSignals>(pipe->ReadFd(), [p = pipe.get()] { return p->Drain(); });
        QObject::connect(termination.get(), &TTerminationSignals::Terminated, &window, [&window] { window.close(); });
    }
    QEventLoop loop;
    QObject::connect(&window, &TOVfmScrSvr::Closed, &loop, &QEventLoop::quit);
    window.Open();
    if (!window.IsClosed()) loop.exec();
}

// Every file checked, the per-user settings laid over, then the window.
void Play(TOVCProject& project, const TSlideShowOptions& options, bool pictureChoice) {
    try {
        project.FileList.Checked.assign(project.FileList.Files.size(), "TRUE");
        if (options.UserSettings) ApplyUserSettings(project, ProgramOf(options), pictureChoice);
        ShowWindow(project, options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "slideshow: %s\n", e.what());
    } catch (...) {
    }
}

}  // namespace

void RunSlideShow(TOVCProject& project) { RunSlideShow(project, TSlideShowOptions()); }

void RunSlideShow(TOVCProject& project, const TSlideShowOptions& options) {
    if (project.FileList.Files.empty()) {
        MessageDlg("No image found in Images List.", TDlgKind::Information);
        return;
    }
    Play(project, options, true);
}

void RunSlideShowOnFile(const TOVCProject& project, const std::string& fileName) {
    RunSlideShowOnFile(project, fileName, TSlideShowOptions());
}

void RunSlideShowOnFile(const TOVCProject& project, const std::string& fileName, const TSlideShowOptions& options) {
    TOVCProject one;
    one.FileList.Add(fileName, true);
    one.Setting.Stretch = project.Setting.Stretch;
    one.Setting.Proportional = project.Setting.Proportional;
    one.Setting.Speed = project.Setting.Speed;
    one.Setting.Sound = true;
    one.Setting.Music = false;
    // The user asked for this file: the choice of pictures of the per-user
    // settings does not apply.
    Play(one, options, false);
}

TUserFile SlideShowSettingsFile(const std::string& programPath) {
    const std::string longForm = ExpandLongFileName(programPath);
    return UserSettingsFileOf(longForm.empty() ? programPath : longForm);
}

void ApplyUserSettings(TOVCProject& project) { ApplyUserSettings(project, RunningProgram()); }

void ApplyUserSettings(TOVCProject& project, const std::string& programPath, bool pictureChoice) {
    const TUserSettingsFile file(SlideShowSettingsFile(programPath));
    if (!file.Exists()) return;
    TOVCSetting& setting = project.Setting;
    // The project's values stand where the file has no (usable) key.
    TUserSettings user;
    user.ImageSize = -1;
    user.ImageMode = setting.ShowImageMode;
    user.Speed = -1;
    user.Sound = setting.Sound;
    user.Music = setting.Music;
    user.Transition = setting.Transition;
    user.Duration = setting.Duration;
    user.DirectX = setting.DirectX;
    user.DirectXQuality = setting.DirectXQuality;
    file.Read(user);

    if (pictureChoice) {
        TOVCFileList& list = project.FileList;
        const int32_t count = int32_t(list.Files.size());
        if (user.ImageMode == 3) {
            // The selected picture alone.
            const int32_t index = file.ReadIndex(count);
            if (list.IsChecked(size_t(index))) {
                list.Checked.assign(list.Files.size(), "FALSE");
                list.Checked[size_t(index)] = "TRUE";
            }
        } else if (user.ImageMode == 2) {
            // The favourites: the pictures the user unchecked leave.
            for (const int32_t index : file.ReadUnchecked())
                if (index < count) list.Checked[size_t(index)] = "FALSE";
        }
        setting.ShowImageMode = user.ImageMode;
    }
    setting.Duration = user.Duration;
    setting.Sound = user.Sound;
    setting.Music = user.Music;
    setting.Transition = user.Transition;
    setting.DirectX = user.DirectX;
    setting.DirectXQuality = user.DirectXQuality;
    if (user.Speed >= 0 && user.Speed < int32_t(SpeedTable.size())) setting.Speed = SpeedTable[size_t(user.Speed)];
    if (user.ImageSize != -1) {
        setting.Stretch = user.ImageSize > 0;
        setting.Proportional = user.ImageSize == 2;
    }
}
