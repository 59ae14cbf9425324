// The sample content generator: runs it once into a temporary common data
// folder and checks what the player and the screensavers will rely on.
#include "FileUtil.h"
#include "TestSupport.h"
#include "uAnimEngine.h"
#include "uOVProject.h"
#include "uWaveUtil.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// Runs the make_samples program as a separate process and inspects the files it leaves.
// RunGenerator starts it through the shell, and the Check functions then read one shared folder:
// projects and their masks, a few animated frames, weather settings, WAV headers and the music
// stream. The folder's path is passed as a string that must end in a slash, because file names are
// simply appended to it. The second-run check comes last, since it runs the generator again over
// the files the others have read. An ASSERT inside a Check function leaves only that function, so
// the later checks still run.
const char* const kProjects[] = {"sunsetlake.ovp",        "cascadingwaterfall.ovp", "whitesandybeach.ovp", "snowymountainlake.ovp",
                                 "waterfallpond.ovp",     "winterlake.ovp",         "tranquilgarden.ovp"};

// The generator in the build tree: beside this test's own folder, or under
// BinaryDir() when that names the build tree.
std::string Generator() {
    // Going up twice drops the test's file name and its folder: build/tests/samples_test leads to
    // build/samples/make_samples.
    const fs::path besideTests = fs::path(ExecutablePath()).parent_path().parent_path() / "samples" / "make_samples";
    if (fs::exists(besideTests)) return besideTests.string();
    return BinaryDir() + "/samples/make_samples";
}

// The arguments go to the shell as they are, so callers quote a path themselves. The result is the
// program's exit code, or -1 when the command did not end by a normal exit, for instance through a
// signal.
int RunGenerator(const std::string& args) {
    const int status = std::system((Generator() + " " + args + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads four bytes, lowest first: 44 AC 00 00 gives 0xAC44, which is 44100. Each byte goes through
// uint8_t because a plain char may be signed, and a byte from 80 up would otherwise spread its
// sign over the higher bits. The caller makes sure that at + 3 lies inside the string.
uint32_t Le32(const std::string& s, size_t at) {
    return uint32_t(uint8_t(s[at])) | uint32_t(uint8_t(s[at + 1])) << 8 | uint32_t(uint8_t(s[at + 2])) << 16 |
           uint32_t(uint8_t(s[at + 3])) << 24;
}
uint16_t Le16(const std::string& s, size_t at) { return uint16_t(uint8_t(s[at]) | uint8_t(s[at + 1]) << 8); }

void CheckProjects(const std::string& common) {
    // Holds the raw pixel bytes of the pictures seen so far, to find two projects with the same
    // image.
    std::set<std::string> pictures;
    for (const char* name : kProjects) {
        SCOPED_TRACE(name);
        TProject p;
        ASSERT_TRUE(p.LoadFromFile(common + "files/" + name));
        EXPECT_FALSE(p.Title.empty());
        EXPECT_FALSE(p.Description.empty());
        ASSERT_FALSE(p.Picture.Empty());
        // Mask and picture are addressed with the same coordinates, here and in CheckWaterMoves,
        // so their sizes must agree before pixels are looked up.
        ASSERT_EQ(p.Mask.Width(), p.Picture.Width());
        ASSERT_EQ(p.Mask.Height(), p.Picture.Height());

        // The mask holds nothing but region colours and 0; every region it
        // uses has waves, and one of them reflects.
        std::set<int> used;
        for (int y = 0; y < p.Mask.Height(); ++y)
            for (int x = 0; x < p.Mask.Width(); ++x) {
                const uint32_t m = p.Mask.Pixel(x, y);
                const int r = ColorToRegion(m);
                ASSERT_TRUE(m == 0 || r > 0) << std::hex << m << " at " << std::dec << x << "," << y;
                if (r > 0) used.insert(r);
            }
        ASSERT_FALSE(used.empty());
        bool reflects = false;
        for (int r : used) {
            // Regions count from 1 and the wave parameters from 0, so region 1 uses WaveParams[0].
            const TWaveParam& w = p.WaveParams[size_t(r - 1)];
            EXPECT_GT(w.Amplitude, 0) << "region " << r;
            EXPECT_GT(w.Speed, 0) << "region " << r;
            EXPECT_TRUE(w.Vertical || w.Horizontal) << "region " << r;
            EXPECT_GE(w.Ripple, 180);
            EXPECT_LE(w.Ripple, 360);
            reflects = reflects || w.Reflection;
        }
        // The two projects named here pass with or without a reflecting region; the other five
        // need at least one.
        EXPECT_TRUE(reflects || std::string(name) == "whitesandybeach.ovp" || std::string(name) == "cascadingwaterfall.ovp");

        // Sound slots name shared sounds by bare name, and those exist; the
        // first is a loop.
        ASSERT_GE(p.GetSoundCount(), 1);
        EXPECT_EQ(p.Sounds[0].PlayMode, spmLoop);
        for (int i = 0; i < p.GetSoundCount(); ++i) {
            const std::string s = p.Sounds[size_t(i)].FileName();
            EXPECT_EQ(s.find_first_of("/\\:"), std::string::npos) << s;
            EXPECT_TRUE(fs::exists(common + "Sounds/" + s)) << s;
        }
        // insert reports false in its second member when the same bytes are already in the set.
        EXPECT_TRUE(pictures.insert(std::string(reinterpret_cast<const char*>(p.Picture.Bits()), p.Picture.ByteCount())).second)
            << "the same picture as another sample";
    }
}

void CheckWaterMoves(const std::string& common) {
    for (const char* name : {"sunsetlake.ovp", "cascadingwaterfall.ovp"}) {
        SCOPED_TRACE(name);
        TProject p;
        ASSERT_TRUE(p.LoadFromFile(common + "files/" + name));
        int64_t now = 1000;
        // The engine gets its time from a variable of this test and a constant 7 from the second
        // function, so the frames do not depend on the real clock or on chance.
        TAnimEngine engine([&] { return now; }, [] { return uint64_t(7); });
        engine.SetProject(p);
        engine.Start();
        size_t changedInWater = 0, changedOutside = 0;
        for (int frame = 0; frame < 4; ++frame) {
            // Time moves on before the frame is made, so the four frames see 1032, 1064, 1096 and
            // 1128.
            now += 32;
            engine.NextFrame();
        }
        // Sideways waves may also write a few pixels beside a region (the
        // engine tests the shifted column); nothing changes farther away.
        const TBitmap32& out = engine.GetOutput();
        // Looks along the pixel's own row only, 12 columns to either side: water at column 100
        // excuses changes from column 88 to 112. The range test stands before Pixel so that
        // columns outside the picture are not read.
        auto nearWater = [&](int x, int y) {
            for (int dx = -12; dx <= 12; ++dx)
                if (x + dx >= 0 && x + dx < out.Width() && ColorToRegion(p.Mask.Pixel(x + dx, y)) > 0) return true;
            return false;
        };
        for (int y = 0; y < out.Height(); ++y)
            for (int x = 0; x < out.Width(); ++x) {
                if (out.Pixel(x, y) == p.Picture.Pixel(x, y)) continue;
                if (ColorToRegion(p.Mask.Pixel(x, y)) > 0)
                    ++changedInWater;
                else if (!nearWater(x, y))
                    ++changedOutside;
            }
        // Asks for more changed pixels than ten full rows hold, such as over 8000 for a width of
        // 800, so a few stray pixels do not count as moving water.
        EXPECT_GT(changedInWater, size_t(out.Width()) * 10);
        EXPECT_EQ(changedOutside, 0u);
    }
}

void CheckWeather(const std::string& common) {
    TProject winter, beach, pond;
    ASSERT_TRUE(winter.LoadFromFile(common + "files/winterlake.ovp"));
    ASSERT_TRUE(beach.LoadFromFile(common + "files/whitesandybeach.ovp"));
    ASSERT_TRUE(pond.LoadFromFile(common + "files/waterfallpond.ovp"));
    // Winterlake has its settings pinned to exact values; for the other two only the type matters,
    // and the three types differ, so mixed-up projects would show.
    EXPECT_EQ(winter.WeatherParam.WeatherType, 1);
    EXPECT_EQ(winter.WeatherParam.ParticleCount, 300);
    EXPECT_EQ(winter.WeatherParam.Speed, 10);
    EXPECT_EQ(winter.WeatherParam.Opacity, 9);
    EXPECT_EQ(pond.WeatherParam.WeatherType, 2);
    EXPECT_EQ(beach.WeatherParam.WeatherType, 0);
}

void CheckSounds(const std::string& common) {
    ASSERT_TRUE(fs::exists(common + "Sounds/Bird1.wav"));
    int count = 0;
    for (const auto& entry : fs::directory_iterator(common + "Sounds")) {
        SCOPED_TRACE(entry.path().string());
        const std::string w = ReadWholeFile(entry.path().string());
        // Must stop here on a short file, because the fixed offsets below reach up to byte 43.
        ASSERT_GE(w.size(), 44u);
        EXPECT_EQ(w.substr(0, 4), "RIFF");
        EXPECT_EQ(w.substr(8, 8), "WAVEfmt ");
        // The RIFF size leaves out its own first 8 bytes and the data size further down leaves out
        // the whole 44-byte header. A file of 88244 bytes must therefore state 88236 and 88200.
        // Another chunk before "data" would move the offsets and fail the check.
        EXPECT_EQ(Le32(w, 4), w.size() - 8);
        EXPECT_EQ(Le16(w, 20), 1);  // PCM
        const uint16_t channels = Le16(w, 22);
        EXPECT_TRUE(channels == 1 || channels == 2);
        EXPECT_EQ(Le32(w, 24), 44100u);
        EXPECT_EQ(Le16(w, 34), 16);
        EXPECT_EQ(w.substr(36, 4), "data");
        EXPECT_EQ(Le32(w, 40), w.size() - 44);
        // A sample takes two bytes per channel, so 88200 data bytes are one second in mono and
        // half a second in stereo.
        const double seconds = double(w.size() - 44) / (2.0 * channels * 44100.0);
        EXPECT_GE(seconds, 1.0);
        EXPECT_LE(seconds, 12.0);
        ++count;
    }
    EXPECT_GE(count, 5);
}

void CheckMusic(const std::string& common) {
    const std::string path = common + "music.mp3";
    AVFormatContext* fmt = nullptr;
    ASSERT_EQ(avformat_open_input(&fmt, path.c_str(), nullptr, nullptr), 0);
    // Reads into the file to learn about its streams; the checks on codec and duration below rely
    // on what it finds.
    ASSERT_GE(avformat_find_stream_info(fmt, nullptr), 0);
    EXPECT_STREQ(fmt->iformat->name, "mp3");
    // Must hold before streams[0] is used. It also rules out an embedded cover picture, which
    // libavformat would list as a second stream.
    ASSERT_EQ(fmt->nb_streams, 1u);
    EXPECT_EQ(fmt->streams[0]->codecpar->codec_id, AV_CODEC_ID_MP3);
    // The duration counts in units of AV_TIME_BASE, a million to the second, so 30000000 gives
    // 30.0.
    const double seconds = double(fmt->duration) / AV_TIME_BASE;
    EXPECT_GT(seconds, 20.0);
    EXPECT_LE(seconds, 60.0);
    avformat_close_input(&fmt);
}

void CheckSecondRun(const std::string& common) {
    // The contents have to be taken before the generator runs again over the same folder.
    const std::string project = ReadWholeFile(common + "files/sunsetlake.ovp");
    const std::string music = ReadWholeFile(common + "music.mp3");
    const std::string bird = ReadWholeFile(common + "Sounds/Bird1.wav");
    ASSERT_EQ(RunGenerator("'" + common + "'"), 0);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing whole binary files into the log.
    EXPECT_TRUE(ReadWholeFile(common + "files/sunsetlake.ovp") == project);
    EXPECT_TRUE(ReadWholeFile(common + "music.mp3") == music);
    EXPECT_TRUE(ReadWholeFile(common + "Sounds/Bird1.wav") == bird);
    // Nothing but the files themselves is left behind (no temporary files).
    size_t files = 0;
    for (const auto& e : fs::recursive_directory_iterator(common))
        if (e.is_regular_file()) ++files;
    size_t sounds = 0;
    for (const auto& e : fs::directory_iterator(common + "Sounds")) sounds += e.is_regular_file();
    // Seven projects, the sounds and one music file: with five sounds that makes 13.
    EXPECT_EQ(files, 7u + sounds + 1u);
}

// One run of the generator (it paints seven pictures) serves every check.
TEST(SamplesGenerator, WritesLoadableProjectsSoundsAndMusicTheSameEveryRun) {
    ASSERT_TRUE(fs::exists(Generator())) << "build make_samples first: " << Generator();
    TTempDir dir;
    // The folder "Common" is not created here, so the generator has to make it. The added slash is
    // what the Check functions build their paths on.
    const std::string common = (dir.Path() / "Common").string() + "/";
    ASSERT_EQ(RunGenerator("'" + common + "'"), 0);
    {
        // The braces end the trace together with its check, so a failure names only the part it
        // belongs to.
        SCOPED_TRACE("projects");
        CheckProjects(common);
    }
    {
        SCOPED_TRACE("water moves");
        CheckWaterMoves(common);
    }
    {
        SCOPED_TRACE("weather");
        CheckWeather(common);
    }
    {
        SCOPED_TRACE("sounds");
        CheckSounds(common);
    }
    {
        SCOPED_TRACE("music");
        CheckMusic(common);
    }
    {
        SCOPED_TRACE("second run");
        CheckSecondRun(common);
    }
}

TEST(SamplesGenerator, WithoutAFolderItSaysHowToCallIt) {
    // Needed for the checks below to mean anything: with the program absent the shell exits with
    // 127, which is not 0 either.
    ASSERT_TRUE(fs::exists(Generator()));
    EXPECT_NE(RunGenerator(""), 0);
    // Unquoted, the shell splits this into two arguments, one more than the generator accepts.
    EXPECT_NE(RunGenerator("a b"), 0);
}

}  // namespace
