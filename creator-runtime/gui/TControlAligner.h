// Keeps the controls of a designed window where their Align and Anchors
// put them. Aligned controls take the edges of their parent's child area in
// turn (top ones by their top, bottom ones from the lowest, then left,
// right, and last the one that fills the rest); the others keep their
// distances to the anchored edges of the parent as it is resized. Hidden
// controls take no room.
#pragma once

#include <QObject>

class QWidget;

class TControlAligner : public QObject {
    Q_OBJECT
public:
    explicit TControlAligner(QObject* parent = nullptr) : QObject(parent) {}

    // Watches the container: its children are placed again whenever it is
    // resized.
    void Watch(QWidget* container);
    // Places the container's children now, and their children in turn.
    static void Realign(QWidget* container);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
