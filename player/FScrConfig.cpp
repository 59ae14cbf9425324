#include "FScrConfig.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

int RunSettingsWindow() {
    QDialog window;
    window.setWindowTitle(QStringLiteral("Screensaver Settings"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("The settings window of Orvane Screensaver is not available yet."),
                                 &window));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &window);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &window, &QDialog::reject);
    layout->addWidget(buttons);
    window.exec();
    return 0;
}
