/*
 * Accepts drags that carry URLs and passes the URLs on at the drop.
 */
#include "FileDrops.h"

#include <QDropEvent>
#include <QMimeData>

bool TakeFileDrop(QEvent* event, const std::function<void(const QList<QUrl>&)>& dropped) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
    // Drag-enter and drag-move events derive from QDropEvent in Qt, so the cast holds for all
    // three types.
    auto* drop = static_cast<QDropEvent*>(event);
    if (!drop->mimeData()->hasUrls()) return false;
    drop->acceptProposedAction();
    if (type == QEvent::Drop) dropped(drop->mimeData()->urls());
    return true;
}
