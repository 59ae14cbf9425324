// The screensaver command line as the desktop passes it, and the name the
// program was started under. Only the first two characters of the first
// argument count, upper-cased: "/s", "/S", "-S", "S", "/SAVER" and "/S:123"
// all ask for the saver. The second argument (a window id for "/P" and "/A")
// is upper-cased as text. Each program decides from these what to do.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class TSaverSwitch {
    None,       // no first argument, or an empty one
    Saver,      // "/S": play full screen
    Configure,  // "/C": the settings
    Preview,    // "/P id": a still picture in the desktop's preview box
    Password,   // "/A id": change the screensaver password
    Other,      // anything else
};

// The extension of the started name's file part, upper-cased (".SCR",
// ".EXE", "" when it has none): a folder's dot does not count.
std::string StartedUnderExtension(const std::string& startedAs);

struct TSaverCommandLine {
    std::string First;   // the whole first argument, upper-cased
    std::string Key;     // its first two characters
    std::string Second;  // the second argument, upper-cased
    std::string StartedAs;           // the name the program was started under (argv[0])
    std::string StartedAsExtension;  // StartedUnderExtension(StartedAs)
    TSaverSwitch Switch = TSaverSwitch::None;

    bool StartedAsExe() const { return StartedAsExtension == ".EXE"; }
    bool StartedAsScr() const { return StartedAsExtension == ".SCR"; }
    // The second argument as a window id (decimal, or hexadecimal with
    // "0X"); false when it is missing or not a number.
    bool WindowId(uint64_t& id) const;
};

// args: the arguments after the program's own name.
TSaverCommandLine ParseSaverCommandLine(const std::vector<std::string>& args, const std::string& startedAs);
// The same from main's arguments.
TSaverCommandLine ParseSaverCommandLine(int argc, char** argv);
// The arguments after the program's own name.
std::vector<std::string> ArgumentsOf(int argc, char** argv);
