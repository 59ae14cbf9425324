// The work of ComponentFromText: walks the form reader's tree, creates
// each control under its parent, reads its properties and, once a whole
// window is read, settles what depends on other controls (the active page,
// hints, tab order, stacking, alignment).
#pragma once

#include "FOVConfigWindow.h"
#include "FormControlProperties.h"
#include "FormTree.h"
#include "SystemColors.h"

#include <QRect>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TDesignedControl;

// What one object's properties said, kept until all are read: colours and
// fonts depend on each other's order (ParentColor after Color), the
// bounds are set at once, some values wait for their partners.
struct TControlRead {
    QRect Bounds;
    std::optional<TColor> Color;
    bool ParentColor = false;
    std::optional<std::string> FontName;
    std::optional<int> FontPixels;
    std::optional<uint32_t> FontStyle;  // bits: bold, italic, underline, strike-out
    std::optional<TColor> FontColor;
    bool ParentFont = true;
    std::optional<int> TabOrder;
    std::optional<bool> Down;              // picture button: after AllowDown
    std::string ActivePage;                // page control: once its pages exist
    std::optional<int> TabIndex;
    std::optional<int> BitBtnKind;         // when no caption or result is given
    bool HasCaption = false;
    bool HasModalResult = false;
    std::optional<int> ClientWidth, ClientHeight;
    bool HasWidth = false, HasHeight = false;
    bool GridBorder = true;  // thumbnail grid: a border, 3D unless Ctl3D is off
    bool GridCtl3D = true;
};

class TFormBuilder {
public:
    explicit TFormBuilder(QWidget* parent) : FParent(parent) {}
    std::unique_ptr<TfmOVCOnfigWindow> Build(const TFormObject& root);

private:
    void ReadWindow(const TFormObject& root, TfmOVCOnfigWindow& window);
    void BuildChildren(const TFormObject& object, QWidget* container);
    QWidget* CreateControl(const TFormObject& object, QWidget* container);
    void ReadControl(const TFormObject& object, QWidget* widget);
    // Common properties of every control; false for one it does not know.
    bool ReadCommon(const TFormProperty& p, QWidget* widget, TDesignedControl& control, TControlRead& read);
    // Colour and font properties; false for any other.
    bool ReadStyle(const TFormProperty& p, TControlRead& read);
    // The colour and font read, on the widget.
    void ApplyStyle(QWidget* widget, const TControlRead& read, bool isWindow);
    void Finish(TfmOVCOnfigWindow& window);

    QWidget* FParent;
    TfmOVCOnfigWindow* FWindow = nullptr;
    bool FWindowShowHint = false;
    std::vector<std::pair<QWidget*, int>> FTabOrders;
    std::vector<std::pair<QWidget*, std::string>> FActivePages;
    TPictureBudget FPictures;
};
