// What every control of a designed window carries besides its Qt widget:
// the designer's Tag, how it is aligned and anchored in its parent, its
// hint, and the click handler the window's host attaches. Each control
// class derives from its Qt widget and from this.
#pragma once

#include <QMouseEvent>
#include <QRect>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>

// How a control fills its parent: stuck to an edge (full width or height)
// or filling what the others leave.
enum class TAlign { None, Top, Bottom, Left, Right, Client, Custom };

// Which edges of its parent a control keeps its distance to.
enum TAnchor : uint8_t { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TAnchors = uint8_t;

class TDesignedControl {
public:
    virtual ~TDesignedControl() = default;

    virtual QWidget* Widget() = 0;
    // The part of the control its aligned children share (the whole control
    // unless it has a frame of its own).
    virtual QRect ChildArea() { return Widget()->rect(); }

    int32_t Tag = 0;
    TAlign Align = TAlign::None;
    TAnchors Anchors = akLeft | akTop;
    // Where the control was designed, and the size of its parent's child
    // area then: anchors keep the distances of these bounds.
    QRect DesignedBounds;
    QSize DesignedParentSize;
    // "Short|long": the short part shows as the tool tip when ShowHint is on
    // (or, with ParentShowHint, when the parent's is).
    QString Hint;
    bool ShowHint = false;
    bool ParentShowHint = true;

    // Called when the user clicks the control; only the classes whose clicks
    // a designed window can act on call it (labels, panels, images, the
    // clickable shape and bevel, buttons, check boxes).
    std::function<void(QWidget* sender)> OnClick;

protected:
    void Click() {
        if (OnClick) OnClick(Widget());
    }
    // A click is a left press and a release over the control.
    void TrackClickPress(const QMouseEvent* event) {
        if (event->button() == Qt::LeftButton) FClickPressed = true;
    }
    void TrackClickRelease(const QMouseEvent* event) {
        if (event->button() != Qt::LeftButton) return;
        const bool pressed = FClickPressed;
        FClickPressed = false;
        if (pressed && Widget()->rect().contains(event->position().toPoint())) Click();
    }

private:
    bool FClickPressed = false;
};

// The designed control behind a widget, nullptr for any other widget.
inline TDesignedControl* DesignedControl(QWidget* widget) { return dynamic_cast<TDesignedControl*>(widget); }
