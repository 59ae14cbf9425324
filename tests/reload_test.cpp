#include "Errors.h"
#include "Folders.h"
#include "ReloadMessage.h"
#include "SingleInstance.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

namespace {

bool Readable(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, timeoutMs) == 1;
}

// Connects to the socket at path and sends the bytes raw.
void SendRaw(const std::string& path, const std::string& bytes) {
    const int fd = ConnectToSocket(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), 0), ssize_t(bytes.size()));
    ::close(fd);
}

// The 20 bytes of a message as a sender writes them.
std::string MessageBytes(uint32_t msg, int64_t w, int64_t l) {
    std::string b;
    for (int i = 0; i < 4; ++i) b += char(msg >> (8 * i));
    for (int i = 0; i < 8; ++i) b += char(uint64_t(w) >> (8 * i));
    for (int i = 0; i < 8; ++i) b += char(uint64_t(l) >> (8 * i));
    return b;
}

}  // namespace

TEST(ReloadMessage, SentMessageReachesTheListener) {
    TTempDir dir(true);
    EXPECT_EQ(kReloadPlaylistMessage, 1123u);
    TAppMessageListener listener(kSettingsWindowClass);
    EXPECT_EQ(listener.SocketPath(), GetRuntimeDir() + "orvane-TfmScrConfig.sock");

    uint32_t msg = 0;
    int64_t w = 0, l = 0;
    EXPECT_FALSE(listener.ReadMessage(msg, w, l));  // nothing waits yet
    ASSERT_TRUE(PostAppMessage(kSettingsWindowClass, kReloadPlaylistMessage, kReloadPlaylistParam, kReloadPlaylistParam));
    ASSERT_TRUE(Readable(listener.Fd(), 2000));
    ASSERT_TRUE(listener.ReadMessage(msg, w, l));
    EXPECT_EQ(msg, 1123u);
    EXPECT_EQ(w, 99);
    EXPECT_EQ(l, 99);

    // From another process as well, with values that need all their bytes.
    const pid_t child = fork();
    if (child == 0) _exit(PostAppMessage(kSettingsWindowClass, 7, -2, INT64_MAX) ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_TRUE(Readable(listener.Fd(), 2000));
    ASSERT_TRUE(listener.ReadMessage(msg, w, l));
    EXPECT_EQ(msg, 7u);
    EXPECT_EQ(w, -2);
    EXPECT_EQ(l, INT64_MAX);

    // A peer that sends half a message and goes is no message.
    SendRaw(listener.SocketPath(), "short");
    ASSERT_TRUE(Readable(listener.Fd(), 2000));
    EXPECT_FALSE(listener.ReadMessage(msg, w, l));
}

// Reading never waits for a peer: one that has sent nothing, or part of a
// message, is kept while others are heard, and its message is taken when
// the rest arrives.
TEST(ReloadMessage, PeersThatHaveNotSentAWholeMessageAreKeptNotWaitedFor) {
    TTempDir dir(true);
    TAppMessageListener listener(kSettingsWindowClass);
    const int silent = ConnectToSocket(listener.SocketPath());
    const int slow = ConnectToSocket(listener.SocketPath());
    ASSERT_GE(silent, 0);
    ASSERT_GE(slow, 0);
    const std::string message = MessageBytes(kReloadPlaylistMessage, 99, 99);
    ASSERT_EQ(::send(slow, message.data(), 8, 0), 8);

    uint32_t msg = 0;
    int64_t w = 0, l = 0;
    ASSERT_TRUE(Readable(listener.Fd(), 2000));
    EXPECT_FALSE(listener.ReadMessage(msg, w, l));  // nothing whole yet
    EXPECT_FALSE(Readable(listener.Fd(), 0));      // and nothing more to take

    ASSERT_TRUE(PostAppMessage(kSettingsWindowClass, 5, 6, 7));
    ASSERT_TRUE(Readable(listener.Fd(), 2000));
    ASSERT_TRUE(listener.ReadMessage(msg, w, l));
    EXPECT_EQ(msg, 5u);
    EXPECT_EQ(w, 6);
    EXPECT_EQ(l, 7);

    ASSERT_EQ(::send(slow, message.data() + 8, 12, 0), 12);
    ASSERT_TRUE(Readable(listener.Fd(), 2000));
    ASSERT_TRUE(listener.ReadMessage(msg, w, l));
    EXPECT_EQ(msg, kReloadPlaylistMessage);
    EXPECT_EQ(w, 99);
    EXPECT_EQ(l, 99);
    ::close(slow);
    ::close(silent);
}

TEST(ReloadMessage, NobodyListeningIsNoError) {
    TTempDir dir(true);
    EXPECT_FALSE(PostAppMessage(kSettingsWindowClass, kReloadPlaylistMessage, 99, 99));
    {
        TAppMessageListener gone(kSettingsWindowClass);
    }
    EXPECT_FALSE(std::filesystem::exists(AppMessageSocketPath(kSettingsWindowClass)));
    EXPECT_FALSE(PostAppMessage(kSettingsWindowClass, kReloadPlaylistMessage, 99, 99));
}

TEST(ReloadMessage, StaleSocketsAreReplacedOtherFilesAreNot) {
    TTempDir dir(true);
    const std::string path = AppMessageSocketPath("TfmTest");
    {
        // A socket left behind by a program that ended without removing it.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ::close(fd);
    }
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(PostAppMessage("TfmTest", 1, 2, 3));
    {
        TAppMessageListener first("TfmTest");
        TAppMessageListener second("TfmTest");  // the newest window hears
        EXPECT_TRUE(PostAppMessage("TfmTest", 1, 2, 3));
        ASSERT_TRUE(Readable(second.Fd(), 2000));
        EXPECT_FALSE(Readable(first.Fd(), 0));
    }
    // Both gone: the first did not remove the second's socket early, and
    // the second removed its own.
    EXPECT_FALSE(std::filesystem::exists(path));

    WriteWholeFile(path, "not a socket");
    EXPECT_THROW(TAppMessageListener("TfmTest"), EOrvaneError);
    EXPECT_EQ(ReadWholeFile(path), "not a socket");
}

TEST(SingleInstance, SecondGuardSeesTheFirstUntilItGoes) {
    TTempDir dir(true);
    {
        TSingleInstanceGuard first("RillSaver");
        EXPECT_FALSE(first.AlreadyRunning());
        TSingleInstanceGuard second("RillSaver");
        EXPECT_TRUE(second.AlreadyRunning());
        TSingleInstanceGuard other("OVScr");
        EXPECT_FALSE(other.AlreadyRunning());
    }
    TSingleInstanceGuard again("RillSaver");
    EXPECT_FALSE(again.AlreadyRunning());
}

TEST(SingleInstance, ProgramThatEndsWithoutCleaningUpBlocksNothing) {
    TTempDir dir(true);
    int toParent[2], toChild[2];
    ASSERT_EQ(pipe(toParent), 0);
    ASSERT_EQ(pipe(toChild), 0);
    const pid_t child = fork();
    if (child == 0) {
        TSingleInstanceGuard held("Crashy");
        char c = held.AlreadyRunning() ? 'n' : 'y';
        (void)!write(toParent[1], &c, 1);
        (void)!read(toChild[0], &c, 1);
        _exit(0);  // no destructors run
    }
    char c = 0;
    ASSERT_EQ(read(toParent[0], &c, 1), 1);
    EXPECT_EQ(c, 'y');
    EXPECT_TRUE(TSingleInstanceGuard("Crashy").AlreadyRunning());
    (void)!write(toChild[1], "x", 1);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(std::filesystem::exists(GetRuntimeDir() + "Crashy.lock"));
    EXPECT_FALSE(TSingleInstanceGuard("Crashy").AlreadyRunning());
    for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) ::close(fd);
}
