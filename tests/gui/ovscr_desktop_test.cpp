// The desktop registration: the desktop entries start the installed player
// and studio with the opened file, whatever characters the install folder
// holds, and the file types of packages and projects are known to the
// desktop.
#include "TestSupport.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The Exec key's first argument as a desktop reads it: the value's escapes
// first ("\\" is one backslash), then the quoting ('\' takes the next
// character as it is), then "%%" is "%".
std::string FirstExecArgument(const std::string& exec) {
    std::string value;
    for (size_t i = 0; i < exec.size(); ++i) {
        if (exec[i] == '\\' && i + 1 < exec.size() && exec[i + 1] == '\\') ++i;
        value += exec[i];
    }
    if (value.empty() || value[0] != '"') return {};
    std::string arg;
    for (size_t i = 1; i < value.size(); ++i) {
        if (value[i] == '"') break;
        if (value[i] == '\\' && i + 1 < value.size()) ++i;
        else if (value[i] == '%' && i + 1 < value.size() && value[i + 1] == '%') ++i;
        arg += value[i];
    }
    return arg;
}

// The script in the source tree (ORVANE_SOURCE_DIR, else found from this file).
std::string Script() {
    const std::string root =
        std::getenv("ORVANE_SOURCE_DIR") ? SourceDir() : fs::path(__FILE__).parent_path().parent_path().parent_path().string();
    return root + "/scripts/install-desktop.sh";
}

std::string ExecLine(const std::string& desktopFile) {
    std::ifstream in(desktopFile);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("Exec=", 0) == 0) return line.substr(5);
    return {};
}

// Runs the script on the program-files folder pf with the desktop's data
// folder xdg; true when it ended well.
bool RegisterWithDesktop(const fs::path& pf, const std::string& xdg) {
    QProcess script;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", QString::fromStdString(xdg));
    script.setProcessEnvironment(env);
    script.start("bash", {QString::fromStdString(Script()), QString::fromStdString(pf.string())});
    if (!script.waitForFinished(60000)) return false;
    EXPECT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();
    return script.exitCode() == 0;
}

// An installed program: a script at path.
void InstallProgram(const fs::path& path) {
    fs::create_directories(path.parent_path());
    WriteWholeFile(path.string(), "#!/bin/sh\n");
    fs::permissions(path, fs::perms::owner_all);
}

}  // namespace

// Each program installed alone gets its desktop entry, which starts it with
// the opened file however odd the install folder's name, and its file type;
// the other program is left out.
TEST(Desktop, EachEntryOpensItsFilesWithTheInstalledProgram) {
    const struct {
        const char* Program;                  // below the program-files folder
        const char* Entry;                    // in applications/
        std::vector<std::string> Lines;       // of the entry
        const char* TypeFile;                 // in mime/packages/
        const char* Type;
        const char* Glob;
        const char* Icon;                     // in icons/hicolor/scalable/apps/, or none
        const char* OtherEntry;
    } programs[] = {
        {"Velmora/Orvane/OVScr", "orvane-ovscr.desktop", {"\nMimeType=application/x-orvane-package;\n"},
         "orvane-package.xml", "application/x-orvane-package", "*.ovi", nullptr, "orvane-galdrinstudio.desktop"},
        {"Velmora/GaldrinStudio/GaldrinStudio", "orvane-galdrinstudio.desktop",
         {"\nName=Galdrin Studio\n", "\nCategories=Graphics;", "\nIcon=galdrin-studio\n",
          "\nMimeType=application/x-galdrin-project;\n"},
         "galdrin-project.xml", "application/x-galdrin-project", "*.ovp", "galdrin-studio.svg", "orvane-ovscr.desktop"},
    };
    for (const auto& p : programs) {
        SCOPED_TRACE(p.Program);
        TTempDir dir;
        const fs::path pf = dir.Path() / "Program \"files\" $HOME `x` 100% \\back";
        const fs::path program = pf / p.Program;
        InstallProgram(program);
        ASSERT_TRUE(RegisterWithDesktop(pf, dir / "xdg"));

        const std::string entry = dir / "xdg/applications/" + p.Entry;
        const std::string exec = ExecLine(entry);
        EXPECT_EQ(FirstExecArgument(exec), program.string()) << exec;
        EXPECT_TRUE(exec.size() > 3 && exec.compare(exec.size() - 3, 3, " %f") == 0) << exec;
        const std::string text = ReadWholeFile(entry);
        for (const std::string& line : p.Lines) EXPECT_NE(text.find(line), std::string::npos) << line;
        if (p.Icon) {
            EXPECT_NE(ReadWholeFile(dir / "xdg/icons/hicolor/scalable/apps/" + p.Icon).find("<svg"), std::string::npos);
        }
        EXPECT_FALSE(fs::exists(dir / "xdg/applications/" + p.OtherEntry));

        const std::string type = ReadWholeFile(dir / "xdg/mime/packages/" + p.TypeFile);
        EXPECT_NE(type.find("<mime-type type=\"" + std::string(p.Type) + "\">"), std::string::npos);
        EXPECT_NE(type.find("<glob pattern=\"" + std::string(p.Glob) + "\"/>"), std::string::npos);
        // Where the desktop's tool ran, the file type is in its database.
        if (fs::exists(dir / "xdg/mime/globs2")) {
            EXPECT_NE(ReadWholeFile(dir / "xdg/mime/globs2").find(std::string(p.Type) + ":" + p.Glob), std::string::npos);
        }
    }
}

TEST(Desktop, NothingIsRegisteredWithoutAnInstalledProgram) {
    TTempDir dir;
    ASSERT_TRUE(RegisterWithDesktop(dir.Path(), dir / "xdg"));
    EXPECT_FALSE(fs::exists(dir / "xdg/applications/orvane-ovscr.desktop"));
    EXPECT_FALSE(fs::exists(dir / "xdg/applications/orvane-galdrinstudio.desktop"));
}
