/*
 * Keeps animated overlay objects and turns their settings into sectioned key text and back. Each
 * object writes through its own Store under a section named from its Index, and TAnimObjects joins
 * these texts into one. A GIF object adds its file name and speed to the base keys, decodes the
 * file on Restart or LoadGif, and then ShowFrameAt picks the picture for a given time. Reading
 * settings decodes no image, so LoadGif or Restart must run before frames can show.
 */
#include "uObject.h"

#include "Errors.h"
#include "Rounding.h"

#include <cmath>
#include <cstdint>
#include <new>

namespace {

// X or Y as written: the nearest integer, halves to even; a value outside
// the 32-bit range is held at its end.
int32_t RoundPosition(double v) {
    // NaN fails both range tests below, and converting it to an integer is undefined, so it is
    // caught first.
    if (std::isnan(v)) return 0;
    if (v <= double(INT32_MIN)) return INT32_MIN;
    if (v >= double(INT32_MAX)) return INT32_MAX;
    return int32_t(RoundHalfEven(v));
}

}  // namespace

TAnimObject::TAnimObject() = default;

TAnimObject::~TAnimObject() = default;

void TAnimObject::Restart() { FStepX = FStepY = 1; }

int32_t TAnimObject::GetLeft() const { return RoundPosition(X); }

int32_t TAnimObject::GetTop() const { return RoundPosition(Y); }

std::string TAnimObject::SectionName() const { return "Obj" + std::to_string(Index); }

// Fills Store only and leaves the text argument untouched; TGifObject::SaveToText adds its keys to
// the same Store and then produces the text.
void TAnimObject::SaveToText(std::string& /*text*/) {
    const std::string s = SectionName();
    // Without this, a section written under an earlier Index would stay in the output.
    Store.Clear();
    Store.WriteInteger(s, "Left", GetLeft());
    Store.WriteInteger(s, "Top", GetTop());
    Store.WriteInteger(s, "Width", Width);
    Store.WriteInteger(s, "Height", Height);
    Store.WriteBool(s, "Scaled", Scaled);
    Store.WriteInteger(s, "OrgRectleft", OrgRect.Left);
    Store.WriteInteger(s, "OrgRecttop", OrgRect.Top);
    Store.WriteInteger(s, "OrgRectRight", OrgRect.Right);
    Store.WriteInteger(s, "OrgRectBottom", OrgRect.Bottom);
    Store.WriteInteger(s, "BoundRectleft", BoundRect.Left);
    Store.WriteInteger(s, "BoundRecttop", BoundRect.Top);
    Store.WriteInteger(s, "BoundRectright", BoundRect.Right);
    Store.WriteInteger(s, "BoundRectbottom", BoundRect.Bottom);
    Store.WriteInteger(s, "DisplayRectleft", DisplayRect.Left);
    Store.WriteInteger(s, "DisplayRecttop", DisplayRect.Top);
    Store.WriteInteger(s, "DisplayRectRight", DisplayRect.Right);
    Store.WriteInteger(s, "DisplayRectbottom", DisplayRect.Bottom);
    Store.WriteInteger(s, "Speed", Speed);
    Store.WriteInteger(s, "InitialPos", InitialPos);
    Store.WriteInteger(s, "InitialDir", InitialDir);
    Store.WriteInteger(s, "PosLeft", PosLeft);
    Store.WriteInteger(s, "PosTop", PosTop);
    Store.WriteInteger(s, "ObjFacing", ObjFacing);
    Store.WriteInteger(s, "Opacity", Opacity);
    Store.WriteInteger(s, "DisplaySec", DisplaySec);
    Store.WriteInteger(s, "DisplayDurationType", DisplayDurationType);
    Store.WriteInteger(s, "DisplayDurationSec", DisplayDurationSec);
    Store.WriteInteger(s, "DIsplayDurationCycle", DisplayDurationCycle);  // spelled so in every stored file
    Store.WriteInteger(s, "Motion", Motion);
    Store.WriteInteger(s, "MotionSpeed", MotionSpeed);
    Store.WriteInteger(s, "MotionAreaType", MotionAreaType);
    Store.WriteBool(s, "DirFlip", DirFlip);
}

// Each key is read with the member's present value as its default, so a key absent from the text
// changes nothing. Index must already match the section's number, since it alone selects the
// section.
void TAnimObject::LoadFromText(const std::string& text) {
    const std::string s = SectionName();
    Store.SetText(text);
    auto readInt = [&](const char* key, int32_t& v) { v = Store.ReadInteger(s, key, v); };
    // Keeps the low eight bits only: a stored 257 becomes 1.
    auto readByte = [&](const char* key, uint8_t& v) { v = uint8_t(Store.ReadInteger(s, key, v)); };
    auto readBool = [&](const char* key, bool& v) { v = Store.ReadBool(s, key, v); };
    // "Left" and "Top" are not read back: the position stays as it is.
    readInt("Width", Width);
    readInt("Height", Height);
    readBool("Scaled", Scaled);
    readInt("OrgRectleft", OrgRect.Left);
    readInt("OrgRecttop", OrgRect.Top);
    readInt("OrgRectRight", OrgRect.Right);
    readInt("OrgRectBottom", OrgRect.Bottom);
    readInt("BoundRectleft", BoundRect.Left);
    readInt("BoundRecttop", BoundRect.Top);
    readInt("BoundRectright", BoundRect.Right);
    readInt("BoundRectbottom", BoundRect.Bottom);
    readInt("DisplayRectleft", DisplayRect.Left);
    readInt("DisplayRecttop", DisplayRect.Top);
    readInt("DisplayRectRight", DisplayRect.Right);
    readInt("DisplayRectbottom", DisplayRect.Bottom);
    readInt("Speed", Speed);
    readByte("InitialPos", InitialPos);
    readByte("InitialDir", InitialDir);
    readInt("PosLeft", PosLeft);
    readInt("PosTop", PosTop);
    readByte("ObjFacing", ObjFacing);
    readInt("Opacity", Opacity);
    readInt("DisplaySec", DisplaySec);
    readByte("DisplayDurationType", DisplayDurationType);
    readInt("DisplayDurationSec", DisplayDurationSec);
    readInt("DIsplayDurationCycle", DisplayDurationCycle);
    readByte("Motion", Motion);
    readInt("MotionSpeed", MotionSpeed);
    readByte("MotionAreaType", MotionAreaType);
    readBool("DirFlip", DirFlip);
}

// Every object's text is preceded by a line break, the first included; an empty list gives an
// empty string.
void TAnimObjects::SaveToText(std::string& text) const {
    text.clear();
    for (const auto& object : Items) {
        std::string objectText;
        object->SaveToText(objectText);
        text += "\r\n" + objectText;
    }
}

TGifObject::TGifObject() = default;

TGifObject::~TGifObject() = default;

void TGifObject::Restart() {
    TAnimObject::Restart();
    LoadGif(Filename);
}

void TGifObject::SaveToText(std::string& text) {
    TAnimObject::SaveToText(text);
    const std::string s = SectionName();
    Store.WriteString(s, "ObjType", "GIF");
    Store.WriteString(s, "Filename", Filename);
    Store.WriteInteger(s, "AnimSpeed", AnimSpeed);
    text = Store.GetText();
}

// Takes in the settings only; Filename is not opened here.
void TGifObject::LoadGifFromText(const std::string& text) {
    const std::string s = SectionName();
    Store.SetText(text);
    Filename = Store.ReadString(s, "Filename", Filename);
    AnimSpeed = Store.ReadInteger(s, "AnimSpeed", AnimSpeed);
    TAnimObject::LoadFromText(text);
}

bool TGifObject::LoadGif(const std::string& fileName) {
    // Dropped before decoding, so after a failed load ShowFrameAt finds no bitmap and returns.
    FrameBitmap.reset();
    FCurrentFrame = 0;
    try {
        LoadGifAnimation(fileName, GifImage);
    } catch (const EOrvaneError&) {  // missing, unreadable, damaged or too large
        return false;
    } catch (const std::bad_alloc&) {
        // Releases whatever frames were decoded before memory ran out.
        GifImage = TGifAnimation();
        return false;
    }
    FrameBitmap = std::make_unique<TBitmap32>();
    FrameBitmap->Assign(GifImage.Frames.front().Picture);
    return true;
}

// Maps elapsed time onto the repeating cycle of frame delays. With delays of 10, 0 and 20
// hundredths the cycle is 300 ms: at 750 ms t is 150, frame 0 takes 100, frame 1 takes none, and
// the remaining 50 falls in frame 2.
void TGifObject::ShowFrameAt(int64_t elapsedMs) {
    if (!FrameBitmap || GifImage.Frames.empty()) return;
    const auto delayMs = [this](int frame) { return int64_t(GifImage.Frames[size_t(frame)].DelayCs) * 10; };
    int64_t cycleMs = 0;
    for (int f = 0; f < int(GifImage.Frames.size()); ++f) cycleMs += delayMs(f);
    int frame = 0;
    if (cycleMs > 0) {
        int64_t t = elapsedMs % cycleMs;
        // The remainder of a negative time is negative; -50 in a 300 ms cycle becomes 250.
        if (t < 0) t += cycleMs;
        for (; t >= delayMs(frame); ++frame) t -= delayMs(frame);  // frames of no delay are passed over
    }
    // FCurrentFrame names the frame held in FrameBitmap, which spares copying the same picture
    // again.
    if (frame == FCurrentFrame) return;
    FCurrentFrame = frame;
    FrameBitmap->Assign(GifImage.Frames[size_t(frame)].Picture);
}

// Mixes F over B by weight M, of which the low eight bits count. With M 128, channels 200 and 100
// give (200 x 128 + 100 x 127) / 255 = 150. The weight also becomes B's top byte; an F of zero
// leaves B unchanged.
void TGifObject::BlendPixel(TColor32 F, TColor32& B, uint32_t M) {
    if (F == 0) return;
    const uint32_t m = M & 255;
    auto mix = [&](int shift) { return ((((F >> shift) & 255) * m + ((B >> shift) & 255) * (255 - m)) / 255) << shift; };
    B = (m << 24) | mix(16) | mix(8) | mix(0);
}

void TAnimObjects::Add(std::unique_ptr<TGifObject> obj) {
    // Set before the append, so the first object gets 0 and the section "Obj0".
    obj->Index = Count();
    Items.push_back(std::move(obj));
}

// A position out of range is ignored; later objects move down one place.
void TAnimObjects::Delete(int32_t i) {
    if (i < 0 || i >= Count()) return;
    Items.erase(Items.begin() + i);
}

// Changes the order in which SaveToText writes the two objects.
void TAnimObjects::Swap(int32_t i, int32_t j) {
    if (i < 0 || j < 0 || i >= Count() || j >= Count()) return;
    std::swap(Items[size_t(i)], Items[size_t(j)]);
}
