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
// build (missing files, files not of their kind) are written to
// "Warnings.txt" in the creator's folder, one per line.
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

// The number of steps a build of a project with `entries` entries in its
// file list reports: one per entry and 12 more.
int BuildSaverStepCount(size_t entries);

// "OVCreatorPro.dat" and "Warnings.txt" in the creator's folder.
std::string SaverTemplatePath();
std::string SaverWarningsPath();
// The lines of "Warnings.txt" (none when it does not exist).
std::vector<std::string> ReadSaverWarnings();

// Builds the screensaver targetFile from project (which is not changed).
// The new file replaces targetFile only when it is complete, and can be run.
// Raises EOrvaneError with a message in plain words on failure ("File
// OVCreatorPro.dat not found." when the program template is missing); an
// older targetFile then stays as it was, and no temporary file is left.
void BuildSaverFile(const TBuildProgress& progress, const std::string& targetFile, const std::string& iconFile,
                    const TOVCProject& project);

// Gives the program exeFile the icon of iconFile. Linux programs carry no
// icon resource: nothing is done.
void ReplaceSaverIcon(const std::string& exeFile, const std::string& iconFile);

// Gathers what the screensaver carries, writes the four records and appends
// them to a copy of the program templateCopy as targetFile; then writes the
// warnings, if any. Failures as BuildSaverFile.
void PackSaverPayload(const TBuildProgress& progress, const TOVCProject& project, const std::string& templateCopy,
                      const std::string& targetFile);
