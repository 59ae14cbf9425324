// A label that tells its window about clicks and about the mouse entering
// and leaving it. In the creator's navigation column the number labels lie
// over the page's icon and name and take the clicks for them; the
// display-settings mock takes the clicks on its OK and Cancel buttons so.
#pragma once

#include <QLabel>

class TNavLabel : public QLabel {
    Q_OBJECT
public:
    explicit TNavLabel(QWidget* parent = nullptr);

signals:
    void clicked();
    void entered();
    void left();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool FPressed = false;
};
