/*
 * Checks the reader that turns form text into a tree of objects, and the loader that takes a
 * picture out of a binary property. Two helpers keep the tables short: one wraps a single property
 * in a window and returns its value, the other turns a refused text into its message. Good text is
 * judged by the tree it gives, bad text by the exact message with its line number, and the limits
 * by input that goes just past them. The last test puts a class name and a size in front of real
 * picture files and compares the bytes that come back with the file that went in.
 */
#include "FormPicture.h"
#include "FormReader.h"
#include "Jpeg.h"
#include "LittleEndian.h"
#include "PictureLoader.h"
#include "TestSupport.h"
#include "uOVForms.h"

#include <gtest/gtest.h>

namespace {

// The value of the one property of a window holding it.
TFormValue ValueOf(const std::string& property) {
    const auto root = ReadFormText("object W: TForm\r\n  " + property + "\r\nend\r\n");
    EXPECT_EQ(root->Properties.size(), 1u);
    // EXPECT_EQ records a failure and goes on, so at() matters here: on an empty list it throws
    // instead of reading past the end.
    return root->Properties.at(0).Value;
}

// Gives the message of a refused text, or a fixed phrase when the text reads, so both outcomes fit
// one string comparison. The tree itself is dropped. An exception of another type is not caught
// and fails the calling test.
std::string ReadError(const std::string& text, const std::vector<std::string>& classes = {}) {
    try {
        ReadFormText(text, classes);
    } catch (const EFormReadError& e) {
        return e.what();
    }
    return "(no error)";
}

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

}  // namespace

TEST(FormReader, ReadsObjectsPropertiesAndChildrenInOrder) {
    const auto root = ReadFormText(
        "object MainWindow: TfmOVCOnfigWindow\n"
        "  Left = 10\n"
        "  Font.Style = [fsBold]\n"
        "  object Panel1: TPanel [2]\n"
        "    object TLabel\n"
        "      Caption = 'x'\n"
        "    end\n"
        "  end\n"
        "  inherited Image1: TImage\n"
        "  end\n"
        "end\n");
    EXPECT_EQ(root->Name, "MainWindow");
    EXPECT_EQ(root->ClassName, "TfmOVCOnfigWindow");
    // ASSERT rather than EXPECT, because the lines below index into the list and must not run when
    // it is too short.
    ASSERT_EQ(root->Properties.size(), 2u);
    EXPECT_EQ(root->Properties[1].Name, "Font.Style");
    EXPECT_EQ(root->Properties[1].Line, 3);
    ASSERT_EQ(root->Children.size(), 2u);
    EXPECT_EQ(root->Children[0]->Name, "Panel1");
    EXPECT_EQ(root->Children[0]->Line, 4);
    // With no colon in the header the single word is the class, so "object TLabel" gives an object
    // with an empty name.
    EXPECT_EQ(root->Children[0]->Children[0]->Name, "");
    EXPECT_EQ(root->Children[0]->Children[0]->ClassName, "TLabel");
    EXPECT_EQ(root->Children[1]->Keyword, TFormObject::Inherited);
    // The lookup ignores case: the property was written "Left" and is found as "LEFT". A name that
    // is absent gives a null pointer, not an exception.
    EXPECT_EQ(root->FindProperty("LEFT")->Value.Int, 10);
    EXPECT_EQ(root->FindProperty("Top"), nullptr);
}

TEST(FormReader, EveryValueFormDecodes) {
    // Each row lists all four fields, and those its kind does not use stay zero or empty, so a
    // value that leaks into the wrong field is caught. Character codes join the quoted parts
    // around them: #65#$42'C' is 65, then hexadecimal 42, then C, giving ABC. Code 233 comes out
    // as the single byte E9, while 8364 becomes the three UTF-8 bytes E2 82 AC. The largest
    // Integer row is exactly INT64_MAX.
    const struct {
        const char* Property;
        TFormValue::TKind Kind;
        int64_t Int;
        double Real;
        const char* Text;
    } scalars[] = {
        {"Left = 10", TFormValue::Integer, 10, 0, ""},
        {"Left = -10", TFormValue::Integer, -10, 0, ""},
        {"Left = +7", TFormValue::Integer, 7, 0, ""},
        {"Color = $00FF8040", TFormValue::Integer, 0xFF8040, 0, ""},
        {"Color = -$10", TFormValue::Integer, -16, 0, ""},
        {"Big = 9223372036854775807", TFormValue::Integer, INT64_MAX, 0, ""},
        {"Ratio = 1.5", TFormValue::Float, 0, 1.5, ""},
        {"Ratio = -2.5E3", TFormValue::Float, 0, -2500, ""},
        {"Ratio = 1.25e-2", TFormValue::Float, 0, 0.0125, ""},
        {"Cost = 12.50c", TFormValue::Float, 0, 12.5, ""},
        {"Caption = 'It''s'", TFormValue::String, 0, 0, "It's"},
        {"Caption = ''", TFormValue::String, 0, 0, ""},
        {"Caption = 'a'#13#10'b'", TFormValue::String, 0, 0, "a\r\nb"},
        {"Caption = #65#$42'C'", TFormValue::String, 0, 0, "ABC"},
        {"Caption = 'caf'#233", TFormValue::String, 0, 0, "caf\xE9"},
        {"Caption = #8364", TFormValue::String, 0, 0, "\xE2\x82\xAC"},
        {"Caption = 'one ' +\r\n    'two' +\r\n    #33", TFormValue::String, 0, 0, "one two!"},
        {"Align = alClient", TFormValue::Identifier, 0, 0, "alClient"},
        {"PopupMenu = Form1.Menu1", TFormValue::Identifier, 0, 0, "Form1.Menu1"},
    };
    for (const auto& c : scalars) {
        const TFormValue v = ValueOf(c.Property);
        EXPECT_EQ(v.Kind, c.Kind) << c.Property;
        EXPECT_EQ(v.Int, c.Int) << c.Property;
        EXPECT_DOUBLE_EQ(v.Real, c.Real) << c.Property;
        EXPECT_EQ(v.Text, c.Text) << c.Property;
    }

    const TFormValue set = ValueOf("Font.Style = [fsBold, fsItalic]");
    ASSERT_EQ(set.Kind, TFormValue::Set);
    ASSERT_EQ(set.Items.size(), 2u);
    EXPECT_EQ(set.Items[1].Text, "fsItalic");
    EXPECT_TRUE(ValueOf("Anchors = []").Items.empty());

    // List items are parted by white space alone and may be lists themselves: 'a', 'b c', 3 and (4
    // 5) make four items, the last holding two.
    const TFormValue list = ValueOf("Items.Strings = (\r\n    'a'\r\n    'b c'\r\n    3 (4 5))");
    ASSERT_EQ(list.Kind, TFormValue::List);
    ASSERT_EQ(list.Items.size(), 4u);
    EXPECT_EQ(list.Items[1].Text, "b c");
    EXPECT_EQ(list.Items[2].Int, 3);
    EXPECT_EQ(list.Items[3].Items.size(), 2u);

    // Each element is its own list of properties, closed by its own "end". The second one has an
    // index in brackets and no properties, and must still count as an element.
    const TFormValue coll =
        ValueOf("Columns = <\r\n  item\r\n    Width = 10\r\n    Caption = 'x'\r\n  end\r\n  item [1]\r\n  end>");
    ASSERT_EQ(coll.Kind, TFormValue::Collection);
    ASSERT_EQ(coll.Elements.size(), 2u);
    EXPECT_EQ(coll.Elements[0][1].Name, "Caption");
    EXPECT_TRUE(coll.Elements[1].empty());
    EXPECT_TRUE(ValueOf("Columns = <>").Elements.empty());

    // Hexadecimal digits pair up across line breaks and in either case, so 0A0b and FF give three
    // bytes.
    const TFormValue bin = ValueOf("Data = {\r\n    0A0b\r\n    FF}");
    ASSERT_EQ(bin.Kind, TFormValue::Binary);
    EXPECT_EQ(bin.Bytes, (std::vector<uint8_t>{0x0A, 0x0B, 0xFF}));
}

TEST(FormReader, AMalformedTextNamesItsLine) {
    const struct {
        const char* Text;
        const char* Error;
    } cases[] = {
        {"garbage", "Line 1: 'object' expected"},
        {"", "Line 1: 'object' expected"},
        {"object A: TForm\n  Left 10\nend", "Line 2: '=' expected"},
        {"object A: TForm\n  Caption = 'abc\nend", "Line 2: Unterminated string"},
        {"object A: TForm\n  Left = 10\n", "Line 3: 'end' expected"},
        {"object A: TForm\n  Left = )\nend", "Line 2: Invalid property value"},
        {"object A: TForm\n  Left =", "Line 2: Property value expected"},
        {"object A: TForm\n  Left = 12abc\nend", "Line 2: Invalid number"},
        {"object A: TForm\n  Big = 9223372036854775808\nend", "Line 2: Number too large"},
        {"object A: TForm\n  Style = [fsBold fsItalic]\nend", "Line 2: ',' expected"},
        {"object A: TForm\n  Style = [fsBold, 'x']\nend", "Line 2: Set element expected"},
        {"object A: TForm\n  Caption = 'x' +\n    5\nend", "Line 3: String expected after '+'"},
        {"object A: TForm\n  Data = {0A0}\nend", "Line 2: Binary value with an odd number of digits"},
        {"object A: TForm\n  Data = {\n  0A\n  0G}\nend", "Line 4: Invalid binary value"},
        {"object A: TForm\n  Data = {0A", "Line 2: Binary value not closed by '}'"},
        {"object A: TForm\n  Cols = <\n  item\n    A = 1\n  >\nend", "Line 5: Property name expected"},
        {"object A: TForm\n  Cols = <\n  thing\n  end>\nend", "Line 3: 'item' expected"},
        {"object A: TForm\n  object B: TPanel\n  end\n  Left = 1\nend", "Line 4: 'end' expected"},
        {"object A: TForm\nend\nextra", "Line 3: Text after the last 'end'"},
        {"object A: TForm\r  X = ~\rend", "Line 2: Invalid character (code 126)"},
        {"object A: TForm\r\n  Caption = #1114112\r\nend", "Line 2: Character code out of range"},
        {"object : TForm\nend", "Line 1: Class name expected"},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadError(c.Text), c.Error) << c.Text;

    // Unknown classes are refused when the classes are given.
    EXPECT_EQ(ReadError("object A: TForm\n  object B: TFoo\n  end\nend", DesignedWindowClasses()),
              "Line 2: Class TFoo not found");
    // Class names are matched without regard to case, for the window as well as for the objects in
    // it.
    EXPECT_EQ(ReadError("object A: tfmovconfigwindow\n  object B: tmybutton\n  end\nend", DesignedWindowClasses()),
              "(no error)");
}

TEST(FormReader, LimitsAreCheckedBeforeAnythingGrowsPastThem) {
    // Builds a chain of objects, each inside the one before, with every header on its own line.
    // The outermost object counts as the first level.
    const auto nested = [](int depth) {
        std::string s;
        for (int i = 0; i < depth; ++i) s += "object O" + std::to_string(i) + ": TPanel\n";
        for (int i = 0; i < depth; ++i) s += "end\n";
        return s;
    };
    EXPECT_EQ(ReadError(nested(kMaxFormNesting)), "(no error)");
    EXPECT_EQ(ReadError(nested(kMaxFormNesting + 1)), "Line 65: Nested more than 64 levels deep");
    // Brackets of nested lists count towards the same limit as objects, so a long run of them ends
    // in an ordinary error.
    EXPECT_EQ(ReadError("object A: TForm\n  X = " + std::string(200000, '(')),
              "Line 2: Nested more than 64 levels deep");

    std::string many = "object A: TForm\n  X = (";
    // The loop runs one step past the limit, so the values alone exceed it, before the window and
    // the list are counted.
    for (size_t i = 0; i <= kMaxFormNodes; ++i) many += "1 ";
    EXPECT_EQ(ReadError(many + ")\nend"), "Line 2: More than 1048576 objects and values");

    // Two digits make one byte, so 2 * limit + 2 digits are one byte too many. The count stays
    // even, which keeps the odd-digit error out of the way.
    const std::string bigBinary =
        "object A: TForm\n  Data = {" + std::string(2 * kMaxFormBinaryBytes + 2, 'A') + "}\nend";
    EXPECT_EQ(ReadError(bigBinary), "Line 2: Binary value too large");
    EXPECT_EQ(ReadError(std::string(kMaxFormTextBytes + 1, ' ')), "Line 1: The form text is larger than 64 MB");
}

TEST(FormPicture, ClassNamesAndSizesInFrontOfThePictureFile) {
    TBitmap32 source(5, 3);
    source.Clear(Color32(10, 20, 30));
    const std::vector<uint8_t> bmp = EncodeBmp(source);
    const std::vector<uint8_t> jpeg = EncodeJpeg(source, 90);
    const std::vector<uint8_t> gif = ReadFileBytes(SourceDir() + "/tests/fuzz/seeds/picture/tiny.gif");
    // Gives the file's length as four little-endian bytes. The string is built from a pointer
    // range because the length holds zero bytes, at which a C string would end.
    const auto size = [](const std::vector<uint8_t>& file) {
        uint8_t b[4];
        PutLE32(b, uint32_t(file.size()));
        return std::string(b, b + 4);
    };
    const auto cat = [](std::string head, const std::vector<uint8_t>& file) {
        std::vector<uint8_t> v(head.begin(), head.end());
        v.insert(v.end(), file.begin(), file.end());
        return v;
    };
    // The byte before a class name is its length: 7 for TBitmap, 10 for TJPEGImage, 9 for
    // TGIFImage. A null File marks the row whose size cannot be right; the other pointers refer to
    // the vectors above, which outlive the table.
    const struct {
        const char* Name;
        std::vector<uint8_t> Data;
        const std::vector<uint8_t>* File;
    } cases[] = {
        {"picture property, bitmap", cat("\x07TBitmap" + size(bmp), bmp), &bmp},
        {"picture property, JPEG", cat("\x0ATJPEGImage" + size(jpeg), jpeg), &jpeg},
        {"picture property, GIF without a size", cat("\x09TGIFImage", gif), &gif},
        {"bitmap property", cat(size(bmp), bmp), &bmp},
        {"bare file", bmp, &bmp},
        // A size larger than what follows is not honoured.
        {"size too large", cat("\x07TBitmap" + size(std::vector<uint8_t>(bmp.size() + 9)), bmp), nullptr},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> file = FormPictureFileBytes(c.Data);
        if (c.File) {
            EXPECT_EQ(file, *c.File) << c.Name;
            // A new bitmap for each row, so a picture left from an earlier row cannot hide a load
            // that produced nothing.
            TBitmap32 out;
            EXPECT_NO_THROW(LoadFormPicture(c.Data, out)) << c.Name;
            EXPECT_FALSE(out.Empty()) << c.Name;
        } else {
            // The class name is still taken off, but the four size bytes stay in front of the
            // bitmap, hence its length plus 4.
            EXPECT_EQ(file.size(), bmp.size() + 4) << c.Name;
        }
    }
    TBitmap32 out;
    // A known class name does not make up for bytes that are no picture: the loader still refuses
    // them, as it does empty data.
    EXPECT_THROW(LoadFormPicture(Bytes("\x07TBitmapnot a picture"), out), EPictureFormatError);
    EXPECT_THROW(LoadFormPicture({}, out), EPictureFormatError);
}
