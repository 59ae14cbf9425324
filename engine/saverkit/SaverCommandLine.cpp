/*
 * Turns the raw arguments and the program's name into one record: upper-cased texts, the switch
 * they select and the extension the program was started under. The parser upper-cases before it
 * matches, since the switch test knows capital letters only.
 */
#include "SaverCommandLine.h"

#include "FileUtil.h"
#include "TextCase.h"

#include <cerrno>
#include <cstdlib>

namespace {

bool IsSwitch(const std::string& key, char letter) {
    const std::string l(1, letter);
    // A bare letter must be the whole key: "s" becomes "S" and matches, while "saver" is cut to
    // "SA" and ends as Other.
    return key == "/" + l || key == "-" + l || key == l;
}

TSaverSwitch SwitchOf(const std::string& key) {
    if (key.empty()) return TSaverSwitch::None;
    if (IsSwitch(key, 'S')) return TSaverSwitch::Saver;
    if (IsSwitch(key, 'C')) return TSaverSwitch::Configure;
    if (IsSwitch(key, 'P')) return TSaverSwitch::Preview;
    if (IsSwitch(key, 'A')) return TSaverSwitch::Password;
    return TSaverSwitch::Other;
}

}  // namespace

std::string StartedUnderExtension(const std::string& startedAs) {
    return UpperCase(ExtractFileExt(ExtractFileName(startedAs)));
}

bool TSaverCommandLine::WindowId(uint64_t& id) const {
    if (Second.empty()) return false;
    // strtoull sets errno only on failure, so an old value has to be cleared first.
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(Second.c_str(), &end, 0);
    // Text left over after the digits also fails, so "12AB" is refused and id stays untouched.
    if (errno != 0 || end == Second.c_str() || *end != '\0') return false;
    id = v;
    return true;
}

TSaverCommandLine ParseSaverCommandLine(const std::vector<std::string>& args, const std::string& startedAs) {
    TSaverCommandLine c;
    c.First = args.empty() ? std::string() : UpperCase(args[0]);
    c.Key = c.First.substr(0, 2);
    c.Second = args.size() < 2 ? std::string() : UpperCase(args[1]);
    c.StartedAs = startedAs;
    c.StartedAsExtension = StartedUnderExtension(startedAs);
    c.Switch = SwitchOf(c.Key);
    return c;
}

TSaverCommandLine ParseSaverCommandLine(int argc, char** argv) {
    return ParseSaverCommandLine(ArgumentsOf(argc, argv), argc > 0 && argv[0] ? argv[0] : "");
}

std::vector<std::string> ArgumentsOf(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
    return args;
}
