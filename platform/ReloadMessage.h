// Messages posted from one program to another program's window, found by the
// window's class name: the playlist reload that a process sends to an open
// settings window after it has written the shared settings file.
//
// The window listens on a local socket named after its class in the user's
// runtime folder ("<runtime>/orvane-<class>.sock"); a sender connects, sends
// one message and returns. Only processes of the same user are heard.
#pragma once

#include <cstdint>
#include <string>

#include "UniqueFd.h"

inline constexpr uint32_t kWmUser = 0x0400;
// Posted to the window of class "TfmScrConfig" with wParam 99 and lParam 99:
// read the settings file anew and reload the playlist.
inline constexpr uint32_t kReloadPlaylistMessage = kWmUser + 99;  // 1123
inline constexpr int64_t kReloadPlaylistParam = 99;
inline constexpr const char* kSettingsWindowClass = "TfmScrConfig";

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

    // The listening descriptor (non-blocking): it becomes readable when a
    // message waits, so a window can watch it (QSocketNotifier, poll).
    int Fd() const { return FFd.Get(); }
    const std::string& SocketPath() const { return FPath; }

    // Takes one waiting message. False when none waits, when the sender is
    // another user, or when the sender sent no whole message.
    bool ReadMessage(uint32_t& msg, int64_t& wParam, int64_t& lParam);

private:
    TUniqueFd FFd;
    std::string FPath;
    uint64_t FDevice = 0;
    uint64_t FInode = 0;
};

// Sends one message to the window of that class. False when no such window
// listens (not an error), when the listener belongs to another user, or
// when the message could not be sent; it never waits long.
bool PostAppMessage(const std::string& className, uint32_t msg, int64_t wParam, int64_t lParam);
