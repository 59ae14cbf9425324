// The exception classes of the system. EOrvaneError is the general class
// that windows catch and report; EInOutError carries a file error with the
// platform's own message.
#pragma once

#include <stdexcept>
#include <string>

class EOrvaneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EInOutError : public EOrvaneError {
public:
    explicit EInOutError(const std::string& message, int errorCode = 0)
        : EOrvaneError(message), FErrorCode(errorCode) {}
    // The system's error number (errno) of the failure; 0 when there is none.
    int ErrorCode() const { return FErrorCode; }

private:
    int FErrorCode;
};

// An EInOutError whose message names the file and the system's reason
// (strerror of errno at the time of the call).
[[noreturn]] void RaiseLastOSError(const std::string& what, const std::string& path);
