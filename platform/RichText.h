// Rich text as the installer's readme and licence editors keep it: a small
// document model (paragraphs of formatted runs) and its reader and writer
// for RTF bytes. Only what the editors use is modelled: font name and size,
// bold, italic, underline, paragraph alignment and bullets. The reader skips
// every other group (colour and style tables, pictures, document
// information) and keeps the text of everything else.
//
// Text is UTF-8. A run holds no paragraph break; "\t" is a tab and U+2028 a
// line break inside its paragraph.
#pragma once

#include "Errors.h"

#include <string>
#include <vector>

enum class TParagraphAlign { Left, Center, Right, Justify };

struct TRichCharFormat {
    std::string FontName;     // "" when the text names no (known) font
    int SizeHalfPoints = 24;  // 12 pt, the size of text that gives none
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool operator==(const TRichCharFormat&) const = default;
};

struct TRichRun {
    std::string Text;
    TRichCharFormat Format;
    bool operator==(const TRichRun&) const = default;
};

struct TRichParagraph {
    TParagraphAlign Align = TParagraphAlign::Left;
    bool Bullet = false;
    std::vector<TRichRun> Runs;
    bool operator==(const TRichParagraph&) const = default;
};

struct TRichDocument {
    std::vector<TRichParagraph> Paragraphs;
    bool operator==(const TRichDocument&) const = default;
};

// Rich text that cannot be read; the message says why in plain words.
class ERichTextError : public EOrvaneError {
public:
    using EOrvaneError::EOrvaneError;
};

// Sizes a font may have in the model, in half points.
constexpr int kMinRichFontHalfPoints = 1;
constexpr int kMaxRichFontHalfPoints = 3276;

// Appends text in the given format to the paragraph: joined to its last run
// when that has the same format; empty text adds nothing.
void AppendRichText(TRichParagraph& paragraph, const std::string& text, const TRichCharFormat& format);

// Reads RTF bytes. 8-bit text bytes and "\'hh" escapes are read as
// Windows-1252, whatever code page the file names; "\uN" escapes as
// Unicode. A paragraph mark ends each paragraph; text after the last one
// forms a last paragraph. Raises ERichTextError when the bytes are not
// rich text or nest groups deeper than kMaxRtfGroupDepth.
constexpr int kMaxRtfGroupDepth = 256;
TRichDocument ReadRtf(const std::string& bytes);

// Writes the document as RTF (Windows-1252 with Unicode escapes for the
// rest, CR LF after each paragraph). Every paragraph, the last one too, ends
// with a paragraph mark, so ReadRtf gives the same document back. A run
// without a font name is written without one.
std::string WriteRtf(const TRichDocument& document);
