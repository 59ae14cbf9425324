// The RTF reader: a state machine over the tokenizer. Each group saves the
// formatting state and its destination (document text, font table, list
// numbering, or skipped), and restores them when it closes.
#include "IniText.h"
#include "RichText.h"
#include "RtfTokenizer.h"
#include "TextCodec.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>

namespace {

enum class TDest { Text, FontTable, ListNumbering, Skipped };

struct TGroupState {
    TDest Dest = TDest::Text;
    int Font = -1;  // index into the font table; -1: the default font
    int SizeHalfPoints = 24;
    bool Bold = false, Italic = false, Underline = false;
    TParagraphAlign Align = TParagraphAlign::Left;
    bool Bullet = false;
    int UnicodeSkip = 1;  // "\ucN": fallback characters after each "\uN"
};

// Groups whose content is no document text.
const std::set<std::string_view>& SkippedDestinations() {
    static const std::set<std::string_view> names = {
        "annotation", "atnauthor", "atnid", "author", "bkmkend", "bkmkstart", "buptim", "colorschememapping",
        "colortbl", "comment", "creatim", "datastore", "doccomm", "docvar", "fchars", "filetbl", "fldinst",
        "footer", "footerf", "footerl", "footerr", "footnote", "generator", "header", "headerf", "headerl",
        "headerr", "info", "keywords", "latentstyles", "lchars", "listoverridetable", "listtable", "listtext",
        "mmathPr", "nonshppict", "object", "operator", "pgdsctbl", "pict", "pntext", "printim", "private",
        "revtbl", "revtim", "rsidtbl", "shp", "shpinst", "shppict", "stylesheet", "subject", "tc", "template",
        "themedata", "title", "txe", "userprops", "xe", "xmlnstbl"};
    return names;
}

// Control words that stand for one character.
const std::map<std::string_view, uint32_t>& CharacterWords() {
    static const std::map<std::string_view, uint32_t> words = {
        {"tab", '\t'},         {"cell", '\t'},        {"nestcell", '\t'},    {"line", 0x2028},
        {"emdash", 0x2014},    {"endash", 0x2013},    {"emspace", 0x2003},   {"enspace", 0x2002},
        {"qmspace", 0x2005},   {"bullet", 0x2022},    {"lquote", 0x2018},    {"rquote", 0x2019},
        {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"zwj", 0x200D},       {"zwnj", 0x200C},
        {"ltrmark", 0x200E},   {"rtlmark", 0x200F}};
    return words;
}

const std::set<std::string_view>& UnderlineWords() {
    static const std::set<std::string_view> words = {
        "ul",     "uld",        "uldash",    "uldashd",    "uldashdd",   "uldb",       "ulhwave", "ulldash",
        "ulth",   "ulthd",      "ulthdash",  "ulthdashd",  "ulthdashdd", "ulthldash",  "ululdbwave", "ulw",
        "ulwave"};
    return words;
}

class TRtfReader {
public:
    explicit TRtfReader(const std::string& bytes) : FTokens(bytes) {}
    TRichDocument Read();

private:
    // The character formatting of a piece of text, before the font is
    // looked up in the font table.
    struct TTextState {
        int Font, SizeHalfPoints;
        bool Bold, Italic, Underline;
        bool operator==(const TTextState&) const = default;
    };

    TGroupState& State() { return FStack.back(); }
    void OpenGroup();
    void CloseGroup();
    void ControlWord(const TRtfToken& token);
    void TextWord(const TRtfToken& token);
    void ControlSymbol(uint8_t symbol);
    void Character(uint32_t codePoint);
    void EmitCodePoint(uint32_t codePoint);
    void Put(uint32_t codePoint);
    void FlushText();
    void EndParagraph(const TGroupState& state);
    void CommitFontName();

    TRtfTokenizer FTokens;
    std::vector<TGroupState> FStack;  // FStack.back() is the state in force
    TGroupState FRootState;           // the outermost state when its group closed
    std::map<int, std::string> FFonts;
    int FDefaultFont = -1;
    int FTableFont = 0;              // the font the font table is naming
    std::string FTableName;          // the name read so far for it
    bool FNextIsIgnorable = false;   // after "\*"
    bool FListContinues = false;     // "\pnlvlcont" inside a list numbering group
    int FFallbackLeft = 0;           // fallback characters still to skip after "\uN"
    uint32_t FHighSurrogate = 0;     // the first half of a pair, waiting for its second
    std::string FText;               // text not yet added to the paragraph
    TTextState FTextState{};         // its formatting
    TRichParagraph FParagraph;
    TRichDocument FDocument;
};

TRichDocument TRtfReader::Read() {
    TRtfToken token = FTokens.Next();
    const TRtfToken word = FTokens.Next();
    if (token.Type != TRtfToken::GroupOpen || word.Type != TRtfToken::ControlWord || word.Word != "rtf")
        throw ERichTextError("The file is not in rich text format.");
    FStack.push_back(TGroupState());
    while (!FStack.empty()) {
        token = FTokens.Next();
        if (token.Type == TRtfToken::End) break;
        switch (token.Type) {
        case TRtfToken::GroupOpen:
            OpenGroup();
            break;
        case TRtfToken::GroupClose:
            CloseGroup();
            break;
        case TRtfToken::ControlWord:
            ControlWord(token);
            break;
        case TRtfToken::ControlSymbol:
            ControlSymbol(token.Byte);
            break;
        case TRtfToken::HexByte:
        case TRtfToken::Text:
            Character(Cp1252ToUnicode(token.Byte));
            break;
        case TRtfToken::End:
            break;
        }
    }
    if (!FStack.empty()) EmitCodePoint(0);  // a first half of a pair left waiting
    FlushText();
    if (!FParagraph.Runs.empty()) EndParagraph(FStack.empty() ? FRootState : State());
    return std::move(FDocument);
}

void TRtfReader::OpenGroup() {
    if (int(FStack.size()) >= kMaxRtfGroupDepth)
        throw ERichTextError("Line " + std::to_string(FTokens.Line()) +
                             ": the rich text nests its groups too deeply.");
    EmitCodePoint(0);  // a first half of a pair stays in its own group
    FStack.push_back(State());
    FFallbackLeft = 0;
    FNextIsIgnorable = false;
}

void TRtfReader::CloseGroup() {
    EmitCodePoint(0);
    const TGroupState closed = State();
    FStack.pop_back();
    FFallbackLeft = 0;
    FNextIsIgnorable = false;
    if (closed.Dest == TDest::FontTable) CommitFontName();
    if (FStack.empty()) {
        FRootState = closed;
        return;
    }
    // A list numbering group puts its paragraph into the list.
    if (closed.Dest == TDest::ListNumbering && State().Dest == TDest::Text) {
        State().Bullet = !FListContinues;
        FListContinues = false;
    }
}

void TRtfReader::ControlWord(const TRtfToken& token) {
    const std::string& w = token.Word;
    if (w == "bin") {  // binary data: never text
        if (FFallbackLeft > 0) --FFallbackLeft;
        FTokens.SkipBytes(token.HasParam ? token.Param : 0);
        return;
    }
    if (FFallbackLeft > 0) {  // a control word stands for one fallback character
        --FFallbackLeft;
        return;
    }
    TGroupState& state = State();
    if (FNextIsIgnorable) {
        FNextIsIgnorable = false;
        if (state.Dest != TDest::Skipped) state.Dest = w == "pn" ? TDest::ListNumbering : TDest::Skipped;
        return;
    }
    if (state.Dest == TDest::Skipped) return;
    if (w == "fonttbl") {
        state.Dest = TDest::FontTable;
        FTableName.clear();
    } else if (w == "pn") {
        state.Dest = TDest::ListNumbering;
    } else if (SkippedDestinations().count(w)) {
        state.Dest = TDest::Skipped;
    } else if (w == "u") {
        int32_t cp = token.Param;
        if (cp < 0) cp += 65536;
        EmitCodePoint(cp >= 0 && cp <= 0xFFFF ? uint32_t(cp) : 0xFFFD);
        FFallbackLeft = state.UnicodeSkip;
    } else if (w == "uc") {
        state.UnicodeSkip = token.HasParam ? std::clamp(token.Param, 0, 255) : 1;
    } else if (state.Dest == TDest::FontTable) {
        if (w == "f") {
            CommitFontName();
            FTableFont = token.Param;
        }
    } else if (state.Dest == TDest::ListNumbering) {
        if (w == "pnlvlcont") FListContinues = true;
    } else {
        TextWord(token);
    }
}

// A control word in document text.
void TRtfReader::TextWord(const TRtfToken& token) {
    const std::string& w = token.Word;
    TGroupState& state = State();
    const bool on = !token.HasParam || token.Param != 0;
    if (w == "par" || w == "sect" || w == "page" || w == "row" || w == "nestrow") {
        EndParagraph(state);
    } else if (w == "pard") {
        state.Align = TParagraphAlign::Left;
        state.Bullet = false;
    } else if (w == "ql") {
        state.Align = TParagraphAlign::Left;
    } else if (w == "qc") {
        state.Align = TParagraphAlign::Center;
    } else if (w == "qr") {
        state.Align = TParagraphAlign::Right;
    } else if (w == "qj") {
        state.Align = TParagraphAlign::Justify;
    } else if (w == "ls") {
        state.Bullet = token.HasParam && token.Param > 0;
    } else if (w == "plain") {
        state.Font = -1;
        state.SizeHalfPoints = 24;
        state.Bold = state.Italic = state.Underline = false;
    } else if (w == "deff") {
        FDefaultFont = token.Param;
    } else if (w == "f") {
        state.Font = token.HasParam ? token.Param : -1;
    } else if (w == "fs") {
        state.SizeHalfPoints = token.HasParam && token.Param > 0
                                   ? std::clamp(token.Param, kMinRichFontHalfPoints, kMaxRichFontHalfPoints)
                                   : 24;
    } else if (w == "b") {
        state.Bold = on;
    } else if (w == "i") {
        state.Italic = on;
    } else if (UnderlineWords().count(w)) {
        state.Underline = on;
    } else if (w == "ulnone") {
        state.Underline = false;
    } else if (const auto it = CharacterWords().find(w); it != CharacterWords().end()) {
        EmitCodePoint(it->second);
    }
}

void TRtfReader::ControlSymbol(uint8_t symbol) {
    if (FFallbackLeft > 0) {
        --FFallbackLeft;
        return;
    }
    switch (symbol) {
    case '*':
        FNextIsIgnorable = true;
        break;
    case '\\':
    case '{':
    case '}':
        EmitCodePoint(symbol);
        break;
    case '~':
        EmitCodePoint(0x00A0);  // no-break space
        break;
    case '_':
        EmitCodePoint(0x2011);  // no-break hyphen
        break;
    default:  // optional hyphen, index and formula marks: nothing to show
        break;
    }
}

// A character of the text (a byte or a "\'hh" escape): skipped while the
// fallback of a Unicode escape is being passed over.
void TRtfReader::Character(uint32_t codePoint) {
    if (FFallbackLeft > 0) {
        --FFallbackLeft;
        return;
    }
    EmitCodePoint(codePoint);
}

// Joins the two halves of a pair; 0 only passes on a half left waiting.
void TRtfReader::EmitCodePoint(uint32_t cp) {
    if (FHighSurrogate != 0) {
        const uint32_t high = FHighSurrogate;
        FHighSurrogate = 0;
        if (cp >= 0xDC00 && cp <= 0xDFFF) {
            Put(0x10000 + ((high - 0xD800) << 10) + (cp - 0xDC00));
            return;
        }
        Put(0xFFFD);
    }
    if (cp >= 0xD800 && cp <= 0xDBFF) {
        FHighSurrogate = cp;
        return;
    }
    if (cp >= 0xDC00 && cp <= 0xDFFF) cp = 0xFFFD;
    if (cp != 0) Put(cp);
}

void TRtfReader::Put(uint32_t cp) {
    const TGroupState& state = State();
    if (state.Dest == TDest::FontTable) {
        if (cp == ';')
            CommitFontName();
        else if (cp >= 0x20)
            AppendUtf8(FTableName, cp);
        return;
    }
    if (state.Dest != TDest::Text) return;
    if (cp < 0x20 && cp != '\t') return;
    const TTextState now{state.Font, state.SizeHalfPoints, state.Bold, state.Italic, state.Underline};
    if (!(now == FTextState)) {
        FlushText();
        FTextState = now;
    }
    AppendUtf8(FText, cp);
}

void TRtfReader::FlushText() {
    if (FText.empty()) return;
    TRichCharFormat format;
    const int font = FTextState.Font >= 0 ? FTextState.Font : FDefaultFont;
    if (const auto it = FFonts.find(font); it != FFonts.end()) format.FontName = it->second;
    format.SizeHalfPoints = FTextState.SizeHalfPoints;
    format.Bold = FTextState.Bold;
    format.Italic = FTextState.Italic;
    format.Underline = FTextState.Underline;
    AppendRichText(FParagraph, FText, format);
    FText.clear();
}

void TRtfReader::EndParagraph(const TGroupState& state) {
    FlushText();
    FParagraph.Align = state.Align;
    FParagraph.Bullet = state.Bullet;
    FDocument.Paragraphs.push_back(std::move(FParagraph));
    FParagraph = TRichParagraph();
}

void TRtfReader::CommitFontName() {
    const std::string name = initext::Trim(FTableName);
    if (!name.empty()) FFonts[FTableFont] = name;
    FTableName.clear();
}

}  // namespace

void AppendRichText(TRichParagraph& paragraph, const std::string& text, const TRichCharFormat& format) {
    if (text.empty()) return;
    if (!paragraph.Runs.empty() && paragraph.Runs.back().Format == format)
        paragraph.Runs.back().Text += text;
    else
        paragraph.Runs.push_back({text, format});
}

TRichDocument ReadRtf(const std::string& bytes) { return TRtfReader(bytes).Read(); }
