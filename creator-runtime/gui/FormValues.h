// Typed values of a designed window's properties: what the form reader's
// tree holds (FormTree.h) turned into numbers, flags, colours, cursors and
// texts. A value of the wrong kind, or a name the property does not know,
// raises EFormReadError naming the property and its line.
#pragma once

#include "FormReader.h"
#include "FormTree.h"
#include "SystemColors.h"

#include <QColor>
#include <QString>
#include <Qt>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// "No colour" and "the control's own default" as designers write them.
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;
// System colours of the 3D frames.
inline constexpr TColor clBtnShadow = clSystemColor | 16;
inline constexpr TColor clBtnHighlight = clSystemColor | 20;
inline constexpr TColor cl3DDkShadow = clSystemColor | 21;
inline constexpr TColor cl3DLight = clSystemColor | 22;

[[noreturn]] void RaiseInvalidValue(const TFormProperty& p);

// Coordinates and sizes are kept within what a window system can hold.
inline constexpr int kMaxFormCoordinate = 32767;

int64_t FormInteger(const TFormProperty& p);
// An integer limited to -kMaxFormCoordinate .. kMaxFormCoordinate.
int FormCoordinate(const TFormProperty& p);
// An integer limited to 0 .. kMaxFormCoordinate.
int FormSize(const TFormProperty& p);
// The low 32 bits of an integer (Tag, ModalResult).
int32_t FormInt32(const TFormProperty& p);
bool FormBoolean(const TFormProperty& p);
// A string (8-bit, as stored) or, leniently, an identifier; an "&" filled
// in for a placeholder (kFilledAmpersand) reads as "&".
std::string FormString(const TFormProperty& p);
// The string for display.
QString FormText(const TFormProperty& p);
// A caption whose "&" marks an accelerator letter: an "&" filled in for a
// placeholder reads as "&&", one "&" shown.
QString FormCaption(const TFormProperty& p);
// The string for display with a filled-in "&" still kFilledAmpersand, for a
// control that decides itself how to show "&" (TLabel).
QString FormMarkedText(const TFormProperty& p);
// A list of strings ("Lines.Strings = ( 'a' 'b' )"), as FormString reads them.
std::vector<std::string> FormStringList(const TFormProperty& p);
// The identifiers of a set ("[akLeft, akTop]"), as written.
std::vector<std::string> FormSet(const TFormProperty& p);
// The position of the value's identifier among names (letter case ignored).
int FormEnum(const TFormProperty& p, std::initializer_list<const char*> names);
// The set's identifiers as bits, bit i for names[i].
uint32_t FormSetBits(const TFormProperty& p, std::initializer_list<const char*> names);

// A colour: a number ($00BBGGRR, or a system colour as $FF000000 plus its
// index), or a name: clBlack .. clWhite, clMoneyGreen, clSkyBlue, clCream,
// clMedGray, the system colours (clBtnFace, clHighlight ...), clNone and
// clDefault.
TColor FormColor(const TFormProperty& p);
// The colour of a name, false for a name that is none.
bool ColorFromName(const std::string& name, TColor& color);
// The RGB colour on this screen (system colours resolved); clNone and
// clDefault give an invalid QColor.
QColor ToQColor(TColor color);

// A cursor: crDefault, crArrow, crHandPoint ... or its number (crHandPoint
// is -21). crDefault gives false (the parent's cursor stays).
bool FormCursor(const TFormProperty& p, Qt::CursorShape& shape);

// The short part of a hint ("short|long" shows "short").
QString ShortHint(const QString& hint);
