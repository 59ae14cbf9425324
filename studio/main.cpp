/*
 * Process preparation runs first, and the studio's result becomes the exit code.
 */
#include "ProcessStart.h"
#include "StudioEntry.h"

int main(int argc, char** argv) { PrepareProcess(); return RunGaldrinStudio(argc, argv); }
