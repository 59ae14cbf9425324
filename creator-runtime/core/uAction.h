// What happens when a control of a designed window is clicked: the action
// list of a window, read from its action text, keyed by control name; and
// the placeholders <ScreensaverName>, <CompanyName> and <Website> that form
// texts and action parameters may hold.
//
// Action text: lines ended by CR LF (a lone CR or LF also ends a line).
// Line 0 holds A, the number of actions; then five lines per action: the
// control name, the kind (decimal; its low 8 bits are kept), Param1, Param2,
// Param3. Lines after the last action are ignored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TOVCProject;

// Action kinds.
enum : uint8_t {
    akOpenUrl = 0,     // the desktop opens Param1
    akShowWindow = 1,  // the designed window named Param1 opens over this one
    akNextPicture = 2,
    akPreviousPicture = 3,
    akPreviewSelected = 4,  // the current picture plays full screen
    akOpenSetting = 5,      // the settings dialog
    akCloseWindow = 6,
    akSetWallpaper = 9,
};
// The kinds' display names, by kind; empty for a kind that does nothing.
const char* ActionKindName(uint8_t kind);

struct TAction {
    uint8_t Kind = 0;
    std::string Param1;  // the only parameter any kind uses
    std::string Param2;
    std::string Param3;
};

class TActionList {
public:
    struct TItem {
        std::string ControlName;
        TAction Action;
    };
    // In the order of the text; names may repeat.
    std::vector<TItem> Items;

    void Clear() { Items.clear(); }
    // Replaces the list by the actions of the text. EConvertError when line 0
    // or a kind line is not an integer, EListError when the text has fewer
    // lines than its actions need; the actions read before stay.
    void LoadFromText(const std::string& text);
    // The first action of that control, names compared without regard to
    // letter case; nullptr when there is none.
    const TAction* FindAction(const std::string& controlName) const;
};

// In a form text, an "&" of a value filled in for a placeholder: the value
// shows as typed, so where a caption takes "&" for the mark of an
// accelerator letter this one stands for a plain "&" (the designed-window
// controls read it so).
inline constexpr char kFilledAmpersand = '\x01';

// Where a text with placeholders is used.
enum class TPlaceholderUse {
    // A form text: every apostrophe in the values is doubled, so that they
    // stay whole inside the quoted strings of the form text, and every "&"
    // becomes kFilledAmpersand; every line of the result ends with CR LF
    // (an empty text stays empty).
    FormText,
    // An action parameter: the values as typed, lines joined by CR LF with
    // nothing after the last.
    ActionParameter,
};

// Replaces, in every line, "<ScreensaverName>" by the project's
// ProductName, then "<CompanyName>" by its Publisher, then "<Website>" by its
// Website (exact letter case).
void ReplacePlaceholders(std::string& text, const TOVCProject& project, TPlaceholderUse use);
