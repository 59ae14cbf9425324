// Overlay objects of a project: pictures that would be placed over the scene
// with a position, a movement kind, a display time and an opacity. What is
// fixed here is their persistence: each object writes its settings into an
// INI store of its own, and the list joins the texts into the one string that
// the project file stores last. Nothing here moves or draws an object.
//
// The studio's kind is TGifObject, an animated GIF file: it can decode its
// file and compose the frame of a moment into FrameBitmap when asked, but
// no program draws it.
#pragma once

#include "GifAnimationReader.h"
#include "IniFile.h"
#include "TBitmap32.h"
#include "uCommonConst.h"

#include <memory>
#include <string>
#include <vector>

struct TIntRect {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

class TAnimObject {
public:
    TAnimObject();  // the values after creation, an empty store
    virtual ~TAnimObject();

    // Back to the start: the base resets its two movement step counters.
    virtual void Restart();
    // Empties the store and writes every base key into section "Obj" + Index.
    // The base leaves text unchanged; a derived kind adds its keys and sets
    // text to the store's whole text.
    virtual void SaveToText(std::string& text);
    // Replaces the store by the text and reads every base key but "Left" and
    // "Top" back; a missing key keeps the current value.
    virtual void LoadFromText(const std::string& text);

    int32_t GetLeft() const;  // X rounded, halves to even
    int32_t GetTop() const;

    double X = 0;
    double Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    bool Scaled = false;
    int32_t Speed = 100;
    TIntRect OrgRect{0, 0, 0, 0};
    TIntRect BoundRect{0, 0, 300, 200};
    TIntRect DisplayRect{0, 0, 0, 0};
    uint8_t Motion = 0;
    int32_t PosTop = 0;
    int32_t PosLeft = 0;
    uint8_t ObjFacing = 0;
    int32_t DisplaySec = 0;
    uint8_t DisplayDurationType = 0;
    int32_t DisplayDurationSec = 0;
    int32_t DisplayDurationCycle = 0;
    int32_t MotionSpeed = 0;
    uint8_t MotionAreaType = 0;
    int32_t Opacity = 0;
    uint8_t InitialPos = 0;
    uint8_t InitialDir = 0;
    bool DirFlip = false;
    int32_t Index = 0;
    TMemIniFile Store;

protected:
    std::string SectionName() const;  // "Obj" + Index
    int32_t FStepX = 1;
    int32_t FStepY = 1;
};

class TGifObject : public TAnimObject {
public:
    TGifObject();  // the base's values, no animation, no frame, an empty Filename, AnimSpeed 0
    ~TGifObject() override;

    // The base's restart, then LoadGif(Filename).
    void Restart() override;
    // The base keys, then "ObjType" = "GIF", "Filename" and "AnimSpeed" in the
    // same section; text := the whole store as text.
    void SaveToText(std::string& text) override;
    // Filename and AnimSpeed from the text's section (each kept when missing,
    // AnimSpeed also when not a number), then the base keys.
    void LoadGifFromText(const std::string& text);

    // Decodes the file into GifImage and shows its first frame in a new
    // FrameBitmap of the GIF's size. A missing, damaged or oversized file
    // gives false and leaves no animation and no frame; nothing is raised
    // and Filename is not touched.
    bool LoadGif(const std::string& fileName);
    // Composes into FrameBitmap the frame that shows elapsedMs after the
    // animation started, playing it in a loop by its frames' delays (the
    // first frame when they add up to nothing). Nothing without a frame.
    void ShowFrameAt(int64_t elapsedMs);
    int CurrentFrame() const { return FCurrentFrame; }

    // How a frame pixel F is drawn over the pixel B below with the master
    // alpha M: F of 0 (transparent black) leaves B; otherwise each colour
    // channel becomes (F x m + B x (255 - m)) div 255 with m = M and 255,
    // and the fourth byte m. The frame's own fourth byte is ignored.
    static void BlendPixel(TColor32 F, TColor32& B, uint32_t M);

    TGifAnimation GifImage;                  // the decoded frames
    std::unique_ptr<TBitmap32> FrameBitmap;  // the current frame, or none
    std::string Filename;
    int32_t AnimSpeed = 0;

private:
    int FCurrentFrame = 0;
};

class TAnimObjects {
public:
    int32_t Count() const { return int32_t(Items.size()); }
    void Clear() { Items.clear(); }
    // CR LF followed by each object's text, in list order; empty for no objects.
    void SaveToText(std::string& text) const;

    // Appends the object, which the list then owns: its Index := the new
    // Count - 1.
    void Add(std::unique_ptr<TGifObject> obj);
    // Frees item i and moves the items after it down one place; they keep
    // their Index. An i outside the list does nothing.
    void Delete(int32_t i);
    // Exchanges items i and j; both keep their Index. Nothing when either
    // lies outside the list.
    void Swap(int32_t i, int32_t j);

    std::vector<std::unique_ptr<TAnimObject>> Items;
};
