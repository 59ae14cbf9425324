#include "uCommonUtil.h"

#include "FileUtil.h"
#include "Folders.h"
#include "IniFile.h"
#include "TempFiles.h"
#include "TextCodec.h"
#include "uProjectExtractor.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>

void RaiseListIndexError(int64_t index) {
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

int32_t StrToInt(const std::string& text) {
    int32_t value = 0;
    if (TryParseIniInteger(text, value)) return value;
    // The text may be anything (a binary file read as lines): the message
    // shows its start.
    throw EConvertError("'" + ShownText(text, 40) + "' is not a valid integer value");
}

std::string ExtractFileBaseName(const std::string& path) {
    const std::string name = ExtractFileName(path);
    if (name.size() < 2) return {};
    const size_t dot = name.rfind('.', name.size() - 2);
    return dot == std::string::npos ? std::string() : name.substr(0, dot + 1);
}

void WriteContainer(const std::string& source, const std::string& target, const std::vector<std::string>& inputs) {
    // The old file is replaced only by a complete new one, never deleted
    // first: a failed save keeps the project that was there.
    if (source.empty())
        WritePayloadFiles(target, inputs);
    else
        AppendPayloadFiles(source, target, inputs);
}

bool FindContainerMarker(const std::string& path, int64_t& offset, int32_t& count) {
    return FindPayloadMarker(path, offset, count);
}

bool ReadContainer(const std::string& path, const std::vector<std::string>& outputs) {
    return ExtractPayloadFiles(path, outputs);
}

std::string ExpandLongFileName(const std::string& path) {
    if (path.empty() || path.find_first_of("*?") != std::string::npos) return {};
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec) return {};
    const std::string result = absolute.lexically_normal().string();
    return FileExists(result) ? result : std::string();
}

std::string AppTempDirName(const std::string& startedUnder) {
    const std::string name = ExtractFileName(startedUnder);
    const std::string cut = name.substr(0, name.find('.'));
    return cut.empty() ? "OVCreator" : cut;
}

namespace {

// The folder of this process; none until first asked for. Set and read
// under the lock, so that threads asking at once get one folder. It is
// never freed by itself: at the process's end it goes only when empty.
std::mutex gAppTempMutex;
TTempFolder* gAppTempDir = nullptr;

void RemoveAppTempDirAtExit() { RemoveAppTempDir(); }

}  // namespace

std::string GetAppTempDir() {
    std::lock_guard<std::mutex> lock(gAppTempMutex);
    if (gAppTempDir && DirectoryExists(gAppTempDir->Path())) return gAppTempDir->Path();
    // A folder that went missing is made anew under a new name: the private
    // temporary folder itself may have moved (TMPDIR changed).
    auto folder = std::make_unique<TTempFolder>(GetTempDir(), AppTempDirName(program_invocation_name));
    static const bool registered = std::atexit(RemoveAppTempDirAtExit) == 0;
    (void)registered;
    delete gAppTempDir;
    gAppTempDir = folder.release();
    return gAppTempDir->Path();
}

void RemoveAppTempDir() {
    std::lock_guard<std::mutex> lock(gAppTempMutex);
    if (gAppTempDir && gAppTempDir->RemoveIfEmpty()) {
        delete gAppTempDir;
        gAppTempDir = nullptr;
    }
}

void RemoveAppTempDirWithContent() {
    std::lock_guard<std::mutex> lock(gAppTempMutex);
    if (gAppTempDir && gAppTempDir->Remove()) {
        delete gAppTempDir;
        gAppTempDir = nullptr;
    }
}

TMemIniFile ReadIniSnapshot(const std::string& path) {
    TMemIniFile ini;
    if (FileExists(path)) {
        try {
            ini.SetText(ReadFileToString(path));
        } catch (const EInOutError&) {
        }
    }
    return ini;
}
