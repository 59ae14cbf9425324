// A text that acts as a link: blue, underlined, the hand pointer over it,
// and a click signal. The studio's welcome panel, the about box's web pages,
// the settings windows' web pages and speed reset.
// The keyboard reaches it too (Tab), and Space or Return clicks it, so a
// person who cannot use the mouse reaches every one of those commands.
// Assistive technology finds it as a link named by its text, whose "press"
// action clicks it.
#pragma once

#include <QLabel>

class TLinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLinkLabel(const QString& text = QString(), QWidget* parent = nullptr);
    explicit TLinkLabel(QWidget* parent) : TLinkLabel(QString(), parent) {}

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool FPressed = false;
};
