// Takes the web addresses and files the desktop is asked to open, in place
// of a browser (QDesktopServices::setUrlHandler with the method "Open").
#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

class TUrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Opened;
public slots:
    void Open(const QUrl& url) { Opened << url; }
};
