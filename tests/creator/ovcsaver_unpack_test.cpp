// The creator's screensaver program: what it does with its command line, and
// the unpacking of the slideshow it carries into its own folder, fed with
// hand-made payloads whose stored names try to leave the folder, repeat,
// or name the record files.
#include "ContainerBytes.h"
#include "OVCSaverEntry.h"
#include "SaverCommandLine.h"
#include "TestSupport.h"
#include "uCreatorProject.h"
#include "uProjectExtractor.h"
#include "uSaverUnpack.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <set>

namespace fs = std::filesystem;

namespace {

// A program file carrying a payload of the given records, the name list
// (CR LF) and the stored files, made in dir.
class TPayloadMaker {
public:
    explicit TPayloadMaker(const TTempDir& dir) : FDir(dir) {}

    std::string ProgramWith(const std::vector<std::string>& names, const std::vector<std::string>& contents,
                            const TOVCProject& project, int records = 4) {
        std::vector<std::string> stored;
        for (size_t i = 0; i < contents.size(); ++i) {
            stored.push_back(FDir / ("src-" + std::to_string(i)));
            WriteWholeFile(stored.back(), contents[i]);
        }
        WritePayloadFiles(FDir / "r-files", stored);
        return ProgramWithFilesRecord(names, ReadWholeFile(FDir / "r-files"), project, records);
    }

    // The same with the record of stored files given as it is to be stored.
    std::string ProgramWithFilesRecord(const std::vector<std::string>& names, const std::string& filesRecord,
                                       const TOVCProject& project, int records = 4) {
        std::string list;
        for (const std::string& n : names) list += n + "\r\n";
        const std::string r0 = FDir / "r-OVC.res", r1 = FDir / "r-names", r2 = FDir / "r-files", r3 = FDir / "r-gui";
        project.SaveToFile(r0);
        WriteWholeFile(r1, list);
        WriteWholeFile(r2, filesRecord);
        WriteWholeFile(r3, "designed windows");
        const std::string program = FDir / "Sea.scr";
        WriteWholeFile(FDir / "template", "\x7f" "ELF stands in for the program");
        const std::vector<std::string> all = {r0, r1, r2, r3};
        AppendPayloadFiles(FDir / "template", program, std::vector<std::string>(all.begin(), all.begin() + records));
        return program;
    }

private:
    const TTempDir& FDir;
};

// Every file below root, as paths relative to it.
std::set<std::string> FilesBelow(const fs::path& root) {
    std::set<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (!e.is_directory()) files.insert(fs::relative(e.path(), root).string());
    return files;
}

}  // namespace

TEST(OVCSaverCommandLine, ActionOfEachFirstArgument) {
    const struct {
        std::vector<std::string> args;
        std::string startedAs;
        TOVCSaverAction action;
    } cases[] = {
        {{"/S"}, "/x/Sea.scr", TOVCSaverAction::SlideShow},
        {{"-s"}, "/x/Sea.scr", TOVCSaverAction::SlideShow},
        {{"S"}, "/x/Sea.scr", TOVCSaverAction::SlideShow},
        {{"/c:1234"}, "/x/Sea.scr", TOVCSaverAction::Configuration},
        {{}, "/x/Sea.scr", TOVCSaverAction::Configuration},
        {{}, "/x/Sea.exe", TOVCSaverAction::Configuration},  // whatever the extension
        {{""}, "/x/Sea", TOVCSaverAction::Configuration},
        {{"/P", "4711"}, "/x/Sea.scr", TOVCSaverAction::Preview},
        {{"/a", "4711"}, "/x/Sea.scr", TOVCSaverAction::ChangePassword},
        {{"/X"}, "/x/Sea.scr", TOVCSaverAction::None},
        {{"Sea.ovc"}, "/x/Sea.scr", TOVCSaverAction::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DispatchOVCSaver(ParseSaverCommandLine(c.args, c.startedAs)), c.action)
            << (c.args.empty() ? "(none)" : c.args[0]) << " as " << c.startedAs;
}

TEST(OVCSaverUnpack, StoredNamesTable) {
    const struct {
        const char* line;
        const char* name;
    } cases[] = {
        {"OVImage0.jpg", "OVImage0.jpg"},
        {"C:\\Shows\\temp\\rain.wav\r", "rain.wav"},
        {"../x", "x"},
        {"/tmp/y", "y"},
        {"a\\..\\..\\z.bmp", "z.bmp"},
        {"", ""},
        {"..", ""},
        {".", ""},
        {"dir/", ""},
        {"C:\\x\\..", ""},
        {"OVC.res", ""},
        {"c:\\old\\ovfilenames.RES", ""},
        {"OVFiles.res", ""},
        {"/p/OVGUI.oui", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(StoredFileName(c.line), c.name) << "\"" << c.line << "\"";
}

// Stored names that try to leave the folder, repeat, or name a record file:
// nothing is written outside the folder, no record is overwritten, the
// project names the files written.
TEST(OVCSaverUnpack, HostileNamesStayInTheFolderAndOverwriteNothing) {
    TTempDir dir;
    TPayloadMaker maker(dir);
    const std::string outside = dir / "outside";
    TOVCProject built;
    built.FileList.Add("OVImage0.jpg", true);
    built.FileList.Add("../OVImage1.bmp", true);
    built.FileList.Add("..", true);
    built.Setting.MusicFile = "OVMusic0.mp3;";
    built.Setting.PreviewFile = "C:\\Shows\\OVImage0.jpg";  // named like the first picture
    built.UISetting.UIFile = "C:\\GUI\\CoolBlue.oui";
    const std::vector<std::string> names = {
        "OVImage0.jpg", "..\\OVImage1.bmp", outside, "", "..", ".", "OVC.res", "ovgui.oui", "OVImage0.jpg"};
    const std::vector<std::string> contents = {"pic0", "pic1", "escape", "e", "dd", "d", "fake project", "fake gui",
                                               "preview"};
    const std::string program = maker.ProgramWith(names, contents, built);

    fs::create_directories(dir / "parent/T");
    const std::string t = dir / "parent/T/";
    TOVCProject project;
    TSaverUnpack unpacked;
    UnpackSaverProject(project, program, t, unpacked);

    EXPECT_FALSE(fs::exists(outside));
    EXPECT_EQ(FilesBelow(dir / "parent"),
              (std::set<std::string>{"T/OVC.res", "T/OVFilenames.res", "T/OVFiles.res", "T/OVGUI.oui", "T/OVImage0.jpg",
                                     "T/OVImage1.bmp", "T/outside", "T/OVImage0~1.jpg"}));
    EXPECT_EQ(ReadWholeFile(t + "OVImage0.jpg"), "pic0");
    EXPECT_EQ(ReadWholeFile(t + "OVImage1.bmp"), "pic1");
    EXPECT_EQ(ReadWholeFile(t + "outside"), "escape");
    EXPECT_EQ(ReadWholeFile(t + "OVImage0~1.jpg"), "preview");
    EXPECT_EQ(ReadWholeFile(t + "OVGUI.oui"), "designed windows");

    EXPECT_EQ(project.FileList.Files, (std::vector<std::string>{t + "OVImage0.jpg", t + "OVImage1.bmp", ""}));
    EXPECT_EQ(project.Setting.PreviewFile, t + "OVImage0~1.jpg");
    EXPECT_EQ(project.Setting.MusicFile, "OVMusic0.mp3;");
    EXPECT_EQ(project.UISetting.UIFile, t + "OVGUI.oui");
    EXPECT_EQ(unpacked.Written.size(), 8u);

    RemoveSaverTempFiles(unpacked);
    EXPECT_FALSE(fs::exists(t));
    EXPECT_TRUE(FilesBelow(dir / "parent").empty());
}

TEST(OVCSaverUnpack, NoSlideshowIsSaidInPlainWords) {
    TTempDir dir;
    TPayloadMaker maker(dir);
    TOVCProject built;
    built.FileList.Add("OVImage0.jpg", true);
    const std::string plain = dir / "plain.scr";
    WriteWholeFile(plain, "\x7f" "ELF a program without a payload");
    const std::string none = dir / "none.scr";
    AppendPayloadFiles(plain, none, {});
    struct {
        std::string program;
        const char* what;
    } cases[] = {
        {plain, "no payload"},
        {none, "an empty payload"},
        {maker.ProgramWith({"OVImage0.jpg"}, {"pic"}, built, 3), "three records"},
        {dir / "missing.scr", "a missing program"},
    };
    for (const auto& c : cases) {
        fs::create_directories(dir / "T");
        TOVCProject project;
        TSaverUnpack unpacked;
        try {
            UnpackSaverProject(project, c.program, dir / "T", unpacked);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const ENoSlideshow& e) {
            EXPECT_EQ(std::string(e.what()), NoSlideshowMessage(c.program)) << c.what;
            EXPECT_NE(std::string(e.what()).find("carries no slideshow"), std::string::npos);
        }
        EXPECT_TRUE(FilesBelow(dir / "T").empty()) << c.what;
        RemoveSaverTempFiles(unpacked);
        EXPECT_FALSE(fs::exists(dir / "T")) << c.what;
    }
}

// A payload of four records whose project record is no creator project:
// an error in plain words, and what was unpacked is still known and removed.
TEST(OVCSaverUnpack, DamagedProjectRecordIsReportedAndCleanedUp) {
    TTempDir dir;
    const std::string program = dir / "Sea.scr";
    for (const char* name : {"a", "b", "c", "d"}) WriteWholeFile(dir / name, std::string("record ") + name);
    WriteWholeFile(dir / "template", "program");
    AppendPayloadFiles(dir / "template", program, {dir / "a", dir / "b", dir / "c", dir / "d"});
    fs::create_directories(dir / "T");
    TOVCProject project;
    TSaverUnpack unpacked;
    try {
        UnpackSaverProject(project, program, dir / "T", unpacked);
        ADD_FAILURE() << "no error";
    } catch (const ENoSlideshow&) {
        ADD_FAILURE() << "taken for a file without a slideshow";
    } catch (const EOrvaneError& e) {
        EXPECT_NE(std::string(e.what()).find("is damaged"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(unpacked.Written.empty());
    RemoveSaverTempFiles(unpacked);
    EXPECT_FALSE(fs::exists(dir / "T"));
}

// A temporary folder that cannot take the slideshow (full: here the
// file-size limit, which fails writes the same way; or read-only) is said
// with the file and the system's reason.
TEST(OVCSaverUnpack, AFolderThatCannotTakeTheSlideshowIsSaidWithItsReason) {
    TTempDir dir;
    TPayloadMaker maker(dir);
    TOVCProject built;
    const std::string program = maker.ProgramWith({"OVImage0.jpg"}, {std::string(4096, 'p')}, built);
    const std::string t = dir / "T/";
    fs::create_directories(t);
    const auto unpack = [&] {
        TOVCProject project;
        TSaverUnpack unpacked;
        try {
            UnpackSaverProject(project, program, t, unpacked);
            return std::string("unpacked");
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
    };

    std::string full;
    {
        const TFileSizeLimit limit(256);
        ASSERT_TRUE(limit.Set());
        full = unpack();
    }
    EXPECT_NE(full.find("could not be unpacked"), std::string::npos) << full;
    EXPECT_NE(full.find("\"" + t + "OVC.res\": " + std::strerror(EFBIG)), std::string::npos) << full;

    std::string readOnly;
    if (!RunWithReadOnlyFolder(t, unpack, readOnly)) GTEST_SKIP() << "no read-only mount can be made here";
    EXPECT_NE(readOnly.find("could not be unpacked"), std::string::npos) << readOnly;
    EXPECT_NE(readOnly.find("\"" + t + "OVC.res\": " + std::strerror(EROFS)), std::string::npos) << readOnly;
}

// A program file made in a folder of its own and unpacked into its
// folder "T", which is gone again once the test has removed what it holds.
class OVCSaverPayload : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(Folder); }
    void TearDown() override {
        RemoveSaverTempFiles(Unpacked);
        EXPECT_FALSE(fs::exists(Folder));
    }
    void Unpack(const std::string& program, const std::function<bool()>& stop = {}) {
        UnpackSaverProject(Project, program, Folder, Unpacked, stop);
    }

    TTempDir Dir;
    TPayloadMaker Maker{Dir};
    TOVCProject Built;
    const std::string Folder = Dir / "T/";
    TOVCProject Project;
    TSaverUnpack Unpacked;
};

// A payload cut anywhere inside (not only before its fourth record) is
// said in the plain words of a program without a slideshow, and nothing of
// it is unpacked.
TEST_F(OVCSaverPayload, CutAnywhereIsSaidInPlainWords) {
    Built.FileList.Add("OVImage0.jpg", true);
    const std::string whole = ReadWholeFile(Maker.ProgramWith({"OVImage0.jpg", "OVMusic0.mp3"}, {"pic", "music"}, Built));
    const size_t payload = whole.find(ShiftedMarker());
    ASSERT_NE(payload, std::string::npos);
    const std::string cut = Dir / "cut.scr";
    for (const size_t size : {payload + 13 + 4 + 10, payload + (whole.size() - payload) / 2, whole.size() - 20,
                              whole.size() - 1}) {
        WriteWholeFile(cut, whole.substr(0, size));
        try {
            Unpack(cut);
            ADD_FAILURE() << "cut at " << size << ": no error";
        } catch (const ENoSlideshow& e) {
            EXPECT_EQ(std::string(e.what()), NoSlideshowMessage(cut)) << "cut at " << size;
        }
        EXPECT_TRUE(FilesBelow(Folder).empty()) << "cut at " << size;
    }
}

// A stored name with no whole stored file behind it is damage: the plain
// words of a program without a slideshow, and nothing unpacked is kept (not
// an empty file per name).
TEST_F(OVCSaverPayload, NamesWithoutStoredFilesAreNoSlideshow) {
    const std::string one = ShiftedMarker() + Int32Bytes(1) + Int32Bytes(3) + "pic";
    const struct {
        std::string files;
        const char* what;
    } cases[] = {
        {one, "three names for one stored file"},
        {ShiftedMarker() + Int32Bytes(3) + Int32Bytes(3) + "pic", "a count of three with one stored file"},
        {ShiftedMarker() + Int32Bytes(3) + Int32Bytes(3) + "pic" + Int32Bytes(0) + Int32Bytes(9) + "short",
         "the last stored file cut short"},
        {"no container", "no container of stored files"},
    };
    for (const auto& c : cases) {
        const std::string program = Maker.ProgramWithFilesRecord({"a.jpg", "b.jpg", "c.jpg"}, c.files, Built);
        try {
            Unpack(program);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const ENoSlideshow& e) {
            EXPECT_EQ(std::string(e.what()), NoSlideshowMessage(program)) << c.what;
        }
        EXPECT_TRUE(FilesBelow(Folder).empty()) << c.what;
        EXPECT_TRUE(Unpacked.Written.empty()) << c.what;
    }
    // As many names as whole stored files, or fewer, is a slideshow.
    Unpack(Maker.ProgramWithFilesRecord({"a.jpg"}, one + "more behind", Built));
    EXPECT_EQ(ReadWholeFile(Folder + "a.jpg"), "pic");
}

// Designed windows that do not read give a plain message, never the
// reader's list places ("List index out of bounds (274)").
TEST_F(OVCSaverPayload, UnreadableDesignedWindowsAreSaidInPlainWords) {
    Built.FileList.Add("OVImage0.jpg", true);
    TSaverRun run;
    try {
        run.Load(Maker.ProgramWith({"OVImage0.jpg"}, {"pic"}, Built), Folder);
        ADD_FAILURE() << "no error";
    } catch (const EOrvaneError& e) {
        EXPECT_EQ(std::string(e.what()), "The slideshow in \"Sea.scr\" is damaged: its settings windows cannot be read.");
    }
}

// A request to stop ends the unpacking between two files: fewer files than
// stored are written, and they go with the folder. The still preview
// passes the request on to its unpacking.
TEST_F(OVCSaverPayload, RequestToStopEndsTheUnpackingAtOnce) {
    std::vector<std::string> names, contents(200, "pic");
    for (int i = 0; i < 200; ++i) names.push_back("p" + std::to_string(i) + ".jpg");
    const std::string program = Maker.ProgramWith(names, contents, Built);
    int asked = 0;
    EXPECT_THROW(Unpack(program, [&] { return ++asked > 50; }), EUnpackStopped);
    EXPECT_LT(FilesBelow(Folder).size(), 50u);
    EXPECT_EQ(FilesBelow(Folder).size(), Unpacked.Written.size());

    RemoveSaverTempFiles(Unpacked);
    fs::create_directories(Folder);
    asked = 0;
    TSaverRun run;
    EXPECT_THROW(DrawPreviewMode(run, program, Folder, 1, 5000, [&] { return ++asked > 50; }), EUnpackStopped);
    EXPECT_LT(FilesBelow(Folder).size(), 50u);
    run.RemoveTempFiles();
}

// One name stored many times is written once, by its first line; of the
// later ones only the preview picture (stored last) is kept, under a name
// of its own that no stored name takes.
TEST_F(OVCSaverPayload, RepeatedNamesAreWrittenOnce) {
    Built.FileList.Add("a~1.jpg", true);
    Built.Setting.PreviewFile = "C:\\x\\a.jpg";
    const std::vector<std::string> names = {"a.jpg", "a.jpg", "a~2.jpg", "a.jpg", "a~1.jpg", "b", "a.jpg"};
    Unpack(Maker.ProgramWith(names, {"1", "2", "3", "4", "5", "6", "preview"}, Built));
    EXPECT_EQ(FilesBelow(Folder), (std::set<std::string>{"OVC.res", "OVFilenames.res", "OVFiles.res", "OVGUI.oui",
                                                           "a.jpg", "a~2.jpg", "a~1.jpg", "b", "a~3.jpg"}));
    const std::pair<const char*, const char*> expected[] = {
        {"a.jpg", "1"}, {"a~2.jpg", "3"}, {"a~1.jpg", "5"}, {"b", "6"}, {"a~3.jpg", "preview"}};
    for (const auto& [name, content] : expected) EXPECT_EQ(ReadWholeFile(Folder + name), content) << name;
    EXPECT_EQ(Project.FileList.Files, std::vector<std::string>{Folder + "a~1.jpg"});
    EXPECT_EQ(Project.Setting.PreviewFile, Folder + "a~3.jpg");
}

// The run deletes what it unpacked when it ends, also after an error.
TEST(OVCSaverUnpack, RunRemovesItsFolderWhenItEnds) {
    TTempDir dir;
    TPayloadMaker maker(dir);
    TOVCProject built;
    built.FileList.Add("OVImage0.jpg", true);
    const std::string program = maker.ProgramWith({"OVImage0.jpg"}, {"pic"}, built);
    fs::create_directories(dir / "T");
    {
        TSaverRun run;
        // "designed windows" is no designed-window file: the load fails
        // after the unpacking.
        EXPECT_THROW(run.Load(program, dir / "T"), std::exception);
        EXPECT_TRUE(fs::exists(dir / "T/OVImage0.jpg"));
    }
    EXPECT_FALSE(fs::exists(dir / "T"));
}
