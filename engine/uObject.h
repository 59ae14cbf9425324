// Overlay objects of a project: pictures that would be placed over the scene
// with a position, a movement kind, a display time and an opacity. What is
// fixed here is their persistence: each object writes its settings into an
// INI store of its own, and the list joins the texts into the one string that
// the project file stores last. Nothing here moves or draws an object.
#pragma once

#include "IniFile.h"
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

class TAnimObjects {
public:
    int32_t Count() const { return int32_t(Items.size()); }
    void Clear() { Items.clear(); }
    // CR LF followed by each object's text, in list order; empty for no objects.
    void SaveToText(std::string& text) const;

    std::vector<std::unique_ptr<TAnimObject>> Items;
};
