#include "OrvaneApplication.h"

#include "MessageBoxes.h"

#include <QTimer>
#include <cstdio>
#include <exception>

TOrvaneApplication::TOrvaneApplication(int& argc, char** argv) : QApplication(argc, argv) {
    InstallEngineMessageHook();
}

QString TOrvaneApplication::Title() {
    const auto* app = dynamic_cast<const TOrvaneApplication*>(QCoreApplication::instance());
    return app && !app->FTitle.isEmpty() ? app->FTitle : QCoreApplication::applicationName();
}

bool TOrvaneApplication::notify(QObject* receiver, QEvent* event) {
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
