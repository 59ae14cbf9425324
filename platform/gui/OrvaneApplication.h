// The application object of every program: no exception may cross the Qt
// event loop, so one place catches what a handler let through and shows it.
#pragma once

#include <QApplication>

class TOrvaneApplication : public QApplication {
public:
    TOrvaneApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
