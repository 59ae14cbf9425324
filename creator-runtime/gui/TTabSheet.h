// One page of a TPageControl: a container whose caption is its tab's text.
#pragma once

#include "TDesignedControl.h"

#include <QString>
#include <QWidget>

class TTabSheet : public QWidget, public TDesignedControl {
    Q_OBJECT
public:
    // A page is filled with its colour (its parent's unless it has its
    // own), so that the controls on it match it.
    explicit TTabSheet(QWidget* parent = nullptr) : QWidget(parent) { setAutoFillBackground(true); }
    QWidget* Widget() override { return this; }

    QString Caption;
    bool TabVisible = true;
};
