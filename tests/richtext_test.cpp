// The rich-text reader and writer: documents survive a write and a read
// unchanged, and RTF as other word processors write it reads as expected.
#include "RichText.h"
#include "RichTextCases.h"

#include <gtest/gtest.h>

namespace {

// Checks WriteRtf and ReadRtf both against each other and apart. Documents built from Para and Fmt
// are written, read back and compared, one fixed document pins the writer's exact bytes, and
// hand-written RTF goes through the reader alone. Describe turns a document into text, so expected
// results can stand in a table as strings and a mismatch prints readably. The later tests give the
// reader input it must refuse or stop on, and compare the message where it throws. The tests share
// no state and can run in any order.
TRichCharFormat Fmt(const std::string& font, int halfPoints, bool b = false, bool i = false, bool u = false) {
    return TRichCharFormat{font, halfPoints, b, i, u};
}

struct TRoundTripCase {
    const char* Name;
    TRichDocument Document;
};

TEST(RichText, DocumentsSurviveWriteAndRead) {
    const auto sans = Fmt("MS Sans Serif", 16);
    // Some rows guard one trap of the syntax. A space after a control word only ends that word, so
    // text that itself begins with spaces must not lose one of them. Braces and backslashes are
    // syntax, both in text and in a font name, and need escapes. The Symbol row uses as a text
    // font the font that bullets are written with, so the two must not be confused. Sizes 1 and
    // 3276 are the ends of the range.
    const std::vector<TRoundTripCase> cases = {
        {"empty", {}},
        {"one empty paragraph", {{Para({})}}},
        {"plain line", {{Para({{"End-User License Agreement", sans}})}}},
        {"trailing empty paragraph", {{Para({{"a", sans}}), Para({})}}},
        {"styles in one line",
         {{Para({{"plain ", sans},
                 {"bold", Fmt("MS Sans Serif", 16, true)},
                 {" italic", Fmt("MS Sans Serif", 16, false, true)},
                 {" under", Fmt("MS Sans Serif", 16, false, false, true)},
                 {" all", Fmt("Arial", 28, true, true, true)}})}}},
        {"alignments",
         {{Para({{"left", sans}}), Para({{"centre", sans}}, TParagraphAlign::Center),
           Para({{"right", sans}}, TParagraphAlign::Right), Para({{"justified", sans}}, TParagraphAlign::Justify)}}},
        {"bullets", {{Para({{"first", sans}}, TParagraphAlign::Left, true), Para({{"second", sans}}, TParagraphAlign::Center, true),
                      Para({{"after", sans}})}}},
        {"Symbol as a text font with bullets",
         {{Para({{"abc", Fmt("Symbol", 20)}}, TParagraphAlign::Left, true)}}},
        {"escapes", {{Para({{"back\\slash {braces} tab\there line\u2028break", sans}})}}},
        {"code page and Unicode",
         {{Para({{"caf\u00e9 \u20ac5 \u2014 \u0416\u0436 \u65e5\u672c \U0001F600 end?", sans}})}}},
        {"font without a name", {{Para({{"no font", Fmt("", 24)}, {"named", Fmt("Times New Roman", 24)}})}}},
        {"font name needing escapes", {{Para({{"x", Fmt("Caf\u00e9 {Sans}", 18)}})}}},
        {"sizes at the limits", {{Para({{"tiny", Fmt("A", 1)}, {"huge", Fmt("A", 3276)}})}}},
        {"leading space after a control word", {{Para({{"  two spaces", sans}, {" 1", Fmt("A", 16, true)}})}}},
    };
    for (const auto& c : cases) {
        const std::string rtf = WriteRtf(c.Document);
        TRichDocument back;
        // A throw ends the whole test here, since there would be no document to compare; a mere
        // mismatch below lets the remaining cases run.
        ASSERT_NO_THROW(back = ReadRtf(rtf)) << c.Name;
        // The described forms come first because their difference is readable and is printed with
        // the RTF in between; the comparison after it also covers whatever Describe might not
        // show.
        EXPECT_EQ(Describe(back), Describe(c.Document)) << c.Name << "\n" << rtf;
        EXPECT_EQ(back, c.Document) << c.Name;
    }
}

TEST(RichText, WrittenBytesAreSevenBitWithCrLfLines) {
    const TRichDocument doc{{Para({{"\u00e9\u20ac\u0416", Fmt("Arial", 20, true)}}, TParagraphAlign::Center, true)}};
    const std::string rtf = WriteRtf(doc);
    EXPECT_EQ(rtf,
              "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil\\fcharset2 Symbol;}}\r\n"
              "\\uc1\r\n"
              "\\pard{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}\\fi-360\\li360\\qc"
              "{\\f0\\fs20\\b \\'e9\\'80\\u1046?}\\par\r\n"
              "}\r\n");
}

struct TReadCase {
    const char* Name;
    const char* Rtf;
    const char* Expected;  // Describe() of the document read
};

TEST(RichText, ReadsWhatOtherEditorsWrite) {
    const std::vector<TReadCase> cases = {
        {"word processor file with tables to skip",
         "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman Times New Roman;}}\r\n"
         "{\\colortbl ;\\red255\\green0\\blue0;}\r\n{\\stylesheet{\\s0 Normal;}}{\\info{\\title Secret}{\\author Me}}\r\n"
         "{\\*\\generator Riched20 10.0;}\\viewkind4\\uc1\\pard\\f0\\fs20 Hello \\b World\\b0 !\\par\r\n"
         "\\pard\\qc\\f1\\fs24\\i centred\\i0\\par\r\n}",
         "[align 0](Arial 20)Hello (Arial 20 b)World(Arial 20)!\n[align 1](Times New Roman 24 i)centred\n"},
        {"old-style bullets",
         "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0"
         "{\\pntxtb\\'B7}}\\fi-720\\li720\\f0\\fs16 one\\par{\\pntext\\f1\\'B7\\tab}two\\par\\pard three\\par}",
         "[align 0 bullet](Arial 16)one\n[align 0 bullet](Arial 16)two\n[align 0](Arial 16)three\n"},
        {"list overrides and list text",
         "{\\rtf1\\deff0{\\fonttbl\\f0\\fnil Calibri;}{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23{\\leveltext\\'01\\u-3913 ?;}}}}"
         "\\pard\\ls1{\\listtext\\'b7\\tab}item\\par\\pard plain\\par}",
         "[align 0 bullet](Calibri 24)item\n[align 0](Calibri 24)plain\n"},
        {"Unicode with fallbacks and skip counts",
         "{\\rtf1\\ansi\\uc1 a\\u8364?b\\uc2\\u1046\\'c6\\'e6c{\\uc0\\u26085}\\uc1\\u-10179?\\u-8704?d}",
         "[align 0]( 24)a\u20acb\u0416c\u65e5\U0001F600d\n"},
        {"code page bytes and symbols",
         "{\\rtf1 caf\\'e9 \\'80 \\~\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote\\{\\}\\\\\\-x\\_y}",
         "[align 0]( 24)caf\u00e9 \u20ac \u00a0\u2014\u2013\u2022\u2018\u2019\u201c\u201d{}\\x\u2011y\n"},
        {"pictures, binary data and fields",
         "{\\rtf1{\\pict\\pngblip 89504e47}{\\*\\shppict{\\pict\\bin5 {}}\\x}}{\\field{\\*\\fldinst HYPERLINK \"u\"}{\\fldrslt link}}"
         "\\line next\\tab col}",
         "[align 0]( 24)link\u2028next\tcol\n"},
        {"unknown ignorable destinations and formatting resets",
         "{\\rtf1{\\fonttbl{\\f2{\\*\\panose 020b}Verdana{\\*\\falt Ver};}}\\f2\\fs30\\b\\i\\ul A{\\*\\unknown hidden}"
         "\\plain B\\f2\\ulnone C\\uldb D\\ul0 E}",
         "[align 0](Verdana 30 b i u)A( 24)B(Verdana 24)C(Verdana 24 u)D(Verdana 24)E\n"},
        {"line ends inside text and escaped line end",
         "{\\rtf1 one\r\ntwo\\\r\nthree\\par\\par}",
         "[align 0]( 24)onetwo\n[align 0]( 24)three\n[align 0]\n"},
        {"unbalanced end and text after the document",
         "{\\rtf1 first\\par{\\b second",
         "[align 0]( 24)first\n[align 0]( 24 b)second\n"},
        {"after the closing brace", "{\\rtf1 in}out", "[align 0]( 24)in\n"},
        {"half of a pair before a brace", "{\\rtf1 a{\\u-10179}b\\u-10179}", "[align 0]( 24)a\ufffdb\ufffd\n"},
        {"hex escape that is broken", "{\\rtf1 a\\'zzb\\'4}", "[align 0]( 24)azzb4\n"},
        {"font sizes out of range", "{\\rtf1\\fs0 a\\fs-4 b\\fs99999 c}", "[align 0]( 24)ab( 3276)c\n"},
    };
    for (const auto& c : cases) {
        TRichDocument doc;
        ASSERT_NO_THROW(doc = ReadRtf(c.Rtf)) << c.Name;
        // Text without a font shows an empty name and the default size of 24 half points, hence
        // the many "( 24)" in the table. Sizes of zero or below leave the current size alone,
        // while 99999 is cut to 3276.
        EXPECT_EQ(Describe(doc), c.Expected) << c.Name;
    }
}

TEST(RichText, RefusesWhatIsNoRichText) {
    // The signature has to be the very first bytes: a leading space or an extra brace is enough
    // for a refusal, as is a misspelt control word.
    for (const std::string bytes : {"", "plain text", "{\\rt1 x}", " {\\rtf1 x}", "{{\\rtf1 x}}"}) {
        try {
            ReadRtf(bytes);
            // Records the failure and goes on with the next input. An exception of another type is
            // not caught below and fails the test as well.
            ADD_FAILURE() << "read: " << bytes;
        } catch (const ERichTextError& e) {
            EXPECT_STREQ(e.what(), "The file is not in rich text format.");
        }
    }
    EXPECT_TRUE(ReadRtf("{\\rtf").Paragraphs.empty());  // the header alone: rich text without content
}

TEST(RichText, DeepNestingIsRefusedWithItsLine) {
    std::string rtf = "{\\rtf1\n\n";
    for (int k = 0; k < kMaxRtfGroupDepth; ++k) rtf += "{";
    try {
        ReadRtf(rtf);
        FAIL() << "no error";
    } catch (const ERichTextError& e) {
        EXPECT_STREQ(e.what(), "Line 3: the rich text nests its groups too deeply.");
    }
    // One level less reads.
    rtf = "{\\rtf1 ";
    // Counting from 1 adds one brace fewer, so the depth is exactly the limit. None of the groups
    // is closed, and the text must still arrive.
    for (int k = 1; k < kMaxRtfGroupDepth; ++k) rtf += "{";
    rtf += "deep";
    EXPECT_EQ(Describe(ReadRtf(rtf)), "[align 0]( 24)deep\n");
}

TEST(RichText, BinaryLengthBeyondTheEndStopsReading) {
    // The length is the largest 32-bit signed value, so adding it to a read position could
    // overflow. It must swallow the rest of the input instead, including the closing braces and
    // the text after them.
    EXPECT_TRUE(ReadRtf("{\\rtf1{\\pict\\bin2147483647 ab}} more").Paragraphs.empty());
    // A negative length skips nothing: the space ends the control word and "b" is kept as text.
    EXPECT_EQ(Describe(ReadRtf("{\\rtf1 a\\bin-5 b}")), "[align 0]( 24)ab\n");
}

}  // namespace
