/*
 * Turns the frame option fields into window flags, a size rule and a window state, and hands a
 * plain Escape to a Cancel button. The options are plain fields, so changing one has no effect
 * until ApplyFrameOptions runs again.
 */
#include "TfmOVFormParent.h"

#include "TButton.h"

#include <QKeyEvent>

TfmOVFormParent::TfmOVFormParent(QWidget* parent) : QDialog(parent) {}

void TfmOVFormParent::ApplyFrameOptions(bool thumbnail) {
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    if (NoFrame) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::WindowTitleHint;
        if (ShowButtons) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (MaximizeButton) flags |= Qt::WindowMaximizeButtonHint;
        if (MinimizeButton) flags |= Qt::WindowMinimizeButtonHint;
    }
    // Changing the flags of a visible window makes Qt hide it, so the caller has to show the
    // window after this.
    setWindowFlags(flags);
    const QSize client = DesignedClientSize.isValid() ? DesignedClientSize : size();
    // A window that opens maximised fills the screen whatever its border:
    // only then does its fixed size give way.
    const bool maximized = MaximizeOnShow && !thumbnail;
    if ((NoFrame || !Sizeable) && !maximized) {
        setFixedSize(client);
    } else {
        // setFixedSize sets both the minimum and the maximum, so an earlier fixed size must be
        // lifted here or resize would stay bound by it.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(client);
    }
    setWindowState(maximized ? Qt::WindowMaximized : Qt::WindowNoState);
}

void TfmOVFormParent::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        for (TButton* button : findChildren<TButton*>())
            if (button->Cancel && button->isVisible() && button->isEnabled()) {
                button->click();
                return;
            }
        return;  // no Cancel button: Escape does nothing
    }
    QDialog::keyPressEvent(event);
}
