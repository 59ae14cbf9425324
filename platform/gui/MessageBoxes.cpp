#include "MessageBoxes.h"

#include "BitmapImage.h"

#include <QApplication>
#include <utility>

namespace {

TMessageBoxHandler& Handler() {
    static TMessageBoxHandler handler;
    return handler;
}

QMessageBox::Icon IconOf(TDlgKind kind) {
    switch (kind) {
        case TDlgKind::Information: return QMessageBox::Information;
        case TDlgKind::Warning: return QMessageBox::Warning;
        case TDlgKind::Error: return QMessageBox::Critical;
        case TDlgKind::Confirmation: return QMessageBox::Question;
        case TDlgKind::Plain: break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

QMessageBox::StandardButton MessageDlg(const QString& text, TDlgKind kind, QMessageBox::StandardButtons buttons,
                                       QWidget* parent) {
    if (Handler()) return Handler()(kind, text, buttons);
    QMessageBox box(IconOf(kind), QApplication::applicationDisplayName(), text, buttons, parent);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    return QMessageBox::StandardButton(box.exec());
}

TMessageBoxHandler SetMessageBoxHandler(TMessageBoxHandler handler) {
    return std::exchange(Handler(), std::move(handler));
}

void InstallEngineMessageHook() {
    SetMessageHook([](TMsgKind kind, const std::string& text) {
        const TDlgKind k = kind == TMsgKind::Error     ? TDlgKind::Error
                           : kind == TMsgKind::Warning ? TDlgKind::Warning
                                                       : TDlgKind::Information;
        MessageDlg(FromStored(text), k);
    });
}
