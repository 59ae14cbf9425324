// Files named by a user or by a stored name are opened only when they are
// regular files: a named pipe, a device or a folder is refused at once with
// a plain reason, by the one opener and by every reader built on it.
#include "AudioChannel.h"
#include "AudioTestMedia.h"
#include "Errors.h"
#include "FileUtil.h"
#include "IniFile.h"
#include "MusicPlayer.h"
#include "PictureLoader.h"
#include "RegularFile.h"
#include "uFileIO.h"
#include "uProjectExtractor.h"

#include <SDL2/SDL_thread.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

using namespace audiotest;

namespace {

// A folder with one file of each kind a name may lead to.
struct TKinds {
    TTempDir Dir;
    TKinds() {
        WriteWholeFile(Dir / "plain.bin", "RIFF....WAVE");
        mkfifo((Dir / "pipe").c_str(), 0600);
        symlink((Dir / "pipe").c_str(), (Dir / "link-to-pipe").c_str());
        symlink("/dev/zero", (Dir / "link-to-zero").c_str());
        symlink((Dir / "plain.bin").c_str(), (Dir / "link-to-plain").c_str());
        mkdir((Dir / "folder").c_str(), 0700);
    }
};

}  // namespace

TEST(RegularFile, OnlyARegularFileOpensAndEveryOtherKindSaysWhy) {
    TKinds k;
    struct Row {
        const char* name;
        const char* reason;  // null: opens
    };
    const Row rows[] = {
        {"plain.bin", nullptr},
        {"link-to-plain", nullptr},
        {"pipe", "it is a named pipe, not a file"},
        {"link-to-pipe", "it is a named pipe, not a file"},
        {"link-to-zero", "it is a device, not a file"},
        {"folder", "it is a folder, not a file"},
        {"missing", "No such file or directory"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string path = k.Dir / r.name;
        std::string reason = "unset";
        const TUniqueFd fd = TryOpenRegularFile(path, &reason);
        if (!r.reason) {
            ASSERT_TRUE(fd);
            EXPECT_EQ(reason, "");
            char head[4] = {};
            EXPECT_EQ(ReadAt(fd.Get(), head, 4, 0, path), 4u);
            EXPECT_EQ(std::string(head, 4), "RIFF");
            // A library handed the descriptor's name reads the same file.
            EXPECT_EQ(ReadWholeFile(DescriptorPath(fd.Get())), "RIFF....WAVE");
            continue;
        }
        EXPECT_FALSE(fd);
        EXPECT_EQ(reason, r.reason);
        try {
            OpenRegularFile(path, "Cannot open the music file");
            ADD_FAILURE() << "opened";
        } catch (const EInOutError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot open the music file \"" + path + "\": " + r.reason);
            EXPECT_NE(e.ErrorCode(), 0);
        }
    }
}

// Each reader, given a named pipe nobody writes to or a link to an endless
// device, ends at once with an error (or, where it reads settings, with the
// defaults) instead of waiting or reading for ever.
TEST(RegularFile, EveryReaderRefusesAPipeAndAnEndlessDeviceAtOnce) {
    TKinds k;
    TMainQueue queue;
    const std::string sound = k.Dir / "tone.wav";
    WriteWav(sound, 100);
    struct Reader {
        const char* name;
        std::function<void(const std::string&)> read;  // raises when it refuses
    };
    const Reader readers[] = {
        {"whole file", [](const std::string& p) { ReadFileToString(p); }},
        {"file bytes", [](const std::string& p) { ReadFileBytes(p); }},
        {"picture", [](const std::string& p) {
             TBitmap32 b;
             LoadPictureFile(p, b);
         }},
        {"project", [](const std::string& p) {
             TFileLoader loader;
             loader.LoadFromFile(p);
         }},
        {"settings", [](const std::string& p) {
             if (TIniFile(p).ReadString("Config", "Speed", "default") != "default") return;
             throw EOrvaneError("defaults");
         }},
        {"music", [&](const std::string& p) { TMusicPlayer(queue.Poster()).Open(p); }},
        {"sound", [](const std::string& p) { TAudioChannel().LoadWave(p); }},
        {"packed sound", [&](const std::string& p) { AppendPayloadFiles("", k.Dir / "out.scr", {sound, p}); }},
    };
    for (const char* kind : {"pipe", "link-to-zero"}) {
        for (const Reader& r : readers) {
            SCOPED_TRACE(std::string(r.name) + " of " + kind);
            bool refused = false;
            const bool ended = EndsWithoutAWriter(k.Dir / "pipe", [&] {
                // SDL keeps data for each thread it did not make until it is
                // told the thread is done with it (this one ends after the read).
                struct TSdlThreadData {
                    ~TSdlThreadData() { SDL_TLSCleanup(); }
                } threadData;
                try {
                    r.read(k.Dir / kind);
                } catch (const EOrvaneError&) {
                    refused = true;
                }
            });
            EXPECT_TRUE(ended) << "waited on the pipe";
            EXPECT_TRUE(refused);
        }
    }
    EXPECT_FALSE(FileExists(k.Dir / "out.scr")) << "a refused build leaves no file";
}
