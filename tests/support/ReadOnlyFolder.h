// A folder the user cannot write, as an install where the programs lie in a
// folder the user does not own: while a TReadOnlyFolder lives, the folder
// is bound over itself read-only, which stops root too. The binding is made
// in a mount namespace of the calling thread's own (the processes it starts
// share it; nothing outside sees it). Where mounts cannot be made (no right
// to), Made() is false and Why() says why: the test skips.
#pragma once

#include <string>

class TReadOnlyFolder {
public:
    explicit TReadOnlyFolder(std::string folder);
    ~TReadOnlyFolder();
    TReadOnlyFolder(const TReadOnlyFolder&) = delete;
    TReadOnlyFolder& operator=(const TReadOnlyFolder&) = delete;

    bool Made() const { return FMade; }
    const std::string& Why() const { return FWhy; }

private:
    std::string FFolder;
    bool FMade = false;
    std::string FWhy;
};
