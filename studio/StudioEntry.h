// The studio program's entry: the application titled "Galdrin Studio" and
// its main window, given the command line (a ".ovp" path opens it).
#pragma once

int RunGaldrinStudio(int argc, char** argv);
