// The project file: the writer's layout byte for byte, the
// reader on saved files and on files made by hand from the layout, damaged
// files, the thumbnail geometry and the safe replacement of an old file.
#include "Errors.h"
#include "Jpeg.h"
#include "JpegInspect.h"
#include "PictureLimits.h"
#include "TestSupport.h"
#include "uFileIO.h"
#include "uWaveUtil.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Each value is 0x00RRGGBB with a zero top byte, the form the mask comparisons below expect. In
// the hand-made mask codes, the final digit 1 stands for blue and 3 for red.
constexpr TColor32 kBlue = 0x000000FF, kRed = 0x00FF0000, kYellow = 0x00FFFF00;

// A project file put together by hand from the layout.
struct TBytes {
    std::vector<uint8_t> B;
    // Appends bytes with no length in front, as the magic and the fixed-size records need. It
    // returns the object, so that fields can be chained in file order.
    TBytes& Raw(const void* p, size_t n) {
        const auto* c = static_cast<const uint8_t*>(p);
        B.insert(B.end(), c, c + n);
        return *this;
    }
    // Stores the low byte first by shifting, whatever the host's byte order. Negative values keep
    // their two's complement bytes: -2 becomes FE FF FF FF.
    TBytes& I32(int32_t v) {
        const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(uint32_t(v) >> 24)};
        return Raw(b, 4);
    }
    // The count is in bytes and no terminator follows. Embedded zeros or bytes above 0x7F
    // therefore pass through unchanged.
    TBytes& Str(const std::string& s) { return I32(int32_t(s.size())).Raw(s.data(), s.size()); }
    // Same framing as Str: a byte count, then the data. This is why a test can pass plain text
    // through Str where a thumbnail belongs.
    TBytes& Jpeg(const std::vector<uint8_t>& j) { return I32(int32_t(j.size())).Raw(j.data(), j.size()); }
    // Wave, Weather and Slot write fixed-size records of 32, 24 and 268 bytes with no length of
    // their own, so a wrong size here would shift every field after them.
    TBytes& Wave(const TWaveParam& p) {
        uint8_t b[32];
        StoreWaveParam(p, b);
        return Raw(b, 32);
    }
    TBytes& Weather(const TWeatherParam& p) {
        uint8_t b[24];
        StoreWeatherParam(p, b);
        return Raw(b, 24);
    }
    TBytes& Slot(const TSoundSlot& s) {
        uint8_t b[268];
        StoreSoundSlot(s, b);
        return Raw(b, 268);
    }
    // The count in front is the number of integers, not bytes: five mask codes give a count of 5
    // and 20 bytes of data.
    TBytes& Ints(const TDynIntArray& a) {
        I32(int32_t(a.size()));
        for (int32_t v : a) I32(v);
        return *this;
    }
};

// Reads the fields back in order, checking each against the file's end.
struct TCursor {
    // Held by reference, so the vector must outlive the cursor and must not change while it is
    // read.
    const std::vector<uint8_t>& B;
    size_t P = 0;
    // Goes through memcpy because fields follow strings of any length, so an integer may start at
    // an odd offset. A failed bound is recorded by EXPECT_LE, which does not stop the test.
    int32_t I32() {
        EXPECT_LE(P + 4, B.size());
        int32_t v;
        std::memcpy(&v, B.data() + P, 4);
        P += 4;
        return v;
    }
    // Returns a copy and moves the position past it, so the order of the calls must match the
    // order of the fields in the file.
    std::vector<uint8_t> Take(size_t n) {
        EXPECT_LE(P + n, B.size());
        std::vector<uint8_t> r(B.begin() + long(P), B.begin() + long(P + n));
        P += n;
        return r;
    }
    std::string Str() {
        const auto v = Take(size_t(I32()));
        return std::string(v.begin(), v.end());
    }
};

// A gradient that differs in each channel, so swapped channels or axes would show. The channels
// wrap at 256: red is 252 at x = 63 and 0 again at x = 64. At 64 x 48 no channel wraps and the
// colours change gently, which keeps the JPEG loss small.
TBitmap32 Picture(int w, int h) {
    TBitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.SetPixel(x, y, Color32(uint8_t(x * 4), uint8_t(y * 5), uint8_t(x + y)));
    return b;
}

// Covers several kinds of run. At 64 x 48, rows 24 to 47 are blue and a red block at columns 16 to
// 31, rows 12 to 23, touches them from above. A 3 x 3 corner has a colour of no region, and one
// yellow pixel makes a run of length 1.
TBitmap32 Mask(int w, int h) {
    TBitmap32 m(w, h);
    m.FillRect({0, h / 2, w, h}, kBlue);
    m.FillRect({w / 4, h / 4, w / 2, h / 2}, kRed);
    m.FillRect({w - 3, 0, w, 3}, 0x00123456);  // no region
    m.SetPixel(1, 1, kYellow);
    return m;
}

// Nearly every field gets a value of its own and most change with the index, so swapped fields or
// records in the wrong order show up in a byte comparison.
std::array<TWaveParam, 4> Waves() {
    std::array<TWaveParam, 4> w{};
    for (int i = 0; i < 4; ++i) {
        TWaveParam& p = w[size_t(i)];
        p.Amplitude = 10 + i;
        p.Frequency = 20 + i;
        p.Speed = 30 + i;
        p.Direction = i & 1;
        p.Horizontal = 1;
        p.Vertical = uint8_t(i == 2 ? 2 : 0);  // a Boolean byte of 2 is kept as stored
        p.Perspective = 1;
        p.Padding1 = uint8_t(0xA0 + i);        // padding and reserved bytes are kept
        p.Ripple = 180 + i;
        p.Distortion = 5 * i;
        p.Reserved = uint8_t(0xB0 + i);
        p.Reflection = 1;
        p.Padding2[0] = 0xC1;
        p.Padding2[1] = uint8_t(0xC2 + i);
    }
    return w;
}

// The fields are set in their stored order, and the layout test spells out the same six integers:
// 2, 200, 10, 70, 10, 6.
TWeatherParam Weather() {
    TWeatherParam w;
    w.WeatherType = 2;
    w.ParticleCount = 200;
    w.Speed = 10;
    w.Wind = 70;
    w.Length = 10;
    w.Opacity = 6;
    return w;
}

// Slots 0, 1 and 3 are filled and the rest stay at their defaults, so a reader that skips or
// closes up empty slots would be noticed.
std::array<TSoundSlot, 8> Slots() {
    std::array<TSoundSlot, 8> s{};
    s[0].SetFileName("Waves.wav");
    s[0].PlayMode = spmLoop;
    s[1].SetFileName("Sounds\\Gull.wav");
    s[1].PlayMode = spmRandom;
    s[1].MinDelay = 5;
    s[1].MaxDelay = 20;
    s[1].NameBytes[200] = 0x77;  // bytes past the name are copied as held
    // Longer than the 255 characters that a one-byte length can count, so SetFileName has to cut
    // it.
    s[3].SetFileName(std::string(300, 'x'));
    s[3].PlayMode = spmFixed;
    // A negative delay checks that the field is stored as held, not clamped.
    s[3].MinDelay = -1;
    return s;
}

// Starts with a line break and uses CR LF throughout. A reader that trims the text or converts
// line ends would fail the comparisons. It is 27 bytes long, which the tail offsets depend on.
const std::string kObjects = "\r\n[Obj0]\r\nLeft=10\r\nTop=20\r\n";

// Fills every field of the saver with known values. The picture and mask are passed in, so each
// test picks its own size. An invalid picture size throws here, in SetPicture, before any save.
TFileSaver MakeSaver(const TBitmap32& picture, const TBitmap32& mask) {
    TFileSaver s;
    s.SetMask(mask);
    s.SetPicture(picture);
    s.SetWaveParams(Waves());
    s.SetWeatherParam(Weather());
    s.SetSoundSlots(Slots());
    s.SetObjectsText(kObjects);
    s.Title = "Lake at dawn";
    // 0xE9 followed by the end of the string is not valid UTF-8, so this byte survives only if the
    // text is stored without conversion.
    s.Description = "Two lines\r\nand a byte \xE9";
    s.LegacySound = "<NO SOUND>";
    return s;
}

std::vector<uint8_t> FileBytes(const std::string& path) {
    const std::string s = ReadWholeFile(path);
    return std::vector<uint8_t>(s.begin(), s.end());
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& b) {
    WriteWholeFile(path, std::string(b.begin(), b.end()));
}

// Turns the record into its file form, so that comparing two results also covers the padding and
// reserved bytes, which a comparison of the named settings would miss.
std::vector<uint8_t> StoredWave(const TWaveParam& p) {
    std::vector<uint8_t> b(32);
    StoreWaveParam(p, b.data());
    return b;
}

// Comparing in file form includes the bytes of the name field that lie past the name's length.
std::vector<uint8_t> StoredSlot(const TSoundSlot& s) {
    std::vector<uint8_t> b(268);
    StoreSoundSlot(s, b.data());
    return b;
}

// The required fields of a small valid project, by hand; the tail is added by the caller.
struct THandMade {
    std::vector<uint8_t> Thumb = EncodeJpeg(Picture(80, 60), 50);
    // The picture is 6 x 4, the same size as the mask that Required writes.
    std::vector<uint8_t> Pic = EncodeJpeg(Picture(6, 4), 90);
    // The magic, both texts and the thumbnail: the part LoadHeaderFromMemory needs. Its length is
    // therefore the point from which a header-only load succeeds on a cut file.
    TBytes Head() {
        TBytes b;
        b.Raw("OV060697", 8).Str("Title").Str("Desc").Jpeg(Thumb);
        return b;
    }
    // Fields 1 to 11 with waveCount records.
    TBytes Required(int32_t waveCount, int records) {
        // The count written and the number of records that follow are separate arguments, so that
        // a test can make them disagree.
        TBytes b = Head();
        b.I32(waveCount);
        const auto w = Waves();
        for (int i = 0; i < records; ++i) {
            TWaveParam p = w[size_t(i % 4)];
            // The amplitude numbers the records: 100 for the first, 106 for the seventh. The
            // patterns repeat after four, so this is what tells a skipped record from a kept one.
            p.Amplitude = 100 + i;
            b.Wave(p);
        }
        // The first two integers are width and height. Each one after that is a run length times
        // ten plus a region digit: 171 is 17 pixels of region 1, and 40 is 4 pixels of no region.
        b.Ints(TDynIntArray{6, 4, 33, 40, 171});  // 3 red, 4 black, 17 blue = 24 pixels
        b.Jpeg(Pic).Str("old.wav").Weather(Weather());
        return b;
    }
};

}  // namespace

// ------------------------------------------------------------------ writer

TEST(FileSaver, WritesTheLayoutByteForByte) {
    // Walks the saved file from front to back with one cursor. Each check starts where the last
    // one ended, so a field of the wrong size makes the later ones fail too.
    TTempDir dir;
    const TBitmap32 pic = Picture(64, 48), mask = Mask(64, 48);
    TFileSaver saver = MakeSaver(pic, mask);
    const std::string path = dir / "a.ovp";
    saver.SaveToFile(path);
    const std::vector<uint8_t> file = FileBytes(path);
    // The file and memory paths must give the same bytes, so tests that use only one of them also
    // speak for the other.
    EXPECT_EQ(file, saver.SaveToMemory());

    TCursor c{file};
    EXPECT_EQ(std::string(file.begin(), file.begin() + 8), "OV060697");
    // The magic has no count in front, so it is stepped over by hand and not with Str.
    c.P = 8;
    EXPECT_EQ(c.Str(), "Lake at dawn");
    EXPECT_EQ(c.Str(), saver.Description);
    // 4: thumbnail, 80 x 60, baseline, quality 50.
    const std::vector<uint8_t> thumb = c.Take(size_t(c.I32()));
    const TJpegInspection ti = InspectJpeg(thumb);
    EXPECT_EQ(ti.SofMarker, 0xC0);
    EXPECT_EQ(ti.Width, 80);
    EXPECT_EQ(ti.Height, 60);
    EXPECT_EQ(ti.Components, 3);
    // A JPEG does not record its quality number. The quantization tables follow from it, so
    // comparing both tables is how the quality is proved.
    EXPECT_EQ(ti.Quant[0], ExpectedQuantTable(0, 50));
    EXPECT_EQ(ti.Quant[1], ExpectedQuantTable(1, 50));
    // 5, 6: count 4, four 32-byte records.
    EXPECT_EQ(c.I32(), 4);
    for (const TWaveParam& w : Waves()) EXPECT_EQ(c.Take(32), StoredWave(w));
    // 7, 8: the mask codes.
    const TDynIntArray codes = EncodeMask(mask);
    // EncodeMask gives the width and height as its first two integers, so the count covers them as
    // well as the runs.
    EXPECT_EQ(c.I32(), int32_t(codes.size()));
    for (int32_t v : codes) EXPECT_EQ(c.I32(), v);
    // 9: the picture, its own size, baseline, quality 90.
    const std::vector<uint8_t> pj = c.Take(size_t(c.I32()));
    const TJpegInspection pi = InspectJpeg(pj);
    EXPECT_EQ(pi.SofMarker, 0xC0);
    EXPECT_EQ(pi.Width, 64);
    EXPECT_EQ(pi.Height, 48);
    EXPECT_EQ(pi.Components, 3);
    EXPECT_EQ(pi.Quant[0], ExpectedQuantTable(0, 90));
    EXPECT_EQ(pi.Quant[1], ExpectedQuantTable(1, 90));
    // 10, 11: legacy sound and the 24 weather bytes.
    EXPECT_EQ(c.Str(), "<NO SOUND>");
    const std::vector<uint8_t> weather = c.Take(24);
    const int32_t expectWeather[6] = {2, 200, 10, 70, 10, 6};
    EXPECT_EQ(std::memcmp(weather.data(), expectWeather, 24), 0);
    // 12: eight 268-byte slots.
    for (const TSoundSlot& s : Slots()) EXPECT_EQ(c.Take(268), StoredSlot(s));
    // 13: the objects text, last.
    EXPECT_EQ(c.Str(), kObjects);
    EXPECT_EQ(c.P, file.size()) << "nothing follows the objects text";
}

TEST(FileSaver, SlotNamesAreCutTo255Bytes) {
    const auto slots = Slots();
    // The cut happens in SetFileName, before anything is stored; the next check shows that the
    // length is the record's first byte.
    EXPECT_EQ(slots[3].NameLength, 255);
    EXPECT_EQ(StoredSlot(slots[3])[0], 255);
}

TEST(FileSaver, ReadsBackIdentically) {
    TTempDir dir;
    const TBitmap32 pic = Picture(64, 48), mask = Mask(64, 48);
    TFileSaver saver = MakeSaver(pic, mask);
    saver.SaveToFile(dir / "a.ovp");

    TFileLoader l;
    l.LoadFromFile(dir / "a.ovp");
    EXPECT_EQ(l.Title, saver.Title);
    EXPECT_EQ(l.Description, saver.Description);
    EXPECT_EQ(l.LegacySound, "<NO SOUND>");
    EXPECT_EQ(l.ObjectsText, kObjects);
    EXPECT_TRUE(l.HasTail());
    EXPECT_EQ(l.StoredWaveCount(), 4);

    std::array<TWaveParam, 4> waves;
    l.GetWaveParams(waves);
    // Compared in stored form, so that padding and odd Boolean bytes must survive the round trip,
    // not just the settings in use.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(StoredWave(waves[i]), StoredWave(Waves()[i])) << "all 32 bytes of region " << i + 1;
    EXPECT_EQ(waves[2].Vertical, 2);

    TWeatherParam w;
    l.GetWeatherParam(w);
    const TWeatherParam expect = Weather();
    EXPECT_EQ(w.WeatherType, expect.WeatherType);
    EXPECT_EQ(w.ParticleCount, expect.ParticleCount);
    EXPECT_EQ(w.Speed, expect.Speed);
    EXPECT_EQ(w.Wind, expect.Wind);
    EXPECT_EQ(w.Length, expect.Length);
    EXPECT_EQ(w.Opacity, expect.Opacity);

    std::array<TSoundSlot, 8> slots;
    l.GetSoundSlots(slots);
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(StoredSlot(slots[i]), StoredSlot(Slots()[i])) << "slot " << i + 1;

    TBitmap32 m;
    l.GetMask(m);
    ASSERT_EQ(m.Width(), 64);
    ASSERT_EQ(m.Height(), 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            // A colour of no region has no code of its own, so the 0x00123456 corner comes back as
            // 0 while region colours come back exactly.
            const TColor32 p = mask.Pixel(x, y);
            ASSERT_EQ(m.Pixel(x, y), ColorToRegion(p) ? p : 0u);
        }

    TBitmap32 p, t;
    l.GetPicture(p);
    EXPECT_EQ(p.Width(), 64);
    EXPECT_EQ(p.Height(), 48);
    // The picture passes through a lossy JPEG, so only nearness can be asked for. Red at x = 40
    // was 160.
    EXPECT_NEAR(RedOf(p.Pixel(40, 20)), RedOf(pic.Pixel(40, 20)), 12);
    l.GetThumbnail(t);
    EXPECT_EQ(t.Width(), 80);
    EXPECT_EQ(t.Height(), 60);

    // The same from memory.
    TFileLoader m2;
    const std::vector<uint8_t> bytes = FileBytes(dir / "a.ovp");
    m2.LoadFromMemory(bytes.data(), bytes.size());
    // Compares the stored codes and JPEG bytes, not decoded pixels, so both ways of loading must
    // have read the very same fields.
    EXPECT_EQ(m2.MaskCodes(), l.MaskCodes());
    EXPECT_EQ(m2.PictureJpeg(), l.PictureJpeg());
    EXPECT_EQ(m2.ObjectsText, kObjects);
}

TEST(FileSaver, LargeFieldsPassTheBufferEdges) {
    // Strings and JPEGs larger than the 64 KB read buffer, and many small
    // reads across buffer boundaries.
    TTempDir dir;
    const TBitmap32 pic = Picture(700, 500);
    TBitmap32 mask(700, 500);
    // The colour changes with each step in x, so inside a coloured stretch every pixel is a run of
    // its own. This gives a very long code list that is read integer by integer.
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 700; ++x)
            if ((x / 3 + y) % 7 < 3) mask.SetPixel(x, y, RegionColors[size_t((x + y) % 4)]);
    TFileSaver saver = MakeSaver(pic, mask);
    // 70000 bytes is more than one 65536-byte buffer, 65535 is one byte short of it, and 200000
    // spans more than three. The fields in between thus start at uneven places in the buffer.
    saver.Title = std::string(70000, 'T');
    saver.Description = std::string(65535, 'D');
    saver.SetObjectsText(std::string(200000, 'o'));
    saver.SaveToFile(dir / "big.ovp");
    TFileLoader l;
    l.LoadFromFile(dir / "big.ovp");
    EXPECT_EQ(l.Title, saver.Title);
    EXPECT_EQ(l.Description, saver.Description);
    EXPECT_EQ(l.ObjectsText.size(), 200000u);
    EXPECT_EQ(l.MaskCodes(), saver.MaskCodes());
    EXPECT_EQ(l.PictureJpeg(), saver.PictureJpeg());
    std::array<TSoundSlot, 8> slots;
    l.GetSoundSlots(slots);
    // Slot 1 carries a stray byte past its name and lies behind the large fields, so a position
    // that slipped by even one byte would show here.
    EXPECT_EQ(StoredSlot(slots[1]), StoredSlot(Slots()[1]));
}

// ------------------------------------------------------------------ thumbnail

TEST(Thumbnail, PartTable) {
    // Left and top are compared with width and height rather than with right and bottom, so a
    // failure tells a wrong position from a wrong size. The size in the message names the failing
    // case.
    auto check = [](int w, int h, TRect expect) {
        const TRect r = ThumbnailRect(w, h);
        EXPECT_EQ(r.Left, expect.Left) << w << "x" << h;
        EXPECT_EQ(r.Top, expect.Top) << w << "x" << h;
        EXPECT_EQ(r.Width(), expect.Width()) << w << "x" << h;
        EXPECT_EQ(r.Height(), expect.Height()) << w << "x" << h;
    };
    check(640, 480, {0, 0, 80, 60});
    // 720 * 80 / 1280 = 45 rows, and (60 - 45) / 2 = 7.5 is cut to 7. The bottom edge, 52, is
    // exclusive.
    check(1280, 720, {0, 7, 80, 52});    // 80 x 45 at top 7
    check(600, 800, {17, 0, 62, 60});    // 45 x 60 at left 17
    check(300, 800, {29, 0, 51, 60});    // 22.5 rounds to the even 22, left 29
    check(0, 100, {40, 0, 40, 60});      // width 0: nothing drawn
    check(641, 480, {0, 0, 80, 60});     // 641 > 640: 80 / 1.3354 = 59.9 -> 60
    check(100, 10, {0, 26, 80, 34});     // 80 x 8 at top 26
    // The scale comes from width divided by height, so a height of zero has no answer and throws,
    // while a width of zero only gives an empty rectangle.
    EXPECT_THROW(ThumbnailRect(100, 0), EOrvaneError);
    EXPECT_THROW(ThumbnailRect(0, 0), EOrvaneError);
}

TEST(Thumbnail, IsBlackAroundThePicture) {
    TBitmap32 white(1280, 720);
    white.Clear(Color32(255, 255, 255));
    TBitmap32 t;
    MakeThumbnail(white, t);
    ASSERT_EQ(t.Width(), 80);
    ASSERT_EQ(t.Height(), 60);
    // Rows 6 and 52 are the first ones outside the picture's rows 7 to 51, so an error of one row
    // at either edge is caught. The mask drops the top byte, which is not part of the colour.
    EXPECT_EQ(t.Pixel(40, 6) & 0xFFFFFF, 0u);
    EXPECT_EQ(t.Pixel(40, 7) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(t.Pixel(40, 51) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(t.Pixel(40, 52) & 0xFFFFFF, 0u);

    // The bitmap still holds the white thumbnail from above, so black everywhere shows that old
    // content is cleared even when nothing is drawn.
    TBitmap32 noWidth(0, 50);
    MakeThumbnail(noWidth, t);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x) ASSERT_EQ(t.Pixel(x, y) & 0xFFFFFF, 0u);
}

TEST(Thumbnail, HeightZeroFailsBeforeAFileIsTouched) {
    TTempDir dir;
    const std::string path = dir / "keep.ovp";
    WriteWholeFile(path, "old content");
    TFileSaver s;
    // The error comes from SetPicture, which is given no path. A caller that fills the saver
    // before saving therefore learns of the bad size while the old file is still whole.
    EXPECT_THROW(s.SetPicture(TBitmap32(100, 0)), EOrvaneError);
    EXPECT_EQ(ReadWholeFile(path), "old content");
    // Width 0 and a positive height: no picture JPEG can be made either.
    EXPECT_THROW(s.SetPicture(TBitmap32(0, 100)), EOrvaneError);
}

// ------------------------------------------------------------------ files made by hand

TEST(FileLoader, NoTailLoadsWithEmptySlots) {
    TTempDir dir;
    THandMade h;
    WriteBytes(dir / "a.ovp", h.Required(4, 4).B);
    TFileLoader l;
    l.LoadFromFile(dir / "a.ovp");
    EXPECT_FALSE(l.HasSoundSlots());
    EXPECT_FALSE(l.HasObjectsText());
    EXPECT_EQ(l.SoundSlotsRead(), 0);
    EXPECT_EQ(l.LegacySound, "old.wav");
    EXPECT_EQ(l.Title, "Title");
    EXPECT_EQ(l.Description, "Desc");
    // Starts out filled on purpose: GetSoundSlots must overwrite all eight with defaults, not
    // leave the caller's values when the file has no slots.
    std::array<TSoundSlot, 8> slots = Slots();
    l.GetSoundSlots(slots);
    for (const TSoundSlot& s : slots) EXPECT_EQ(StoredSlot(s), StoredSlot(TSoundSlot{}));
    TBitmap32 m;
    l.GetMask(m);
    // Runs go row by row and cross row ends. Red takes pixels 0 to 2, no region takes 3 to 6,
    // which ends at (0, 1), and blue runs from pixel 7, which is (1, 1), to pixel 23 at (5, 3).
    EXPECT_EQ(m.Pixel(0, 0), kRed);
    EXPECT_EQ(m.Pixel(3, 0), 0u);
    EXPECT_EQ(m.Pixel(1, 1), kBlue);
    EXPECT_EQ(m.Pixel(5, 3), kBlue);
    TWeatherParam w;
    l.GetWeatherParam(w);
    EXPECT_EQ(w.ParticleCount, 200);
}

TEST(FileLoader, SlotsWithoutObjectsText) {
    TTempDir dir;
    THandMade h;
    // The file ends exactly after the eighth slot. This counts as having slots but no objects
    // text, and it is not an error.
    TBytes b = h.Required(4, 4);
    for (const TSoundSlot& s : Slots()) b.Slot(s);
    WriteBytes(dir / "a.ovp", b.B);
    TFileLoader l;
    l.LoadFromFile(dir / "a.ovp");
    EXPECT_TRUE(l.HasSoundSlots());
    EXPECT_FALSE(l.HasObjectsText());
    EXPECT_TRUE(l.ObjectsText.empty());
    std::array<TSoundSlot, 8> slots;
    l.GetSoundSlots(slots);
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(StoredSlot(slots[i]), StoredSlot(Slots()[i]));
}

TEST(FileLoader, TailCutShortKeepsWhatWasRead) {
    TTempDir dir;
    THandMade h;
    TBytes b = h.Required(4, 4);
    const size_t required = b.B.size();
    for (const TSoundSlot& s : Slots()) b.Slot(s);
    b.Str(kObjects);
    const std::vector<uint8_t> whole = b.B;
    // Starts with no tail and ends with the whole one. The tail is 8 * 268 + 4 + 27 = 2175 bytes,
    // so each position inside a slot, the text's count and the text itself is tried.
    for (size_t cut = required; cut <= whole.size(); ++cut) {
        const std::vector<uint8_t> part(whole.begin(), whole.begin() + long(cut));
        TFileLoader l;
        ASSERT_NO_THROW(l.LoadFromMemory(part.data(), part.size())) << "cut at " << cut;
        // Only complete slots count: 600 bytes of tail give 600 / 268 = 2 slots, and the 64 bytes
        // left over are dropped. The limit of 8 keeps bytes of the objects text from counting as
        // slots.
        const int slotsWhole = int(std::min<size_t>((cut - required) / 268, 8));
        EXPECT_EQ(l.SoundSlotsRead(), slotsWhole) << cut;
        std::array<TSoundSlot, 8> slots;
        l.GetSoundSlots(slots);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(StoredSlot(slots[size_t(i)]), StoredSlot(i < slotsWhole ? Slots()[size_t(i)] : TSoundSlot{})) << cut;
        if (cut == whole.size()) {
            EXPECT_EQ(l.ObjectsText, kObjects);
            EXPECT_TRUE(l.HasTail());
        } else {
            // A text that is cut short is dropped whole, not kept in part, and HasTail stays false
            // until both the slots and the text are complete.
            EXPECT_TRUE(l.ObjectsText.empty()) << cut;
            EXPECT_FALSE(l.HasTail()) << cut;
        }
    }
}

// The wave count: that many records follow, the first for region 1. At most
// four are kept; regions without a record stay all zero; a count of zero or
// less reads none; the records beyond four are skipped. Reading goes on right
// after the records.
TEST(FileLoader, WaveCounts) {
    // Count is the number written and Records is how many really follow. The last negative case is
    // the smallest 32-bit integer, written as a subtraction because 2147483648 does not fit in an
    // int.
    const struct {
        int32_t Count;
        int Records, Kept;
    } cases[] = {{4, 4, 4}, {2, 2, 2}, {0, 0, 0}, {-1, 0, 0}, {-2147483647 - 1, 0, 0}, {7, 7, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Count);
        THandMade h;
        const std::vector<uint8_t> b = h.Required(c.Count, c.Records).B;
        TFileLoader l;
        ASSERT_NO_THROW(l.LoadFromMemory(b.data(), b.size()));
        std::array<TWaveParam, 4> w = Waves();  // all replaced by what was read
        l.GetWaveParams(w);
        for (int i = 0; i < 4; ++i) {
            TWaveParam expected{};
            if (i < c.Kept) {
                expected = Waves()[size_t(i)];
                expected.Amplitude = 100 + i;  // as THandMade stores it
            }
            EXPECT_EQ(StoredWave(w[size_t(i)]), StoredWave(expected)) << "region " << i + 1;
        }
        // The count is reported as stored, even when it is negative or above four; it does not
        // tell how many records were kept.
        EXPECT_EQ(l.StoredWaveCount(), c.Count);
        // The fields after the records are intact only if the reader skipped exactly the right
        // number of bytes, such as three extra records for a count of 7.
        EXPECT_EQ(l.MaskCodes(), (TDynIntArray{6, 4, 33, 40, 171}));
        EXPECT_EQ(l.LegacySound, "old.wav");
    }
    // A count whose records the file cannot hold: cut short.
    THandMade h;
    const std::vector<uint8_t> huge = h.Required(0x7FFFFFFF, 4).B;
    TFileLoader l;
    // These records would need almost 2^36 bytes. In 32-bit arithmetic the product would wrap to
    // -32, so the size has to be worked out in a wider type or checked record by record.
    EXPECT_THROW(l.LoadFromMemory(huge.data(), huge.size()), EInOutError);
}

TEST(FileLoader, WrongMagic) {
    TTempDir dir;
    THandMade h;
    std::vector<uint8_t> b = h.Required(4, 4).B;
    // Changes only the last character of the magic, so a reader that compares fewer than eight
    // bytes would accept the file.
    b[7] = '8';
    WriteBytes(dir / "a.ovp", b);
    TFileLoader l;
    // EInOutError is caught first, so that an I/O error cannot pass for the format error. Callers
    // can then tell a foreign file from one that could not be read.
    try {
        l.LoadFromFile(dir / "a.ovp");
        FAIL();
    } catch (const EInOutError&) {
        FAIL() << "a wrong magic is no I/O error";
    } catch (const EOrvaneError& e) {
        EXPECT_STREQ(e.what(), "Incorrect Project File!");
    }
    try {
        l.LoadHeaderFromFile(dir / "a.ovp");
        FAIL();
    } catch (const EOrvaneError& e) {
        EXPECT_STREQ(e.what(), "Incorrect Project File!");
    }
    // Eight bytes that differ: the same, nothing after them is read.
    WriteWholeFile(dir / "b.ovp", "ov060697");
    EXPECT_THROW(l.LoadFromFile(dir / "b.ovp"), EOrvaneError);
}

TEST(FileLoader, ShortFilesAreIOErrors) {
    TTempDir dir;
    TFileLoader l;
    // An empty file and two proper beginnings of the magic. With fewer than eight bytes the magic
    // cannot be judged, so the result is a read error, not a wrong format.
    for (const std::string& content : {std::string(), std::string("OV0606"), std::string("OV06069")}) {
        WriteWholeFile(dir / "s.ovp", content);
        EXPECT_THROW(l.LoadFromFile(dir / "s.ovp"), EInOutError) << content.size();
        EXPECT_THROW(l.LoadHeaderFromFile(dir / "s.ovp"), EInOutError) << content.size();
    }
}

TEST(FileLoader, EveryCutInTheRequiredFieldsIsAnIOError) {
    THandMade h;
    const std::vector<uint8_t> whole = h.Required(4, 4).B;
    // Splits the cuts in two: below this length both loads must fail, and from it on the header
    // load succeeds although the full load still fails.
    const size_t headEnd = h.Head().B.size();
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        TFileLoader l;
        EXPECT_THROW(l.LoadFromMemory(whole.data(), cut), EInOutError) << "cut at " << cut;
        if (cut < headEnd) {
            EXPECT_THROW(l.LoadHeaderFromMemory(whole.data(), cut), EInOutError) << "cut at " << cut;
        } else {
            EXPECT_NO_THROW(l.LoadHeaderFromMemory(whole.data(), cut)) << "the head is whole at " << cut;
        }
    }
    // The uncut bytes must load, otherwise the failures above might have some cause other than the
    // cut.
    TFileLoader l;
    EXPECT_NO_THROW(l.LoadFromMemory(whole.data(), whole.size()));
}

TEST(FileLoader, HeaderOnly) {
    TTempDir dir;
    TFileSaver saver = MakeSaver(Picture(64, 48), Mask(64, 48));
    saver.SaveToFile(dir / "a.ovp");
    TFileLoader l;
    l.LoadHeaderFromFile(dir / "a.ovp");
    EXPECT_EQ(l.Title, "Lake at dawn");
    EXPECT_EQ(l.Description, saver.Description);
    TBitmap32 t;
    l.GetThumbnail(t);
    EXPECT_EQ(t.Width(), 80);
    EXPECT_EQ(t.Height(), 60);
    // A header load stops after the thumbnail, so the later fields stay empty although the file
    // holds them.
    EXPECT_TRUE(l.MaskCodes().empty());
    EXPECT_TRUE(l.PictureJpeg().empty());
    EXPECT_TRUE(l.LegacySound.empty());
    EXPECT_FALSE(l.HasSoundSlots());
}

TEST(FileLoader, MaskRunsPastTheEndFail) {
    THandMade h;
    TBytes b = h.Head();
    // The wave count is 0, so the mask follows at once. Its runs add up to 3 + 4 + 18 = 25 pixels,
    // one more than 6 x 4 holds.
    b.I32(0).Ints(TDynIntArray{6, 4, 33, 40, 181}).Jpeg(h.Pic).Str("").Weather(Weather());
    TFileLoader l;
    // The file is complete, so this has to be reported as bad content. The I/O type is caught
    // first to keep the two apart.
    try {
        l.LoadFromMemory(b.B.data(), b.B.size());
        FAIL() << "25 pixels in a 6 x 4 mask";
    } catch (const EInOutError&) {
        FAIL() << "not an I/O error";
    } catch (const EOrvaneError&) {
    }
}

TEST(FileLoader, NegativeMaskLengthFails) {
    THandMade h;
    TBytes b = h.Head();
    // The -1 stands where the number of mask integers belongs. A negative wave count reads as
    // none, but a negative mask length is refused.
    b.I32(0).I32(-1).Jpeg(h.Pic).Str("").Weather(Weather());
    TFileLoader l;
    EXPECT_THROW(l.LoadFromMemory(b.B.data(), b.B.size()), EOrvaneError);
}

TEST(FileLoader, ForgedCountsFailWithoutHugeAllocations) {
    THandMade h;
    TFileLoader l;
    // A title of 2^31 - 1 bytes in a small file.
    {
        TBytes b;
        // Only three bytes follow the claimed length, so the reader has to find the end of the
        // data before it trusts the count for an allocation.
        b.Raw("OV060697", 8).I32(0x7FFFFFFF).Raw("abc", 3);
        EXPECT_THROW(l.LoadHeaderFromMemory(b.B.data(), b.B.size()), EInOutError);
    }
    // A thumbnail of 2^31 - 1 bytes, and a negative one.
    {
        TBytes b;
        b.Raw("OV060697", 8).Str("").Str("").I32(0x7FFFFFFF).Raw("\xFF\xD8\xFF", 3);
        EXPECT_THROW(l.LoadHeaderFromMemory(b.B.data(), b.B.size()), EInOutError);
        TBytes n;
        n.Raw("OV060697", 8).Str("").Str("").I32(-5);
        EXPECT_THROW(l.LoadHeaderFromMemory(n.B.data(), n.B.size()), EOrvaneError);
    }
    // A mask of 2^29 integers.
    {
        TBytes b = h.Head();
        // 2^29 integers are 2^31 bytes, one more than a signed 32-bit byte count can hold, while
        // the data has just two integers to offer.
        b.I32(0).I32(1 << 29).I32(6).I32(4);
        EXPECT_THROW(l.LoadFromMemory(b.B.data(), b.B.size()), EInOutError);
    }
    // A mask of 60000 x 60000 pixels with no codes: refused by the reader.
    {
        TBytes b = h.Head();
        // The fields are all complete, so only the size can be at fault: 3.6 billion pixels
        // claimed by eight bytes of data.
        b.I32(0).Ints(TDynIntArray{60000, 60000}).Jpeg(h.Pic).Str("").Weather(Weather());
        EXPECT_THROW(l.LoadFromMemory(b.B.data(), b.B.size()), EOrvaneError);
    }
    // Negative string counts read as empty strings.
    {
        TBytes b;
        b.Raw("OV060697", 8).I32(-7).I32(0).Jpeg(h.Thumb);
        // Loading succeeds only if a negative count takes up its four bytes and nothing more,
        // since the description and the thumbnail follow directly.
        l.LoadHeaderFromMemory(b.B.data(), b.B.size());
        EXPECT_TRUE(l.Title.empty());
    }
}

TEST(FileLoader, JpegsThatDoNotDecodeFail) {
    THandMade h;
    TFileLoader l;
    // A thumbnail that is no JPEG fails the read.
    TBytes b;
    // The framing is correct and the bytes are all there, so the failure comes from looking at the
    // thumbnail's content during the load.
    b.Raw("OV060697", 8).Str("").Str("").Str("not a jpeg");
    EXPECT_THROW(l.LoadHeaderFromMemory(b.B.data(), b.B.size()), EOrvaneError);
    // A picture whose entropy data is cut: read, then fails when drawn.
    std::vector<uint8_t> pic = EncodeJpeg(Picture(300, 200), 90);
    // Makes sure that half of the data still holds the JPEG headers, so that the cut falls in the
    // compressed pixels.
    ASSERT_GT(pic.size(), 4000u);
    pic.resize(pic.size() / 2);
    TBytes c = h.Head();
    // The byte count matches the shortened JPEG, so the load itself passes: picture data is stored
    // as read and decoded only in GetPicture. The mask gives a size and no runs, which is also
    // accepted.
    c.I32(0).Ints(TDynIntArray{300, 200}).Jpeg(pic).Str("").Weather(Weather());
    l.LoadFromMemory(c.B.data(), c.B.size());
    TBitmap32 p;
    EXPECT_THROW(l.GetPicture(p), EOrvaneError);
    EXPECT_TRUE(p.Empty());
}

TEST(FileLoader, FilesThatCannotBeRead) {
    TTempDir dir;
    TFileLoader l;
    EXPECT_THROW(l.LoadFromFile(dir / "missing.ovp"), EInOutError);
    // A folder can be opened on some systems and fails only when read, so it is checked apart from
    // the missing file.
    EXPECT_THROW(l.LoadFromFile(dir.Path().string()), EInOutError);
    const std::string fifo = dir / "fifo.ovp";
    // Opening a FIFO for reading normally waits for a writer. None exists here, so a plain open
    // would block the test for good.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_THROW(l.LoadFromFile(fifo), EInOutError) << "a FIFO is refused, no hang";
}

// ------------------------------------------------------------------ safe replacement

TEST(FileSaver, AFailedSaveLeavesTheOldFile) {
    TTempDir dir;
    const std::string path = dir / "good.ovp";
    TFileSaver small = MakeSaver(Picture(16, 16), TBitmap32(16, 16));
    small.SaveToFile(path);
    const std::string before = ReadWholeFile(path);

    // A file-size limit makes the write fail half-way.
    TFileSaver big = MakeSaver(Picture(400, 300), TBitmap32(400, 300));
    big.SetObjectsText(std::string(300000, 'x'));
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process. With the signal ignored, the write that passes the
    // limit returns an error, which the saver can turn into an exception.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit lim = old;
    // Only the soft limit is lowered; the hard one stays, so the old value can be put back without
    // special rights. 100000 bytes lies well below the 300000 of the objects text, so the save
    // fails part of the way through.
    lim.rlim_cur = 100000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lim), 0);
    bool threw = false;
    try {
        big.SaveToFile(path);
    } catch (const EInOutError&) {
        threw = true;
    }
    // The limit and the signal handler apply to the whole process, so they are restored before the
    // results are checked.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(threw);
    EXPECT_EQ(ReadWholeFile(path), before);
    // Counts the folder's entries, so a leftover under whatever name would be found. The cast to
    // void only marks the loop variable as used.
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir.Path())) ++files, (void)e;
    EXPECT_EQ(files, 1) << "no temporary file is left behind";

    // A folder that does not exist.
    EXPECT_THROW(small.SaveToFile(dir / "no/such/folder.ovp"), EInOutError);
}

TEST(FileSaver, ReplacingKeepsPermissions) {
    TTempDir dir;
    const std::string path = dir / "p.ovp";
    WriteWholeFile(path, "x");
    // Set with chmod because the mode of a newly created file depends on the umask. 0640 differs
    // from the usual default, so a replacement that just took new-file permissions would be
    // noticed.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    MakeSaver(Picture(8, 8), TBitmap32(8, 8)).SaveToFile(path);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    TFileLoader l;
    EXPECT_NO_THROW(l.LoadFromFile(path));
}

// ------------------------------------------------------------------ TMyStream

TEST(MyStream, ReadsAndWritesExactly) {
    TTempDir dir;
    const std::string path = dir / "s.bin";
    {
        // Mode 0 writes and mode 1 reads. The block closes the writer before the file is measured
        // and opened again.
        TMyStream w(path, 0);
        w.WriteInteger(-2);
        w.WriteString("OV060697");
        TMemoryBlock block = {1, 2, 3, 4, 5};
        w.WriteFromStream(block, 3);
        w.Commit();
    }
    // 4 bytes for the integer, 8 for the text, which WriteString stores without a count, and 3 of
    // the block's 5 bytes.
    EXPECT_EQ(fs::file_size(path), 15u);
    TMyStream r(path, 1);
    EXPECT_EQ(r.Size(), 15u);
    EXPECT_EQ(r.ReadInteger(), -2);
    EXPECT_EQ(r.ReadFixedString(8), "OV060697");
    TMemoryBlock block;
    r.ReadToStream(block, 3);
    EXPECT_EQ(block, (TMemoryBlock{1, 2, 3}));
    // True as soon as the last byte has been taken, with no failed read needed first. The loader
    // can thus ask whether a tail follows.
    EXPECT_TRUE(r.Eof());
    EXPECT_THROW(r.ReadInteger(), EInOutError);
    // A writer that is not committed leaves nothing behind.
    {
        TMyStream w(dir / "never.bin", 0);
        w.WriteInteger(1);
    }
    EXPECT_FALSE(fs::exists(dir / "never.bin"));
    // Only s.bin may remain, so the abandoned writer must have removed any temporary file as well.
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir.Path())) ++files, (void)e;
    EXPECT_EQ(files, 1);
    // Mode 2 only binds the name.
    TMyStream bound(dir / "other.bin", 2);
    EXPECT_THROW(bound.ReadInteger(), EInOutError);
    EXPECT_THROW(bound.WriteInteger(1), EInOutError);
    EXPECT_FALSE(fs::exists(dir / "other.bin"));
}

TEST(FileLoader, PictureAndMaskTogether) {
    // 1024 x 1024: large enough for the mask to decode on a second thread.
    TBitmap32 pic(1024, 1024), mask(1024, 1024);
    pic.Clear(Color32(20, 120, 220));
    mask.FillRect({0, 600, 1024, 1024}, kBlue);
    mask.FillRect({100, 100, 200, 200}, kYellow);
    TFileSaver saver = MakeSaver(pic, mask);
    const std::vector<uint8_t> bytes = saver.SaveToMemory();
    TFileLoader l;
    l.LoadFromMemory(bytes.data(), bytes.size());
    TBitmap32 p, m, m2;
    l.GetPictureAndMask(p, m);
    // GetMask decodes the same codes by itself and serves as the reference for the mask that was
    // decoded beside the picture.
    l.GetMask(m2);
    ASSERT_EQ(p.Width(), 1024);
    ASSERT_EQ(m.Height(), 1024);
    EXPECT_EQ(std::memcmp(m.Bits(), m2.Bits(), m.ByteCount()), 0);
    EXPECT_NEAR(BlueOf(p.Pixel(500, 500)), 220, 4);

    // A damaged picture: its error comes out, the thread is joined.
    std::vector<uint8_t> damaged = bytes;
    // Finds the picture by counting back from the end: objects text, slots, weather and legacy
    // sound, each with its count where it has one, take 2213 bytes here, and the JPEG lies just
    // before them. A change to the layout has to be followed here.
    const size_t picAt = bytes.size() - 8 * 268 - 4 - kObjects.size() - 24 - 4 - saver.LegacySound.size() - saver.PictureJpeg().size();
    // FF D8 opens every JPEG, so these two checks confirm the offset before anything is
    // overwritten.
    ASSERT_EQ(damaged[picAt], 0xFF);
    ASSERT_EQ(damaged[picAt + 1], 0xD8);
    // Zeroes the second half and leaves all lengths alone, so the load still passes and the damage
    // shows only when the picture is decoded.
    for (size_t i = picAt + saver.PictureJpeg().size() / 2; i < picAt + saver.PictureJpeg().size(); ++i) damaged[i] = 0;
    TFileLoader d;
    d.LoadFromMemory(damaged.data(), damaged.size());
    EXPECT_THROW(d.GetPictureAndMask(p, m), EOrvaneError);
    // The bitmap held the good picture from before, so being empty now shows that a failed decode
    // does not leave old pixels behind.
    EXPECT_TRUE(p.Empty());
}
