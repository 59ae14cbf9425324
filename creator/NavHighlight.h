// The white rounded frame that marks the current page in the creator's
// navigation column. It lets the mouse through to the labels beneath.
#pragma once

#include <QWidget>

class TNavHighlight : public QWidget {
    Q_OBJECT
public:
    explicit TNavHighlight(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
