// The desktop registration: the desktop entries start the installed player
// and studio with the opened file and the installed creator, whatever
// characters the install folder holds; the file types of packages and
// projects are known to the desktop; every entry passes the desktop's own
// checker of desktop entries.
#include "TestSupport.h"

#include <QProcess>
#include <QStandardPaths>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A value as a desktop reads it: "\\" is one backslash.
std::string Unescaped(const std::string& value) {
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == '\\') ++i;
        out += value[i];
    }
    return out;
}

// The Exec key's first argument as a desktop reads it: the value's escapes
// first, then the quoting ('\' takes the next character as it is), then
// "%%" is "%".
std::string FirstExecArgument(const std::string& exec) {
    const std::string value = Unescaped(exec);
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

// The value of a key of a desktop entry, as written.
std::string KeyValue(const std::string& desktopFile, const std::string& key) {
    std::ifstream in(desktopFile);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    return {};
}
std::string ExecLine(const std::string& desktopFile) { return KeyValue(desktopFile, "Exec"); }

// Runs the script for the program-files folder pf; its exit status.
int RunScript(const TTempDir& dir, const fs::path& pf) {
    QProcess script;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", QString::fromStdString(dir / "xdg"));
    script.setProcessEnvironment(env);
    script.start("bash", {QString::fromStdString(Script()), QString::fromStdString(pf.string())});
    if (!script.waitForFinished(60000)) return -1;
    return script.exitCode();
}

// Installs executable stand-ins for the programs at relatives, in a
// program-files folder whose name holds what a desktop entry must quote,
// and runs the script; the programs' paths.
std::vector<fs::path> InstallAndRegister(const TTempDir& dir, const std::vector<fs::path>& relatives) {
    const fs::path pf = dir.Path() / "Program \"files\" $HOME `x` 100% \\back";
    std::vector<fs::path> programs;
    for (const fs::path& relative : relatives) {
        programs.push_back(pf / relative);
        fs::create_directories(programs.back().parent_path());
        WriteWholeFile(programs.back().string(), "#!/bin/sh\n");
        fs::permissions(programs.back(), fs::perms::owner_all);
    }
    EXPECT_EQ(RunScript(dir, pf), 0);
    return programs;
}
fs::path InstallAndRegister(const TTempDir& dir, const fs::path& relative) {
    return InstallAndRegister(dir, std::vector<fs::path>{relative}).front();
}

}  // namespace

TEST(OVScrDesktop, EntryOpensPackagesWithTheInstalledPlayer) {
    TTempDir dir;
    const fs::path player = InstallAndRegister(dir, "Velmora/Orvane/OVScr");

    const std::string entry = dir / "xdg/applications/orvane-ovscr.desktop";
    const std::string exec = ExecLine(entry);
    EXPECT_EQ(FirstExecArgument(exec), player.string()) << exec;
    EXPECT_TRUE(exec.size() > 3 && exec.compare(exec.size() - 3, 3, " %f") == 0) << exec;
    EXPECT_NE(ReadWholeFile(entry).find("MimeType=application/x-orvane-package;"), std::string::npos);

    const std::string package = ReadWholeFile(dir / "xdg/mime/packages/orvane-package.xml");
    EXPECT_NE(package.find("<glob pattern=\"*.ovi\"/>"), std::string::npos);
    // Where the desktop's tool ran, the file type is in its database.
    if (fs::exists(dir / "xdg/mime/globs2")) {
        EXPECT_NE(ReadWholeFile(dir / "xdg/mime/globs2").find("application/x-orvane-package:*.ovi"), std::string::npos);
    }
}

TEST(OVScrDesktop, NothingIsRegisteredWithoutAnInstalledPlayer) {
    TTempDir dir;
    EXPECT_EQ(RunScript(dir, dir.Path()), 0);
    EXPECT_FALSE(fs::exists(dir / "xdg/applications/orvane-ovscr.desktop"));
    EXPECT_FALSE(fs::exists(dir / "xdg/applications/orvane-ovcreatorpro.desktop"));
    EXPECT_FALSE(fs::exists(dir / "xdg/applications/orvane-galdrinstudio.desktop"));
}

// The creator gets its entry, with its icon, whether or not the player is
// installed.
TEST(OVScrDesktop, EntryStartsTheInstalledCreatorWithItsIcon) {
    TTempDir dir;
    const fs::path creator = InstallAndRegister(dir, "Velmora/OVCreatorPro/OVCreatorPro");

    const std::string entry = dir / "xdg/applications/orvane-ovcreatorpro.desktop";
    EXPECT_EQ(KeyValue(entry, "Name"), "Orvane Screensaver Creator");
    const std::string exec = ExecLine(entry);
    EXPECT_EQ(FirstExecArgument(exec), creator.string()) << exec;
    EXPECT_EQ(Unescaped(KeyValue(entry, "Icon")), (creator.parent_path() / "images/OVCreatorPro.png").string());
    EXPECT_FALSE(fs::exists(dir / "xdg/applications/orvane-ovscr.desktop"));
}

// The studio gets its entry in the Graphics menu, with its icon, whether or
// not the player is installed; projects (".ovp") open in it.
TEST(StudioDesktop, EntryOpensProjectsWithTheInstalledStudio) {
    TTempDir dir;
    const fs::path studio = InstallAndRegister(dir, "Velmora/GaldrinStudio/GaldrinStudio");

    const std::string entry = dir / "xdg/applications/orvane-galdrinstudio.desktop";
    EXPECT_EQ(KeyValue(entry, "Name"), "Galdrin Studio");
    EXPECT_EQ(KeyValue(entry, "Categories"), "Graphics;Qt;");
    EXPECT_EQ(KeyValue(entry, "MimeType"), "application/x-galdrin-project;");
    const std::string exec = ExecLine(entry);
    EXPECT_EQ(FirstExecArgument(exec), studio.string()) << exec;
    EXPECT_TRUE(exec.size() > 3 && exec.compare(exec.size() - 3, 3, " %f") == 0) << exec;
    const std::string icon = Unescaped(KeyValue(entry, "Icon"));
    EXPECT_NE(ReadWholeFile(icon).find("<svg"), std::string::npos) << icon;
    EXPECT_FALSE(fs::exists(dir / "xdg/applications/orvane-ovscr.desktop"));

    const std::string type = ReadWholeFile(dir / "xdg/mime/packages/galdrin-project.xml");
    EXPECT_NE(type.find("<mime-type type=\"application/x-galdrin-project\">"), std::string::npos);
    EXPECT_NE(type.find("<glob pattern=\"*.ovp\"/>"), std::string::npos);
    // Where the desktop's tool ran, the file type is in its database.
    if (fs::exists(dir / "xdg/mime/globs2")) {
        EXPECT_NE(ReadWholeFile(dir / "xdg/mime/globs2").find("application/x-galdrin-project:*.ovp"), std::string::npos);
    }
}

// Every entry the script writes is one the desktops accept, as the desktop's
// own checker says; that check needs the checker installed.
TEST(Desktop, EveryWrittenEntryPassesTheDesktopsChecker) {
    TTempDir dir;
    InstallAndRegister(dir, {"Velmora/Orvane/OVScr", "Velmora/OVCreatorPro/OVCreatorPro",
                             "Velmora/GaldrinStudio/GaldrinStudio"});
    std::vector<fs::path> entries;
    for (const auto& file : fs::directory_iterator(dir / "xdg/applications"))
        if (file.path().extension() == ".desktop") entries.push_back(file.path());
    EXPECT_EQ(entries.size(), 3u);

    const QString checker = QStandardPaths::findExecutable("desktop-file-validate");
    if (checker.isEmpty()) GTEST_SKIP() << "desktop-file-validate is not installed";
    for (const fs::path& entry : entries) {
        QProcess check;
        check.setProcessChannelMode(QProcess::MergedChannels);
        check.start(checker, {QString::fromStdString(entry.string())});
        ASSERT_TRUE(check.waitForFinished(60000)) << entry;
        EXPECT_EQ(check.exitCode(), 0) << entry << ": " << check.readAll().toStdString();
    }
}
