// Something to do the moment a window is asked to close (its close event
// arrives, before the window's own close handler runs, whether or not the
// close is then accepted).
#pragma once

#include <functional>

class QWidget;

// Runs action on every close event of window, for as long as the window
// lives.
void WhenClosing(QWidget* window, std::function<void()> action);
