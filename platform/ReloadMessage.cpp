/*
 * Carries fixed-size messages between processes of one user over a Unix stream socket. The sender
 * connects, checks the peer's user and writes 20 bytes. On the other side one epoll set covers the
 * listening socket and the accepted peers, so a single descriptor signals both. ReadMessage first
 * accepts what waits, then reads the peers in order of arrival until one message is whole; partial
 * bytes stay in FPeers between calls.
 */
#include "ReloadMessage.h"

#include "Errors.h"
#include "Folders.h"
#include "Tick.h"

#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr int kWaitMs = 1000;  // longest wait for a peer that is slow to send or accept

// Shifting makes the byte order independent of the processor: 1123 (0x463) in 4 bytes becomes 63
// 04 00 00.
void PutLE(uint8_t* out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out[i] = uint8_t(v >> (8 * i));
}

uint64_t GetLE(const uint8_t* in, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint64_t(in[i]) << (8 * i);
    return v;
}

// False when the path does not fit a socket address.
bool MakeAddress(const std::string& path, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    // An equal length is refused too, because the terminating zero must fit.
    if (path.size() >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool PeerIsThisUser(int fd) {
    ucred cred{};
    socklen_t len = sizeof cred;
    // The kernel records these credentials, not the peer; a failed query counts as another user.
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == geteuid();
}

void SetTimeout(int fd, int option) {
    timeval tv{kWaitMs / 1000, (kWaitMs % 1000) * 1000};
    setsockopt(fd, SOL_SOCKET, option, &tv, sizeof tv);
}

}  // namespace

std::string AppMessageSocketPath(const std::string& className) {
    return GetRuntimeDir() + "orvane-" + className + ".sock";
}

TAppMessageListener::TAppMessageListener(const std::string& className) : FPath(AppMessageSocketPath(className)) {
    sockaddr_un addr{};
    if (!MakeAddress(FPath, addr)) throw EOrvaneError("The message socket path is too long: \"" + FPath + "\".");
    FFd = TUniqueFd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!FFd) RaiseLastOSError("Cannot make the message socket", FPath);

    if (::bind(FFd.Get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        // Bind fails on any existing name, even a socket whose program has ended, so the file must
        // go before the second try.
        if (errno != EADDRINUSE) RaiseLastOSError("Cannot make the message socket", FPath);
        // Only a socket of this user is replaced, never any other file.
        struct stat st {};
        // lstat judges the name itself, so a symbolic link to a socket is refused as well.
        if (lstat(FPath.c_str(), &st) != 0) RaiseLastOSError("Cannot make the message socket", FPath);
        if (!S_ISSOCK(st.st_mode) || st.st_uid != geteuid())
            throw EOrvaneError("The message socket \"" + FPath + "\" is taken by a file that is not this user's socket.");
        ::unlink(FPath.c_str());
        if (::bind(FFd.Get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
            RaiseLastOSError("Cannot make the message socket", FPath);
    }
    // Device and inode identify this socket file, so the destructor can tell it from one that a
    // newer listener has bound at the same path.
    struct stat st {};
    if (lstat(FPath.c_str(), &st) == 0) {
        FDevice = uint64_t(st.st_dev);
        FInode = uint64_t(st.st_ino);
    }
    if (::listen(FFd.Get(), 16) != 0) {
        // A constructor that throws runs no destructor, so the socket file is removed here; errno
        // is kept across unlink, which may change it.
        const int e = errno;
        ::unlink(FPath.c_str());
        errno = e;
        RaiseLastOSError("Cannot listen on the message socket", FPath);
    }
    FPoll = TUniqueFd(::epoll_create1(EPOLL_CLOEXEC));
    epoll_event ev{};
    // Level-triggered: connections or bytes left after one ReadMessage keep FPoll readable, so the
    // window is woken again.
    ev.events = EPOLLIN;
    ev.data.fd = FFd.Get();
    if (!FPoll || ::epoll_ctl(FPoll.Get(), EPOLL_CTL_ADD, FFd.Get(), &ev) != 0) {
        const int e = errno;
        ::unlink(FPath.c_str());
        errno = e;
        RaiseLastOSError("Cannot listen on the message socket", FPath);
    }
}

TAppMessageListener::~TAppMessageListener() {
    struct stat st {};
    if (lstat(FPath.c_str(), &st) == 0 && uint64_t(st.st_dev) == FDevice && uint64_t(st.st_ino) == FInode)
        ::unlink(FPath.c_str());
}

// Takes the connections that wait (never blocking; at most 64 a call, so a
// flood of them cannot keep the caller here). The peer is checked at once;
// its message is read as it arrives.
void TAppMessageListener::AcceptWaiting(int64_t nowMs) {
    for (int taken = 0; taken < 64; ++taken) {
        TUniqueFd peer(::accept4(FFd.Get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (!peer) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;  // EAGAIN: nobody else waits
        }
        if (!PeerIsThisUser(peer.Get())) continue;
        // Peers are appended on arrival, so the front is the oldest: a 17th pushes out the first.
        if (FPeers.size() >= kMaxWaitingPeers) FPeers.erase(FPeers.begin());
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.fd = peer.Get();
        if (::epoll_ctl(FPoll.Get(), EPOLL_CTL_ADD, peer.Get(), &ev) != 0) continue;
        // The time is set at accept and not renewed by later bytes, so a peer that trickles data
        // still runs out of time.
        FPeers.push_back(TPeer{std::move(peer), {}, 0, nowMs});
    }
}

bool TAppMessageListener::ReadFrom(TPeer& peer, bool& keep) {
    keep = true;
    while (peer.Got < kAppMessageSize) {
        const ssize_t r = ::recv(peer.Fd.Get(), peer.Bytes.data() + peer.Got, kAppMessageSize - peer.Got, MSG_DONTWAIT);
        if (r > 0) {
            peer.Got += size_t(r);
            continue;
        }
        if (r < 0 && errno == EINTR) continue;
        // At end of stream r is 0 and errno means nothing, so keep becomes false without looking
        // at it.
        keep = r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);  // else closed early, or failed
        return false;
    }
    keep = false;  // one message per connection
    return true;
}

bool TAppMessageListener::ReadMessage(uint32_t& msg, int64_t& wParam, int64_t& lParam) {
    const int64_t now = GetTickCount64();
    AcceptWaiting(now);
    for (size_t i = 0; i < FPeers.size();) {
        bool keep = true;
        const bool whole = ReadFrom(FPeers[i], keep);
        if (whole) {
            // The values are copied out before the erase below destroys this buffer.
            const uint8_t* buf = FPeers[i].Bytes.data();
            msg = uint32_t(GetLE(buf, 4));
            wParam = int64_t(GetLE(buf + 4, 8));
            lParam = int64_t(GetLE(buf + 12, 8));
        }
        // A closed descriptor leaves the epoll set by itself.
        if (!keep || now - FPeers[i].HeardAtMs > kWaitMs)
            FPeers.erase(FPeers.begin() + ptrdiff_t(i));
        else
            ++i;
        if (whole) return true;
    }
    return false;
}

bool PostAppMessage(const std::string& className, uint32_t msg, int64_t wParam, int64_t lParam) {
    std::string path;
    try {
        path = AppMessageSocketPath(className);
    } catch (const EOrvaneError&) {
        return false;  // no runtime folder: nobody can be listening
    }
    sockaddr_un addr{};
    if (!MakeAddress(path, addr)) return false;
    TUniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd) return false;
    // On Linux the send timeout also bounds connect, which otherwise waits while the listener's
    // backlog is full.
    SetTimeout(fd.Get(), SO_SNDTIMEO);
    if (::connect(fd.Get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return false;
    if (!PeerIsThisUser(fd.Get())) return false;
    uint8_t buf[kAppMessageSize];
    PutLE(buf, msg, 4);
    PutLE(buf + 4, uint64_t(wParam), 8);
    PutLE(buf + 12, uint64_t(lParam), 8);
    size_t sent = 0;
    while (sent < kAppMessageSize) {
        // With MSG_NOSIGNAL a listener that has closed gives an EPIPE error, not a SIGPIPE that
        // could end this program.
        const ssize_t w = ::send(fd.Get(), buf + sent, kAppMessageSize - sent, MSG_NOSIGNAL);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        sent += size_t(w);
    }
    // True means only that the socket took all the bytes; the window may not have read them yet.
    return true;
}
