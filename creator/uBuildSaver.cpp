#include "uBuildSaver.h"

#include "Errors.h"
#include "FileUtil.h"
#include "Folders.h"
#include "SafeFile.h"
#include "SaverPayloadFiles.h"
#include "uCommonUtil.h"
#include "uCreatorFiles.h"
#include "uCreatorProject.h"
#include "uOVForms.h"
#include "uProjectExtractor.h"


namespace {

constexpr int kFixedSteps = 12;

// The temporary files of one build, in the program's own temporary folder.
// They are deleted when the build ends, also when it fails.
class TBuildTempFiles {
public:
    TBuildTempFiles() : FDir(GetAppTempDir()) {}
    ~TBuildTempFiles() {
        for (const std::string& file : FFiles) DeleteFile(file);
    }
    TBuildTempFiles(const TBuildTempFiles&) = delete;
    TBuildTempFiles& operator=(const TBuildTempFiles&) = delete;

    // The path of a temporary file of that name; nothing is left there.
    std::string Add(const std::string& name) {
        FFiles.push_back(FDir + name);
        DeleteFile(FFiles.back());
        return FFiles.back();
    }

private:
    std::string FDir;
    std::vector<std::string> FFiles;
};

// Reports count steps. A build reports one step per entry of the file list
// and kFixedSteps more, spread over its stages as the progress bar expects.
void Steps(const TBuildProgress& progress, int count = 1) {
    if (!progress) return;
    for (int i = 0; i < count; ++i) progress();
}

// A failure names the side that failed: the template that cannot be read,
// or the copy that cannot be written (a full temporary folder).
void CopyTemplate(const std::string& templatePath, const std::string& copy) {
    TSafeFileWriter out(copy);
    out.WriteFileContent(templatePath, "Cannot read the program template");
    out.Commit();
}

// A designed-window file named without a folder is one of the creator's
// "GUI" folder, where the build page looks for it too.
std::string DesignedWindowPath(const std::string& uiFile) {
    if (!ExtractFilePath(uiFile).empty()) return uiFile;
    return ResolveStoredName(GetCreatorDir(), "GUI/" + uiFile);
}

bool ReadsAsDesignedWindows(const std::string& path) {
    try {
        TOVForms forms;
        forms.LoadFromFile(path);
        return true;
    } catch (const EOrvaneError&) {
        return false;
    }
}

std::vector<std::string> Sources(const std::vector<TStoredFile>& files) {
    std::vector<std::string> sources;
    for (const TStoredFile& f : files) sources.push_back(f.Source);
    return sources;
}

}  // namespace

int BuildSaverStepCount(size_t entries) { return kFixedSteps + int(entries); }

std::string SaverTemplatePath() { return GetCreatorDir() + "OVCreatorPro.dat"; }

std::string SaverWarningsPath() { return CreatorUserDir() + "Warnings.txt"; }

TSaverBuildReport BuildSaverFile(const TBuildProgress& progress, const std::string& targetFile,
                                 const std::string& iconFile, const TOVCProject& project) {
    const std::string templatePath = SaverTemplatePath();
    if (!FileExists(templatePath)) throw EOrvaneError("File " + ExtractFileName(templatePath) + " not found.");
    TBuildTempFiles temp;
    const std::string copy = temp.Add("OVCreator.tmp");
    CopyTemplate(templatePath, copy);
    ReplaceSaverIcon(copy, iconFile);
    return PackSaverPayload(progress, project, copy, targetFile);
}

void ReplaceSaverIcon(const std::string& exeFile, const std::string& iconFile) {
    // An ELF program has no icon resource to replace; desktops take a
    // program's icon from its desktop entry. A failed replacement is silent
    // anyway: the copy keeps the screensaver's own look.
    (void)exeFile;
    (void)iconFile;
}

TSaverBuildReport PackSaverPayload(const TBuildProgress& progress, const TOVCProject& project,
                                   const std::string& templateCopy, const std::string& targetFile) {
    if (project.UISetting.UIFile.empty()) throw EOrvaneError("You have not selected a GUI file.");
    DeleteFile(SaverWarningsPath());  // a stale list would tell of another build
    TBuildTempFiles temp;
    const std::string projectRecord = temp.Add("OVC.res");
    const std::string filesRecord = temp.Add("OVFiles.res");
    const std::string namesRecord = temp.Add("OVFilenames.res");
    Steps(progress);

    // The copy that goes into the screensaver names its files by their
    // stored names only.
    TOVCProject packed = project;
    TSaverPayloadFiles files(GetCreatorDir());
    const TOVCFileList& list = project.FileList;
    packed.FileList.Clear();
    for (size_t i = 0; i < list.Files.size(); ++i) {
        if (files.AddEntry(list.Files[i])) packed.FileList.Add(files.Pictures.back().Name, list.IsChecked(i));
        Steps(progress);
    }
    Steps(progress);

    files.AddMusic(project.Setting.MusicFile);
    packed.Setting.MusicFile = files.MusicSetting();
    Steps(progress);

    if (!project.Setting.PreviewFile.empty())
        packed.Setting.PreviewFile = files.AddPreview(project.Setting.PreviewFile, temp.Add("OVPreview.jpg"));
    Steps(progress);

    // The screensaver sets its designed-window file itself; the build
    // settings name files of this machine.
    packed.UISetting.UIFile.clear();
    packed.Setting.BuildFileName.clear();
    packed.Setting.BuildIcon.clear();
    packed.Setting.BuildInstall.clear();
    Steps(progress, 2);

    WritePayloadFiles(filesRecord, Sources(files.All()));
    Steps(progress, 4);
    WriteFileAtomic(namesRecord, files.NameListText());
    Steps(progress);
    packed.SaveToFile(projectRecord);
    Steps(progress);

    // The designed-window file is stored only when it reads as one; in its
    // place the screensaver gets a file of no windows.
    std::string windows = DesignedWindowPath(project.UISetting.UIFile);
    if (FileExists(windows) && !ReadsAsDesignedWindows(windows)) {
        files.Warnings.push_back("User Interface : File '" + windows + "' is not a designed-window file.");
        windows = temp.Add("OVGUI.oui");
        WriteFileAtomic(windows, "0\r\n");
    }
    AppendPayloadFiles(templateCopy, targetFile, {projectRecord, namesRecord, filesRecord, windows});
    SetExecutableBit(targetFile);

    // The screensaver is built: the warnings go to the user's folder, and
    // a folder that cannot take them is said but changes nothing.
    TSaverBuildReport report;
    report.Warnings = files.Warnings;
    if (report.Warnings.empty()) return report;
    std::string text;
    for (const std::string& line : report.Warnings) text += line + "\r\n";
    try {
        ForceCreatorUserDir();
        WriteFileAtomic(SaverWarningsPath(), text);
        report.WarningsFile = SaverWarningsPath();
    } catch (const EOrvaneError& e) {
        report.WarningsError = e.what();
    }
    return report;
}
