// The desktop registration: the desktop entry starts the installed player
// with the opened file, whatever characters the install folder holds, and
// the packages' file type is known to the desktop.
#include "TestSupport.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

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

}  // namespace

TEST(OVScrDesktop, EntryOpensPackagesWithTheInstalledPlayer) {
    TTempDir dir;
    const fs::path pf = dir.Path() / "Program \"files\" $HOME `x` 100% \\back";
    const fs::path player = pf / "Velmora" / "Orvane" / "OVScr";
    fs::create_directories(player.parent_path());
    WriteWholeFile(player.string(), "#!/bin/sh\n");
    fs::permissions(player, fs::perms::owner_all);

    QProcess script;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", QString::fromStdString(dir / "xdg"));
    script.setProcessEnvironment(env);
    script.start("bash", {QString::fromStdString(Script()),
                          QString::fromStdString(pf.string())});
    ASSERT_TRUE(script.waitForFinished(60000));
    ASSERT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();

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
    QProcess script;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", QString::fromStdString(dir / "xdg"));
    script.setProcessEnvironment(env);
    script.start("bash", {QString::fromStdString(Script()),
                          QString::fromStdString(dir.Path().string())});
    ASSERT_TRUE(script.waitForFinished(60000));
    EXPECT_EQ(script.exitCode(), 0);
    EXPECT_FALSE(fs::exists(dir / "xdg/applications/orvane-ovscr.desktop"));
}
