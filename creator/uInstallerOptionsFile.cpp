/*
 * Saves the installer options as a container of three records and loads them again from a file or
 * from memory. Saving writes each record to a temporary file and then joins the files; loading
 * gets the records in memory and goes through one shared check. The order is fixed on both sides:
 * INI text, licence, readme. A load changes the caller's options only when all three records are
 * accepted.
 */
#include "uInstallerOptionsFile.h"

#include "FileUtil.h"
#include "RichText.h"
#include "uCommonUtil.h"
#include "uProjectExtractor.h"

#include <vector>

namespace {

// The three record files of one save, removed when the object goes.
class TRecordFiles {
public:
    TRecordFiles() {
        const std::string dir = GetAppTempDir();
        // This order becomes the order of the records in the container, and LoadFromRecords reads
        // them back by the same positions 0, 1 and 2.
        FNames = {dir + "TmpOVInst.rtf", dir + "TmpOVEULA.rtf", dir + "TmpOVReadme.rtf"};
        RemoveAll();
    }
    ~TRecordFiles() { RemoveAll(); }
    // A copy would delete the files in its destructor while the first object still needs them.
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

// The options of the three records read over options; false (options
// unchanged) unless all three are there whole and read.
bool LoadFromRecords(const TPayloadRecords& container, TInstallerOptions& options) {
    if (!container.Whole || container.Records.size() < 3) return false;
    // Work goes on in a copy, so a failure in the last record does not leave the caller with half
    // of the new settings. Starting from options also lets keys missing from the INI text keep the
    // caller's values.
    TInstallerOptions read = options;
    try {
        InstallerOptionsFromIni(container.Records[0], read);
        read.EulaRtf = container.Records[1];
        read.ReadmeRtf = container.Records[2];
        // The parsed results are not used; the calls are there for the exception that bad RTF
        // raises. The options keep the bytes as they were stored.
        ReadRtf(read.EulaRtf);
        ReadRtf(read.ReadmeRtf);
    } catch (const EOrvaneError&) {
        return false;
    }
    options = std::move(read);
    return true;
}

}  // namespace

void SaveInstallerOptionsFile(const std::string& path, const TInstallerOptions& options) {
    // Declared before the first write, so the temporary files also go when a later step raises,
    // and they last until the container is written.
    const TRecordFiles records;
    WriteFileAtomic(records.Ini(), InstallerOptionsToIni(options));
    // An editor that never held anything is written as an empty document.
    const auto rtf = [](const std::string& text) { return text.empty() ? WriteRtf({}) : text; };
    // An empty text is stored as an RTF document without content, so it comes back from a load as
    // that document and not as "".
    WriteFileAtomic(records.Eula(), rtf(options.EulaRtf));
    WriteFileAtomic(records.Readme(), rtf(options.ReadmeRtf));
    WriteContainer("", path, records.Names());
}

bool LoadInstallerOptionsFile(const std::string& path, TInstallerOptions& options) {
    return LoadFromRecords(ReadPayloadRecords(path, 3, kMaxInstallerOptionsRecordBytes), options);
}

bool LoadInstallerOptionsFromMemory(const std::string& bytes, TInstallerOptions& options) {
    return LoadFromRecords(ReadPayloadRecordsFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 3,
                                                        kMaxInstallerOptionsRecordBytes),
                           options);
}
