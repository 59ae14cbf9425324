#include "OrvaneApplication.h"

#include "MessageBoxes.h"

#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <exception>

TOrvaneApplication::TOrvaneApplication(int& argc, char** argv) : QApplication(argc, argv) {
    InstallEngineMessageHook();
}

// A window about to be shown without a caption of its own (a window
// without a frame, a pop-up menu) is named after the program's title: the
// window system would otherwise show the program file's name.
void TOrvaneApplication::NameUntitledWindow(QObject* receiver) {
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (widget && widget->isWindow() && widget->windowTitle().isEmpty()) widget->setWindowTitle(Title());
}

QString TOrvaneApplication::Title() {
    const auto* app = dynamic_cast<const TOrvaneApplication*>(QCoreApplication::instance());
    return app && !app->FTitle.isEmpty() ? app->FTitle : QCoreApplication::applicationName();
}

bool TOrvaneApplication::notify(QObject* receiver, QEvent* event) {
    if (event->type() == QEvent::Show) NameUntitledWindow(receiver);
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        const QString text = QString::fromLocal8Bit(e.what());
        std::fprintf(stderr, "%s\n", e.what());
        // Shown after the event returns, never inside the failing handler.
        QTimer::singleShot(0, [text] { MessageDlg(text, TDlgKind::Error); });
    } catch (...) {
        std::fprintf(stderr, "unknown error in an event handler\n");
    }
    return false;
}
