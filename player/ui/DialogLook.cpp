/*
 * Recolours only the palette's Window role; the widget's other colours stay.
 */
#include "DialogLook.h"

#include <QPalette>
#include <QWidget>

void SetWhiteBackground(QWidget& widget) {
    QPalette pal = widget.palette();
    pal.setColor(QPalette::Window, Qt::white);
    widget.setPalette(pal);
}
