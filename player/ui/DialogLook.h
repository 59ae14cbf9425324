// The look the shared dialogs have in common.
#pragma once

class QWidget;

// A white background, as the about boxes and download prompts have.
void SetWhiteBackground(QWidget& widget);
