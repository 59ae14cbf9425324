/*
 * Finds the creator's own folder and settings, and turns a command in the settings into a program
 * that can be started. FindCreatorTool reads and splits the command and checks the program, and
 * its result goes to StartCreatorTool, which adds the caller's arguments. The State in the result
 * tells a missing setting from a program that was not found.
 */
#include "uCreatorTools.h"

#include "FileUtil.h"
#include "uCommonUtil.h"
#include "uCreatorFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

std::string CreatorDir() { return ExtractFilePath(ExecutablePath()); }

namespace {

constexpr char kSettingsIni[] = "OVCreatorPro.ini";

}  // namespace

std::string CreatorIniPath() { return CreatorUserDir() + kSettingsIni; }

std::string CreatorSettingFile(const std::string& creatorDir, const std::string& section, const std::string& key) {
    return CreatorFile(creatorDir, kSettingsIni).ForKey(section, key);
}

QString PathToQt(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

std::string PathFromQt(const QString& path) { return QFile::encodeName(path).toStdString(); }

TCreatorTool FindCreatorTool(const std::string& creatorDir, const std::string& key) {
    TCreatorTool tool;
    const TMemIniFile ini = ReadIniSnapshot(CreatorSettingFile(creatorDir, "Tools", key));
    tool.Command = QString::fromStdString(ini.ReadString("Tools", key, "")).trimmed();
    QStringList parts = QProcess::splitCommand(tool.Command);
    // State still has its initial NotSet here, so a missing, empty or blank setting is reported as
    // that.
    if (parts.isEmpty() || parts.first().isEmpty()) return tool;

    QString program = parts.takeFirst();
    if (program.contains(QLatin1Char('/'))) {
        // With creatorDir "/opt/creator", the command "tools/designer --open" gives
        // "/opt/creator/tools/designer" and the one argument "--open".
        if (QFileInfo(program).isRelative()) program = PathToQt(IncludeTrailingPathDelimiter(creatorDir)) + program;
        // isExecutable alone is not enough, since a folder that can be entered passes it too.
        const QFileInfo info(program);
        if (!info.isFile() || !info.isExecutable()) program.clear();
    } else {
        // findExecutable returns an empty string when it finds nothing, the same sign as the
        // clear() above, so one test below serves both branches.
        program = QStandardPaths::findExecutable(program);
    }
    if (program.isEmpty()) {
        tool.State = TToolState::NotFound;
        return tool;
    }
    tool.State = TToolState::Ready;
    tool.Program = program;
    tool.Arguments = parts;
    return tool;
}

bool StartCreatorTool(const TCreatorTool& tool, const QStringList& arguments) {
    if (tool.State != TToolState::Ready) return false;
    return QProcess::startDetached(tool.Program, tool.Arguments + arguments);
}
