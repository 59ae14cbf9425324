// The picture preview of designed windows: shows a picture or a water
// project's picture squeezed to the control's size (the aspect ratio is not
// kept, so another picture is never drawn over part of an old one).
#pragma once

#include "TImage.h"

#include <string>

class TOVPreview : public TImage {
    Q_OBJECT
public:
    explicit TOVPreview(QWidget* parent = nullptr);

    // The file last shown.
    const std::string& FileName() const { return FFileName; }
    // Shows a picture (".jpg", ".bmp", ".gif") or project (".ovp") smoothly
    // resized to the control. Any other file, and one that cannot be read,
    // shows an empty (black) picture of the control's size.
    void LoadPreview(const std::string& fileName);
    // Shows FileName again (at the control's present size); nothing when it
    // is empty.
    void Redraw();

private:
    std::string FFileName;
};
