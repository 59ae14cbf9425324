// The base of every designed window: a dialog with the six frame options
// the designer sets. Escape clicks the window's Cancel button when it has
// one (and does nothing else).
#pragma once

#include <QDialog>

class TfmOVFormParent : public QDialog {
    Q_OBJECT
public:
    explicit TfmOVFormParent(QWidget* parent = nullptr);

    bool NoFrame = false;         // no border and no caption (wins over Sizeable)
    bool Sizeable = false;        // a sizeable border, else a fixed one
    bool ShowButtons = false;     // the caption's system menu and close button
    bool MaximizeButton = false;  // the maximise button
    bool MinimizeButton = false;  // the minimise button
    bool MaximizeOnShow = false;  // opens maximised, whatever the border (not when rendered as a thumbnail)

    // Gives the window the frame its options ask for; thumbnail: the window
    // is being rendered into a picture (it does not open maximised then).
    void ApplyFrameOptions(bool thumbnail);

    // The size of the window's client area as designed.
    QSize DesignedClientSize;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
