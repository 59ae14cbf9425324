// Owner of one POSIX file descriptor: closed when the object goes.
#pragma once

#include <unistd.h>

#include <utility>

class TUniqueFd {
public:
    TUniqueFd() = default;
    explicit TUniqueFd(int fd) : FFd(fd) {}
    ~TUniqueFd() { Close(); }
    TUniqueFd(TUniqueFd&& o) noexcept : FFd(std::exchange(o.FFd, -1)) {}
    TUniqueFd& operator=(TUniqueFd&& o) noexcept {
        if (this != &o) {
            Close();
            FFd = std::exchange(o.FFd, -1);
        }
        return *this;
    }
    TUniqueFd(const TUniqueFd&) = delete;
    TUniqueFd& operator=(const TUniqueFd&) = delete;

    int Get() const { return FFd; }
    explicit operator bool() const { return FFd >= 0; }
    int Release() { return std::exchange(FFd, -1); }
    // Closes now; the result of close(2) (0 when nothing was open).
    int Close() {
        if (FFd < 0) return 0;
        return ::close(std::exchange(FFd, -1));
    }

private:
    int FFd = -1;
};
