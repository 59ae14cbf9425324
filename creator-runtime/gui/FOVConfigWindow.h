// The class every designed window is built as (ComponentFromText.h): the
// frame options of TfmOVFormParent, the current picture, and the window's
// controls in the order the form text creates them, found by name.
#pragma once

#include "TfmOVFormParent.h"

#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

class TControlAligner;

class TfmOVCOnfigWindow : public TfmOVFormParent {
    Q_OBJECT
public:
    // The window's own defaults, under what the form text sets.
    static constexpr int kDefaultClientWidth = 588;
    static constexpr int kDefaultClientHeight = 478;

    explicit TfmOVCOnfigWindow(QWidget* parent = nullptr);

    // The current picture: an index into the project's files.
    int32_t PictureIndex = 0;

    // Every control of the window, in the order the form text creates them.
    const std::vector<QWidget*>& Components() const { return FComponents; }
    // The control of that name (letter case ignored), nullptr when none.
    QWidget* FindControl(const std::string& name) const;

    // Shows every control whose Tag has bit 0 set and hides the others (tab
    // sheets excepted), then places the aligned controls again.
    void ApplyTagVisibility();
    // Places the aligned and anchored controls for the window's size.
    void Realign();

    // Used while the window is built.
    void AddComponent(QWidget* control) { FComponents.push_back(control); }
    TControlAligner& Aligner() { return *FAligner; }

private:
    std::vector<QWidget*> FComponents;
    TControlAligner* FAligner;
};
