/*
 * Throws the errno of the call that just failed as an EInOutError, saving it before building the
 * text can change it.
 */
#include "Errors.h"

#include <cerrno>
#include <cstring>

void RaiseLastOSError(const std::string& what, const std::string& path) {
    const int e = errno;
    throw EInOutError(what + " \"" + path + "\": " + (e ? std::strerror(e) : "I/O error"), e);
}
