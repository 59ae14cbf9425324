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
    using EOrvaneError::EOrvaneError;
};

// An EInOutError whose message names the file and the system's reason
// (strerror of errno at the time of the call).
[[noreturn]] void RaiseLastOSError(const std::string& what, const std::string& path);
