// Designed windows built from their form text: each kind of value lands on
// its control, alignment and anchors place the controls, bad texts raise
// with their line, and the project's CoolBlue window comes out with its
// controls at their bounds and in their colours.
#include "ComponentFromText.h"
#include "GifBuilder.h"
#include "CreatorGuiTestKit.h"
#include "FormValues.h"
#include "MyBevel.h"
#include "MyMemo.h"
#include "MyShape.h"
#include "TBitBtn.h"
#include "TCheckBox.h"
#include "TEdit.h"
#include "TLabel.h"
#include "TPageControl.h"
#include "TPanel.h"
#include "TTabSheet.h"
#include "uMyButton.h"
#include "uOVForms.h"
#include "uOVPreview.h"
#include "uOVThumbnail2.h"

#include <QTest>
#include <QToolButton>
#include <cstdio>

namespace {

std::string Window(const std::string& body, const std::string& head = "  ClientWidth = 400\n  ClientHeight = 300\n") {
    return "object W: TfmOVCOnfigWindow\n" + head + body + "end\n";
}

// Looks a control up by name and casts it to the class the test expects. A missing control and one
// of another class both give null from the cast, and the failure is recorded under the name that
// was looked for.
template <class T>
T* Find(TfmOVCOnfigWindow& w, const char* name) {
    auto* control = qobject_cast<T*>(w.FindControl(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// A picture property's data: "TBitmap" with its length, the file's size,
// then a Windows bitmap of the colours given (w x h, one colour per row).
std::string BitmapData(int w, int h, TColor32 top, TColor32 rest) {
    // The whole bitmap is filled with the second colour first, then row 0 is painted over with the
    // first, so a test can tell the top of a picture from its bottom.
    TBitmap32 b = SolidBitmap(w, h, rest);
    b.FillRect({0, 0, w, 1}, top);
    const std::vector<uint8_t> file = EncodeBmp(b);
    std::string hex = "{\n07544269746D6170";
    const uint32_t size = uint32_t(file.size());
    // Room for two hex digits and the terminating zero.
    char buf[3];
    // The size goes out lowest byte first: a size of 0x1234 is written as 34120000.
    for (int i = 0; i < 4; ++i) {
        std::snprintf(buf, sizeof buf, "%02X", (size >> (8 * i)) & 0xFF);
        hex += buf;
    }
    for (size_t i = 0; i < file.size(); ++i) {
        // Breaks the digits after each 32 bytes, and before the first, so the data spans several
        // lines of the form text. Tests that check error lines use HexData instead, which stays on
        // one line.
        if (i % 32 == 0) hex += "\n";
        std::snprintf(buf, sizeof buf, "%02X", file[i]);
        hex += buf;
    }
    return hex + "}";
}

// A picture property's data: a GIF of one pixel on a logical screen of
// w x h, which the screen's size makes a picture of that size.
// Picture data as a designed-window file writes it.
std::string HexData(const std::vector<uint8_t>& bytes) {
    // Writes all bytes on a single line, so a picture property adds exactly one line to the form
    // text and the lines after it can be counted by hand.
    std::string hex = "{";
    char buf[3];
    for (const uint8_t b : bytes) {
        std::snprintf(buf, sizeof buf, "%02X", b);
        hex += buf;
    }
    return hex + "}";
}

// Width and height are each written as two bytes, low byte first: 16384 becomes 00 40 and 65535,
// the largest that fits, becomes FF FF. The data is 35 bytes long whatever size it claims, so a
// test can claim a huge picture without making its pixels.
std::string GifScreenData(int w, int h) {
    return HexData({'G', 'I', 'F', '8', '9', 'a', uint8_t(w), uint8_t(w >> 8), uint8_t(h), uint8_t(h >> 8),
                    0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, 0x3B});
}

// A GIF whose one image fills its screen: data that can hold its size.
std::string GifFilledData(int w, int h) {
    // Gives the builder one palette index per pixel, all of them 1, the white entry. Both factors
    // are widened to size_t before they are multiplied, so the product is not computed in int.
    return HexData(TGifBuilder(w, h, {{0, 0, 0}, {255, 255, 255}})
                       .Image(0, 0, w, h, std::vector<uint8_t>(size_t(w) * size_t(h), 1))
                       .Bytes());
}

// Answers index 15 with a colour unlike the other colours used in the test, so a control showing
// 1, 2, 3 must have asked this function. Other indexes keep their default colours.
TColor TestSystemColor(int index) { return index == 15 ? RGBColor(1, 2, 3) : DefaultSystemColor(index); }

// GoogleTest makes a new fixture for each test, so the application object exists before the test
// body builds its first widget. The windows are locals of the body and are gone before the
// application is destroyed.
struct TFormTest : ::testing::Test {
    TCreatorApplication App;
};

}  // namespace

// Reads a window with its own properties set and checks them in three stages: as read, after the
// frame options are applied, and with defaults in place of the missing properties.
TEST_F(TFormTest, WindowTakesItsSizeCaptionColourFontAndFrameOptions) {
    const auto w = ComponentFromText(Window(
        "  Caption = 'My '#39'saver'#39\n  Color = $00F4E6D9\n  Font.Name = 'Tahoma'\n  Font.Height = -13\n"
        "  Font.Style = [fsBold, fsItalic]\n  Font.Color = clRed\n  NoFrame = True\n  Sizeable = True\n"
        "  ShowButtons = True\n  MaximizeButton = True\n  MinimizeButton = True\n  MaximizeOnShow = True\n"));
    EXPECT_EQ(w->objectName(), "W");
    EXPECT_EQ(w->size(), QSize(400, 300));
    // In form text a quoted piece and #39, the character with code 39, join without a separator,
    // so the caption's two #39 become the apostrophes around saver.
    EXPECT_EQ(w->windowTitle(), "My 'saver'");
    // Colour numbers hold blue, green and red from the high byte down: $00F4E6D9 is blue F4, green
    // E6 and red D9, the reverse of QColor's argument order.
    EXPECT_EQ(w->palette().color(QPalette::Window), QColor(0xD9, 0xE6, 0xF4));
    EXPECT_EQ(w->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(w->font().family(), "Tahoma");
    // A negative Font.Height is a height in pixels with the sign dropped: -13 gives 13.
    EXPECT_EQ(w->font().pixelSize(), 13);
    EXPECT_TRUE(w->font().bold() && w->font().italic() && !w->font().underline());
    EXPECT_TRUE(w->NoFrame && w->Sizeable && w->ShowButtons && w->MaximizeButton && w->MinimizeButton &&
                w->MaximizeOnShow);
    // After this call NoFrame shows up as the frameless flag and MaximizeOnShow as the maximised
    // state. The argument tells whether the window is rendered as a thumbnail.
    w->ApplyFrameOptions(false);
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
    w->ApplyFrameOptions(true);  // rendered as a thumbnail: not maximised
    EXPECT_FALSE(w->windowState() & Qt::WindowMaximized);

    // Defaults: 588 x 478, the button face; an outer size loses the frame.
    const auto plain = ComponentFromText("object P: TForm\nend\n");
    EXPECT_EQ(plain->size(), QSize(588, 478));
    // Without a Caption the title is this fixed text, neither the object's name P nor the class
    // name in the form text.
    EXPECT_EQ(plain->windowTitle(), "fmOVCOnfigWindow");
    const auto outer = ComponentFromText("object P: TForm\n  Width = 308\n  Height = 227\nend\n");
    // The frame takes 8 pixels from the width and 27 from the height: 308 - 8 = 300 and 227 - 27 =
    // 200.
    EXPECT_EQ(outer->size(), QSize(300, 200));
}

// Panels give their colour by name, as a number, as a system colour in both spellings, by default
// and through the parent.
TEST_F(TFormTest, ColoursByNameNumberAndSystemColour) {
    // Replaces the source of system colours before the window is built, because the controls look
    // their colours up while the text is read.
    SetSystemColorFunction(TestSystemColor);
    const auto w = ComponentFromText(Window(
        "  object a: TPanel\n    Color = clTeal\n  end\n"
        "  object b: TPanel\n    Color = $0000FF80\n  end\n"
        "  object c: TPanel\n    Color = clBtnFace\n  end\n"
        "  object d: TPanel\n    Color = -16777201\n  end\n"
        "  object e: TPanel\n  end\n"
        "  object f: TPanel\n    Color = clRed\n    ParentColor = True\n  end\n"));
    // Runs before the checks, which still expect 1, 2, 3 for system colours: the controls must
    // hold plain colours in their palettes by now and not look them up again.
    InstallSystemColors();
    EXPECT_EQ(Find<TPanel>(*w, "a")->palette().color(QPalette::Window), QColor(0, 128, 128));
    // $0000FF80 has no blue, green FF and red 80.
    EXPECT_EQ(Find<TPanel>(*w, "b")->palette().color(QPalette::Window), QColor(0x80, 0xFF, 0));
    EXPECT_EQ(Find<TPanel>(*w, "c")->palette().color(QPalette::Window), QColor(1, 2, 3));
    // -16777201 is 0xFF00000F as a signed 32-bit number. Its low byte, 15, is the system colour
    // index, the same one clBtnFace stands for.
    EXPECT_EQ(Find<TPanel>(*w, "d")->palette().color(QPalette::Window), QColor(1, 2, 3));
    EXPECT_EQ(Find<TPanel>(*w, "e")->palette().color(QPalette::Window), QColor(1, 2, 3));  // a panel's own default
    // ParentColor = True comes after Color = clRed in the text and wins, so the panel shows the
    // window's colour.
    EXPECT_EQ(Find<TPanel>(*w, "f")->palette().color(QPalette::Window), w->palette().color(QPalette::Window));
}

// Three labels: one with its properties set explicitly, one hidden and disabled, and one that
// sizes itself to its caption.
TEST_F(TFormTest, LabelsTakeBoundsCaptionTextLayoutTagHintsCursorAndVisibility) {
    const auto w = ComponentFromText(Window(
        "  ShowHint = True\n"
        "  object lbl: TLabel\n    Left = 10\n    Top = 20\n    Width = 120\n    Height = 30\n    AutoSize = False\n"
        "    Caption = '&Next'\n    Alignment = taCenter\n    Layout = tlCenter\n    WordWrap = True\n"
        "    Transparent = True\n    Tag = 5\n    Hint = 'Short|Long help'\n    Cursor = crHandPoint\n"
        "    Font.Color = clBlue\n    Font.Height = -19\n    Font.Style = [fsUnderline]\n    ParentFont = False\n  end\n"
        "  object hidden: TLabel\n    Caption = 'x'\n    Visible = False\n    Enabled = False\n    ShowHint = False\n"
        "    Hint = 'never'\n  end\n"
        "  object sized: TLabel\n    Left = 200\n    Caption = 'A longer caption'\n  end\n"));
    TLabel* lbl = Find<TLabel>(*w, "lbl");
    EXPECT_EQ(lbl->geometry(), QRect(10, 20, 120, 30));
    // The caption keeps its ampersand, which marks the shortcut letter. Removing it is a matter of
    // drawing, not of reading.
    EXPECT_EQ(lbl->Caption(), "&Next");
    EXPECT_EQ(lbl->Alignment(), Qt::AlignHCenter);
    EXPECT_EQ(lbl->Layout(), TLabel::tlCenter);
    EXPECT_TRUE(lbl->WordWrap());
    EXPECT_TRUE(lbl->Transparent());
    EXPECT_EQ(lbl->Tag, 5);
    // The part of the hint before the bar becomes the tool tip. The label has no ShowHint of its
    // own and takes True from the window.
    EXPECT_EQ(lbl->toolTip(), "Short");
    EXPECT_EQ(lbl->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(lbl->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    // Font.Height = -19 gives 19 pixels. The font properties stand before ParentFont = False in
    // the text, which must not undo them.
    EXPECT_EQ(lbl->font().pixelSize(), 19);
    EXPECT_TRUE(lbl->font().underline());
    TLabel* hidden = Find<TLabel>(*w, "hidden");
    EXPECT_TRUE(hidden->isHidden());
    EXPECT_FALSE(hidden->isEnabled());
    // The label's own ShowHint = False overrides the window's True, so its hint text does not
    // become a tool tip.
    EXPECT_TRUE(hidden->toolTip().isEmpty());
    // AutoSize: the caption's width, wider than the default 65.
    TLabel* sized = Find<TLabel>(*w, "sized");
    EXPECT_GT(sized->width(), 65);
    EXPECT_EQ(sized->x(), 200);
}

// Checks the layout at the designed size of 400 x 300, then after the window grows by 100 both
// ways, then with one aligned panel hidden.
TEST_F(TFormTest, AlignedControlsShareTheirParentAndAnchorsFollowItsSize) {
    const auto w = ComponentFromText(Window(
        "  object bottom: TPanel\n    Top = 250\n    Height = 30\n    Align = alBottom\n  end\n"
        "  object top: TPanel\n    Height = 40\n    Align = alTop\n    BevelOuter = bvNone\n    BorderWidth = 5\n"
        "    object inner: TPanel\n      Width = 50\n      Align = alLeft\n    end\n  end\n"
        "  object client: TPanel\n    Align = alClient\n  end\n"
        "  object right: TPanel\n    Left = 300\n    Top = 100\n    Width = 80\n    Height = 20\n"
        "    Anchors = [akTop, akRight]\n  end\n"
        "  object stretch: TPanel\n    Left = 10\n    Top = 100\n    Width = 100\n    Height = 20\n"
        "    Anchors = [akLeft, akTop, akRight, akBottom]\n  end\n"));
    EXPECT_EQ(Find<QWidget>(*w, "top")->geometry(), QRect(0, 0, 400, 40));
    // The parent is 40 high with a border of 5 and no bevel, which leaves 30 for the left-aligned
    // child, starting at 5, 5. Its own width of 50 is kept.
    EXPECT_EQ(Find<QWidget>(*w, "inner")->geometry(), QRect(5, 5, 50, 30));
    // Align overrides the Top = 250 in the text: a height of 30 at the lower edge of 300 puts the
    // panel at 270.
    EXPECT_EQ(Find<QWidget>(*w, "bottom")->geometry(), QRect(0, 270, 400, 30));
    // The client panel takes what the others leave: it starts at 40, below the top panel, and is
    // 300 - 40 - 30 = 230 high.
    EXPECT_EQ(Find<QWidget>(*w, "client")->geometry(), QRect(0, 40, 400, 230));
    // The window has not been shown, and Qt holds back the resize event of a hidden widget, so the
    // next line asks for the new layout directly.
    w->resize(500, 400);
    w->Realign();
    // Anchored to the right but not to the left, the panel keeps its width and moves by the 100
    // pixels gained: 300 becomes 400.
    EXPECT_EQ(Find<QWidget>(*w, "right")->geometry(), QRect(400, 100, 80, 20));
    // Anchored on all four sides, the panel keeps its corner and grows with the window: 100 + 100
    // wide and 20 + 100 high.
    EXPECT_EQ(Find<QWidget>(*w, "stretch")->geometry(), QRect(10, 100, 200, 120));
    EXPECT_EQ(Find<QWidget>(*w, "bottom")->geometry(), QRect(0, 370, 500, 30));
    // A hidden aligned control takes no room.
    Find<QWidget>(*w, "top")->hide();
    w->Realign();
    // With the top panel hidden the client starts at 0 and is 400 - 30 = 370 high.
    EXPECT_EQ(Find<QWidget>(*w, "client")->geometry(), QRect(0, 0, 500, 370));
}

// Look properties are stored as Qt values where Qt has a match, such as pen and brush styles, and
// as the controls' own enums otherwise.
TEST_F(TFormTest, ShapesBevelsAndPanelsTakeTheirLook) {
    const auto w = ComponentFromText(Window(
        "  object s: TMyShape\n    Shape = stEllipse\n    Brush.Color = clYellow\n    Brush.Style = bsClear\n"
        "    Pen.Color = $000000FF\n    Pen.Width = 3\n    Pen.Style = psDash\n  end\n"
        "  object b: TMyBevel\n    Shape = bsFrame\n    Style = bsRaised\n  end\n"
        "  object p: TPanel\n    Caption = 'Hi'\n    Alignment = taLeftJustify\n    BevelInner = bvLowered\n"
        "    BevelOuter = bvSpace\n    BevelWidth = 2\n    BorderWidth = 3\n  end\n"));
    TMyShape* s = Find<TMyShape>(*w, "s");
    EXPECT_EQ(s->Shape(), TShape::stEllipse);
    EXPECT_EQ(s->Brush().Color, RGBColor(255, 255, 0));
    // bsClear switches the filling off, yet the brush colour checked above is kept.
    EXPECT_EQ(s->Brush().Style, Qt::NoBrush);
    // $000000FF has its low byte set, which is red.
    EXPECT_EQ(s->Pen().Color, RGBColor(255, 0, 0));
    EXPECT_EQ(s->Pen().Width, 3);
    EXPECT_EQ(s->Pen().Style, Qt::DashLine);
    TMyBevel* b = Find<TMyBevel>(*w, "b");
    EXPECT_EQ(b->Shape(), TBevel::bsFrame);
    EXPECT_EQ(b->Style(), TBevel::bsRaised);
    TPanel* p = Find<TPanel>(*w, "p");
    EXPECT_EQ(p->Caption(), "Hi");
    EXPECT_EQ(p->Alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    // Both bevels and the border are taken off each side: 2 + 2 + 3 = 7. An outer bevel of bvSpace
    // takes its width too, whereas bvNone in the alignment test takes nothing.
    EXPECT_EQ(p->ChildArea(), p->rect().adjusted(7, 7, -7, -7));
}

// Covers the controls that carry pictures: images, a glyph button, a picture button with its
// separate states, and a preview.
TEST_F(TFormTest, PicturesGlyphsAndPictureButtons) {
    // The first row is magenta and the rest blue. The two pixel checks on this picture would fail
    // if it were read upside down.
    const std::string bitmap = BitmapData(40, 16, Color32(255, 0, 255), Color32(0, 0, 200));
    const auto w = ComponentFromText(Window(
        "  object img: TImage\n    Picture.Data = " + bitmap +
        "\n    Stretch = True\n    Center = True\n    Proportional = True\n    Transparent = True\n  end\n"
        "  object auto: TImage\n    AutoSize = True\n    Picture.Data = " + bitmap + "\n  end\n"
        "  object broken: TImage\n    Picture.Data = {0102030405}\n  end\n"
        "  object btn: TBitBtn\n    Glyph.Data = " + BitmapData(32, 16, Color32(0, 255, 0), Color32(9, 9, 9)) +
        "\n    Kind = bkCancel\n  end\n"
        "  object pb: TMyButton\n    ButtonUp.Data = " + bitmap +
        "\n    ButtonOver.Data = " + bitmap + "\n    Down = True\n    AllowDown = True\n    Caption = '<'\n"
        "    ShowCaption = True\n    Transparent = False\n  end\n"
        "  object prv: TOVPreview\n    Stretch = True\n  end\n"));
    TImage* img = Find<TImage>(*w, "img");
    EXPECT_EQ(img->Picture().size(), QSize(40, 16));
    EXPECT_EQ(img->Picture().pixelColor(0, 15), QColor(0, 0, 200));
    // The picture keeps its magenta pixels even though the image is set to Transparent.
    EXPECT_EQ(img->Picture().pixelColor(0, 0), QColor(255, 0, 255));
    EXPECT_TRUE(img->Stretch() && img->Center() && img->Proportional() && img->Transparent());
    // The picture of 40 x 16 is scaled by 105 / 40 = 2.625, which makes it 42 high. The space left
    // over is 105 - 42 = 63, and half of it, rounded down, is the top of 31.
    EXPECT_EQ(img->DestRect(), QRect(0, 31, 105, 42));  // 105 wide, centred
    // AutoSize comes before the picture in the text, so the control must take its size when the
    // picture arrives later.
    EXPECT_EQ(Find<TImage>(*w, "auto")->size(), QSize(40, 16));
    // Picture data that cannot be read leaves the picture empty and the window is still built,
    // unlike the bad values further down, which raise.
    EXPECT_TRUE(Find<TImage>(*w, "broken")->Picture().isNull());
    TBitBtn* btn = Find<TBitBtn>(*w, "btn");
    // Kind = bkCancel supplies the text, the modal result 2 and the Cancel flag together, since
    // the form text sets none of them itself.
    EXPECT_EQ(btn->text(), "Cancel");
    EXPECT_EQ(btn->ModalResult, 2);
    EXPECT_TRUE(btn->Cancel);
    // A glyph twice as wide as it is high counts as two pictures side by side: 32 / 16 = 2, each
    // 16 x 16.
    EXPECT_EQ(btn->NumGlyphs(), 2);
    EXPECT_EQ(btn->iconSize(), QSize(16, 16));
    TMyButton* pb = Find<TMyButton>(*w, "pb");
    EXPECT_EQ(pb->ButtonUp().size(), QSize(40, 16));
    EXPECT_FALSE(pb->ButtonOver().isNull());
    // The text has no ButtonDown.Data, so this state stays empty even while the button is down.
    EXPECT_TRUE(pb->ButtonDown().isNull());
    EXPECT_TRUE(pb->Down());  // read before AllowDown, kept
    EXPECT_EQ(pb->Caption(), "<");
    EXPECT_TRUE(pb->ShowCaption());
    EXPECT_FALSE(pb->Transparent());
    EXPECT_TRUE(Find<TOVPreview>(*w, "prv")->Stretch());
}

TEST_F(TFormTest, TextsLinesButtonsAndCheckBoxes) {
    const auto w = ComponentFromText(Window(
        "  object e: TEdit\n    Text = 'hello'\n    ReadOnly = True\n    MaxLength = 10\n    Color = clAqua\n  end\n"
        "  object m: TMyMemo\n    Text = 'a'#13#10'b'#13#10\n    ReadOnly = True\n  end\n"
        "  object l: TMyMemo\n    Lines.Strings = (\n      'x'\n      'y')\n  end\n"
        "  object ok: TButton\n    Caption = '&OK'\n    Default = True\n    ModalResult = 1\n  end\n"
        "  object c: TCheckBox\n    Caption = 'Sound'\n    Checked = True\n  end\n"
        "  object g: TCheckBox\n    State = cbGrayed\n  end\n"));
    TEdit* e = Find<TEdit>(*w, "e");
    EXPECT_EQ(e->text(), "hello");
    EXPECT_TRUE(e->isReadOnly());
    EXPECT_EQ(e->maxLength(), 10);
    // An edit paints its field with the palette's Base role, so Color goes there, while the panels
    // above use Window.
    EXPECT_EQ(e->palette().color(QPalette::Base), QColor(0, 255, 255));
    // #13#10 is a carriage return and a line feed. The text comes back unchanged, including the
    // line break at its end.
    EXPECT_EQ(Find<TMyMemo>(*w, "m")->Text(), "a\r\nb\r\n");
    EXPECT_TRUE(Find<TMyMemo>(*w, "m")->isReadOnly());
    // Here the memo is filled from a string list in brackets, in which each quoted string is one
    // line.
    EXPECT_EQ(Find<TMyMemo>(*w, "l")->Lines(), (std::vector<std::string>{"x", "y"}));
    TButton* ok = Find<TButton>(*w, "ok");
    EXPECT_EQ(ok->text(), "&OK");
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(ok->ModalResult, 1);
    EXPECT_TRUE(Find<TCheckBox>(*w, "c")->isChecked());
    EXPECT_EQ(Find<TCheckBox>(*w, "c")->text(), "Sound");
    EXPECT_EQ(Find<TCheckBox>(*w, "g")->checkState(), Qt::PartiallyChecked);
}

TEST_F(TFormTest, ButtonsWithAModalResultEndTheWindowAndEscapeClicksTheCancelOne) {
    const auto w = ComponentFromText(Window("  object ok: TButton\n    ModalResult = 1\n  end\n"
                                            "  object no: TButton\n    Cancel = True\n    ModalResult = 2\n  end\n"));
    int clicks = 0;
    Find<TButton>(*w, "ok")->OnClick = [&](QWidget*) { ++clicks; };
    // exec() runs its own event loop and returns when the window ends, so the click has to be
    // queued beforehand. The timer of 0 fires once that loop is running.
    QTimer::singleShot(0, [&] { QTest::mouseClick(Find<TButton>(*w, "ok"), Qt::LeftButton); });
    // The handler and the modal result both take effect: the click is counted and exec() returns
    // the button's 1.
    EXPECT_EQ(w->exec(), 1);
    EXPECT_EQ(clicks, 1);
    // The key goes to the window, not to a button. The window finds the Cancel button itself and
    // ends with its result, 2.
    QTimer::singleShot(0, [&] { QTest::keyClick(w.get(), Qt::Key_Escape); });
    EXPECT_EQ(w->exec(), 2);
    // Without a Cancel button Escape does nothing.
    const auto plain = ComponentFromText(Window("  object ok: TButton\n    ModalResult = 1\n  end\n"));
    QTimer::singleShot(0, [&] {
        QTest::keyClick(plain.get(), Qt::Key_Escape);
        EXPECT_TRUE(plain->isVisible());
        // Ends the loop, which would otherwise go on waiting. No button has the result 7, so
        // exec() returning 7 shows that Escape did not end the window first.
        plain->done(7);
    });
    EXPECT_EQ(plain->exec(), 7);
}

TEST_F(TFormTest, PagesAndTheirTabs) {
    // ActivePage names ts2 before the text has defined it, so the name has to be resolved after
    // the pages have been read.
    const auto w = ComponentFromText(Window(
        "  object pc: TPageControl\n    Width = 300\n    Height = 200\n    ActivePage = ts2\n"
        "    object ts1: TTabSheet\n      Caption = 'One'\n      object x: TLabel\n        Caption = 'x'\n      end\n"
        "    end\n"
        "    object ts2: TTabSheet\n      Caption = 'Two'\n    end\n"
        "    object ts3: TTabSheet\n      Caption = 'Three'\n      TabVisible = False\n    end\n  end\n"));
    TPageControl* pc = Find<TPageControl>(*w, "pc");
    // Stops the test here if the count is wrong, because the checks below use page numbers. A page
    // with TabVisible = False still counts.
    ASSERT_EQ(pc->count(), 3);
    EXPECT_EQ(pc->tabText(0), "One");
    EXPECT_EQ(pc->tabText(1), "Two");
    EXPECT_FALSE(pc->isTabVisible(2));
    EXPECT_EQ(pc->currentWidget(), w->FindControl("ts2"));
    // Control names are found regardless of case: X finds the label x.
    EXPECT_EQ(w->FindControl("X")->parentWidget(), w->FindControl("ts1"));
    // The five are pc, ts1, x, ts2 and ts3. Nested controls count and the window itself does not.
    EXPECT_EQ(w->Components().size(), 5u);
}

// Pages of more tabs than fit: a click on a tab, Ctrl+Tab and its arrows,
// the arrow buttons at the strip's end and a marked letter with Alt reach
// every page; hidden tabs are passed over; only the current page shows.
TEST_F(TFormTest, ManyPagesAreReachedByMouseAndKeys) {
    std::string text = "  object pc: TPageControl\n    Width = 300\n    Height = 200\n";
    // Enough pages to overflow a strip 300 pixels wide. Page 2 has no visible tab and page 30 has
    // a marked letter, and the steps below rely on both. Each page holds one label that shows
    // whether its page is the visible one.
    const int pages = 40;
    for (int i = 0; i < pages; ++i) {
        text += "    object ts" + std::to_string(i) + ": TTabSheet\n      Caption = '" +
                (i == 30 ? std::string("&Zeta") : "Page " + std::to_string(i)) + "'\n";
        if (i == 2) text += "      TabVisible = False\n";
        text += "      object l" + std::to_string(i) + ": TLabel\n        Caption = 'x'\n      end\n    end\n";
    }
    const auto w = ComponentFromText(Window(text + "  end\n"));
    w->show();
    w->activateWindow();
    // Key presses, focus and shortcuts depend on the window being active, so the test stops if
    // activation does not arrive.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    TPageControl* pc = Find<TPageControl>(*w, "pc");
    ASSERT_EQ(pc->count(), pages);
    EXPECT_EQ(pc->currentIndex(), 0);
    EXPECT_TRUE(w->FindControl("l0")->isVisible());
    EXPECT_FALSE(w->FindControl("l1")->isVisible());
    // The last tabs do not fit: they are not drawn until scrolled to.
    EXPECT_TRUE(pc->tabRect(pages - 1).isEmpty());

    // The click goes to the middle of the tab's rectangle, which also checks that tabRect agrees
    // with where the mouse is handled.
    QTest::mouseClick(pc, Qt::LeftButton, {}, pc->tabRect(1).center());
    EXPECT_EQ(pc->currentIndex(), 1);
    EXPECT_TRUE(w->FindControl("l1")->isVisible());
    EXPECT_FALSE(w->FindControl("l0")->isVisible());
    // The hidden third page is passed over.
    QTest::keyClick(pc, Qt::Key_Tab, Qt::ControlModifier);
    // Ctrl+Tab goes from page 1 straight to 3, because page 2 has no visible tab.
    EXPECT_EQ(pc->currentIndex(), 3);
    EXPECT_TRUE(pc->tabRect(2).isEmpty());
    // Round the start to the last page, which scrolls into view.
    pc->setFocus();
    QTest::keyClick(pc, Qt::Key_Left);
    // Two steps to the left from page 3 reach page 0: the first passes over hidden page 2 to page
    // 1.
    QTest::keyClick(pc, Qt::Key_Left);
    EXPECT_EQ(pc->currentIndex(), 0);
    // Qt reports Tab with Shift held as Key_Backtab. From page 0 the step back wraps round to the
    // last page.
    QTest::keyClick(pc, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(pc->currentIndex(), pages - 1);
    EXPECT_FALSE(pc->tabRect(pages - 1).isEmpty());
    EXPECT_TRUE(w->FindControl("l39")->isVisible());

    // The arrows scroll the strip back to the first tab.
    QList<QToolButton*> arrows = pc->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
    // Searching direct children leaves out tool buttons that might sit inside the pages. The next
    // line tells the two arrows apart by their direction, not by their order.
    ASSERT_EQ(arrows.size(), 2);
    QToolButton* back = arrows[0]->arrowType() == Qt::LeftArrow ? arrows[0] : arrows[1];
    ASSERT_TRUE(back->isVisible());
    // Clicks until the first tab has a rectangle again, since how far one click scrolls is not
    // assumed. The limit of one click per page ends the loop if the strip does not move.
    for (int i = 0; i < pages && pc->tabRect(0).isEmpty(); ++i) QTest::mouseClick(back, Qt::LeftButton);
    ASSERT_FALSE(pc->tabRect(0).isEmpty());
    QTest::mouseClick(pc, Qt::LeftButton, {}, pc->tabRect(0).center());
    EXPECT_EQ(pc->currentIndex(), 0);

    // Alt and the marked letter.
    QTest::keyClick(w.get(), Qt::Key_Z, Qt::AltModifier);
    EXPECT_EQ(pc->currentIndex(), 30);
    EXPECT_EQ(pc->tabText(30), "&Zeta");
}

// On every side the current tab is drawn as a raised, lighter tab in its
// place, not only its text.
TEST_F(TFormTest, TabsAreDrawnOnEverySide) {
    for (const char* side : {"tpTop", "tpBottom", "tpLeft", "tpRight"}) {
        // Adds the side to the failure messages, which would otherwise look the same for all four
        // passes.
        SCOPED_TRACE(side);
        const auto w = ComponentFromText(Window(std::string("  object pc: TPageControl\n    Width = 300\n") +
                                                "    Height = 200\n    TabPosition = " + side + "\n" +
                                                "    object a: TTabSheet\n      Caption = 'One'\n    end\n"
                                                "    object b: TTabSheet\n      Caption = 'Two'\n    end\n  end\n"));
        // Lets the window go through showing and layout without appearing on the screen.
        w->setAttribute(Qt::WA_DontShowOnScreen);
        w->show();
        TPageControl* pc = Find<TPageControl>(*w, "pc");
        const QImage shot = pc->grab().toImage();
        const QRect tab = pc->tabRect(0);
        ASSERT_FALSE(tab.isEmpty());
        // Tabs at the left and right run along the side, so their rectangles are taller than wide.
        // This decides along which axis the two sample points are chosen.
        const bool vertical = tab.height() > tab.width();
        // Four pixels in from the tab's leading end and halfway across it: a spot meant to hit the
        // tab's face and not its caption.
        const QPoint inside = vertical ? QPoint(tab.center().x(), tab.top() + 4) : QPoint(tab.left() + 4, tab.center().y());
        // The strip beyond the tabs shows the background.
        const QPoint beyond = vertical ? QPoint(tab.center().x(), pc->height() - 2) : QPoint(pc->width() - 2, tab.center().y());
        // Compares brightness from 0 to 255. The margin of 8 keeps a barely visible difference
        // from passing as a raised tab.
        EXPECT_GT(qGray(shot.pixel(inside)), qGray(shot.pixel(beyond)) + 8);
    }
}

TEST_F(TFormTest, ThumbnailGridPropertiesAndUnknownPropertiesIgnored) {
    // Besides the grid's own properties the text has names such as FooBar that it does not take.
    // They are passed over without an error, while a wrong value for a known property raises, as
    // the bad texts below show.
    const auto w = ComponentFromText(Window(
        "  object g: TOVThumbnail2\n    PictureWidth = 100\n    PictureHeight = 75\n    ShowCheckBox = True\n"
        "    ShowTitle = True\n    MultiRows = False\n    Color = $00FFF8F0\n    Ctl3D = False\n"
        "    FixedCols = 0\n    Options = [goFixedVertLine]\n    Constraints.MinWidth = 10\n    FooBar = 'x'\n  end\n"));
    TOVThumbnail2* g = Find<TOVThumbnail2>(*w, "g");
    EXPECT_EQ(g->PictureWidth(), 100);
    EXPECT_EQ(g->PictureHeight(), 75);
    EXPECT_TRUE(g->ShowCheckBox());
    EXPECT_TRUE(g->ShowTitle());
    EXPECT_FALSE(g->MultiRows());
    EXPECT_EQ(g->Color(), RGBColor(0xF0, 0xF8, 0xFF));
    // Ctl3D = False swaps the sunken frame for a flat single line.
    EXPECT_EQ(g->frameStyle(), QFrame::Box | QFrame::Plain);
}

TEST_F(TFormTest, GraphicControlsLieUnderWindowedOnes) {
    const auto w = ComponentFromText(Window(
        "  object p: TPanel\n    Width = 100\n    Height = 50\n  end\n"
        "  object l: TLabel\n    Width = 100\n    Height = 50\n    AutoSize = False\n    Caption = 'under'\n  end\n"));
    // The label comes later in the text, and Qt would stack a later sibling on top. Both cover
    // this point, so finding the panel shows that the label was put underneath.
    EXPECT_EQ(w->childAt(20, 20), w->FindControl("p"));
}

TEST_F(TFormTest, BadTextsRaiseWithTheirLine) {
    // A form text, the line its error must name, counted from 1 over the whole text, and a
    // fragment that the message must contain.
    struct TCase {
        std::string Text;
        int Line;
        const char* Part;
    };
    // Errors about a control name the line of its object, such as 4 for the first one in the
    // window. Errors about a value name the property's line, 5.
    const TCase cases[] = {
        {Window("  object x: TFoo\n  end\n"), 4, "TFoo"},
        {"object L: TLabel\nend\n", 1, "window"},
        {Window("  object l: TLabel\n    object m: TLabel\n    end\n  end\n"), 5, "cannot hold"},
        {Window("  object t: TTabSheet\n  end\n"), 4, "page control"},
        {Window("  object p: TPageControl\n    object l: TLabel\n    end\n  end\n"), 5, "tab sheets"},
        {Window("  object l: TLabel\n    Left = 'x'\n  end\n"), 5, "Left"},
        {Window("  object l: TLabel\n    Font.Style = [fsHuge]\n  end\n"), 5, "Font.Style"},
        {Window("  object l: TLabel\n    Color = clNoSuchColour\n  end\n"), 5, "Color"},
        {Window("  object l: TLabel\n    Visible = 1\n  end\n"), 5, "Visible"},
        {Window("  object f: TForm\n  end\n"), 4, "window"},
    };
    std::string many;
    // The <= makes one control more than the limit allows.
    for (size_t i = 0; i <= kMaxDesignedControls; ++i) many += "  object l: TShape\n  end\n";
    const TCase tooMany = {Window(many), 4 + 2 * int(kMaxDesignedControls), "at most"};
    std::vector<TCase> all(std::begin(cases), std::end(cases));
    all.push_back(tooMany);
    for (const TCase& c : all) {
        try {
            ComponentFromText(c.Text);
            // Reached when nothing was raised. The failure is recorded and the loop goes on to the
            // next text.
            ADD_FAILURE() << "no error for " << c.Text;
        } catch (const EFormReadError& e) {
            EXPECT_EQ(e.Line(), c.Line) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.Part), std::string::npos) << e.what();
        }
    }
}

// A window larger than a screen can be, and pictures that together have
// more pixels than such a window can show, are refused before anything of
// their size is made, with a message naming the window or the control.
TEST_F(TFormTest, WindowsAndPicturesLargerThanAScreenAreRefusedByName) {
    const auto size = [](int w, int h) {
        return "  ClientWidth = " + std::to_string(w) + "\n  ClientHeight = " + std::to_string(h) + "\n";
    };
    const struct {
        std::string Text;
        int Line;
        const char* Says;
    } cases[] = {
        {Window("", size(16384, 16384)), 1, "The window \"W\" is 16384 x 16384 pixels: larger than a screen can be"},
        {Window("", size(7681, 4320)), 1, "The window \"W\" is 7681 x 4320 pixels"},
        {Window("", "  Width = 20000\n  Height = 2000\n"), 1, "The window \"W\" is 19992 x 1973 pixels"},
        {Window("  object big: TImage\n    Picture.Data = " + GifScreenData(16384, 16384) + "\n  end\n"), 5,
         "The picture of \"big\" is 16384 x 16384 pixels: more than a designed window can show"},
        {Window("  object pb: TMyButton\n    ButtonUp.Data = " + GifScreenData(4, 4) +
                "\n    ButtonDown.Data = " + GifScreenData(65535, 600) + "\n  end\n"),
         6, "The picture of \"pb\" is 65535 x 600 pixels: more than a designed window can show"},
        {Window("  object btn: TBitBtn\n    Glyph.Data = " + GifScreenData(10000, 10000) + "\n  end\n"), 5,
         "The picture of \"btn\""},
        {Window("  object one: TImage\n    Picture.Data = " + GifFilledData(6000, 3000) +
                "\n  end\n  object two: TImage\n    Picture.Data = " + GifScreenData(4000, 4000) + "\n  end\n"),
         8, "The picture of \"two\" is 4000 x 4000 pixels: with the window's other pictures, more than"},
    };
    for (const auto& c : cases) {
        try {
            ComponentFromText(c.Text);
            ADD_FAILURE() << "no error for " << c.Says;
        } catch (const EFormReadError& e) {
            EXPECT_EQ(e.Line(), c.Line) << e.what();
            // Searches for the text as a part of the message, so an entry may stop early, as the
            // one for the glyph button does.
            EXPECT_NE(std::string(e.what()).find(c.Says), std::string::npos) << e.what();
        }
    }
    // As large as the largest screens, with pictures that fill it once.
    const std::string full = GifFilledData(7680, 2160);
    // Two pictures of 7680 x 2160 add up to exactly 7680 x 4320 pixels, so the total may reach the
    // size of the largest window.
    const auto w = ComponentFromText(Window("  object one: TImage\n    Picture.Data = " + full +
                                                "\n  end\n  object two: TImage\n    Picture.Data = " + full + "\n  end\n",
                                            size(7680, 4320)));
    EXPECT_EQ(w->DesignedClientSize, QSize(7680, 4320));
    EXPECT_EQ(Find<TImage>(*w, "two")->Picture().size(), QSize(7680, 2160));
}

// Takes a real project file through the whole path: load the forms, pick one, prepare its text,
// build the window, then compare the positions and the pixels drawn.
TEST_F(TFormTest, CoolBlueShowsItsControlsAtTheirBoundsAndColours) {
    TOVForms forms;
    forms.LoadFromFile(SourceDir() + "/creator-runtime/GUI/CoolBlue.oui");
    const auto w = ComponentFromText(PrepareFormText(forms.FindForm("MainWindow")));
    // Applied as for a thumbnail, so the window is not maximised and keeps the designed size that
    // the checks below depend on.
    w->ApplyFrameOptions(true);
    // Has to come before the picture is taken, since it hides controls according to their Tag.
    w->ApplyTagVisibility();
    w->setAttribute(Qt::WA_DontShowOnScreen);
    w->show();
    const QImage shot = w->grab().toImage();
    // Stops the test on a wrong size, because the pixel positions below would then point at other
    // things.
    ASSERT_EQ(shot.size(), QSize(560, 430));
    // Gives a control's rectangle in window coordinates by mapping its corner up through its
    // parents. The checks that call geometry() directly are relative to the parent, here for
    // controls nested deeper.
    const auto at = [&](const char* name) {
        QWidget* c = w->FindControl(name);
        return QRect(c->mapTo(w.get(), QPoint(0, 0)), c->size());
    };
    EXPECT_EQ(at("pnlHeader"), QRect(0, 0, 560, 64));
    EXPECT_EQ(at("pnlFooter"), QRect(0, 380, 560, 50));
    // The page control keeps a gap of 12 on each side: 64 + 12 = 76 below the header, 76 + 292 =
    // 368 above the footer at 380, and 12 + 536 = 548 of the 560 across.
    EXPECT_EQ(at("pcPages"), QRect(12, 76, 536, 292));
    EXPECT_EQ(at("imgLogo"), QRect(16, 16, 32, 32));
    EXPECT_EQ(at("btnClose"), QRect(448, 392, 100, 26));
    EXPECT_EQ(w->FindControl("thbPictures")->geometry(), QRect(248, 8, 272, 248));
    EXPECT_EQ(w->FindControl("prvCurrent")->geometry(), QRect(14, 14, 216, 160));
    EXPECT_EQ(w->FindControl("btnPrevious")->geometry(), QRect(8, 196, 40, 16));
    EXPECT_TRUE(w->FindControl("chkNotUsed")->isHidden());  // Tag 0
    EXPECT_FALSE(w->FindControl("lblTitle")->isHidden());
    EXPECT_EQ(shot.pixelColor(300, 5), QColor(0x1C, 0x54, 0xA0));     // header
    // This point lies below the header, which ends at 64, and outside the page control, which
    // starts at 12, 76, so the window's own colour shows.
    EXPECT_EQ(shot.pixelColor(5, 70), QColor(0xD9, 0xE6, 0xF4));      // window
    EXPECT_EQ(shot.pixelColor(200, 385), QColor(0xBC, 0xD3, 0xEB));   // footer
    EXPECT_EQ(shot.pixelColor(16, 405), QColor(0x30, 0x70, 0xC0));    // the Settings shape
    // The grid holds no pictures here, so its centre shows its background colour.
    EXPECT_EQ(shot.pixelColor(at("thbPictures").center()), QColor(0xF0, 0xF8, 0xFF));
    // The button is 16 high, so this is the middle of its left edge.
    EXPECT_EQ(shot.pixelColor(at("btnPrevious").topLeft() + QPoint(0, 8)), QColor(0x10, 0x30, 0x60));  // its picture's edge
    TLabel* title = Find<TLabel>(*w, "lblTitle");
    EXPECT_TRUE(title->font().bold());
    EXPECT_EQ(title->palette().color(QPalette::WindowText), QColor(255, 255, 255));
}
