// Messages posted from one program to another program's window, found by the
// window's class name: the playlist reload that a process sends to an open
// settings window after it has written the shared settings file.
//
// The window listens on a local socket named after its class in the user's
// runtime folder ("<runtime>/orvane-<class>.sock"); a sender connects, sends
// one message and returns. Only processes of the same user are heard.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "UniqueFd.h"

inline constexpr uint32_t kWmUser = 0x0400;
// Posted to the window of class "TfmScrConfig" with wParam 99 and lParam 99:
// read the settings file anew and reload the playlist.
inline constexpr uint32_t kReloadPlaylistMessage = kWmUser + 99;  // 1123
inline constexpr int64_t kReloadPlaylistParam = 99;
inline constexpr const char* kSettingsWindowClass = "TfmScrConfig";
// A message on the wire: 32-bit message, 64-bit wParam and lParam, little-endian.
inline constexpr size_t kAppMessageSize = 4 + 8 + 8;

// The socket a window of that class listens on.
std::string AppMessageSocketPath(const std::string& className);

class TAppMessageListener {
public:
    // Starts listening for the class. A socket left behind by a program that
    // ended is replaced; so is one of a window of the same class that still
    // runs (the newest window is the one that hears). EOrvaneError when the
    // name is taken by something that is not this user's socket, or the
    // socket cannot be made.
    explicit TAppMessageListener(const std::string& className);
    // Stops listening and removes the socket when it is still this one's.
    ~TAppMessageListener();
    TAppMessageListener(const TAppMessageListener&) = delete;
    TAppMessageListener& operator=(const TAppMessageListener&) = delete;

    // A descriptor that becomes readable when there is something to take: a
    // new connection, or bytes from one already heard. A window watches it
    // (QSocketNotifier, poll) and then calls ReadMessage.
    int Fd() const { return FPoll.Get(); }
    const std::string& SocketPath() const { return FPath; }

    // Takes one whole message when one has arrived. Never waits: a
    // connection whose message has not all arrived is kept and read on when
    // more comes, so a peer that sends nothing or part of a message costs
    // nothing. False when no whole message is there. A peer of another
    // user, one that closes before a whole message and one that has not
    // finished within a second are dropped; at most kMaxWaitingPeers are
    // kept (the oldest goes first).
    bool ReadMessage(uint32_t& msg, int64_t& wParam, int64_t& lParam);

    static constexpr size_t kMaxWaitingPeers = 16;

private:
    struct TPeer {
        TUniqueFd Fd;
        std::array<uint8_t, kAppMessageSize> Bytes{};
        size_t Got = 0;
        int64_t HeardAtMs = 0;
    };
    void AcceptWaiting(int64_t nowMs);
    // Reads what the peer has sent; true when its message is whole.
    bool ReadFrom(TPeer& peer, bool& keep);

    TUniqueFd FFd;    // the listening socket (non-blocking)
    TUniqueFd FPoll;  // epoll over the listening socket and the peers heard
    std::vector<TPeer> FPeers;
    std::string FPath;
    uint64_t FDevice = 0;
    uint64_t FInode = 0;
};

// Sends one message to the window of that class. False when no such window
// listens (not an error), when the listener belongs to another user, or
// when the message could not be sent; it never waits long.
bool PostAppMessage(const std::string& className, uint32_t msg, int64_t wParam, int64_t lParam);
