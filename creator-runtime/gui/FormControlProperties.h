// The properties of each designed-window control class beyond the ones
// every control has (TFormBuilder.cpp reads those).
#pragma once

#include "FormTree.h"

#include <QImage>

class QWidget;
struct TControlRead;

// Reads a property of the widget's own class; false for one the class does
// not use (it is then ignored).
bool ReadOwnProperty(QWidget* widget, const TFormProperty& p, TControlRead& read);
// Values that wait until every property is read (a button held down once
// AllowDown is read, a bit button's kind, a label's size).
void FinishOwnProperties(QWidget* widget, const TControlRead& read);

// The picture of a binary picture property. False when it holds none this
// system decodes (the control then shows no picture); bitmap: the picture
// was a Windows bitmap, whose bottom-left colour can be transparent.
bool FormPictureImage(const TFormProperty& p, QImage& image, bool& bitmap);
