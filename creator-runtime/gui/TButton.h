// A push button of a designed window. A button with a modal result ends
// its modal window with that result when clicked (after its own handler);
// the Default button answers Enter, the Cancel button Escape.
#pragma once

#include "TDesignedControl.h"

#include <QPushButton>
#include <cstdint>

class TButton : public QPushButton, public TDesignedControl {
    Q_OBJECT
public:
    explicit TButton(QWidget* parent = nullptr);
    QWidget* Widget() override { return this; }

    int32_t ModalResult = 0;  // 1 OK, 2 Cancel, ...
    bool Cancel = false;
};
