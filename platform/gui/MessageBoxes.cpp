/*
 * Puts notices and questions to the person through MessageDlg, which hands them to the installed
 * handler when there is one and otherwise runs a modal Qt box. Confirmed and the engine's hook
 * both go through it, so a handler receives their messages as well.
 */
#include "MessageBoxes.h"

#include "BitmapImage.h"
#include "OrvaneApplication.h"

#include <QApplication>
#include <QRegularExpression>
#include <utility>

namespace {

// Built on first use, so a handler can be set even while other files' statics are being
// initialised.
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
    // Texts written for Windows may break a line with a lone CR; Qt shows
    // that as a space, so it becomes a line break here.
    QString shown = text;
    // The lookahead leaves a CR LF pair whole: only a CR with no LF after it is replaced.
    shown.replace(QRegularExpression(QStringLiteral("\r(?!\n)")), QStringLiteral("\n"));
    QMessageBox box(IconOf(kind), TOrvaneApplication::Title(), shown, buttons, parent);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    return QMessageBox::StandardButton(box.exec());
}

bool Confirmed(const QString& question, QWidget* parent) {
    return MessageDlg(question, TDlgKind::Confirmation, QMessageBox::Yes | QMessageBox::No, parent) == QMessageBox::Yes;
}

TMessageBoxHandler SetMessageBoxHandler(TMessageBoxHandler handler) {
    // The previous handler is handed back, so a caller can put it in place again afterwards.
    return std::exchange(Handler(), std::move(handler));
}

void InstallEngineMessageHook() {
    // Kinds other than Error and Warning show as Information; the button pressed is dropped, since
    // the hook returns nothing.
    SetMessageHook([](TMsgKind kind, const std::string& text) {
        const TDlgKind k = kind == TMsgKind::Error     ? TDlgKind::Error
                           : kind == TMsgKind::Warning ? TDlgKind::Warning
                                                       : TDlgKind::Information;
        MessageDlg(FromStored(text), k);
    });
}
