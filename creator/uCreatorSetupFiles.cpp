/*
 * Draws the creator's logo into an icon file and a PNG, and turns a small table of settings into
 * template projects. The three writers share no state and can run in any order, each making the
 * folder it needs before it writes. Templates are ordinary projects: a default one is changed in a
 * few settings and saved through its own SaveToFile, so whatever the table does not name follows
 * the project's defaults.
 */
#include "uCreatorSetupFiles.h"

#include "BitmapImage.h"
#include "CreatorArt.h"
#include "FileUtil.h"
#include "IcoFile.h"
#include "uCreatorFiles.h"
#include "uCreatorProject.h"
#include "uTemplateFiles.h"

#include <QBuffer>
#include <QByteArray>

#include <filesystem>

namespace {

struct TBuiltInTemplate {
    const char* Name;
    int32_t Duration;
    bool Stretch;
    bool Proportional;
    int32_t ShowImageMode;
    int32_t TransitionTime;
    const char* TransitionEffects;  // nullptr: every effect
    int32_t MusicMode;
};

const TBuiltInTemplate kTemplates[] = {
    // Every picture in order, all the transitions, music in order.
    {"Classic Slideshow", 20, true, true, 1, 2000, nullptr, 1},
    // Long looks and soft changes: fades, dissolves and the centre reveals.
    {"Gentle Fades", 30, true, true, 0, 3000, "1,3,55,56,57", 0},
    // A brisk show of slides and wipes over the whole screen.
    {"Quick Show", 8, true, false, 0, 1000, "6,7,8,9,23,24,25,26", 0},
};

}  // namespace

void WriteDefaultIcon(const std::string& creatorDir) {
    const std::string path = DefaultIconFile(creatorDir);
    std::error_code ec;
    // The error_code overload keeps a failure from raising here; a folder that could not be made
    // shows as a failed write of the icon below.
    std::filesystem::create_directories(ExtractFilePath(path), ec);
    std::vector<TBitmap32> pictures(3);
    const int sizes[] = {16, 32, 48};
    for (size_t i = 0; i < pictures.size(); ++i)
        ImageToBitmap(CreatorLogo(sizes[i]).convertToFormat(QImage::Format_ARGB32), pictures[i]);
    // SaveIcoFile gets pointers into the vector, which has its full size from the start: growing
    // it after taking them would leave them dangling.
    SaveIcoFile({&pictures[0], &pictures[1], &pictures[2]}, path);
}

void WriteDesktopIcon(const std::string& creatorDir) {
    const std::string path = DesktopIconFile(creatorDir);
    std::error_code ec;
    std::filesystem::create_directories(ExtractFilePath(path), ec);
    // The PNG is encoded in memory first, so that WriteFileAtomic gets the complete bytes in one
    // call.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    CreatorLogo(128).save(&buffer, "PNG");
    WriteFileAtomic(path, png.toStdString());
}

std::vector<std::string> WriteBuiltInTemplates(const std::string& creatorDir) {
    const std::string dir = TemplatesDir(creatorDir);
    ForceTemplatesDir(dir);
    std::vector<std::string> files;
    for (const TBuiltInTemplate& t : kTemplates) {
        // A fresh project for each row, so that no setting of one template, such as the effects
        // list of "Gentle Fades", carries over into the next.
        TOVCProject project;
        TOVCSetting& s = project.Setting;
        s.Duration = t.Duration;
        s.Stretch = t.Stretch;
        s.Proportional = t.Proportional;
        s.ShowImageMode = t.ShowImageMode;
        s.TransitionTime = t.TransitionTime;
        // With nullptr the list of a new project stays: "Classic Slideshow" keeps it, while "Quick
        // Show" gets its own eight effects.
        if (t.TransitionEffects) s.TransitionEffects = t.TransitionEffects;
        s.MusicMode = t.MusicMode;
        project.UISetting.UIFile = "CoolBlue.oui";
        files.push_back(TemplateFilePath(dir, t.Name));
        // When a save raises, the templates saved before it stay on disk and the list of files is
        // lost to the caller.
        project.SaveToFile(files.back());
    }
    return files;
}
