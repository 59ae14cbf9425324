// The studio's GIF overlay object: its text, the list's Add, Delete and
// Swap, the pixel blend, and loading its animation (failures included).
#include "GifBuilder.h"
#include "PictureLimits.h"
#include "TestSupport.h"
#include "uObject.h"

#include <gtest/gtest.h>

namespace {

// The base keys of a new object in section Obj<index>, without the empty
// line that ends the section.
std::string BaseKeys(int index) {
    TAnimObject base;
    base.Index = index;
    // The base class text is taken from Store below, so the string that SaveToText fills here is
    // not looked at.
    std::string unused;
    base.SaveToText(unused);
    const std::string text = base.Store.GetText();
    // The last two characters are the CR LF of the closing empty line. With them gone, a test can
    // go on with the keys of the derived class in the same section and add the empty line itself.
    return text.substr(0, text.size() - 2);
}

std::vector<std::string> SectionsOf(const TAnimObjects& list) {
    std::string text;
    list.SaveToText(text);
    std::vector<std::string> names;
    // A header counts only after a line break, so a '[' inside a value is not taken for one. For
    // "\r\n[Obj1]" at 0 the name starts at 3, the ']' is at 7, and 7 - 0 - 3 gives the four
    // letters of Obj1.
    for (size_t at = text.find("\r\n["); at != std::string::npos; at = text.find("\r\n[", at + 1))
        names.push_back(text.substr(at + 3, text.find(']', at) - at - 3));
    return names;
}

// Two frames: red for 0.10 s, then a green pixel over it for 0.30 s.
std::vector<uint8_t> TwoFrameGif() {
    TGifBuilder g(4, 3, {{255, 0, 0}, {0, 255, 0}});
    // Control takes its delay in hundredths of a second, so 10 is 100 ms. The twelve zero indexes
    // fill the 4 x 3 screen with the first colour, red.
    g.Loop(0).Control(DISPOSE_DO_NOT, 10).Image(0, 0, 4, 3, std::vector<uint8_t>(12, 0));
    // The first image is not disposed of, so the second frame is red everywhere except at (1, 1).
    g.Control(DISPOSE_DO_NOT, 30).Image(1, 1, 1, 1, {1});
    return g.Bytes();
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    WriteWholeFile(path, std::string(bytes.begin(), bytes.end()));
}

}  // namespace

TEST(GifObject, SaveToTextAddsItsKeysAfterTheBaseKeys) {
    TGifObject o;
    o.Filename = "/home/me/Pictures/bird.gif";
    o.AnimSpeed = 10;
    // The old content shows that SaveToText replaces the string rather than appending to it.
    std::string text = "stale";
    o.SaveToText(text);
    EXPECT_EQ(text, BaseKeys(0) + "ObjType=GIF\r\nFilename=/home/me/Pictures/bird.gif\r\nAnimSpeed=10\r\n\r\n");

    TGifObject fresh;
    fresh.Index = 4;
    fresh.SaveToText(text);
    // An empty name and a zero speed are still written, so the section has the same keys whatever
    // their values.
    EXPECT_EQ(text, BaseKeys(4) + "ObjType=GIF\r\nFilename=\r\nAnimSpeed=0\r\n\r\n");
}

TEST(GifObject, LoadGifFromTextReadsItsKeysThenTheBaseKeys) {
    TGifObject o;
    // Index picks the section to read: with 1 it is [Obj1].
    o.Index = 1;
    o.Filename = "kept.gif";
    o.AnimSpeed = 7;
    o.X = 3;
    o.LoadGifFromText("[Obj1]\r\nLeft=50\r\nOpacity=12\r\nFilename=fish.gif\r\nAnimSpeed=15\r\n");
    EXPECT_EQ(o.Filename, "fish.gif");
    EXPECT_EQ(o.AnimSpeed, 15);
    EXPECT_EQ(o.Opacity, 12);
    EXPECT_EQ(o.X, 3) << "the position is not read back";

    // Filename stands only under [Obj0] here, so it must not reach an object with index 1. A key
    // that is missing or unreadable leaves the field at its earlier value.
    o.LoadGifFromText("[Obj1]\r\nAnimSpeed=fast\r\n[Obj0]\r\nFilename=other.gif\r\n");
    EXPECT_EQ(o.Filename, "fish.gif") << "missing in its own section";
    EXPECT_EQ(o.AnimSpeed, 15) << "not a number";

    // What was saved loads back.
    TGifObject a;
    a.Filename = "a b.gif";
    a.AnimSpeed = 3;
    // Motion belongs to the base keys, so this round trip covers both groups of keys. Both objects
    // keep the default index 0 and therefore use the same section.
    a.Motion = 8;
    std::string text;
    a.SaveToText(text);
    TGifObject b;
    b.LoadGifFromText(text);
    EXPECT_EQ(b.Filename, "a b.gif");
    EXPECT_EQ(b.AnimSpeed, 3);
    EXPECT_EQ(b.Motion, 8);
}

TEST(AnimObjects, AddDeleteAndSwapKeepTheIndexesTheyGave) {
    TAnimObjects list;
    for (const char* name : {"a.gif", "b.gif", "c.gif"}) {
        auto o = std::make_unique<TGifObject>();
        o->Filename = name;
        // Add sets Index to the number of objects already in the list, here 0, 1 and 2.
        list.Add(std::move(o));
    }
    EXPECT_EQ(SectionsOf(list), (std::vector<std::string>{"Obj0", "Obj1", "Obj2"}));

    // Deleting closes the gap in Items but renumbers nothing: b.gif moves to place 0 and is still
    // saved as Obj1.
    list.Delete(0);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(static_cast<TGifObject&>(*list.Items[0]).Filename, "b.gif");
    EXPECT_EQ(SectionsOf(list), (std::vector<std::string>{"Obj1", "Obj2"}));

    // Two objects are left, so the new one gets index 2, which c.gif already has.
    list.Add(std::make_unique<TGifObject>());
    EXPECT_EQ(list.Items[2]->Index, 2);
    EXPECT_EQ(SectionsOf(list), (std::vector<std::string>{"Obj1", "Obj2", "Obj2"})) << "two sections of one name";

    // Swap moves whole objects and each takes its Index along. The indexes by place go from 1, 2,
    // 2 to 2, 2, 1.
    list.Swap(0, 2);
    EXPECT_EQ(static_cast<TGifObject&>(*list.Items[2]).Filename, "b.gif");
    EXPECT_EQ(list.Items[2]->Index, 1);
    EXPECT_EQ(list.Items[0]->Index, 2);

    // Places outside the list change nothing.
    list.Delete(3);
    list.Delete(-1);
    list.Swap(0, 3);
    list.Swap(-1, 1);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(static_cast<TGifObject&>(*list.Items[2]).Filename, "b.gif");

    // Going from the last place down keeps the remaining places valid. Deleting 0, 1, 2 in that
    // order would leave one object, because the later ones move up.
    list.Delete(2);
    list.Delete(1);
    list.Delete(0);
    EXPECT_EQ(list.Count(), 0);
}

TEST(GifObject, BlendPixelWeighsTheFrameByTheMasterAlpha) {
    const struct {
        TColor32 F, B;
        uint32_t M;
        TColor32 Result;
    } cases[] = {
        {0x00000000, 0x12345678, 255, 0x12345678},  // transparent black leaves the pixel below
        {0x00000000, 0x12345678, 0, 0x12345678},
        {0x00102030, 0xFFFFFFFF, 255, 0xFF102030},  // M 255: a copy with alpha 255, its own alpha ignored
        {0xFF000000, 0x80A0B0C0, 255, 0xFF000000},  // opaque black is no transparent pixel
        {0xFF102030, 0x80A0B0C0, 0, 0x00A0B0C0},    // M 0: the colours below with alpha 0
        {0xFFFFFFFF, 0xFF000000, 128, 0x80808080},  // 255 x 128 div 255
        {0xFF000000, 0xFFFFFFFF, 128, 0x807F7F7F},  // 255 x 127 div 255
        {0xFF102030, 0x80A0B0C0, 0x1FF, 0xFF102030},  // only the low byte of M counts
    };
    for (const auto& c : cases) {
        TColor32 b = c.B;
        // The result is written into the second argument, hence the copy of c.B. Unless F is 0,
        // the alpha of the result is the low byte of M and not a mix of the two alphas.
        TGifObject::BlendPixel(c.F, b, c.M);
        EXPECT_EQ(b, c.Result) << std::hex << c.F << " over " << c.B << " at " << c.M;
    }
}

TEST(GifObject, LoadsItsAnimationAndShowsTheFrameOfAMoment) {
    TTempDir dir;
    const std::string path = dir / "anim.gif";
    WriteFile(path, TwoFrameGif());
    TGifObject o;
    EXPECT_EQ(o.FrameBitmap, nullptr);
    o.Filename = path;
    // There is no frame until Restart has run with Filename set; afterwards the first frame is
    // showing.
    o.Restart();
    ASSERT_NE(o.FrameBitmap, nullptr);
    EXPECT_EQ(o.FrameBitmap->Width(), 4);
    EXPECT_EQ(o.FrameBitmap->Height(), 3);
    EXPECT_EQ(o.GifImage.Frames.size(), 2u);
    EXPECT_EQ(o.FrameBitmap->Pixel(1, 1), Color32(255, 0, 0));
    // One round lasts 100 + 300 = 400 ms, and a frame begins exactly at its start time. Later
    // moments wrap: 1299 leaves 99, still frame 0, and 1399 leaves 199, frame 1. A negative moment
    // wraps backwards, so -1 counts as 399.
    const struct {
        int64_t Ms;
        int Frame;
    } moments[] = {{0, 0}, {99, 0}, {100, 1}, {399, 1}, {400, 0}, {1299, 0}, {1399, 1}, {-1, 1}};
    for (const auto& m : moments) {
        o.ShowFrameAt(m.Ms);
        EXPECT_EQ(o.CurrentFrame(), m.Frame) << m.Ms;
        // Only pixel (1, 1) differs between the two frames, so it shows that the bitmap follows
        // the frame number.
        EXPECT_EQ(o.FrameBitmap->Pixel(1, 1), m.Frame == 1 ? Color32(0, 255, 0) : Color32(255, 0, 0)) << m.Ms;
    }
}

TEST(GifObject, AMissingDamagedOrHugeFileLeavesNoFrame) {
    TTempDir dir;
    const std::vector<uint8_t> good = TwoFrameGif();
    WriteFile(dir / "good.gif", good);
    WriteFile(dir / "damaged.gif", std::vector<uint8_t>(good.begin(), good.begin() + long(good.size()) / 2));
    WriteFile(dir / "text.gif", std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'});
    // The screen alone claims 3,600,000,000 pixels, while the file stays tiny because its image is
    // a single pixel.
    TGifBuilder big(60000, 60000, {{0, 0, 0}, {255, 255, 255}});
    big.Image(0, 0, 1, 1, {1});
    WriteFile(dir / "huge.gif", big.Bytes());
    // Small frames, but more of them than the picture limit holds in all.
    const int64_t saved = MaxPicturePixels();
    SetMaxPicturePixels(1000);
    TGifBuilder many(10, 10, {{0, 0, 0}, {255, 255, 255}});
    // Each composed frame counts with the full 10 x 10 screen, not with its one-pixel image.
    // Eleven frames make 1100 pixels against a limit of 1000; ten would just fit.
    for (int i = 0; i < 11; ++i) many.Image(0, 0, 1, 1, {uint8_t(i % 2)});
    WriteFile(dir / "many.gif", many.Bytes());

    for (const char* name : {"missing.gif", "damaged.gif", "text.gif", "huge.gif", "many.gif", ""}) {
        TGifObject o;
        // Loading a good file first means that a failed load has to remove frames that are really
        // there.
        ASSERT_TRUE(o.LoadGif(dir / "good.gif"));
        o.Filename = "as typed";
        // The empty name is passed as it is, since joining it to the directory would give a path
        // that is not empty.
        EXPECT_FALSE(o.LoadGif(name[0] ? dir / name : std::string())) << name;
        EXPECT_EQ(o.FrameBitmap, nullptr) << name;
        EXPECT_TRUE(o.GifImage.Frames.empty()) << name;
        EXPECT_EQ(o.Filename, "as typed") << name;
        o.ShowFrameAt(100);  // nothing to show, nothing happens
        std::string text;
        o.SaveToText(text);
        // The name survives the failed load, so saving does not lose what the user entered.
        EXPECT_NE(text.find("Filename=as typed\r\n"), std::string::npos);
    }
    // The limit belongs to no single object and would otherwise carry over into later tests.
    SetMaxPicturePixels(saved);
}
