/*
 * Reads designed-window files into a list of windows and prepares a window's form text for the
 * host. LoadFromFile passes the bytes to LoadFromText, which walks the counted blocks with a
 * single cursor and gives each pair of form and action text to AddForm. Loading keeps the form
 * lines as they are: the caller later runs PrepareFormText, which replaces the class and drops
 * lines, and then FormTreeFromText, which parses the result.
 */
#include "uOVForms.h"

#include "FormReader.h"
#include "IniText.h"
#include "PictureLoader.h"
#include "uCommonUtil.h"

#include <algorithm>
#include <cstring>

namespace {

std::string UpperCase(std::string s) {
    // Changes ASCII letters only, byte by byte, so the result does not depend on the locale.
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    return s;
}

// Searching backwards from position 0 can match only at the start, so the rest of the string is
// not scanned.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The window name of a form text's first line.
std::string NameFromFirstLine(const std::string& line) {
    // "object Form1: TForm" gives "Form1"; a line of 7 characters or fewer gives an empty name.
    const std::string rest = line.size() > 7 ? line.substr(7) : std::string();
    const size_t colon = rest.find(':');
    return colon == std::string::npos ? std::string() : rest.substr(0, colon);
}

std::string JoinLines(const std::vector<std::string>& lines, size_t first, size_t count, bool blankForEmpty) {
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        // Breaks go between lines only, so the text has no closing CR LF and a count of 0 gives an
        // empty text. The caller must have checked that first + count lies within the lines.
        if (i > 0) text += "\r\n";
        const std::string& l = lines[first + i];
        text += (blankForEmpty && l.empty()) ? std::string(" ") : l;
    }
    return text;
}

}  // namespace

void TOVForm::SetText(const std::string& text) {
    Lines = initext::SplitLines(text).Lines;
    Name = Lines.empty() ? std::string() : NameFromFirstLine(Lines[0]);
}

std::string TOVForm::Text() const {
    std::string text;
    for (const std::string& l : Lines) text += l + "\r\n";
    return text;
}

void TOVForms::LoadFromFile(const std::string& path) {
    // Done before reading, so a file that cannot be opened leaves no windows of the previous one.
    Clear();
    std::vector<uint8_t> bytes;
    try {
        bytes = ReadFileBytes(path, kMaxFormTextBytes);
    } catch (const EInOutError& e) {
        // Code 0 carries no system error, so a general text takes the place of strerror.
        const int code = e.ErrorCode();
        throw EInOutError("Cannot open file \"" + path + "\". " + (code ? std::strerror(code) : "I/O error"), code);
    }
    LoadFromText(std::string(bytes.begin(), bytes.end()));
}

void TOVForms::LoadFromText(const std::string& text) {
    Clear();
    const std::vector<std::string> lines = initext::SplitLines(text).Lines;
    // The count on line i. A negative count would move the reading back.
    const auto count = [&](size_t i) -> size_t {
        // Checked before the access, so a file that ends where a count is due raises instead of
        // reading past the end.
        if (i >= lines.size()) RaiseListIndexError(int64_t(i));
        const int32_t n = StrToInt(lines[i]);
        if (n < 0)
            throw EConvertError("Line " + std::to_string(i + 1) + ": a number of lines cannot be negative (" +
                                lines[i] + ")");
        return size_t(n);
    };
    // The count lines must be there; the block is then taken whole.
    const auto block = [&](size_t first, size_t n) {
        // Compares n with the lines left rather than adding first + n, which cannot overflow. The
        // min keeps the subtraction from going below zero when first lies past the end.
        if (n > lines.size() - std::min(first, lines.size())) RaiseListIndexError(int64_t(lines.size()));
    };
    const size_t windows = count(0);
    size_t cursor = 0;
    for (size_t w = 0; w < windows; ++w) {
        const size_t n = count(++cursor);
        block(cursor + 1, n);
        const std::string formText = JoinLines(lines, cursor + 1, n, false);
        cursor += n;
        const size_t m = count(++cursor);
        block(cursor + 1, m);
        // An empty line becomes one blank, so that empty last parameters are
        // not lost as trailing empty lines.
        const std::string actionText = JoinLines(lines, cursor + 1, m, true);
        cursor += m;
        const size_t k = count(++cursor);
        // These lines are stepped over without a block check; if they run past the end, the count
        // of a following window raises.
        cursor += k;
        AddForm(formText, actionText);
    }
}

TOVForm& TOVForms::AddForm(const std::string& formText, const std::string& actionText) {
    auto form = std::make_unique<TOVForm>();
    // The window still belongs to the local pointer here, so an exception frees it and leaves
    // Forms unchanged.
    form->Actions.LoadFromText(actionText);
    form->SetText(formText);
    Forms.push_back(std::move(form));
    // The reference stays valid while more windows are added, because the vector moves pointers
    // and not the windows.
    return *Forms.back();
}

TOVForm& TOVForms::FindForm(const std::string& name) const {
    for (const auto& f : Forms)
        if (initext::SameText(f->Name, name)) return *f;
    // Must not return: no value follows it.
    RaiseListIndexError(-1);
}

std::string PrepareFormText(TOVForm& form) {
    if (form.Lines.empty()) {
        form.Name.clear();
        return {};
    }
    form.Name = NameFromFirstLine(form.Lines[0]);
    std::string text = "object " + form.Name + ": TfmOVConfigWindow\r\n";
    bool visibleSeen = false;
    for (size_t i = 1; i < form.Lines.size(); ++i) {
        // The trimmed copy serves the tests only; a kept line goes out with its indentation.
        const std::string t = initext::Trim(form.Lines[i]);
        // An event binding: "On" and anything but a small letter after it
        // (OnClick = ...); "Only" or "Ontop" are other properties.
        if (StartsWith(t, "On") && !(t.size() > 2 && t[2] >= 'a' && t[2] <= 'z')) continue;
        const std::string upper = UpperCase(t);
        if (StartsWith(upper, "BORDERICONS") || StartsWith(upper, "BORDERSTYLE") || StartsWith(upper, "FORMSTYLE"))
            continue;
        // The window's own visibility comes before its controls' (a window's
        // properties precede its controls); the host decides it.
        if (StartsWith(upper, "VISIBLE") && !visibleSeen) {
            visibleSeen = true;
            continue;
        }
        text += form.Lines[i] + "\r\n";
    }
    return text;
}

const std::vector<std::string>& DesignedWindowClasses() {
    // Built once at the first call, so the returned reference stays valid.
    static const std::vector<std::string> classes = {
        "TForm",         "TEdit",   "TfmOVCOnfigWindow", "TLabel",    "TMyShape",     "TButton", "TMyButton",
        "TPanel",        "TShape",  "TMyBevel",          "TBitBtn",   "TPageControl", "TImage",  "TOVPreview",
        "TOVThumbnail2", "TMyMemo", "TCheckBox",         "TTabSheet",
    };
    return classes;
}

std::unique_ptr<TFormObject> FormTreeFromText(const std::string& text) {
    return ReadFormText(text, DesignedWindowClasses());
}
