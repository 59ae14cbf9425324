// The application object of every program: no exception may cross the Qt
// event loop, so one place catches what a handler let through and shows it.
// It also keeps the program's title: the caption of its message boxes and
// of every window shown without a caption of its own.
#pragma once

#include <QApplication>
#include <QString>

class TOrvaneApplication : public QApplication {
public:
    TOrvaneApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // The program's title: message boxes carry it as their caption. It is
    // kept here, not as Qt's application display name, because Qt appends
    // the display name to the caption of every window; a window's caption
    // is its own text and nothing more.
    void SetTitle(const QString& title) { FTitle = title; }
    // The title of the running program's application object; the program
    // file's name when none was set (or the application is not ours).
    static QString Title();

private:
    static void NameUntitledWindow(QObject* receiver);

    QString FTitle;
};
