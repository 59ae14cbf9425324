/*
 * Checks how an animation object writes its state as ini-style text into its own store and reads
 * it back. Saving puts a section named after Index into Store, so most tests inspect Store
 * directly, and loading parses a text and takes values only from the section matching the object's
 * Index. A list builds its text from what its items hand back, so the list test uses a subclass
 * that returns its store.
 */
#include "uObject.h"

#include <gtest/gtest.h>

namespace {

// Compared byte for byte, so the order, the uneven letter case of the keys and the closing blank
// line all count. Speed and the right and bottom of BoundRect are the only values that do not
// start at 0.
const char* const kNewObjectText =
    "[Obj0]\r\n"
    "Left=0\r\nTop=0\r\nWidth=0\r\nHeight=0\r\nScaled=0\r\n"
    "OrgRectleft=0\r\nOrgRecttop=0\r\nOrgRectRight=0\r\nOrgRectBottom=0\r\n"
    "BoundRectleft=0\r\nBoundRecttop=0\r\nBoundRectright=300\r\nBoundRectbottom=200\r\n"
    "DisplayRectleft=0\r\nDisplayRecttop=0\r\nDisplayRectRight=0\r\nDisplayRectbottom=0\r\n"
    "Speed=100\r\nInitialPos=0\r\nInitialDir=0\r\nPosLeft=0\r\nPosTop=0\r\nObjFacing=0\r\nOpacity=0\r\n"
    "DisplaySec=0\r\nDisplayDurationType=0\r\nDisplayDurationSec=0\r\nDIsplayDurationCycle=0\r\n"
    "Motion=0\r\nMotionSpeed=0\r\nMotionAreaType=0\r\nDirFlip=0\r\n"
    "\r\n";

// An object kind that hands back its whole store as its text, as the
// studio's kinds do.
class TTextObject : public TAnimObject {
public:
    void SaveToText(std::string& text) override {
        TAnimObject::SaveToText(text);
        // Read after the base call, because that call is what fills Store.
        text = Store.GetText();
    }
};

}  // namespace

TEST(AnimObject, NewObjectWritesEveryBaseKeyInOrder) {
    TAnimObject o;
    std::string text = "left alone";
    o.SaveToText(text);
    EXPECT_EQ(text, "left alone");  // the base does not set the text
    EXPECT_EQ(o.Store.GetText(), kNewObjectText);
}

TEST(AnimObject, PositionIsWrittenRoundedHalvesToEven) {
    // Ties go to the even neighbour: 10.5 gives 10 but 11.5 gives 12. 1e12 does not fit 32 bits
    // and is held at INT32_MAX instead of wrapping.
    const struct {
        double x;
        int32_t left;
    } cases[] = {{10.5, 10}, {11.5, 12}, {-0.5, 0}, {-1.5, -2}, {2.49, 2}, {7.51, 8}, {1e12, INT32_MAX}};
    for (const auto& c : cases) {
        TAnimObject o;
        o.X = c.x;
        o.Y = c.x;
        std::string text;
        o.SaveToText(text);
        EXPECT_EQ(o.Store.ReadInteger("Obj0", "Left", -99), c.left) << c.x;
        EXPECT_EQ(o.Store.ReadInteger("Obj0", "Top", -99), c.left) << c.x;
    }
}

TEST(AnimObject, SectionFollowsTheIndexAndSavingStartsAfresh) {
    TAnimObject o;
    o.Index = 3;
    // A leftover section that must be gone after the save; otherwise ReadSections would list it
    // beside Obj3.
    o.Store.SetText("[Old]\r\nKey=1\r\n");
    std::string text;
    o.SaveToText(text);
    EXPECT_EQ(o.Store.ReadSections(), (std::vector<std::string>{"Obj3"}));
    EXPECT_EQ(o.Store.ReadInteger("Obj3", "Speed", 0), 100);
}

TEST(AnimObject, LoadFromTextReadsAllButThePosition) {
    TAnimObject o;
    o.Index = 2;
    o.X = 5.25;
    o.Y = 6;
    o.Opacity = 17;
    // "$40" is hexadecimal, 4 * 16 = 64, and any nonzero number such as 5 reads as true for
    // DirFlip.
    o.LoadFromText(
        "[Obj2]\r\nLeft=400\r\nTop=300\r\nWidth=$40\r\nScaled=1\r\nBoundRectright=640\r\n"
        "Motion=6\r\nDIsplayDurationCycle=3\r\nDirFlip=5\r\nSpeed=abc\r\n"
        "[Obj0]\r\nHeight=999\r\n");
    EXPECT_EQ(o.X, 5.25);  // "Left" and "Top" do not move the object
    EXPECT_EQ(o.Y, 6);
    EXPECT_EQ(o.Opacity, 17);  // missing: the current value stays
    EXPECT_EQ(o.Width, 64);
    EXPECT_EQ(o.Height, 0);  // another object's section is not read
    EXPECT_TRUE(o.Scaled);
    EXPECT_EQ(o.BoundRect.Right, 640);
    EXPECT_EQ(o.BoundRect.Bottom, 200);
    EXPECT_EQ(o.Motion, 6);
    EXPECT_EQ(o.DisplayDurationCycle, 3);
    EXPECT_TRUE(o.DirFlip);
    EXPECT_EQ(o.Speed, 100);  // not a number: the current value stays

    // What was saved loads back the same.
    TAnimObject a;
    a.Width = 11;
    a.DisplayRect = {1, 2, 3, 4};
    a.ObjFacing = 1;
    a.DisplayDurationType = 2;
    std::string unused;
    a.SaveToText(unused);
    TAnimObject b;
    // Both objects have Index 0, so the section a wrote is the one b looks for.
    b.LoadFromText(a.Store.GetText());
    EXPECT_EQ(b.Width, 11);
    EXPECT_EQ(b.DisplayRect.Left, 1);
    EXPECT_EQ(b.DisplayRect.Bottom, 4);
    EXPECT_EQ(b.ObjFacing, 1);
    EXPECT_EQ(b.DisplayDurationType, 2);
}

TEST(AnimObjects, ListTextJoinsObjectTexts) {
    TAnimObjects list;
    std::string text = "stale";
    list.SaveToText(text);
    EXPECT_EQ(text, "");

    auto first = std::make_unique<TTextObject>();
    auto second = std::make_unique<TTextObject>();
    second->Index = 1;
    second->Width = 32;
    list.Items.push_back(std::move(first));
    list.Items.push_back(std::move(second));
    list.SaveToText(text);
    // The moves left first and second null, so the objects are reached through the list.
    const std::string one = list.Items[0]->Store.GetText();
    const std::string two = list.Items[1]->Store.GetText();
    EXPECT_EQ(one, kNewObjectText);
    EXPECT_NE(two.find("[Obj1]\r\nLeft=0\r\nTop=0\r\nWidth=32\r\n"), std::string::npos);
    // The line break comes before each text, the first one included, and not only between them.
    EXPECT_EQ(text, "\r\n" + one + "\r\n" + two);
    EXPECT_EQ(list.Count(), 2);

    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    list.SaveToText(text);
    EXPECT_EQ(text, "");
}
