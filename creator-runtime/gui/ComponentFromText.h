// Builds a live designed window from its form text (prepared by
// PrepareFormText, uOVForms.h): the window as a TfmOVCOnfigWindow with
// every control of the text, for the classes a designed window may use
// (DesignedWindowClasses). The caller owns the window.
//
// Read per control: bounds, client size, captions, colours (clXXX names,
// numbers, system colours), fonts, Tag, visibility, alignment and anchors,
// pictures and glyphs, stretching and transparency, texts and lines,
// shapes, brushes and pens, hints, cursors, pages, and the properties of
// the thumbnail grid, preview and picture button. Properties this system
// does not use are ignored (designers write many). Events are not bound:
// the window's host finds the controls by name and sets their OnClick.
//
// Errors (EFormReadError, with the line): a text the form reader rejects,
// a class that may not be used, a root that is not a window, a control
// inside a control that cannot hold one, a tab sheet outside a page
// control, a value of the wrong kind for a property that is used, and more
// than kMaxDesignedControls controls. A picture that cannot be decoded
// leaves its control without picture.
#pragma once

#include "FOVConfigWindow.h"
#include "FormTree.h"

#include <cstddef>
#include <memory>
#include <string>

// Every control is a live widget: a text of a hundred thousand tiny
// controls would take the machine's memory long before it showed.
inline constexpr size_t kMaxDesignedControls = 10000;

std::unique_ptr<TfmOVCOnfigWindow> ComponentFromText(const std::string& text, QWidget* parent = nullptr);
std::unique_ptr<TfmOVCOnfigWindow> ComponentFromTree(const TFormObject& root, QWidget* parent = nullptr);
