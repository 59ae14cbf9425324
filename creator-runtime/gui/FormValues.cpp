/*
 * Turns the parsed values of form properties into C++ and Qt values. Each reader first checks the
 * kind of the value, then converts it, and bad input goes through RaiseInvalidValue, which throws
 * with the property's line and name. Names of colours and cursors are looked up in two constant
 * tables, ignoring letter case. Text readers share MarkedString for the kind check and differ in
 * what they do with filled-in ampersands. No state is kept between calls.
 */
#include "FormValues.h"

#include "BitmapImage.h"
#include "IniText.h"
#include "uAction.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

using initext::SameText;

struct TNamedColor {
    const char* Name;
    TColor Color;
};

// Gives a table entry the same form a number in the property would have: the system colour flag
// plus an index.
constexpr TColor Sys(int index) { return TColor(uint32_t(clSystemColor) | uint32_t(index)); }

// Plain values are in $00BBGGRR order, so clRed is 0x0000FF and clBlue 0xFF0000. System entries
// hold only an index, which ToQColor resolves when the colour is needed.
const TNamedColor kColors[] = {
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clLtGray", 0xC0C0C0},
    {"clDkGray", 0x808080},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clNone", clNone},
    {"clDefault", clDefault},
    {"clScrollBar", Sys(0)},
    {"clBackground", Sys(1)},
    {"clActiveCaption", Sys(2)},
    {"clInactiveCaption", Sys(3)},
    {"clMenu", Sys(4)},
    {"clWindow", Sys(5)},
    {"clWindowFrame", Sys(6)},
    {"clMenuText", Sys(7)},
    {"clWindowText", Sys(8)},
    {"clCaptionText", Sys(9)},
    {"clActiveBorder", Sys(10)},
    {"clInactiveBorder", Sys(11)},
    {"clAppWorkSpace", Sys(12)},
    {"clHighlight", Sys(13)},
    {"clHighlightText", Sys(14)},
    {"clBtnFace", Sys(15)},
    {"clBtnShadow", Sys(16)},
    {"clGrayText", Sys(17)},
    {"clBtnText", Sys(18)},
    {"clInactiveCaptionText", Sys(19)},
    {"clBtnHighlight", Sys(20)},
    {"cl3DDkShadow", Sys(21)},
    {"cl3DLight", Sys(22)},
    {"clInfoText", Sys(23)},
    {"clInfoBk", Sys(24)},
    {"clHotLight", Sys(26)},
    {"clGradientActiveCaption", Sys(27)},
    {"clGradientInactiveCaption", Sys(28)},
    {"clMenuHighlight", Sys(29)},
    {"clMenuBar", Sys(30)},
};

struct TNamedCursor {
    const char* Name;
    int Number;
    Qt::CursorShape Shape;
};

// crDefault is not listed because FormCursor answers it before searching. crSize and crSizeAll
// share number and shape, so it does not matter which of them a search for -22 meets first.
const TNamedCursor kCursors[] = {
    {"crNone", -1, Qt::BlankCursor},        {"crArrow", -2, Qt::ArrowCursor},
    {"crCross", -3, Qt::CrossCursor},       {"crIBeam", -4, Qt::IBeamCursor},
    {"crSizeNESW", -6, Qt::SizeBDiagCursor}, {"crSizeNS", -7, Qt::SizeVerCursor},
    {"crSizeNWSE", -8, Qt::SizeFDiagCursor}, {"crSizeWE", -9, Qt::SizeHorCursor},
    {"crUpArrow", -10, Qt::UpArrowCursor},  {"crHourGlass", -11, Qt::WaitCursor},
    {"crDrag", -12, Qt::DragCopyCursor},    {"crNoDrop", -13, Qt::ForbiddenCursor},
    {"crHSplit", -14, Qt::SplitHCursor},    {"crVSplit", -15, Qt::SplitVCursor},
    {"crMultiDrag", -16, Qt::DragCopyCursor}, {"crSQLWait", -17, Qt::WaitCursor},
    {"crNo", -18, Qt::ForbiddenCursor},     {"crAppStart", -19, Qt::BusyCursor},
    {"crHelp", -20, Qt::WhatsThisCursor},   {"crHandPoint", -21, Qt::PointingHandCursor},
    {"crSizeAll", -22, Qt::SizeAllCursor},  {"crSize", -22, Qt::SizeAllCursor},
};

}  // namespace

void RaiseInvalidValue(const TFormProperty& p) {
    throw EFormReadError(p.Line, "Invalid property value for " + p.Name);
}

int64_t FormInteger(const TFormProperty& p) {
    if (p.Value.Kind != TFormValue::Integer) RaiseInvalidValue(p);
    return p.Value.Int;
}

// Clamped while still 64 bits wide: 40000 gives 32767, and 4294967296 does too, where narrowing
// first would have made it 0.
int FormCoordinate(const TFormProperty& p) {
    return int(std::clamp<int64_t>(FormInteger(p), -kMaxFormCoordinate, kMaxFormCoordinate));
}

// A negative size becomes 0 instead of raising an error.
int FormSize(const TFormProperty& p) { return int(std::clamp<int64_t>(FormInteger(p), 0, kMaxFormCoordinate)); }

// Goes through unsigned types so that the upper bits are dropped: 4294967295 and -1 both give -1.
int32_t FormInt32(const TFormProperty& p) { return int32_t(uint32_t(uint64_t(FormInteger(p)))); }

// Only the identifiers count; a number such as 1 or a quoted 'True' raises the error.
bool FormBoolean(const TFormProperty& p) {
    if (p.Value.Kind == TFormValue::Identifier) {
        if (SameText(p.Value.Text, "True")) return true;
        if (SameText(p.Value.Text, "False")) return false;
    }
    RaiseInvalidValue(p);
}

namespace {

// A text with every filled-in "&" written as ampersand.
std::string WithFilledAmpersands(std::string text, const char* ampersand) {
    // The search resumes behind the inserted text, so a replacement is not scanned again, whether
    // it is one character long or two. The text is a copy, so the form tree keeps its markers for
    // other readers.
    for (size_t at = text.find(kFilledAmpersand); at != std::string::npos;
         at = text.find(kFilledAmpersand, at + std::strlen(ampersand)))
        text.replace(at, 1, ampersand);
    return text;
}

// The reference points into the property, so it must not outlive p. Markers are still in the text.
const std::string& MarkedString(const TFormProperty& p) {
    if (p.Value.Kind != TFormValue::String && p.Value.Kind != TFormValue::Identifier) RaiseInvalidValue(p);
    return p.Value.Text;
}

}  // namespace

std::string FormString(const TFormProperty& p) { return WithFilledAmpersands(MarkedString(p), "&"); }

QString FormText(const TFormProperty& p) { return FromStored(FormString(p)); }

// An "&" typed in the form stays single and marks the accelerator; only filled-in ones are
// doubled.
QString FormCaption(const TFormProperty& p) { return FromStored(WithFilledAmpersands(MarkedString(p), "&&")); }

QString FormMarkedText(const TFormProperty& p) { return FromStored(MarkedString(p)); }

std::vector<std::string> FormStringList(const TFormProperty& p) {
    if (p.Value.Kind != TFormValue::List) RaiseInvalidValue(p);
    std::vector<std::string> lines;
    for (const TFormValue& item : p.Value.Items) {
        // One item of another kind rejects the whole list; an empty list gives no lines.
        if (item.Kind != TFormValue::String && item.Kind != TFormValue::Identifier) RaiseInvalidValue(p);
        lines.push_back(WithFilledAmpersands(item.Text, "&"));
    }
    return lines;
}

// Order and duplicates are kept, and the names are not checked here; FormSetBits does that against
// its own list.
std::vector<std::string> FormSet(const TFormProperty& p) {
    if (p.Value.Kind != TFormValue::Set) RaiseInvalidValue(p);
    std::vector<std::string> names;
    for (const TFormValue& item : p.Value.Items) {
        if (item.Kind != TFormValue::Identifier) RaiseInvalidValue(p);
        names.push_back(item.Text);
    }
    return names;
}

// Callers that cast the result to an enum must list the names in the order of its values, since
// the result is just the position, from 0.
int FormEnum(const TFormProperty& p, std::initializer_list<const char*> names) {
    if (p.Value.Kind != TFormValue::Identifier) RaiseInvalidValue(p);
    int i = 0;
    for (const char* name : names) {
        if (SameText(p.Value.Text, name)) return i;
        ++i;
    }
    RaiseInvalidValue(p);
}

// With names {"akLeft", "akTop"}, [akTop] gives 2 and [akLeft, akTop] gives 3. An empty set gives
// 0, and a repeated item changes nothing. The list may hold at most 32 names, as a longer shift of
// a 32-bit value is undefined.
uint32_t FormSetBits(const TFormProperty& p, std::initializer_list<const char*> names) {
    uint32_t bits = 0;
    for (const std::string& item : FormSet(p)) {
        int i = 0;
        bool found = false;
        for (const char* name : names) {
            if (SameText(item, name)) {
                bits |= 1u << i;
                found = true;
            }
            ++i;
        }
        if (!found) RaiseInvalidValue(p);
    }
    return bits;
}

// Leaves color untouched when the name is not found.
bool ColorFromName(const std::string& name, TColor& color) {
    for (const TNamedColor& c : kColors) {
        if (SameText(name, c.Name)) {
            color = c.Color;
            return true;
        }
    }
    return false;
}

TColor FormColor(const TFormProperty& p) {
    // Only the low 32 bits count, so $FF00000F is the same colour whether it was read as
    // 4278190095 or as -16777201.
    if (p.Value.Kind == TFormValue::Integer) return TColor(uint32_t(uint64_t(p.Value.Int)));
    TColor color = 0;
    if (p.Value.Kind == TFormValue::Identifier && ColorFromName(p.Value.Text, color)) return color;
    RaiseInvalidValue(p);
}

QColor ToQColor(TColor color) {
    // Tested before resolving, because these two are markers and not colours; callers can
    // recognise them by QColor::isValid().
    if (color == clNone || color == clDefault) return QColor();
    const TColor rgb = ColorToRGB(color);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

// False leaves shape unset, so callers must use it only after true. Number 0 is treated like
// crDefault.
bool FormCursor(const TFormProperty& p, Qt::CursorShape& shape) {
    if (p.Value.Kind == TFormValue::Identifier && SameText(p.Value.Text, "crDefault")) return false;
    if (p.Value.Kind == TFormValue::Integer && p.Value.Int == 0) return false;
    for (const TNamedCursor& c : kCursors) {
        // Numbers are compared with numbers and identifiers with names; a value of another kind
        // matches nothing and ends in the error below.
        const bool match = p.Value.Kind == TFormValue::Integer ? p.Value.Int == c.Number
                                                               : p.Value.Kind == TFormValue::Identifier &&
                                                                     SameText(p.Value.Text, c.Name);
        if (match) {
            shape = c.Shape;
            return true;
        }
    }
    // A number of a cursor this system does not have: the parent's stays.
    if (p.Value.Kind == TFormValue::Integer) return false;
    RaiseInvalidValue(p);
}

// Only the first bar counts: a hint without one is returned whole, and one that starts with a bar
// gives an empty text.
QString ShortHint(const QString& hint) {
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.left(bar);
}
