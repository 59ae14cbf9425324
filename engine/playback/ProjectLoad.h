// Loading a project file for playing, with the reason when it fails.
#pragma once

#include <string>

class TProject;

struct TLoadOutcome {
    bool Loaded = false;
    std::string Reason;  // why it failed, in the words of the error caught

    explicit operator bool() const { return Loaded; }
};

// Loads path into project (TProject::LoadFromFile). Never throws: any error
// gives Loaded false and its message as the reason.
TLoadOutcome LoadProjectFile(TProject& project, const std::string& path);
