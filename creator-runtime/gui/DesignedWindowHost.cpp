/*
 * Carries a designed window from its stored form text to the screen or to a small picture.
 * ShowDesignedWindow drives it: the window is built first, then the host's current file and
 * project are switched to it, the user's settings are laid over the project, and FormShow, the
 * modal run and FormClose follow in that order. The windows reach their project through the single
 * TDesignedWindowHost, so a window opened from another must put the outer one's pointers back when
 * it ends. The other functions derive the settings file and the wallpaper file from the name the
 * program was started under.
 */
#include "DesignedWindowHost.h"

#include "BitmapImage.h"
#include "ComponentFromText.h"
#include "Errors.h"
#include "FileUtil.h"
#include "IniText.h"
#include "OrvaneApplication.h"
#include "TextCodec.h"
#include "UserFiles.h"
#include "uAction.h"
#include "uCommonConst.h"
#include "uCommonUtil.h"
#include "uCreatorGraphicUtil.h"
#include "uCreatorProject.h"
#include "uOVForms.h"
#include "uUserSettings.h"

#include <QApplication>
#include <cmath>
#include <exception>
#include <filesystem>

namespace {

// Makes a window's file and project the current ones while it lives, and
// gives the outer window's back when it ends.
class TCurrentWindowScope {
public:
    // FHost is declared before the two saved pointers and so is initialised first; they copy the
    // outer window's values before the body overwrites them. For the outermost window those values
    // are normally null.
    TCurrentWindowScope(TOVForms& forms, TOVCProject& project)
        : FHost(DesignedWindowHost()), FForms(FHost.Forms), FProject(FHost.Project) {
        FHost.Forms = &forms;
        FHost.Project = &project;
    }
    ~TCurrentWindowScope() {
        FHost.Forms = FForms;
        FHost.Project = FProject;
    }
    TCurrentWindowScope(const TCurrentWindowScope&) = delete;
    TCurrentWindowScope& operator=(const TCurrentWindowScope&) = delete;

private:
    TDesignedWindowHost& FHost;
    TOVForms* FForms;
    TOVCProject* FProject;
};

// The per-user settings laid over the project's settings (not DirectX and
// its quality, which only the slideshow reads).
void ApplyUserSettingsToProject(TfmOVCOnfigWindow& window, TOVCSetting& setting) {
    TUserSettings values;
    // False means the settings file is not in use, and the project then keeps its own settings.
    if (!ReadUserSettings(window, values)) return;
    setting.ShowImageMode = values.ImageMode;
    setting.Duration = values.Duration;
    setting.Sound = values.Sound;
    setting.Music = values.Music;
    setting.Transition = values.Transition;
    // The file holds an index while the project holds the table's entry, so the range is checked
    // before the lookup; an index outside the table leaves the project's speed.
    if (values.Speed >= 0 && size_t(values.Speed) < SpeedTable.size()) setting.Speed = SpeedTable[size_t(values.Speed)];
    // One number becomes two flags: 0 gives neither, 1 gives Stretch alone, 2 gives Stretch and
    // Proportional.
    setting.Stretch = values.ImageSize > 0;
    setting.Proportional = values.ImageSize == 2;
}

std::unique_ptr<TfmOVCOnfigWindow> BuildWindow(TOVForms& forms, const TOVCProject& project, const std::string& name,
                                               QWidget* parent) {
    std::string text;
    try {
        text = PrepareFormText(forms.FindForm(name));
    } catch (const EListError&) {
        throw EListError("The designed windows hold no window named \"" + ShownText(name) + "\".");
    }
    // Placeholders are filled in before parsing, so the form reader sees only the finished text.
    ReplacePlaceholders(text, project, TPlaceholderUse::FormText);
    try {
        return ComponentFromText(text, parent);
    } catch (const std::exception& e) {
        throw EOrvaneError("The window \"" + ShownText(name) + "\" cannot be shown: " + e.what());
    }
}

void RenderThumbnail(TfmOVCOnfigWindow& window, QImage& image, int& clientWidth, int& clientHeight) {
    // Must be set before show(): the window then goes through Qt's normal showing and layout
    // without appearing on the screen.
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.show();
    window.FormShow();
    TBitmap32 capture;
    ImageToBitmap(window.grab().toImage(), capture);
    clientWidth = window.width();
    clientHeight = window.height();
    const QSize size = ThumbnailSize(clientWidth, clientHeight);
    TBitmap32 reduced(size.width(), size.height());
    SmoothResize(capture, reduced);
    // The copy owns its pixels, as reduced ends with this function. A very narrow window can round
    // to a width of 0 (1 x 400 gives 0.4) and yields a null image.
    image = size.isEmpty() ? QImage() : WrapBitmap(reduced).copy();
    window.hide();
    window.FormClose();
}

}  // namespace

TDesignedWindowHost& DesignedWindowHost() {
    static TDesignedWindowHost host;
    return host;
}

std::string HostStartedAs() {
    const TDesignedWindowHost& host = DesignedWindowHost();
    if (!host.StartedAs.empty()) return host.StartedAs;
    const QStringList arguments = QCoreApplication::arguments();
    return arguments.isEmpty() ? ExecutablePath() : arguments.front().toStdString();
}

std::string HostFirstArgument() {
    const TDesignedWindowHost& host = DesignedWindowHost();
    // Tests StartedAs, not FirstArgument, so that name and argument come from the same source: a
    // program that set its name but no argument gets an empty one here.
    if (!host.StartedAs.empty()) return host.FirstArgument;
    const QStringList arguments = QCoreApplication::arguments();
    return arguments.size() > 1 ? arguments.at(1).toStdString() : std::string();
}

bool UserSettingsFileInUse() { return UserSettingsInUse(HostStartedAs(), HostFirstArgument()); }

TUserSettingsFile HostUserSettingsFile() { return TUserSettingsFile(UserSettingsFileOf(HostStartedAs())); }

std::string WallpaperFileName() {
    const std::string startedAs = HostStartedAs();
    std::string folder = DesignedWindowHost().WallpaperFolder;
    if (folder.empty()) {
        std::string programFolder = ExtractFilePath(startedAs);
        // A program started by its bare name has no folder in that name, so the executable's own
        // folder stands in. The file name still comes from the started name with its extension
        // kept: "Beach.scr" gives "Beach.scr.bmp".
        if (programFolder.empty()) programFolder = ExtractFilePath(ExecutablePath());
        folder = GetUserSaverDir(programFolder);
    }
    const std::string file = folder + ExtractFileName(startedAs) + ".bmp";
    try {
        TUserFile(file).ToWrite();  // its folder
    } catch (const EInOutError&) {
        // Said when the picture cannot be written there.
    }
    return file;
}

QSize ThumbnailSize(int w, int h) {
    if (w <= 0 || h <= 0) return {0, 0};
    // Compares w/h with 4/3 in whole numbers, widened to 64 bits so the products cannot overflow.
    // A window of 588 x 478 gives 1764 <= 1912 and so 197 x 160; 800 x 400 gives 2400 > 1600 and
    // so 240 x 120.
    if (int64_t(w) * 3 <= int64_t(h) * 4) return {int(std::nearbyint(double(w) / h * 160)), 160};
    return {240, int(std::nearbyint(double(h) / w * 240))};
}

void ShowConfigWindow(TOVForms& forms, TOVCProject& project, const std::string& windowName) {
    QImage unused;
    int width = 0, height = 0;
    ShowDesignedWindow(forms, project, windowName, false, unused, width, height);
}

void ShowDesignedWindow(TOVForms& forms, TOVCProject& project, const std::string& windowName, bool thumbnailMode,
                        QImage& thumbnailImage, int& clientWidth, int& clientHeight) {
    // A screensaver's message boxes carry its name; its windows keep their own captions.
    if (UserSettingsFileInUse())
        if (auto* app = dynamic_cast<TOrvaneApplication*>(QCoreApplication::instance()))
            app->SetTitle(FromStored(project.Setting.ProductName));
    const std::string name = initext::Trim(windowName);
    QWidget* parent = thumbnailMode ? DesignedWindowHost().ThumbnailParent.data() : nullptr;
    // Built before the scope below, so a failed build leaves the host's pointers untouched. As
    // locals end in reverse order, the outer window's pointers are back before this window is
    // destroyed.
    const std::unique_ptr<TfmOVCOnfigWindow> window = BuildWindow(forms, project, name, parent);
    const TCurrentWindowScope current(forms, project);
    window->ApplyFrameOptions(thumbnailMode);
    // Changes the caller's project in place; the values stay there after the window has closed.
    ApplyUserSettingsToProject(*window, project.Setting);
    if (thumbnailMode) {
        RenderThumbnail(*window, thumbnailImage, clientWidth, clientHeight);
        return;
    }
    window->FormShow();
    window->exec();
    window->FormClose();
}
