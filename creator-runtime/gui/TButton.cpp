#include "TButton.h"

#include <QDialog>
#include <QPointer>

TButton::TButton(QWidget* parent) : QPushButton(parent) {
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        Click();
        if (ModalResult == 0) return;
        // The window closes once the click is handled, as a modal result
        // takes effect after the handler.
        QPointer<QDialog> dialog = qobject_cast<QDialog*>(window());
        const int result = ModalResult;
        QMetaObject::invokeMethod(
            this,
            [dialog, result] {
                if (dialog) dialog->done(result);
            },
            Qt::QueuedConnection);
    });
}
