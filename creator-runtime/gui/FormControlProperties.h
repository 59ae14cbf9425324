// The properties of each designed-window control class beyond the ones
// every control has (TFormBuilder.cpp reads those).
#pragma once

#include "FormPicture.h"
#include "FormTree.h"

#include <QImage>
#include <cstdint>

class QWidget;
struct TControlRead;

// What the pictures of one designed window may still take: a window
// cannot show more pixels than the largest screen has.
struct TPictureBudget {
    int64_t PixelsLeft = kMaxDesignedWindowPixels;
};

// Reads a property of the widget's own class; false for one the class does
// not use (it is then ignored). Pictures are taken from budget.
bool ReadOwnProperty(QWidget* widget, const TFormProperty& p, TControlRead& read, TPictureBudget& budget);
// Values that wait until every property is read (a button held down once
// AllowDown is read, a bit button's kind, a label's size).
void FinishOwnProperties(QWidget* widget, const TControlRead& read);

// The picture of a binary picture property of control, taken from budget.
// False when it holds none this system decodes (the control then shows no
// picture); bitmap: the picture was a Windows bitmap, whose bottom-left
// colour can be transparent. EFormReadError naming the control when the
// picture is larger than the budget left (it is not decoded then) or
// cannot be held in memory.
bool FormPictureImage(const TFormProperty& p, const QWidget& control, TPictureBudget& budget, QImage& image,
                      bool& bitmap);
