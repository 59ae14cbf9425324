// The project model: loading, saving, header reads, the playlist entry and
// building a standalone screensaver.
#include "Errors.h"
#include "FileUtil.h"
#include "Folders.h"
#include "JpegForge.h"
#include "MessageHook.h"
#include "ReloadMessage.h"
#include "TestSupport.h"
#include "UniqueFd.h"
#include "WavFile.h"
#include "uConfig.h"
#include "uFileIO.h"
#include "uOVProject.h"
#include "uProjectExtractor.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <random>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Records what the project code would show the user.
class TMessageCapture {
public:
    // The hook keeps a pointer to this object, so a capture must stay where it was created until
    // its destructor puts the earlier hook back.
    TMessageCapture() {
        FOld = SetMessageHook([this](TMsgKind, const std::string& text) { Texts.push_back(text); });
    }
    ~TMessageCapture() { SetMessageHook(FOld); }
    std::vector<std::string> Texts;

private:
    TMessageHook FOld;
};

// The upper half of the mask stays without a region; the lower half is region 0 on the left and
// region 2 on the right, the two whose wave values are set below. The sound name has no folder and
// no such file is created, so tests that build a screensaver clear the sounds first.
void FillScene(TProject& p, int w = 40, int h = 30) {
    p.Picture.SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.Picture.SetPixel(x, y, Color32(uint8_t(x * 6), uint8_t(y * 8), 90));
    p.Mask.SetSize(w, h);
    for (int y = h / 2; y < h; ++y)
        for (int x = 0; x < w; ++x) p.Mask.SetPixel(x, y, RegionColors[x < w / 2 ? 0 : 2]);
    p.Title = "Lake";
    p.Description = "Evening\r\nCalm";
    p.WaveParams[0] = TWaveParam{6, 17, 15, 1, 1, 1, 0, 0, 360, 3, 7, 1, {0, 0}};
    p.WaveParams[2].Amplitude = 3;
    p.WaveParams[2].Speed = 0;
    p.WeatherParam = TWeatherParam{1, 300, 10, 0, 0, 9};
    p.Sounds[0].SetFileName("brook.wav");
    p.Sounds[0].PlayMode = spmRandom;
    p.Sounds[0].MinDelay = 5;
    p.Sounds[0].MaxDelay = 9;
}

// A project file whose legacy-sound and weather fields are given.
void WriteOldProject(const std::string& path, const std::string& legacySound, TWeatherParam weather,
                     int usedSlots) {
    TProject p;
    FillScene(p);
    // Removes the scene's own sound, so that exactly usedSlots slots are filled, from index 0
    // without gaps.
    p.Sounds = {};
    for (int i = 0; i < usedSlots; ++i) p.Sounds[size_t(i)].SetFileName("s" + std::to_string(i) + ".wav");
    p.WeatherParam = weather;
    p.LegacySound = legacySound;
    p.SaveToFile(path);
}

}  // namespace

TEST(Project, SaveAndLoadGiveTheSameRecordsStringsAndMask) {
    TTempDir dir(true);
    TProject a;
    FillScene(a);
    // An unusual value in an otherwise idle field shows that saving and loading do not reset it;
    // the memcmp below covers it.
    a.WaveParams[1].Reserved = 0x5A;  // kept as stored
    a.SaveToFile(dir / "a.ovp");
    // SaveToFile writes a copy and leaves the project's own state alone: it neither takes over the
    // file name nor marks the project as saved. Save is the call that sets Saved.
    EXPECT_FALSE(a.Saved);
    EXPECT_TRUE(a.FileName.empty());

    TProject b;
    ASSERT_TRUE(b.LoadFromFile(dir / "a.ovp"));
    EXPECT_TRUE(b.Loaded);
    EXPECT_TRUE(b.Saved);
    EXPECT_EQ(b.FileName, dir / "a.ovp");
    EXPECT_EQ(b.Title, "Lake");
    EXPECT_EQ(b.Description, "Evening\r\nCalm");
    // The records are compared as raw bytes, so each field counts, including those that have no
    // check of their own.
    EXPECT_EQ(0, std::memcmp(a.WaveParams.data(), b.WaveParams.data(), sizeof(a.WaveParams)));
    EXPECT_EQ(b.WeatherParam.ParticleCount, 300);
    EXPECT_EQ(b.Sounds[0].FileName(), "brook.wav");
    EXPECT_EQ(b.Sounds[0].PlayMode, spmRandom);
    EXPECT_EQ(b.GetSoundCount(), 1);
    EXPECT_EQ(b.LoadedSpeeds[0], 15);
    // The thumbnail is made when saving, and a 40 x 30 picture is enlarged for it to 80 x 60 with
    // its shape kept.
    EXPECT_EQ(b.Thumbnail.Width(), 80);
    EXPECT_EQ(b.Thumbnail.Height(), 60);
    // Stops the test if the size is wrong, as the loop below would otherwise read outside the
    // mask.
    ASSERT_EQ(b.Mask.Width(), 40);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(b.Mask.Pixel(x, y), a.Mask.Pixel(x, y));

    // Saving the loaded project again gives the same records once more.
    b.SaveToFile(dir / "b.ovp");
    TProject c;
    ASSERT_TRUE(c.LoadFromFile(dir / "b.ovp"));
    EXPECT_EQ(0, std::memcmp(b.WaveParams.data(), c.WaveParams.data(), sizeof(b.WaveParams)));
    EXPECT_EQ(c.Title, b.Title);
}

// The words for no sound count in any letter case and fill no slot. A real name takes the next
// free slot, so 2 used slots become 3; with all 8 in use it is dropped and the count stays 8.
TEST(Project, LegacySoundMovesIntoTheFirstFreeSlotOrIsDropped) {
    TTempDir dir(true);
    struct Case { std::string legacy; int usedSlots; int expectedCount; } cases[] = {
        {"<no sound>", 0, 0}, {"<No Sound>", 2, 2}, {"rain.wav", 2, 3}, {"rain.wav", 8, 8}, {"", 1, 1}};
    for (const auto& c : cases) {
        const std::string path = dir / "old.ovp";
        WriteOldProject(path, c.legacy, TWeatherParam{}, c.usedSlots);
        TProject p;
        ASSERT_TRUE(p.LoadFromFile(path));
        EXPECT_EQ(p.GetSoundCount(), c.expectedCount) << c.legacy << " " << c.usedSlots;
        // The old field is emptied after every load, even when the name was dropped, so a later
        // save cannot bring it back.
        EXPECT_TRUE(p.LegacySound.empty());
        if (c.expectedCount > c.usedSlots) {
            // The used slots are filled from 0, so the first free one has the index usedSlots. The
            // moved sound loops.
            EXPECT_EQ(p.Sounds[size_t(c.usedSlots)].FileName(), c.legacy);
            EXPECT_EQ(p.Sounds[size_t(c.usedSlots)].PlayMode, spmLoop);
        }
    }
}

// The last weather field is the opacity. A stored 0 becomes 9 for kind 1 and 6 for kind 2, while
// kind 0 has no weather to show and keeps its 0.
TEST(Project, StoredOpacityZeroGetsTheWeatherKindsDefault) {
    TTempDir dir(true);
    struct Case { int32_t kind; int32_t expected; } cases[] = {{1, 9}, {2, 6}, {0, 0}};
    for (const auto& c : cases) {
        WriteOldProject(dir / "w.ovp", "", TWeatherParam{c.kind, 100, 10, 70, 10, 0}, 0);
        TProject p;
        ASSERT_TRUE(p.LoadFromFile(dir / "w.ovp"));
        EXPECT_EQ(p.WeatherParam.Opacity, c.expected) << c.kind;
    }
}

TEST(Project, AFailedLoadReturnsFalseSilentlyAndKeepsTheFileName) {
    TTempDir dir(true);
    WriteWholeFile(dir / "bad.ovp", "OV060698 and then some more bytes");
    TMessageCapture messages;
    TProject p;
    // A name set beforehand shows that a failing load does not replace it, so the project still
    // refers to the file it had.
    p.FileName = "before.ovp";
    EXPECT_FALSE(p.LoadFromFile(dir / "bad.ovp"));
    EXPECT_EQ(p.LoadError(), "Incorrect Project File!");  // the reason is kept, not shown
    EXPECT_FALSE(p.LoadFromFile(dir / "missing.ovp"));
    EXPECT_NE(p.LoadError().find("missing.ovp"), std::string::npos) << p.LoadError();
    EXPECT_FALSE(p.Loaded);
    EXPECT_EQ(p.FileName, "before.ovp");
    EXPECT_TRUE(messages.Texts.empty());

    // Unlike LoadFromFile, LoadHeader reports the failure to the user itself, with the file named
    // on the first line. A caller that shows its own message as well would report it twice.
    EXPECT_FALSE(p.LoadHeader(dir / "bad.ovp"));
    ASSERT_EQ(messages.Texts.size(), 1u);
    EXPECT_EQ(messages.Texts[0], "File: " + (dir / "bad.ovp") + "\r\nIncorrect Project File!");
}

TEST(Project, HeaderLoadReadsTitleDescriptionAndThumbnailOnly) {
    TTempDir dir(true);
    TProject a;
    FillScene(a);
    a.SaveToFile(dir / "a.ovp");
    TProject p;
    // Set before the call to show that LoadHeader leaves alone what it does not read, so an object
    // used twice can still hold slots from earlier.
    p.Sounds[3].SetFileName("kept.wav");
    ASSERT_TRUE(p.LoadHeader(dir / "a.ovp"));
    EXPECT_EQ(p.Title, "Lake");
    EXPECT_EQ(p.Thumbnail.Width(), 80);
    EXPECT_TRUE(p.Picture.Empty());
    EXPECT_TRUE(p.Mask.Empty());
    EXPECT_EQ(p.Sounds[3].FileName(), "kept.wav");
    // Loaded is true after a header read although picture and mask are empty, so it does not prove
    // that there is a picture to draw.
    EXPECT_TRUE(p.Loaded);
    EXPECT_TRUE(p.Saved);
}

TEST(Project, SaveWithoutFileNameWritesNothingAndAnEmptyPictureCannotBeSaved) {
    TTempDir dir(true);
    TProject p;
    FillScene(p);
    // Without a file name Save returns quietly and does not throw; a caller has to look at Saved
    // to learn that nothing was written.
    p.Save();
    EXPECT_FALSE(p.Saved);
    TProject empty;
    // The exception must come before a file is left at the target, which the next check confirms.
    EXPECT_THROW(empty.SaveToFile(dir / "e.ovp"), EOrvaneError);
    EXPECT_FALSE(fs::exists(dir / "e.ovp"));
}

TEST(Project, SoundFilePathOfABareNameIsInTheCommonSoundsFolder) {
    TTempDir dir(true);
    // The file does not exist yet, so the result is simply the folder and the name put together.
    EXPECT_EQ(TProject::GetSoundFilePath("bird.wav"), GetCommonDir() + "Sounds/bird.wav");
    EXPECT_EQ(TProject::GetSoundFilePath("/x/bird.wav"), "/x/bird.wav");
    // A backslash counts as a folder separator too, so a Windows path is returned unchanged
    // instead of being put below the common folder.
    EXPECT_EQ(TProject::GetSoundFilePath("C:\\x\\bird.wav"), "C:\\x\\bird.wav");
    fs::create_directories(GetCommonDir() + "sounds");
    WriteWholeFile(GetCommonDir() + "sounds/Bird.WAV", "x");
    // Once a file matches apart from letter case, the path is returned as spelled on disk, for the
    // folder as well as for the name. On a case-sensitive file system the stored spelling would
    // not open.
    EXPECT_EQ(TProject::GetSoundFilePath("bird.wav"), GetCommonDir() + "sounds/Bird.WAV");
}

TEST(Project, AddToCatalogNeedsASavedProjectThenWritesTheEntryAndTellsTheSettingsWindow) {
    TTempDir dir(true);
    TProject p;
    FillScene(p);
    // EXPECT_THROW checks only the type of the exception, so the inner handler compares the text
    // and throws it on.
    EXPECT_THROW(
        {
            try {
                p.AddToCatalog();
            } catch (const EOrvaneError& e) {
                EXPECT_STREQ(e.what(), "Not saved yet");
                throw;
            }
        },
        EOrvaneError);

    // The listener must exist before Save, because with AutoCatalog set the saving adds the
    // catalog entry and sends the message; one created later would miss it.
    TAppMessageListener listener(kSettingsWindowClass);
    p.FileName = dir / "lake.ovp";
    p.AutoCatalog = true;
    p.Save();
    EXPECT_TRUE(p.Saved);

    TConfig config;
    const auto catalog = config.GetCatalog();
    ASSERT_EQ(catalog.size(), 1u);
    // An entry is the project's path followed by an equals sign, here with nothing after it.
    EXPECT_EQ(catalog[0], p.FileName + "=");

    EXPECT_TRUE(ReceiveReloadMessage(listener));
}

TEST(Project, BuildScreenSaverAppendsTheProjectThenTheSoundsInSlotOrder) {
    TTempDir dir(true);
    WriteWholeFile(dir / "template", "TEMPLATE-BYTES");
    // Real wave data is needed here, since a slot with any other content makes the build leave out
    // all sounds.
    const std::string one = EncodeWav16({1, 2, 3}, 1, 8000), two = EncodeWav16({4, 5, 6, 7}, 2, 8000);
    WriteWholeFile(dir / "one.wav", one);
    WriteWholeFile(dir / "two.wav", two);
    TProject p;
    FillScene(p);
    p.Sounds = {};
    p.Sounds[0].SetFileName(dir / "one.wav");
    p.Sounds[1].SetFileName(dir / "two.wav");

    const std::string target = dir / "Sea.scr";
    // The second argument asks for the sounds to be included; the third names the program file
    // that the payload is appended to.
    p.BuildScreenSaver(target, true, dir / "template");
    // The target has to be executable by its owner, because it is run as a program.
    EXPECT_TRUE(fs::status(target).permissions() != fs::perms::none &&
                (fs::status(target).permissions() & fs::perms::owner_exec) != fs::perms::none);
    const std::string bytes = ReadWholeFile(target);
    EXPECT_EQ(bytes.substr(0, 14), "TEMPLATE-BYTES");
    int64_t offset = 0;
    int32_t count = 0;
    ASSERT_TRUE(FindPayloadMarker(target, offset, count));
    // The offset counts from the start of the target, so it includes the 14 bytes of the template.
    EXPECT_EQ(offset, 14 + 13);
    EXPECT_EQ(count, 3);
    // The paths are matched to the payload by position: the project first, then the sounds by
    // slot. A different order here would write a sound under the project's name.
    const std::vector<std::string> out{dir / "p.ovp", dir / "1.wav", dir / "2.wav"};
    ASSERT_TRUE(ExtractPayloadFiles(target, out));
    TProject back;
    // Loading the extracted copy shows that the project survives the packing; the two sounds are
    // compared byte for byte.
    EXPECT_TRUE(back.LoadFromFile(out[0]));
    EXPECT_EQ(back.Title, "Lake");
    EXPECT_EQ(ReadWholeFile(out[1]), one);
    EXPECT_EQ(ReadWholeFile(out[2]), two);
    // The temporary project file is gone.
    for (const auto& e : fs::directory_iterator(GetTempDir())) ADD_FAILURE() << "left behind: " << e.path();
}

// A slot whose file is missing, or is anything but a wave sound (a project
// may name any file of the user's), is named with the reason and the
// screensaver carries the project alone.
TEST(Project, BuildScreenSaverWithoutAUsableSoundSaysWhyAndCarriesTheProjectOnly) {
    TTempDir dir(true);
    WriteWholeFile(dir / "template", "T");
    WriteWholeFile(dir / "one.wav", EncodeWav16({1, 2, 3}, 1, 8000));
    WriteWholeFile(dir / "notes.txt", "PRIVATE-NOTES-0123456789");
    WriteWholeFile(dir / "short.wav", "RIFF");
    std::filesystem::create_directories(dir / "folder.wav");
    const struct {
        const char* Slot;
        const char* Why;
    } cases[] = {
        {"gone.wav", " not found."},
        {"notes.txt", " is not a WAV sound."},
        {"short.wav", " is not a WAV sound."},
        {"folder.wav", " not found."},  // a folder is no file
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Slot);
        TProject p;
        FillScene(p);
        p.Sounds = {};
        // The first slot is usable in every case, so a count of 1 below shows that one bad slot
        // leaves out all sounds, not just itself.
        p.Sounds[0].SetFileName(dir / "one.wav");
        p.Sounds[1].SetFileName(dir / c.Slot);
        TMessageCapture messages;
        p.BuildScreenSaver(dir / "a.scr", true, dir / "template");
        ASSERT_EQ(messages.Texts.size(), 1u);
        EXPECT_EQ(messages.Texts[0],
                  "Sound file \"" + (dir / c.Slot) + "\"" + c.Why + " Sound effects aren't included.");
        int64_t offset = 0;
        int32_t count = 0;
        ASSERT_TRUE(FindPayloadMarker(dir / "a.scr", offset, count));
        EXPECT_EQ(count, 1);
        // The contents of a rejected file must not reach the screensaver, which may be passed on
        // to other people.
        EXPECT_EQ(ReadWholeFile(dir / "a.scr").find("PRIVATE-NOTES"), std::string::npos);
    }

    TProject p;
    FillScene(p);
    p.Sounds = {};
    p.Sounds[0].SetFileName(dir / "notes.txt");
    TMessageCapture messages;
    // When sounds are not asked for, the slots are not checked at all: the same unusable file
    // brings no message.
    p.BuildScreenSaver(dir / "b.scr", false, dir / "template");
    int64_t offset = 0;
    int32_t count = 0;
    ASSERT_TRUE(FindPayloadMarker(dir / "b.scr", offset, count));
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(messages.Texts.empty());
}

namespace {

// A project made by hand: an intact file of about 22 KB whose picture JPEG
// says 16384 x 16384 in its frame header.
std::string WriteProjectWithForgedPictureSize(const TTempDir& dir) {
    TProject p;
    FillScene(p, 256, 256);
    std::mt19937 rng(3);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) p.Picture.SetPixel(x, y, Color32(uint8_t(x + (rng() & 31)), uint8_t(y), 90));
    p.FileName = dir / "forged.ovp";
    p.Save();
    std::string bytes = ReadWholeFile(p.FileName);
    TFileLoader loader;
    loader.LoadFromFile(p.FileName);
    // A copy of the stored JPEG serves twice: unchanged to find its place in the file, then
    // patched to be written back there.
    std::vector<uint8_t> jpeg(loader.PictureJpeg().begin(), loader.PictureJpeg().end());
    const size_t at = bytes.find(std::string(jpeg.begin(), jpeg.end()));
    EXPECT_NE(at, std::string::npos);
    EXPECT_TRUE(PatchFrameSize(jpeg, 16384, 16384));
    // Replaces as many bytes as the patched JPEG has, so it relies on PatchFrameSize keeping the
    // length. Everything after the picture then stays where the file expects it.
    bytes.replace(at, jpeg.size(), std::string(jpeg.begin(), jpeg.end()));
    WriteWholeFile(p.FileName, bytes);
    return p.FileName;
}

// A 64 x 48 project whose mask record says 16384 x 16384 and holds no codes
// (12 bytes that would cost a gigabyte).
std::string WriteProjectWithForgedMaskSize(const TTempDir& dir) {
    TProject p;
    FillScene(p, 64, 48);
    // Shrinking to nothing first discards the regions painted by FillScene, so the mask is empty
    // when it gets its size back.
    p.Mask.SetSize(0, 0);
    p.Mask.SetSize(64, 48);  // no water: one run of 3072 pixels
    p.Sounds = {};
    p.SaveToFile(dir / "mask.ovp");
    std::string bytes = ReadWholeFile(dir / "mask.ovp");
    // Writes each value as four bytes, lowest first, as they stand in the file: 64 becomes 40 00
    // 00 00 in hex.
    const auto ints = [](std::initializer_list<int32_t> values) {
        std::string b;
        for (const int32_t v : values)
            for (int i = 0; i < 4; ++i) b += char(uint32_t(v) >> (8 * i));
        return b;
    };
    // The first value counts those that follow: width, height and one run code, where 3072 pixels
    // appear as 30720. The replacement counts only 2, a width and a height, so the record agrees
    // with itself but describes no pixels.
    const std::string mask = ints({3, 64, 48, 30720});
    const size_t at = bytes.find(mask);
    EXPECT_NE(at, std::string::npos);
    bytes.replace(at, mask.size(), ints({2, 16384, 16384}));
    WriteWholeFile(dir / "mask.ovp", bytes);
    return dir / "mask.ovp";
}

std::string MakeScreenSaverTool() {
    // Looks first for the tool next to the running test's own build folder, then falls back to
    // BinaryDir, so a test program started from another place still finds it.
    const fs::path beside = fs::path(ExecutablePath()).parent_path().parent_path() / "tools" / "make_screensaver";
    return fs::exists(beside) ? beside.string() : BinaryDir() + "/tools/make_screensaver";
}

}  // namespace

// A picture size the file cannot hold, or a mask that does not match its
// picture, makes the project damaged: it fails to load without the memory
// its header asks for, and no screensaver is built from it.
TEST(Project, ForgedPictureOrMaskSizesFailToLoadAndAreNeverBuilt) {
    TTempDir dir(true);
    WriteWholeFile(dir / "template", "TEMPLATE");
    const std::string tool = MakeScreenSaverTool();
    for (const std::string& project : {WriteProjectWithForgedPictureSize(dir), WriteProjectWithForgedMaskSize(dir)}) {
        SCOPED_TRACE(project);
        // Keeps the case meaningful: the files are small, so heavy memory use could only come from
        // the sizes they claim.
        EXPECT_LT(fs::file_size(project), 30000u);
        TProject direct;
        EXPECT_FALSE(direct.LoadFromFile(project));
        EXPECT_FALSE(direct.LoadError().empty());

        // The load is repeated in a child process so that its memory use is measured apart from
        // this one. A 16384 x 16384 picture at 4 bytes a pixel would take 1024 MB, four times the
        // limit below.
        const auto [loaded, loadMb] = RunInChild([&project] { return TProject().LoadFromFile(project) ? 1 : 0; });
        EXPECT_EQ(loaded, 0) << "the load fails";
        EXPECT_LT(loadMb, 256);

        const std::string target = dir / "Forged.scr", log = dir / "log";
        const auto [built, buildMb] = RunInChild([&] {
            const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            // Sends the tool's error output to the log, which is read once the child has ended.
            dup2(fd, 2);
            execl(tool.c_str(), tool.c_str(), project.c_str(), target.c_str(), (dir / "template").c_str(), nullptr);
            // Reached only if execl fails. 127 differs from the 1 expected of the tool, so a tool
            // that did not start is not mistaken for one that refused the project.
            return 127;
        });
        EXPECT_EQ(built, 1) << ReadWholeFile(log);
        EXPECT_LT(buildMb, 256);
        EXPECT_FALSE(fs::exists(target));
        EXPECT_NE(ReadWholeFile(log).find("damaged"), std::string::npos) << ReadWholeFile(log);
    }
}

// Under a file-size limit the screensaver cannot be written: the message
// names it, not the program's own temporary copy of the project.
TEST(Project, MakeScreensaverUnderAFileSizeLimitNamesItsTarget) {
    TTempDir dir(true);
    TProject p;
    FillScene(p, 400, 300);
    p.Sounds = {};
    p.SaveToFile(dir / "Sea.ovp");
    // The project alone must exceed the 20000 bytes allowed below, so that even the tool's
    // temporary copy of it cannot be written in full.
    ASSERT_GT(fs::file_size(dir / "Sea.ovp"), 25000u);
    WriteWholeFile(dir / "template", "TEMPLATE");
    const std::string tool = MakeScreenSaverTool();
    const std::string target = dir / "Sea.scr", log = dir / "log";
    const auto [built, mb] = RunInChild([&] {
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 2);
        struct rlimit limit {};
        getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit is lowered, and only in the child; execl passes it on to the tool.
        // The log stays far below it.
        limit.rlim_cur = 20000;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
        execl(tool.c_str(), tool.c_str(), (dir / "Sea.ovp").c_str(), target.c_str(), (dir / "template").c_str(),
              nullptr);
        return 127;
    });
    (void)mb;
    const std::string said = ReadWholeFile(log);
    // Exceeding this limit raises SIGXFSZ, which by default ends the process. The exit code 1 and
    // the message show that the tool gets the write error instead and reports it.
    EXPECT_EQ(built, 1) << said;
    EXPECT_NE(said.find("Cannot write file \"" + target + "\": File too large"), std::string::npos) << said;
    EXPECT_EQ(said.find("OVTEMP"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(target));
}

// A signal while make_screensaver writes removes the screensaver's temporary
// file and the project's copy, and ends the tool by that signal. The tool is
// held mid-write: it is stopped the moment its temporary file appears (it
// then still has a 64 MB template to copy), signalled, and let go on.
TEST(Project, MakeScreensaverEndedByASignalLeavesNothing) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        TTempDir dir(true);
        TProject p;
        FillScene(p, 64, 48);
        p.Sounds = {};
        p.SaveToFile(dir / "Sea.ovp");
        {
            TUniqueFd t(::open((dir / "template").c_str(), O_WRONLY | O_CREAT, 0600));
            // Sets the length without writing 64 MB, so the template is made quickly. The block
            // closes the descriptor before the tool is started.
            ASSERT_EQ(::ftruncate(t.Get(), 64 << 20), 0);
        }
        const TUniqueFd watch(::inotify_init1(IN_CLOEXEC));
        // The watch is set before the fork, so no file the tool creates can be missed.
        ASSERT_GE(::inotify_add_watch(watch.Get(), dir.Path().c_str(), IN_CREATE), 0);
        const std::string tool = MakeScreenSaverTool();
        const pid_t pid = fork();
        if (pid == 0) {
            execl(tool.c_str(), tool.c_str(), (dir / "Sea.ovp").c_str(), (dir / "Sea.scr").c_str(),
                  (dir / "template").c_str(), nullptr);
            // Leaves the child at once if execl fails, without running the exit handlers or
            // flushing the buffers it shares with the test process.
            _exit(127);
        }
        const auto writing = [&] {
            for (const auto& e : fs::directory_iterator(dir.Path()))
                if (e.path().filename().string().rfind("Sea.scr.~", 0) == 0) return true;
            return false;
        };
        // Each creation in the folder wakes this loop; the first that is the
        // screensaver's temporary file stops the tool there.
        pollfd event{watch.Get(), POLLIN, 0};
        // The folder is checked before each wait, so a file that appeared in the meantime is seen
        // as well. If nothing is created for 10 seconds the loop ends and the assertion below
        // fails instead of hanging.
        while (!writing() && ::poll(&event, 1, 10000) > 0) {
            alignas(inotify_event) char buffer[4096];
            // The events are read only to empty the queue; otherwise poll would return at once
            // every time. What happened is learned from the folder itself.
            const ssize_t n = ::read(watch.Get(), buffer, sizeof buffer);
            (void)n;
        }
        kill(pid, SIGSTOP);
        // Checked again with the tool stopped: had it finished its file before SIGSTOP arrived,
        // the signal would no longer meet it in the middle of writing.
        ASSERT_TRUE(writing()) << signal;
        // A stopped process does not act on this signal yet. It stays pending and takes effect
        // when SIGCONT lets the tool go on.
        kill(pid, signal);
        kill(pid, SIGCONT);
        int status = 0;
        waitpid(pid, &status, 0);
        // The tool must end by the signal itself and not with an exit code, so that whoever
        // started it can see that it was interrupted.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal << ": status " << status;
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(dir.Path())) left.push_back(e.path().filename().string());
        // A directory is listed in no fixed order, so the names are sorted before the comparison.
        // Neither Sea.scr nor its temporary file may be among them.
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"Sea.ovp", "programfiles", "run", "template", "tmp", "userdata", "windows"}))
            << signal;
        EXPECT_TRUE(fs::is_empty(GetTempDir())) << signal << ": the project's copy is gone";
    }
}
