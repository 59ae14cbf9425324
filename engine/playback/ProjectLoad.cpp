/*
 * Turns both ways a project load can fail, a false result and an exception, into one outcome with
 * a reason.
 */
#include "ProjectLoad.h"

#include "uOVProject.h"

#include <exception>

TLoadOutcome LoadProjectFile(TProject& project, const std::string& path) {
    TLoadOutcome outcome;
    try {
        outcome.Loaded = project.LoadFromFile(path);
        if (!outcome.Loaded) outcome.Reason = project.LoadError();
    } catch (const std::exception& e) {
        outcome.Loaded = false;
        outcome.Reason = e.what();
    } catch (...) {
        outcome.Loaded = false;
    }
    // Covers a failed load that gave no text and a thrown value that is not a std::exception.
    if (!outcome.Loaded && outcome.Reason.empty()) outcome.Reason = "the file cannot be read";
    return outcome;
}
