// The RTF writer: a font table of the fonts the runs name, then one
// paragraph per line, each run in a group of its own so that no formatting
// leaks from one run into the next.
#include "RichText.h"
#include "TextCodec.h"

#include <algorithm>
#include <map>

namespace {

constexpr char kHex[] = "0123456789abcdef";

// Appends text with the RTF escapes: braces and backslashes escaped, tabs
// and line breaks as control words (in text), Windows-1252 bytes as "\'hh",
// everything else as "\uN" with "?" for readers that know no Unicode.
void AppendEscaped(std::string& out, const std::string& utf8, bool fontName) {
    for (size_t i = 0; i < utf8.size();) {
        const uint32_t cp = NextUtf8(utf8, i);
        if (cp == '\\' || cp == '{' || cp == '}') {
            out += '\\';
            out += char(cp);
        } else if (cp == '\t' && !fontName) {
            out += "\\tab ";
        } else if (cp == 0x2028 && !fontName) {
            out += "\\line ";
        } else if (cp < 0x20 || (fontName && cp == ';')) {
            // Control characters have no place in the text; a ";" would end a font name.
        } else if (cp < 0x80) {
            out += char(cp);
        } else if (const int b = UnicodeToCp1252(cp); b >= 0) {
            out += "\\'";
            out += kHex[b >> 4];
            out += kHex[b & 15];
        } else if (cp < 0x10000) {
            out += "\\u" + std::to_string(cp < 0x8000 ? int(cp) : int(cp) - 65536) + "?";
        } else {
            const uint32_t v = cp - 0x10000;
            out += "\\u" + std::to_string(int(0xD800 + (v >> 10)) - 65536) + "?";
            out += "\\u" + std::to_string(int(0xDC00 + (v & 0x3FF)) - 65536) + "?";
        }
    }
}

struct TFontTable {
    std::vector<std::string> Names;
    std::map<std::string, int> Index;
    int Add(const std::string& name) {
        const auto [it, added] = Index.emplace(name, int(Names.size()));
        if (added) Names.push_back(name);
        return it->second;
    }
};

}  // namespace

std::string WriteRtf(const TRichDocument& document) {
    TFontTable fonts;
    bool bullets = false;
    for (const TRichParagraph& p : document.Paragraphs) {
        bullets = bullets || p.Bullet;
        for (const TRichRun& r : p.Runs)
            if (!r.Format.FontName.empty()) fonts.Add(r.Format.FontName);
    }
    // Bullets are drawn with the Symbol font, as word processors expect.
    const int symbol = bullets ? fonts.Add("Symbol") : -1;

    std::string out = "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl";
    for (size_t k = 0; k < fonts.Names.size(); ++k) {
        out += "{\\f" + std::to_string(k) + "\\fnil\\fcharset" + (int(k) == symbol ? "2 " : "0 ");
        AppendEscaped(out, fonts.Names[k], true);
        out += ";}";
    }
    out += "}\r\n\\uc1\r\n";

    const std::string sym = std::to_string(symbol);
    for (const TRichParagraph& p : document.Paragraphs) {
        out += "\\pard";
        if (p.Bullet)
            out += "{\\pntext\\f" + sym + "\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf" + sym +
                   "\\pnindent0{\\pntxtb\\'b7}}\\fi-360\\li360";
        switch (p.Align) {
        case TParagraphAlign::Left:
            break;
        case TParagraphAlign::Center:
            out += "\\qc";
            break;
        case TParagraphAlign::Right:
            out += "\\qr";
            break;
        case TParagraphAlign::Justify:
            out += "\\qj";
            break;
        }
        for (const TRichRun& r : p.Runs) {
            const TRichCharFormat& f = r.Format;
            out += '{';
            if (!f.FontName.empty()) out += "\\f" + std::to_string(fonts.Index.at(f.FontName));
            out += "\\fs" + std::to_string(std::clamp(f.SizeHalfPoints, kMinRichFontHalfPoints, kMaxRichFontHalfPoints));
            if (f.Bold) out += "\\b";
            if (f.Italic) out += "\\i";
            if (f.Underline) out += "\\ul";
            out += ' ';
            AppendEscaped(out, r.Text, false);
            out += '}';
        }
        out += "\\par\r\n";
    }
    out += "}\r\n";
    return out;
}
