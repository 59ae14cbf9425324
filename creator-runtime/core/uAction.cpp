/*
 * Reads a window's action text into a list, finds a control's action in it, and fills project
 * values into texts. Loading and lookup share only Items. Filling in works apart from the list: it
 * prepares the values for their use, then rebuilds the text line by line.
 */
#include "uAction.h"

#include "IniText.h"
#include "uCommonUtil.h"
#include "uCreatorProject.h"

const char* ActionKindName(uint8_t kind) {
    switch (kind) {
        case akOpenUrl: return "Open URL";
        case akShowWindow: return "Show window";
        case akNextPicture: return "Next picture";
        case akPreviousPicture: return "Previous picture";
        case akPreviewSelected: return "Preview selected file";
        case akOpenSetting: return "Open setting";
        case akCloseWindow: return "Close window";
        case akSetWallpaper: return "Set as a Wallpaper";
        default: return "";
    }
}

void TActionList::LoadFromText(const std::string& text) {
    Clear();
    if (text.empty()) return;
    const std::vector<std::string> lines = initext::SplitLines(text).Lines;
    // Every access goes through this check, so a count larger than the text holds ends in
    // EListError at the first missing line.
    const auto line = [&](int64_t i) -> const std::string& {
        if (i < 0 || i >= int64_t(lines.size())) RaiseListIndexError(i);
        return lines[size_t(i)];
    };
    const int32_t count = StrToInt(line(0));
    for (int64_t i = 0; i < count; ++i) {
        TItem item;
        item.ControlName = line(5 * i + 1);
        // Keeps the low byte: 257 becomes 1, and -1 becomes 255.
        item.Action.Kind = uint8_t(uint32_t(StrToInt(line(5 * i + 2))) & 0xFF);
        item.Action.Param1 = line(5 * i + 3);
        item.Action.Param2 = line(5 * i + 4);
        item.Action.Param3 = line(5 * i + 5);
        // Added only once all five lines are read, so an error leaves no partial item.
        Items.push_back(std::move(item));
    }
}

const TAction* TActionList::FindAction(const std::string& controlName) const {
    for (const TItem& item : Items)
        if (initext::SameText(item.ControlName, controlName)) return &item.Action;
    return nullptr;
}

namespace {

// Every occurrence of what in s replaced by by; the inserted text is not
// searched again.
void ReplaceAll(std::string& s, const std::string& what, const std::string& by) {
    std::string out;
    size_t from = 0;
    for (size_t at; (at = s.find(what, from)) != std::string::npos; from = at + what.size())
        out.append(s, from, at - from).append(by);
    // Still zero only when nothing was found, as what is not empty; s then stays untouched.
    if (from == 0) return;
    s = out.append(s, from, std::string::npos);
}

// A value as it goes into a form text's quoted strings.
std::string FormTextValue(const std::string& s) {
    std::string out;
    for (char c : s) {
        out += c == '&' ? kFilledAmpersand : c;
        if (c == '\'') out += c;
    }
    return out;
}

}  // namespace

void ReplacePlaceholders(std::string& text, const TOVCProject& project, TPlaceholderUse use) {
    const bool form = use == TPlaceholderUse::FormText;
    const TOVCSetting& s = project.Setting;
    const std::string product = form ? FormTextValue(s.ProductName) : s.ProductName;
    const std::string company = form ? FormTextValue(s.Publisher) : s.Publisher;
    const std::string website = form ? FormTextValue(s.Website) : s.Website;
    std::string result;
    const std::vector<std::string> lines = initext::SplitLines(text).Lines;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        // The passes run in turn over the same line, so a "<Website>" inside the product name is
        // filled in as well.
        ReplaceAll(line, "<ScreensaverName>", product);
        ReplaceAll(line, "<CompanyName>", company);
        ReplaceAll(line, "<Website>", website);
        // A parameter gets the break before each later line, a form text after every line: lines a
        // and b end up without and with a final CR LF.
        if (!form && i > 0) result += "\r\n";
        result += line;
        if (form) result += "\r\n";
    }
    text = std::move(result);
}
