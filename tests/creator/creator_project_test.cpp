/*
 * Checks how a creator project travels between memory and one container file: a marker, a count of
 * three, then the file list, the settings and the user-interface text, each behind its size in
 * bytes. The tests save a project into the test's own folder and compare the raw bytes, or load
 * them into a second project whose fields were set to other values first. Hand-made INI texts and
 * cut or altered containers show what a reader keeps, ignores or resets. After saves, loads and
 * refused saves the fixture looks for part files left in the program's temporary folder.
 */
#include "ContainerBytes.h"
#include "Errors.h"
#include "TestSupport.h"
#include "uCommonUtil.h"
#include "uCreatorProject.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Each test gets its own temporary folders; the project's part files must
// never be left in the program's own one.
class CreatorProject : public ::testing::Test {
protected:
    TTempDir Dir{true};

    // Fails once for each entry found, so the log names every leftover, and the count then sums
    // them up. The folder itself must exist, because this form of directory_iterator throws when
    // it can't open it.
    void ExpectNoPartFiles() {
        size_t n = 0;
        for (const auto& e : fs::directory_iterator(GetAppTempDir())) {
            ADD_FAILURE() << "left behind: " << e.path();
            ++n;
        }
        EXPECT_EQ(n, 0u);
    }
};

}  // namespace

// Compares the whole file byte for byte, so a renamed key, another key order or a changed default
// fails here. Lines end in CR LF and each section is closed by an empty line.
TEST_F(CreatorProject, ANewProjectIsThreeIniTextsInTheirKeyOrder) {
    const TOVCProject project;
    project.SaveToFile(Dir / "new.ovc");
    // An empty list still writes its header section, but no [FileList] section.
    const std::string fileList = "[FileListHeader]\r\nHeader=1\r\n\r\n";
    const std::string settings =
        "[General]\r\nProductName=\r\nPublisher=\r\nWebsite=\r\n\r\n"
        "[Default]\r\nStretch=1\r\nProportional=0\r\nSound=1\r\nRandom=1\r\nDuration=30\r\nTransition=1\r\n"
        "TransitionTime=2000\r\nTransitionEffects=" +
        AllEffectNumbers() +
        "\r\nZoom=0\r\nLivingZoom=0\r\nZoomDuration=5\r\nAutoWallpaper=0\r\nSpeed=100\r\nMusic=1\r\nAnimation=1\r\n"
        "ShowImageMode=0\r\nDirectX=1\r\nDirectXQuality=1\r\n\r\n"
        "[Advance]\r\nPreviewFile=\r\nMusicFile=\r\nMusicMode=0\r\n\r\n"
        "[Build]\r\nBuildFileName=\r\nBuildIcon=\r\nBuildInstall=\r\n\r\n";
    const std::string ui = "[UI]\r\nUIFile=\r\n\r\n";
    // The sizes are taken from the texts themselves, so a changed default shows as a difference in
    // the text and not as a wrong number here.
    EXPECT_EQ(ReadWholeFile(Dir / "new.ovc"), ShiftedMarker() + Int32Bytes(3) + Int32Bytes(int32_t(fileList.size())) +
                                                  fileList + Int32Bytes(int32_t(settings.size())) + settings +
                                                  Int32Bytes(int32_t(ui.size())) + ui);
    ExpectNoPartFiles();

    // Loaded over a project whose every field differs: every default comes back.
    TOVCProject loaded;
    TOVCSetting& s = loaded.Setting;
    s.ProductName = s.Publisher = s.Website = s.PreviewFile = s.MusicFile = "x";
    s.BuildFileName = s.BuildIcon = s.BuildInstall = s.TransitionEffects = "x";
    s.Stretch = s.Sound = s.Music = s.Animation = s.Random = s.Transition = s.DirectX = false;
    s.Proportional = s.Zoom = s.LivingZoom = s.AutoWallpaper = true;
    // 7 is none of the defaults (30, 2000, 5, 100, 0, 1, 0), so a number the load skipped would
    // still show. The flags above are likewise the opposite of their defaults.
    s.Duration = s.TransitionTime = s.ZoomDuration = s.Speed = s.ShowImageMode = s.DirectXQuality = s.MusicMode = 7;
    loaded.FileList.Add("/a.jpg", true);
    loaded.UISetting.UIFile = "x";
    loaded.LoadFromFile(Dir / "new.ovc");
    EXPECT_EQ(loaded.Setting.GetText(), TOVCSetting().GetText());
    EXPECT_EQ(loaded.Setting.TransitionEffects, AllEffectNumbers());
    // Loading replaces the list: the entry added before the load is gone, not joined by the loaded
    // ones.
    EXPECT_TRUE(loaded.FileList.Files.empty());
    EXPECT_TRUE(loaded.FileList.Checked.empty());
    EXPECT_EQ(loaded.UISetting.UIFile, "");
    ExpectNoPartFiles();
}

TEST_F(CreatorProject, SavedAndLoadedAgain) {
    TOVCProject p;
    p.FileList.Add("/shows/a.jpg", true);
    p.FileList.Add("/shows/b.ovp", false);
    p.FileList.Add("/shows/A.jpg", true);  // another file here
    p.Setting.ProductName = "Beach O'Hara";
    p.Setting.Music = false;
    p.Setting.Sound = true;
    p.Setting.Duration = 12;
    // Semicolons inside a value must survive, since the music setting separates its tracks with
    // them.
    p.Setting.MusicFile = "/m/x.mp3;/m/y.ogg;";
    p.UISetting.UIFile = "/gui/CoolBlue.oui";
    p.SaveToFile(Dir / "p.ovt");  // a template is the same format

    TOVCProject q;
    q.LoadFromFile(Dir / "p.ovt");
    EXPECT_EQ(q.FileList.Files, (std::vector<std::string>{"/shows/a.jpg", "/shows/b.ovp", "/shows/A.jpg"}));
    // Checked runs parallel to Files and holds the marks as the words TRUE and FALSE, while the
    // stored text uses 1 and 0.
    EXPECT_EQ(q.FileList.Checked, (std::vector<std::string>{"TRUE", "FALSE", "TRUE"}));
    EXPECT_EQ(q.Setting.GetText(), p.Setting.GetText());
    // Equal texts would not reveal a key that GetText leaves out, so two flags with opposite
    // values are also read directly.
    EXPECT_FALSE(q.Setting.Music);
    EXPECT_TRUE(q.Setting.Sound);
    EXPECT_EQ(q.UISetting.UIFile, "/gui/CoolBlue.oui");
}

TEST_F(CreatorProject, APathListedTwiceIsStoredOnceWithTheLaterMark) {
    TOVCFileList list;
    list.Add("/a.jpg", true);
    list.Add("/b.jpg", true);
    list.Add("/a.jpg", false);
    // The second Add of /a.jpg changes its mark to 0 but leaves it in first place.
    EXPECT_EQ(list.GetText(), "[FileListHeader]\r\nHeader=1\r\n\r\n[FileList]\r\n/a.jpg=0\r\n/b.jpg=1\r\n\r\n");

    // The same when a file made elsewhere holds a path twice.
    WriteWholeFile(Dir / "list.ini",
                   "[FileList]\r\n/a.jpg=1\r\n/B.jpg=1\r\n/b.jpg=2\r\n/a.jpg=0\r\nbad\r\n/c.jpg=x\r\n");
    TOVCFileList read;
    read.LoadFromFile(Dir / "list.ini");
    // Paths differing in case stay apart, and the line without "=" gives no entry. The missing
    // header section does not stop the reading.
    EXPECT_EQ(read.Files, (std::vector<std::string>{"/a.jpg", "/B.jpg", "/b.jpg", "/c.jpg"}));
    // /a.jpg takes its last mark, 0. Any whole number but 0 would count as set, as the 2 of /b.jpg
    // does, while the x of /c.jpg is no number and reads as FALSE.
    EXPECT_EQ(read.Checked, (std::vector<std::string>{"FALSE", "TRUE", "TRUE", "FALSE"}));
}

TEST_F(CreatorProject, APathThatCannotBeAKeyIsRefusedAndNothingChanges) {
    TOVCProject p;
    p.SaveToFile(Dir / "p.ovc");
    // A good file already stands under the target name, so a refused save can be shown to leave
    // its bytes alone.
    const std::string before = ReadWholeFile(Dir / "p.ovc");
    // Each path would change on its way through an INI line: "=" ends the key, a line break ends
    // the line, blanks at either end get trimmed and a leading ";" starts a comment.
    for (const char* path : {"/shows/a=b.jpg", "/shows/a\nb.jpg", "/shows/a.jpg ", " /shows/a.jpg", ";a.jpg"}) {
        TOVCProject bad;
        // The acceptable path comes first, so the refusal has to cover the whole save and not just
        // the one entry.
        bad.FileList.Add("/fine.jpg", true);
        bad.FileList.Add(path, true);
        try {
            bad.SaveToFile(Dir / "p.ovc");
            ADD_FAILURE() << path;
        } catch (const EOrvaneError& e) {
            // The message must name the path, or the user could not tell which entry of a long
            // list to change.
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
        EXPECT_EQ(bad.FileList.Files.size(), 2u);
        EXPECT_EQ(ReadWholeFile(Dir / "p.ovc"), before);
        ExpectNoPartFiles();
    }
}

TEST_F(CreatorProject, UnknownKeysAreIgnoredAndMissingOnesKeepTheirValues) {
    WriteWholeFile(Dir / "s.ini",
                   "[General]\r\nProductName=Shows\r\nColour=blue\r\n[Default]\r\nDuration=abc\r\nSpeed=$32\r\n"
                   "Sound=2\r\n[Other]\r\nDuration=99\r\n");
    TOVCSetting s;
    s.Duration = 17;
    s.LoadFromFile(Dir / "s.ini");
    EXPECT_EQ(s.ProductName, "Shows");
    // "abc" is no number, so the 17 set before the load stays. The 99 under [Other] is not taken
    // either: a key counts only in its own section.
    EXPECT_EQ(s.Duration, 17);
    // A leading $ marks hexadecimal: $32 is 3 * 16 + 2 = 50.
    EXPECT_EQ(s.Speed, 50);
    EXPECT_TRUE(s.Sound);
    EXPECT_EQ(s.GetText().find("Colour"), std::string::npos);
    EXPECT_EQ(s.GetText().find("Other"), std::string::npos);

    TUISetting ui;
    ui.UIFile = "/old.oui";
    ui.LoadFromFile(Dir / "s.ini");
    // Unlike the settings, the user-interface file does not keep its old value when its section is
    // missing: it becomes empty.
    EXPECT_EQ(ui.UIFile, "");
}

// Damaged files: nothing raises, the file stays byte for byte, and the
// project gets what the container holds.
TEST_F(CreatorProject, DamagedFilesLoadWhatTheyHoldAndStayAsTheyAre) {
    TOVCProject source;
    source.FileList.Add("/shows/a.jpg", true);
    source.Setting.ProductName = "Shows";
    source.Setting.Duration = 12;
    source.UISetting.UIFile = "/gui/x.oui";
    source.SaveToFile(Dir / "good.ovc");
    const std::string good = ReadWholeFile(Dir / "good.ovc");
    const size_t listSize = source.FileList.GetText().size();
    // 13 bytes of marker, 4 of count, 4 of the first size, the list, then 4 of the second size.
    // The cases below use the same sums: the count starts at 13, the first size at 17 and the
    // first text at 21.
    const size_t settingsStart = 13 + 4 + 4 + listSize + 4;
    const std::string listRecord = source.FileList.GetText();

    // The settings cut keeps 32 bytes: 11 for "[General]" and 19 for "ProductName=Shows", line
    // ends included, then 2 of the next key. So the product is read while Duration stays at 5. The
    // list is 60 bytes long, and its first half holds just the header section, hence no files.
    const struct {
        const char* Name;
        std::string Bytes;
        size_t Files;         // entries in the file list
        const char* Product;  // ProductName afterwards
        int Duration;         // Duration afterwards
        bool Whole;           // what the load answers: a whole creator project
    } cases[] = {
        {"no marker", "just some text\r\n", 0, "Kept", 5, false},
        {"empty file", "", 0, "Kept", 5, false},
        {"cut in the marker", good.substr(0, 7), 0, "Kept", 5, false},
        {"cut in the count", good.substr(0, 15), 0, "Kept", 5, false},
        {"cut in the first record", good.substr(0, 21 + listSize / 2), 0, "Kept", 5, false},
        {"cut after the first record", good.substr(0, 21 + listSize), 1, "Kept", 5, false},
        {"cut in the settings", good.substr(0, settingsStart + 32), 1, "Shows", 5, false},
        {"count -1", ShiftedMarker() + Int32Bytes(-1) + good.substr(17), 0, "Kept", 5, false},
        {"count 0", ShiftedMarker() + Int32Bytes(0) + good.substr(17), 0, "Kept", 5, false},
        {"count 1", ShiftedMarker() + Int32Bytes(1) + good.substr(17), 1, "Kept", 5, false},
        {"count 2^31 - 1", ShiftedMarker() + Int32Bytes(INT32_MAX) + good.substr(17), 1, "Shows", 12, false},
        // A part declaring more than a part may hold is refused unread.
        {"first size 2^31 - 1", ShiftedMarker() + Int32Bytes(3) + Int32Bytes(INT32_MAX) + listRecord, 0, "Kept", 5, false},
        {"first size negative", ShiftedMarker() + Int32Bytes(3) + Int32Bytes(-5) + listRecord, 0, "Kept", 5, false},
        {"garbage in front", "MZ\x90" + good, 1, "Shows", 12, true},
    };
    for (const auto& c : cases) {
        WriteWholeFile(Dir / "d.ovc", c.Bytes);
        TOVCProject p;
        p.Setting.ProductName = "Kept";
        p.Setting.Duration = 5;
        p.UISetting.UIFile = "/before.oui";
        // Starts as the wrong answer, so a load that throws cannot pass the comparison below by
        // luck.
        bool whole = !c.Whole;
        EXPECT_NO_THROW(whole = p.LoadFromFile(Dir / "d.ovc")) << c.Name;
        EXPECT_EQ(whole, c.Whole) << c.Name;
        EXPECT_EQ(ReadWholeFile(Dir / "d.ovc"), c.Bytes) << c.Name;
        EXPECT_EQ(p.FileList.Files.size(), c.Files) << c.Name;
        EXPECT_EQ(p.FileList.Checked.size(), c.Files) << c.Name;
        EXPECT_EQ(p.Setting.ProductName, c.Product) << c.Name;
        EXPECT_EQ(p.Setting.Duration, c.Duration) << c.Name;
        // Even when nothing could be read, the old user-interface file must not remain.
        EXPECT_NE(p.UISetting.UIFile, "/before.oui") << c.Name;
        ExpectNoPartFiles();
        // The file's bytes held in memory load the same.
        TOVCProject m;
        m.Setting.ProductName = "Kept";
        m.Setting.Duration = 5;
        EXPECT_EQ(m.LoadFromMemory(c.Bytes), c.Whole) << c.Name;
        // The second project never got "/before.oui", so the texts match only if the load from the
        // file replaced that value.
        EXPECT_EQ(m.FileList.GetText() + m.Setting.GetText() + m.UISetting.GetText(),
                  p.FileList.GetText() + p.Setting.GetText() + p.UISetting.GetText())
            << c.Name;
    }

    TOVCProject p;
    EXPECT_TRUE(p.LoadFromFile(Dir / "good.ovc"));
    EXPECT_FALSE(p.LoadFromFile(Dir / "missing.ovc"));
    EXPECT_FALSE(p.LoadFromFile(Dir.Path().string()));  // a folder
    // Three whole records that hold no file list: another program's container.
    WriteWholeFile(Dir / "part.ini", "[Other]\r\nKey=1\r\n");
    WriteContainer("", Dir / "foreign.ovc", {Dir / "part.ini", Dir / "part.ini", Dir / "part.ini"});
    // The count is the expected three here, so a right count alone does not make a creator
    // project.
    EXPECT_FALSE(p.LoadFromFile(Dir / "foreign.ovc"));
    WriteContainer("", Dir / "four.ovc", {Dir / "good.ovc", Dir / "good.ovc", Dir / "good.ovc", Dir / "good.ovc"});
    EXPECT_FALSE(p.LoadFromFile(Dir / "four.ovc"));
}
