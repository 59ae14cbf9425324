// A one-line text box of a designed window.
#pragma once

#include "TDesignedControl.h"

#include <QLineEdit>

class TEdit : public QLineEdit, public TDesignedControl {
    Q_OBJECT
public:
    explicit TEdit(QWidget* parent = nullptr) : QLineEdit(parent) {}
    QWidget* Widget() override { return this; }
};
