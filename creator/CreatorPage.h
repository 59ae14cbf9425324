// What every wizard page of the creator shares: a white, borderless form
// that fills the main window's work area.
#pragma once

#include <QString>
#include <string>

class QWidget;

// Paints the page white behind its controls.
void MakeWhitePage(QWidget* page);

// What the preview and build pages say when the project's designed-window
// file is not chosen, or names no file.
QString NoGuiFileMessage();
QString GuiFileNotFoundMessage(const std::string& uiFile);
