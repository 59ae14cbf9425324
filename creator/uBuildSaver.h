// Building a slideshow screensaver from a creator project: a copy of the
// screensaver program ("OVCreatorPro.dat" in the creator's folder) followed
// by one container of four records, in this order:
//   1. "OVC.res": the creator project, its file list and music rewritten to
//      the stored names, its preview a bare name, its designed-window file
//      and build settings emptied;
//   2. "OVFilenames.res": the stored names, one per line, CR LF;
//   3. "OVFiles.res": a container of the stored files, in the order of 2;
//   4. the designed-window file (when it does not read as one, a file of no
//      windows in its place).
// Only files that read as what they are named for are stored (pictures,
// projects, wave sounds, music, designed windows): a project made
// elsewhere may name any file of the user's. Problems that do not stop a
// build (missing files, files not of their kind) come back with the build
// and are written to "Warnings.txt" in the user's folder for the creator,
// one per line; whether that file can be written never decides the build.
//
// No widget here: a build tells its progress through a callback, so windows,
// the command-line tool and the tests drive the same code.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class TOVCProject;

// Called once after each step of a build.
using TBuildProgress = std::function<void()>;

// What a build that succeeded reports besides the screensaver.
struct TSaverBuildReport {
    std::vector<std::string> Warnings;  // one line per problem, in the order found
    std::string WarningsFile;           // where they were written; "" for none or when they could not be
    std::string WarningsError;          // why they could not be written; "" otherwise
};

// The number of steps a build of a project with `entries` entries in its
// file list reports: one per entry and 12 more.
int BuildSaverStepCount(size_t entries);

// "OVCreatorPro.dat" in the creator's folder.
std::string SaverTemplatePath();
// "Warnings.txt" in the user's folder for the creator.
std::string SaverWarningsPath();

// Builds the screensaver targetFile from project (which is not changed).
// The new file replaces targetFile only when it is complete, and can be run.
// Raises EOrvaneError with a message in plain words on failure ("File
// OVCreatorPro.dat not found." when the program template is missing); an
// older targetFile then stays as it was, and no temporary file is left.
// Otherwise returns the warnings and where they were written; an older
// "Warnings.txt" is gone.
TSaverBuildReport BuildSaverFile(const TBuildProgress& progress, const std::string& targetFile,
                                 const std::string& iconFile, const TOVCProject& project);

// Gives the program exeFile the icon of iconFile. Linux programs carry no
// icon resource: nothing is done.
void ReplaceSaverIcon(const std::string& exeFile, const std::string& iconFile);

// Gathers what the screensaver carries, writes the four records and appends
// them to a copy of the program templateCopy as targetFile; then writes the
// warnings, if any. Failures and the report as BuildSaverFile.
TSaverBuildReport PackSaverPayload(const TBuildProgress& progress, const TOVCProject& project,
                                   const std::string& templateCopy, const std::string& targetFile);
