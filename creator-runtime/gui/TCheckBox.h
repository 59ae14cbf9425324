// A check box of a designed window.
#pragma once

#include "TDesignedControl.h"

#include <QCheckBox>

class TCheckBox : public QCheckBox, public TDesignedControl {
    Q_OBJECT
public:
    explicit TCheckBox(QWidget* parent = nullptr) : QCheckBox(parent) {
        connect(this, &QCheckBox::clicked, this, [this] { Click(); });
    }
    QWidget* Widget() override { return this; }
};
