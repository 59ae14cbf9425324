// The creator program's start: the application, its sound output and the
// main window, until the window closes. There is no command line.
#pragma once

int RunOVCreatorPro(int argc, char** argv);
