// What every wizard page of the creator shares: a white, borderless form
// that fills the main window's work area.
#pragma once

class QWidget;

// Paints the page white behind its controls.
void MakeWhitePage(QWidget* page);
