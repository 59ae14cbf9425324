// Pages with tabs; each page is a TTabSheet.
#pragma once

#include "TDesignedControl.h"

#include <QTabWidget>

class TPageControl : public QTabWidget, public TDesignedControl {
    Q_OBJECT
public:
    explicit TPageControl(QWidget* parent = nullptr) : QTabWidget(parent) {}
    QWidget* Widget() override { return this; }
};
