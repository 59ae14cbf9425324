/*
 * Checks how folders are found from the environment, how file names are split and matched, and how
 * files are created, replaced and removed. The folder getters are called again after each change
 * of a variable within one test, so they must follow the environment as it stands now and not keep
 * their first answer. The disk tests work in temporary folders and compare what a function returns
 * with what lstat, stat or a fresh read then finds. Several rules reach across tests: folder names
 * end in a slash, and private files and folders are open to their owner alone.
 */
#include "Errors.h"
#include "FileUtil.h"
#include "Folders.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>

namespace fs = std::filesystem;

TEST(Folders, EnvironmentOverridesAndXdgDefaults) {
    TEnvGuard env;
    // One value lacks the closing slash and the other has it. "/w" must gain one and "/pf/" must
    // not gain a second, or the joined names below would differ.
    env.Set("ORVANE_WINDOWS_DIR", "/w");
    env.Set("ORVANE_PROGRAM_FILES", "/pf/");
    EXPECT_EQ(GetWindowsDir(), "/w/");
    EXPECT_EQ(GetProgramFilesDir(), "/pf/");
    EXPECT_EQ(GetCommonDir(), "/pf/Velmora/Common/");
    EXPECT_EQ(GetPlayerDir(), "/pf/Velmora/Orvane/");
    EXPECT_EQ(GetStudioDir(), "/pf/Velmora/GaldrinStudio/");
    EXPECT_EQ(GetCreatorDir(), "/pf/Velmora/OVCreatorPro/");

    // An unset variable and an empty one count the same: both fall back to the XDG folders. The
    // settings folder gets "orvane/" appended, while the data folder is returned bare.
    env.Set("ORVANE_WINDOWS_DIR", nullptr);
    env.Set("ORVANE_PROGRAM_FILES", "");
    env.Set("XDG_CONFIG_HOME", "/cfg");
    env.Set("XDG_DATA_HOME", "/data");
    EXPECT_EQ(GetWindowsDir(), "/cfg/orvane/");
    EXPECT_EQ(GetProgramFilesDir(), "/data/");
    EXPECT_EQ(GetUserDataDir(), "/data/");
    env.Set("ORVANE_PROGRAM_FILES", "/pf");  // programs elsewhere: the user's data stay the user's
    EXPECT_EQ(GetUserDataDir(), "/data/");
    env.Set("ORVANE_PROGRAM_FILES", nullptr);

    env.Set("XDG_CONFIG_HOME", nullptr);
    // The XDG rules accept absolute paths only, so a relative value is treated as if it were unset
    // and the default under HOME applies.
    env.Set("XDG_DATA_HOME", "relative/ignored");
    env.Set("HOME", "/home/someone");
    EXPECT_EQ(GetWindowsDir(), "/home/someone/.config/orvane/");
    EXPECT_EQ(GetProgramFilesDir(), "/home/someone/.local/share/");
    EXPECT_EQ(GetUserDataDir(), "/home/someone/.local/share/");
}

TEST(Folders, PrivateTempFolderIsMadeInTmpdirElseTheRuntimeFolder) {
    TTempDir base, runtime;
    TEnvGuard env;
    const std::string uid = std::to_string(getuid());
    // An explicit TMPDIR comes first (tests isolate themselves by it).
    env.Set("TMPDIR", base.Path().c_str());
    // Both variables name real but different folders, so the result shows which of them won.
    env.Set("XDG_RUNTIME_DIR", runtime.Path().c_str());
    const std::string expected = (base.Path() / ("orvane-" + uid)).string() + "/";
    EXPECT_EQ(GetTempDir(), expected);
    struct stat st {};
    // lstat does not follow links, so a link in place of the folder would fail the directory
    // check.
    ASSERT_EQ(lstat(expected.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(GetRuntimeDir(), runtime.Path().string() + "/");

    // Too wide permissions are narrowed.
    chmod(expected.c_str(), 0755);
    // Called for its effect: the folder already exists, and asking for it again must bring 0755
    // back to 0700.
    GetTempDir();
    lstat(expected.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // Without TMPDIR: the user's runtime folder.
    env.Set("TMPDIR", nullptr);
    EXPECT_EQ(GetTempDir(), (runtime.Path() / ("orvane-" + uid)).string() + "/");
    env.Set("XDG_RUNTIME_DIR", nullptr);
    EXPECT_EQ(GetRuntimeDir(), GetTempDir());  // no runtime folder: the private one
}

// Another user who makes the usual name first (a link, a file, a folder of
// their own) shuts nobody out: the program takes a private folder of a name
// no one can guess beside it, and says so.
TEST(Folders, ATakenPrivateTempFolderNameGivesAFolderNoOneCanGuess) {
    // Each Take occupies the usual name before GetTempDir first runs under that base, and each
    // round has a base of its own, so no case sees what another left.
    const struct {
        const char* Case;
        std::function<void(const fs::path& usual, const fs::path& base)> Take;
    } cases[] = {
        {"a link", [](const fs::path& usual, const fs::path& base) {
             // The link leads to a real, usable folder, so code that followed it would succeed
             // unnoticed; the last check of the loop looks for anything put there.
             fs::create_directory(base / "elsewhere");
             fs::create_directory_symlink(base / "elsewhere", usual);
         }},
        {"a file", [](const fs::path& usual, const fs::path&) { WriteWholeFile(usual.string(), "x"); }},
        {"another user's folder", [](const fs::path& usual, const fs::path&) {
             fs::create_directory(usual);
             EXPECT_EQ(chown(usual.c_str(), 65534, 65534), 0);
         }},
    };
    for (const auto& c : cases) {
        if (std::string(c.Case) == "another user's folder" && getuid() != 0) continue;  // only root hands folders over
        TTempDir base;
        TEnvGuard env;
        env.Set("TMPDIR", base.Path().c_str());
        const std::string name = "orvane-" + std::to_string(getuid());
        const fs::path usual = base.Path() / name;
        c.Take(usual, base.Path());
        // Only the first call is captured, as that is the one that must make the folder and report
        // it. The second call must return the same folder, not make another.
        testing::internal::CaptureStderr();
        const std::string dir = GetTempDir();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(GetTempDir(), dir) << c.Case << ": one folder for the process";
        // The name ends in a slash, so the first parent_path only drops that slash and the second
        // gives the base.
        EXPECT_EQ(fs::path(dir).parent_path().parent_path(), base.Path()) << c.Case;
        const std::string own = fs::path(dir).parent_path().filename().string();
        // The 7 is a hyphen and six further characters: for user 1000 the usual name "orvane-1000"
        // has 11 characters and this one 18.
        EXPECT_EQ(own.size(), name.size() + 7) << c.Case << ": " << own;
        EXPECT_EQ(own.rfind(name + "-", 0), 0u) << c.Case << ": " << own;
        struct stat st {};
        ASSERT_EQ(lstat(dir.c_str(), &st), 0) << c.Case;
        EXPECT_TRUE(S_ISDIR(st.st_mode)) << c.Case;
        EXPECT_EQ(st.st_uid, getuid()) << c.Case;
        EXPECT_EQ(st.st_mode & 0777, 0700u) << c.Case;
        EXPECT_NE(said.find(usual.string()), std::string::npos) << c.Case << ": " << said;
        // The message is searched for the folder without its closing slash, so it may be written
        // either way.
        EXPECT_NE(said.find(dir.substr(0, dir.size() - 1)), std::string::npos) << c.Case << ": " << said;
        // Holds too in the cases that never make "elsewhere"; where it exists it must be empty.
        EXPECT_FALSE(fs::exists(base.Path() / "elsewhere") && !fs::is_empty(base.Path() / "elsewhere")) << c.Case;
    }
}

TEST(FileNames, BothSeparatorsAreAccepted) {
    struct Case {
        const char* name;
        const char* file;
        const char* path;
        const char* ext;
    };
    // The path keeps its last separator, so path and file joined give the name back. The extension
    // starts at the last dot of the file part, dot included: "c.tar.gz" gives ".gz", and the dot
    // in "dir.d/noext" does not count.
    const Case cases[] = {
        {"C:\\Sounds\\Rain.wav", "Rain.wav", "C:\\Sounds\\", ".wav"},
        {"/a/b/c.tar.gz", "c.tar.gz", "/a/b/", ".gz"},
        {"sounds\\sub/x", "x", "sounds\\sub/", ""},
        {"dir.d/noext", "noext", "dir.d/", ""},
        {"plain", "plain", "", ""},
        {"trailing/", "", "trailing/", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractFileName(c.name), c.file) << c.name;
        EXPECT_EQ(ExtractFilePath(c.name), c.path) << c.name;
        EXPECT_EQ(ExtractFileExt(c.name), c.ext) << c.name;
    }
    EXPECT_EQ(ChangeFileExt("a/b.ovp", ".scr"), "a/b.scr");
    // Without an extension the new one is appended, as the dot in the folder name is no extension.
    // An empty new extension, as below, removes the old one with its dot.
    EXPECT_EQ(ChangeFileExt("a.b\\noext", ".ini"), "a.b\\noext.ini");
    EXPECT_EQ(ChangeFileExt("x.tmp", ""), "x");
}

TEST(FileNames, StoredNamesResolveWithoutRegardToCase) {
    TTempDir dir;
    fs::create_directories(dir.Path() / "Sounds" / "Birds");
    WriteWholeFile((dir.Path() / "Sounds" / "Birds" / "Lark.WAV").string(), "w");
    WriteWholeFile((dir.Path() / "Sounds" / "rain.wav").string(), "r");
    const std::string folder = dir.Path().string();
    // Every part of the stored name is matched on its own, folders included, and the result
    // carries the spelling found on disk. A closing slash on the folder, as in the next call, must
    // not be doubled.
    EXPECT_EQ(ResolveStoredName(folder, "sounds\\birds\\lark.wav"), folder + "/Sounds/Birds/Lark.WAV");
    EXPECT_EQ(ResolveStoredName(folder + "/", "SOUNDS/RAIN.WAV"), folder + "/Sounds/rain.wav");
    EXPECT_EQ(ResolveStoredName(folder, "Sounds/rain.wav"), folder + "/Sounds/rain.wav");
    // Nothing matches: the name as written, with native separators.
    EXPECT_EQ(ResolveStoredName(folder, "sounds\\missing.wav"), folder + "/sounds/missing.wav");
}

TEST(Files, ExistDeleteReadWrite) {
    TTempDir dir;
    const std::string f = dir / "f.bin";
    EXPECT_FALSE(FileExists(f));
    EXPECT_TRUE(DeleteFile(f));  // missing is no error
    // The length is given because a plain literal would end at the zero byte and leave only "a".
    WriteFileAtomic(f, std::string("a\0b", 3));
    EXPECT_TRUE(FileExists(f));
    EXPECT_FALSE(DirectoryExists(f));
    EXPECT_TRUE(DirectoryExists(dir.Path().string()));
    EXPECT_FALSE(FileExists(dir.Path().string()));
    EXPECT_EQ(ReadFileToString(f), std::string("a\0b", 3));
    EXPECT_TRUE(DeleteFile(f));
    EXPECT_FALSE(FileExists(f));
    EXPECT_THROW(ReadFileToString(f), EInOutError);

    // Replacing a file keeps its permissions; a link stays a link.
    WriteWholeFile(f, "old");
    chmod(f.c_str(), 0640);
    WriteFileAtomic(f, "new");
    struct stat st {};
    stat(f.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    const std::string link = dir / "link.ini";
    fs::create_symlink(f, link);
    // A replacement made at the link's own path would leave a plain file there and "new" in the
    // target; the two checks below rule that out.
    WriteFileAtomic(link, "through");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadWholeFile(f), "through");
}

TEST(Files, PrivateTempFilesAreNewFilesOfTheProcess) {
    TTempDir dir(true);
    std::set<std::string> names;
    {
        // The vector keeps all 20 objects alive until the block ends, so the files exist side by
        // side and are then removed together. The paths are copied into the outer set to be
        // checked afterwards.
        std::vector<TTempFile> files;
        for (int i = 0; i < 20; ++i) {
            files.push_back(CreatePrivateTempFile("ov", ".wav"));
            const std::string p = files.back().Path();
            EXPECT_EQ(ExtractFilePath(p), GetTempDir());
            const auto parts = ParseTaggedName(ExtractFileName(p));
            ASSERT_TRUE(parts) << p;
            EXPECT_EQ(parts->Base, "ov");
            EXPECT_EQ(parts->Extension, ".wav");
            EXPECT_TRUE(parts->Tag == OwnProcessTag()) << p;
            EXPECT_TRUE(FileExists(p));
            struct stat st {};
            stat(p.c_str(), &st);
            EXPECT_EQ(st.st_size, 0);
            EXPECT_EQ(st.st_mode & 0777, 0600u);
            names.insert(p);
        }
    }
    // A set drops duplicates, so 20 entries prove that no name was given twice.
    EXPECT_EQ(names.size(), 20u);
    for (const std::string& p : names) EXPECT_FALSE(fs::exists(p)) << "gone with its object: " << p;
}

TEST(Files, ExecutableBitAndNamesBesideTheProgram) {
    TTempDir dir;
    const std::string f = dir / "Sea.scr";
    WriteWholeFile(f, "x");
    chmod(f.c_str(), 0640);
    SetExecutableBit(f);
    struct stat st {};
    stat(f.c_str(), &st);
    // Execute is added for those who may read: owner 6 becomes 7, group 4 becomes 5, and others
    // stay at 0.
    EXPECT_EQ(st.st_mode & 0777, 0750u);
    EXPECT_THROW(SetExecutableBit(dir / "missing"), EInOutError);

    const std::string self = ExecutablePath();
    EXPECT_TRUE(FileExists(self));
    EXPECT_EQ(IniNameBesideExecutable("/opt/x/Sea.scr"), "/opt/x/Sea.ini");
    EXPECT_EQ(IniNameBesideExecutable("/opt/x/OVCSaver"), "/opt/x/OVCSaver.ini");
    // Only the last extension is replaced, so "My.Sea.exe" keeps "My.Sea".
    EXPECT_EQ(IniNameBesideExecutable("/opt/x.d/My.Sea.exe"), "/opt/x.d/My.Sea.ini");
    // A bare name has no folder, so the running program's own folder is used.
    EXPECT_EQ(IniNameBesideExecutable("Sea.scr"), ExtractFilePath(self) + "Sea.ini");
}
