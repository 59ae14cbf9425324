#include "uInstallerOptionsFile.h"

#include "FileUtil.h"
#include "RichText.h"
#include "uCommonUtil.h"
#include "uProjectExtractor.h"

#include <vector>

namespace {

// The three record files of one load or save, removed when the object goes.
class TRecordFiles {
public:
    TRecordFiles() {
        const std::string dir = GetAppTempDir();
        FNames = {dir + "TmpOVInst.rtf", dir + "TmpOVEULA.rtf", dir + "TmpOVReadme.rtf"};
        RemoveAll();
    }
    ~TRecordFiles() { RemoveAll(); }
    TRecordFiles(const TRecordFiles&) = delete;
    TRecordFiles& operator=(const TRecordFiles&) = delete;

    const std::vector<std::string>& Names() const { return FNames; }
    const std::string& Ini() const { return FNames[0]; }
    const std::string& Eula() const { return FNames[1]; }
    const std::string& Readme() const { return FNames[2]; }

private:
    void RemoveAll() {
        for (const std::string& n : FNames) DeleteFile(n);
    }
    std::vector<std::string> FNames;
};

}  // namespace

void SaveInstallerOptionsFile(const std::string& path, const TInstallerOptions& options) {
    const TRecordFiles records;
    WriteFileAtomic(records.Ini(), InstallerOptionsToIni(options));
    // An editor that never held anything is written as an empty document.
    const auto rtf = [](const std::string& text) { return text.empty() ? WriteRtf({}) : text; };
    WriteFileAtomic(records.Eula(), rtf(options.EulaRtf));
    WriteFileAtomic(records.Readme(), rtf(options.ReadmeRtf));
    WriteContainer("", path, records.Names());
}

bool LoadInstallerOptionsFile(const std::string& path, TInstallerOptions& options) {
    int64_t offset = 0;
    int32_t count = 0;
    if (!FindContainerMarker(path, offset, count) || count < 3) return false;
    const TRecordFiles records;
    if (!ExtractPayloadFiles(path, records.Names())) return false;
    TInstallerOptions read = options;
    try {
        InstallerOptionsFromIni(ReadFileToString(records.Ini()), read);
        read.EulaRtf = ReadFileToString(records.Eula());
        read.ReadmeRtf = ReadFileToString(records.Readme());
        ReadRtf(read.EulaRtf);
        ReadRtf(read.ReadmeRtf);
    } catch (const EOrvaneError&) {
        return false;
    }
    options = std::move(read);
    return true;
}
