/*
 * Assembles the script in memory as a list of lines, section by section, and joins them at the
 * end. The names bound for the start menu are checked first, so a bad one throws before any line
 * is built. User texts and paths lose their control characters through OneLineValue, and Quoted
 * and Literal then escape them as their place in the script needs. No file is opened here: the
 * paths are only written into the text.
 */
#include "uInstallerScript.h"

#include "Errors.h"
#include "FileUtil.h"
#include "IniText.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace {

// A value inside double quotes: doubled quotes stay inside.
std::string Quoted(const std::string& text) {
    // Strips control characters itself, so callers pass raw text. The enclosing quotes are the
    // caller's to add: Say "Hi" comes back as Say ""Hi"".
    std::string out;
    for (char c : OneLineValue(text)) {
        out += c;
        if (c == '"') out += '"';
    }
    return out;
}

// A value the compiler expands constants in: a literal "{" is written twice.
std::string Literal(const std::string& text) {
    // Only the opening brace is doubled: "{app}" becomes "{{app}".
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '{') out += '{';
    }
    return out;
}

// A quoted value in which constants are expanded.
std::string QuotedLiteral(const std::string& text) { return Literal(Quoted(text)); }

std::string HexColor(TColorRef color) {
    char buffer[8];
    // The mask leaves 24 bits, so the six digits and the terminator fit the buffer. The digits
    // keep the order of the stored value: 0x0000FF gives "0000FF".
    std::snprintf(buffer, sizeof buffer, "%06X", unsigned(uint32_t(color) & 0xFFFFFFu));
    return buffer;
}

// The setup file without a trailing ".exe" (any letter case).
std::string WithoutExe(const std::string& path) {
    // The length test comes first because size() - 4 would wrap round on a shorter path.
    if (path.size() >= 4 && initext::SameText(path.substr(path.size() - 4), ".exe"))
        return path.substr(0, path.size() - 4);
    return path;
}

// A name inside the program group (the group itself, a shortcut in it)
// must stay a name: a folder separator or a name of dots only ("..") would
// put the group or its shortcuts elsewhere in the start menu.
void RequireNameInGroup(const char* what, const std::string& name) {
    // The check runs on the text as it will be written. Two dots with a tab between them are
    // therefore tested as "..", while "My..App" passes because it holds letters. An empty name
    // passes too.
    const std::string value = OneLineValue(name);
    const std::string trimmed = initext::Trim(value);
    const bool separator = value.find_first_of("\\/") != std::string::npos;
    const bool dots = !trimmed.empty() && trimmed.find_first_not_of(". ") == std::string::npos;
    if (separator || dots)
        throw EOrvaneError(std::string(what) + " \"" + value +
                           "\" cannot hold \"\\\" or \"/\" or be made of dots only: it would be made outside the "
                           "program group.");
}

}  // namespace

std::string OneLineValue(const std::string& text) {
    std::string out;
    // Without the cast, the bytes of UTF-8 letters would be negative where char is signed, and
    // would be dropped as control characters.
    for (char c : text)
        if (uint8_t(c) >= 0x20 && c != 0x7F) out += c;
    return out;
}

std::string BuildInstallerScript(const TInstallerOptions& o, const TInstallerScriptFiles& files) {
    RequireNameInGroup("The program group", o.ProgGroup);
    // Only names that will be written are checked, so a bad text behind a switched-off shortcut
    // does not stop the build.
    if (o.CreateShortcut) {
        const std::pair<bool, const std::string*> shortcuts[] = {{o.RunScreensaver, &o.RunScreensaverText},
                                                                 {o.ConfigureScreensaver, &o.ConfigureScreensaverText},
                                                                 {o.VisitWebsite, &o.VisitWebsiteText},
                                                                 {o.Uninstall, &o.UninstallText}};
        for (const auto& [on, text] : shortcuts)
            if (on) RequireNameInGroup("The shortcut", *text);
    }
    const std::string saver = OneLineValue(files.SaverFile);
    const std::string name = ExtractFileName(saver);  // F
    const std::string iniName = ChangeFileExt(name, ".ini");  // I
    const std::string output = WithoutExe(OneLineValue(files.SetupFile));  // O
    // This piece is placed inside a quoted parameter further down, so the name in it is already
    // escaped. "{win}" stays outside QuotedLiteral because the compiler has to expand it.
    const std::string installFrom = "desk.cpl,InstallScreenSaver {win}\\" + QuotedLiteral(name);

    // These values stand without quotes, so double quotes in them are not doubled; Literal alone
    // guards the names against being read as constants.
    std::vector<std::string> lines = {
        "[Setup]",
        "DefaultDirName={win}",
        "DisableDirPage=yes",
        "DisableProgramGroupPage=yes",
        "DisableReadyPage=yes",
        "AppName=" + Literal(OneLineValue(o.ProgName)),
        "AppVerName=" + Literal(OneLineValue(o.ProgName + " " + o.ProgVer)),
        "DefaultGroupName=" + Literal(OneLineValue(o.ProgGroup)),
        "OutputDir=" + ExtractFilePath(output),
        "OutputBaseFilename=" + ExtractFileName(output),
    };
    if (o.FullScreen) {
        lines.push_back("WindowShowCaption=no");
        lines.push_back("WindowVisible=yes");
        lines.push_back("BackColor=$" + HexColor(o.TopColor));
        lines.push_back("BackColor2=$" + HexColor(o.BottomColor));
    }
    if (!o.Image.empty()) {
        lines.push_back("WizardImageFile=" + OneLineValue(o.Image));
        lines.push_back("WizardImageBackColor=$FFFFFF");
    }
    if (!o.SmallImage.empty()) {
        lines.push_back("WizardSmallImageFile=" + OneLineValue(o.SmallImage));
        lines.push_back("WizardSmallImageBackColor=$FFFFFF");
    }
    if (o.ShowEULA) lines.push_back("LicenseFile=" + OneLineValue(files.LicenseFile));
    if (o.ShowReadme) lines.push_back("InfoBeforeFile=" + OneLineValue(files.ReadmeFile));

    lines.push_back("[Files]");
    // The compiler expands no constants in a source path.
    lines.push_back("Source: \"" + Quoted(saver) + "\"; DestDir: \"{win}\"");

    if (o.CreateShortcut) {
        lines.push_back("[Icons]");
        // "{group}" is left for the compiler to expand, while braces in the user's text are
        // escaped. The result ends in "; " so that the Filename part can follow directly.
        const auto icon = [](const std::string& text) { return "Name: \"{group}\\" + QuotedLiteral(text) + "\"; "; };
        if (o.RunScreensaver)
            lines.push_back(icon(o.RunScreensaverText) + "Filename: \"{win}\\" + QuotedLiteral(name) + "\"");
        // RUNDLL32.EXE may lie in either folder, so an entry of the same name is written for each;
        // the flag drops the one whose file is missing.
        if (o.ConfigureScreensaver)
            for (const char* folder : {"{win}", "{sys}"})
                lines.push_back(icon(o.ConfigureScreensaverText) + "Filename: \"" + folder +
                                "\\RUNDLL32.EXE\"; parameters: \"" + installFrom + "\"; flags: createonlyiffileexists");
        if (o.VisitWebsite)
            lines.push_back(icon(o.VisitWebsiteText) + "Filename: \"{pf}\\Internet Explorer\\iexplore.exe\"; parameters: \"" +
                            QuotedLiteral(o.WebsiteURL) + "\"");
        if (o.Uninstall) lines.push_back(icon(o.UninstallText) + "Filename: \"{uninstallexe}\"");
    }

    lines.push_back("[UninstallDelete]");
    // The settings file is not listed under [Files], so the uninstaller has to be told to delete
    // it.
    lines.push_back("Type: files; Name: \"{win}\\" + QuotedLiteral(iniName) + "\"");

    if (o.SetDefault) {
        lines.push_back("[RUN]");
        // Both folders are tried here too, and the entry whose program is missing is skipped.
        for (const char* folder : {"{win}", "{sys}"})
            lines.push_back(std::string("Filename: \"") + folder + "\\RUNDLL32.EXE\"; parameters: \"" + installFrom +
                            "\"; flags: nowait skipifdoesntexist");
    }

    std::string script;
    for (const std::string& line : lines) script += line + "\r\n";
    return script;
}
