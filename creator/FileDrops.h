// Files dropped from the file manager onto a list: the drag is accepted
// when it carries files, and the drop hands them over.
#pragma once

#include <QList>
#include <QUrl>
#include <functional>

class QEvent;

// For an event filter of the list's viewport: true when the event was a
// drag or drop of files and is handled (dropped then got the files).
bool TakeFileDrop(QEvent* event, const std::function<void(const QList<QUrl>&)>& dropped);
