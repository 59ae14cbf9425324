// Message boxes of the programs. Every window asks through MessageDlg, and
// the engine's message hook is routed here too, so tests can install a
// handler that records the text and answers instead of a person.
#pragma once

#include "MessageHook.h"

#include <QMessageBox>
#include <QString>
#include <functional>

enum class TDlgKind { Information, Warning, Error, Confirmation, Plain };

using TMessageBoxHandler =
    std::function<QMessageBox::StandardButton(TDlgKind, const QString& text, QMessageBox::StandardButtons)>;

// Shows a modal message box; the result is the button pressed.
QMessageBox::StandardButton MessageDlg(const QString& text, TDlgKind kind,
                                       QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                       QWidget* parent = nullptr);

// Asks a question with the buttons Yes and No; true for Yes.
bool Confirmed(const QString& question, QWidget* parent = nullptr);

// Replaces the message boxes (tests); an empty handler restores them.
TMessageBoxHandler SetMessageBoxHandler(TMessageBoxHandler handler);

// Routes the engine's messages to MessageDlg.
void InstallEngineMessageHook();
