/*
 * Converts a creator project between its objects in memory and a container of three INI texts. On
 * a save each part builds its text in an INI store and writes it to a temporary part file, and the
 * three files are then joined into the container. A load hands the records, in the same order, to
 * the parts' LoadFromIni methods, so both orders must change together. One key table drives
 * reading and writing of the settings, and one helper class merges repeated paths in both
 * directions.
 */
#include "uCreatorProject.h"

#include "Errors.h"
#include "FileUtil.h"
#include "IniFile.h"
#include "IniText.h"
#include "TransitionNames.h"
#include "uCommonUtil.h"
#include "uProjectExtractor.h"

#include <array>
#include <unordered_map>
#include <variant>

namespace {

const char* const kFileListHeader = "FileListHeader";
const char* const kFileList = "FileList";

// A path is stored as a key: it must read back as the same key.
void CheckStorablePath(const std::string& path) {
    // The first reason found is reported. The last test asks the INI line parser itself: the path
    // with "=1" appended must give the same path back as its name, so the check follows the
    // parser's own rules for comments and blanks.
    const char* reason = nullptr;
    if (path.find_first_of("\r\n") != std::string::npos)
        reason = "its path contains a line break";
    else if (path.find('=') != std::string::npos)
        reason = "its path contains \"=\". Rename it or move it to a folder without \"=\" in its name";
    else if (initext::ClassifyLine(path + "=1").Name != path)
        reason = "its path begins with \";\" or begins or ends with a blank";
    if (reason)
        throw EOrvaneError("The file \"" + path + "\" cannot be stored in the project: " + std::string(reason) + ".");
}

// One field of the settings part, in the order the file holds them.
struct TSettingKey {
    const char* Section;
    const char* Key;
    // The kind of member pointer also tells the field's type: std::visit picks the string, bool or
    // integer call from it.
    std::variant<std::string TOVCSetting::*, bool TOVCSetting::*, int32_t TOVCSetting::*> Field;
};

// A setting without a row here is neither loaded nor saved. The size must equal the number of
// rows: with too few rows the rest would be zeroed entries, whose null section and key names both
// loops would pass to the INI store.
const std::array<TSettingKey, 27> kSettingKeys = {{
    {"General", "ProductName", &TOVCSetting::ProductName},
    {"General", "Publisher", &TOVCSetting::Publisher},
    {"General", "Website", &TOVCSetting::Website},
    {"Default", "Stretch", &TOVCSetting::Stretch},
    {"Default", "Proportional", &TOVCSetting::Proportional},
    {"Default", "Sound", &TOVCSetting::Sound},
    {"Default", "Random", &TOVCSetting::Random},
    {"Default", "Duration", &TOVCSetting::Duration},
    {"Default", "Transition", &TOVCSetting::Transition},
    {"Default", "TransitionTime", &TOVCSetting::TransitionTime},
    {"Default", "TransitionEffects", &TOVCSetting::TransitionEffects},
    {"Default", "Zoom", &TOVCSetting::Zoom},
    {"Default", "LivingZoom", &TOVCSetting::LivingZoom},
    {"Default", "ZoomDuration", &TOVCSetting::ZoomDuration},
    {"Default", "AutoWallpaper", &TOVCSetting::AutoWallpaper},
    {"Default", "Speed", &TOVCSetting::Speed},
    {"Default", "Music", &TOVCSetting::Music},
    {"Default", "Animation", &TOVCSetting::Animation},
    {"Default", "ShowImageMode", &TOVCSetting::ShowImageMode},
    {"Default", "DirectX", &TOVCSetting::DirectX},
    {"Default", "DirectXQuality", &TOVCSetting::DirectXQuality},
    {"Advance", "PreviewFile", &TOVCSetting::PreviewFile},
    {"Advance", "MusicFile", &TOVCSetting::MusicFile},
    {"Advance", "MusicMode", &TOVCSetting::MusicMode},
    {"Build", "BuildFileName", &TOVCSetting::BuildFileName},
    {"Build", "BuildIcon", &TOVCSetting::BuildIcon},
    {"Build", "BuildInstall", &TOVCSetting::BuildInstall},
}};

TMemIniFile IniFromText(const std::string& text) {
    TMemIniFile ini;
    ini.SetText(text);
    return ini;
}

// Joins several lambdas into one callable object. The using declaration puts their call operators
// into one overload set, from which std::visit chooses by the alternative held.
template <class... F>
struct TOverload : F... {
    using F::operator()...;
};
// Deduces the base classes from the lambdas given in braces, since their types cannot be written
// out.
template <class... F>
TOverload(F...) -> TOverload<F...>;

// The three part files of a save to path, in the program's own temporary
// folder; removed when the object goes, however the save ends.
class TPartFiles {
public:
    explicit TPartFiles(const std::string& path) {
        const std::string stem = GetAppTempDir() + "OV" + ExtractFileBaseName(path);
        // The suffixes ~1 to ~3 follow the order of the parts in the container.
        for (int i = 0; i < 3; ++i) FNames.push_back(stem + "~" + std::to_string(i + 1) + ".tmp");
        RemoveAll();  // nothing of an earlier, interrupted run may be read
    }
    ~TPartFiles() { RemoveAll(); }
    // Not copyable, because the destructor of a copy would delete files the original still needs.
    TPartFiles(const TPartFiles&) = delete;
    TPartFiles& operator=(const TPartFiles&) = delete;

    const std::vector<std::string>& Names() const { return FNames; }
    const std::string& operator[](size_t i) const { return FNames[i]; }

private:
    void RemoveAll() {
        // The result is ignored: before a save the files are normally not there, and a destructor
        // has nobody to report to.
        for (const std::string& n : FNames) DeleteFile(n);
    }
    std::vector<std::string> FNames;
};

// Fills a file list keeping each path once: a path already there keeps its
// place and takes the later check mark. Paths compare exactly.
class TUniquePaths {
public:
    // The map starts empty, so the list must be empty too: paths already in it would not be
    // recognised as repeats. The list must outlive this object, which only refers to it.
    explicit TUniquePaths(TOVCFileList& list) : FList(list) {}
    void Put(const std::string& path, bool checked) {
        // The current size is the index a new path will get; for a known path try_emplace leaves
        // the stored index alone. Putting a = 1, b = 1, a = 0 gives a, b with the marks FALSE,
        // TRUE.
        const auto [at, added] = FPlaces.try_emplace(path, FList.Files.size());
        if (added)
            FList.Add(path, checked);
        else
            FList.Checked[at->second] = checked ? "TRUE" : "FALSE";
    }

private:
    TOVCFileList& FList;
    std::unordered_map<std::string, size_t> FPlaces;  // path -> its entry
};

}  // namespace

// ---------------------------------------------------------------------------

void TOVCFileList::Clear() {
    Files.clear();
    Checked.clear();
}

// Both lists grow together, which keeps an entry's path and mark at the same index.
void TOVCFileList::Add(const std::string& path, bool checked) {
    Files.push_back(path);
    Checked.push_back(checked ? "TRUE" : "FALSE");
}

void TOVCFileList::LoadFromFile(const std::string& iniPath) { LoadFromIni(ReadIniSnapshot(iniPath)); }

void TOVCFileList::LoadFromIni(const TMemIniFile& ini) {
    // Must precede the first Put, since the places recorded there are counted from an empty list.
    Clear();
    TUniquePaths unique(*this);
    // Lines in file order; the key ends at the line's first "=".
    for (const std::string& line : ini.ReadSectionValues(kFileList)) {
        // Without "=", eq is npos and eq + 1 wraps to 0: the whole line is then the path and also
        // the text tried as a number.
        const size_t eq = line.find('=');
        const std::string path = line.substr(0, eq);
        int32_t value = 0;
        // A value that is no integer counts as unchecked, and so does 0; every other integer, even
        // a negative one, counts as checked.
        const bool checked = TryParseIniInteger(line.substr(eq + 1), value) && value != 0;
        unique.Put(path, checked);
    }
}

std::string TOVCFileList::GetText() const {
    // Built as text and read through the INI store, so that paths that
    // differ only in letter case stay two keys.
    TOVCFileList stored;
    // Files is public and may hold repeats, so they are merged in a copy; this object stays as it
    // is.
    TUniquePaths unique(stored);
    for (size_t i = 0; i < Files.size(); ++i) {
        // Raises before any text is handed out. SaveToFile needs the complete text before it
        // writes, so a bad path leaves the old file alone.
        CheckStorablePath(Files[i]);
        unique.Put(Files[i], IsChecked(i));
    }
    // Written even for an empty list, because LoadFromRecords recognises a creator project by this
    // section.
    std::string text = std::string("[") + kFileListHeader + "]\nHeader=1\n";
    if (!stored.Files.empty()) {
        text += std::string("[") + kFileList + "]\n";
        for (size_t i = 0; i < stored.Files.size(); ++i)
            text += stored.Files[i] + (stored.IsChecked(i) ? "=1\n" : "=0\n");
    }
    TMemIniFile ini;
    ini.SetText(text);
    return ini.GetText();
}

void TOVCFileList::SaveToFile(const std::string& iniPath) const { WriteFileAtomic(iniPath, GetText()); }

// ---------------------------------------------------------------------------

TOVCSetting::TOVCSetting() : TransitionEffects(AllTransitionNumbers()) {}

void TOVCSetting::LoadFromFile(const std::string& iniPath) { LoadFromIni(ReadIniSnapshot(iniPath)); }

void TOVCSetting::LoadFromIni(const TMemIniFile& ini) {
    for (const TSettingKey& k : kSettingKeys) {
        // The field's present value is passed as the default, which is how a missing key leaves it
        // unchanged.
        std::visit(TOverload{
                       [&](std::string TOVCSetting::*f) { this->*f = ini.ReadString(k.Section, k.Key, this->*f); },
                       [&](bool TOVCSetting::*f) { this->*f = ini.ReadBool(k.Section, k.Key, this->*f); },
                       [&](int32_t TOVCSetting::*f) { this->*f = ini.ReadInteger(k.Section, k.Key, this->*f); },
                   },
                   k.Field);
    }
}

std::string TOVCSetting::GetText() const {
    TMemIniFile ini;
    for (const TSettingKey& k : kSettingKeys) {
        // Counterpart of the visit in LoadFromIni. A new field type needs a lambda in both places,
        // or the visit does not compile.
        std::visit(TOverload{
                       [&](std::string TOVCSetting::*f) { ini.WriteString(k.Section, k.Key, this->*f); },
                       [&](bool TOVCSetting::*f) { ini.WriteBool(k.Section, k.Key, this->*f); },
                       [&](int32_t TOVCSetting::*f) { ini.WriteInteger(k.Section, k.Key, this->*f); },
                   },
                   k.Field);
    }
    return ini.GetText();
}

void TOVCSetting::SaveToFile(const std::string& iniPath) const { WriteFileAtomic(iniPath, GetText()); }

// ---------------------------------------------------------------------------

void TUISetting::LoadFromFile(const std::string& iniPath) { LoadFromIni(ReadIniSnapshot(iniPath)); }

void TUISetting::LoadFromIni(const TMemIniFile& ini) { UIFile = ini.ReadString("UI", "UIFile", ""); }

std::string TUISetting::GetText() const {
    TMemIniFile ini;
    ini.WriteString("UI", "UIFile", UIFile);
    return ini.GetText();
}

void TUISetting::SaveToFile(const std::string& iniPath) const { WriteFileAtomic(iniPath, GetText()); }

// ---------------------------------------------------------------------------

void TOVCProject::Clear() {
    // Assigning fresh objects also brings back what the constructors set, such as the full list of
    // transition effects.
    FileList = TOVCFileList();
    Setting = TOVCSetting();
    UISetting = TUISetting();
}

bool TOVCProject::LoadFromFile(const std::string& path) {
    return LoadFromRecords(ReadPayloadRecords(path, 3, kMaxCreatorPartBytes));
}

bool TOVCProject::LoadFromMemory(const std::string& bytes) {
    return LoadFromRecords(ReadPayloadRecordsFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 3,
                                                        kMaxCreatorPartBytes));
}

bool TOVCProject::LoadFromRecords(const TPayloadRecords& container) {
    // A part that is not there reads as an empty INI text; without a
    // container no part is there.
    const auto part = [&](size_t i) { return i < container.Records.size() ? container.Records[i] : std::string(); };
    // Kept in a variable because the header section is looked up again for the result.
    const TMemIniFile list = IniFromText(part(0));
    FileList.LoadFromIni(list);
    // Keys missing here keep values from before the load; call Clear first when an earlier project
    // must not show through.
    Setting.LoadFromIni(IniFromText(part(1)));
    UISetting.LoadFromIni(IniFromText(part(2)));
    // Decided only after the parts are filled, so a caller that gets false still finds in them
    // whatever could be read.
    return container.Whole && container.Count == 3 && list.SectionExists(kFileListHeader);
}

void TOVCProject::SaveToFile(const std::string& path) const {
    // Declared first so that the part files last until WriteContainer has used them and are
    // removed on every way out, exceptions included.
    const TPartFiles parts(path);
    // A path that cannot be stored raises here, while the old project file is still untouched.
    FileList.SaveToFile(parts[0]);
    Setting.SaveToFile(parts[1]);
    UISetting.SaveToFile(parts[2]);
    // The order of the names becomes the record order that LoadFromRecords relies on.
    WriteContainer("", path, parts.Names());
}
