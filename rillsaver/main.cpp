/*
 * Prepares the process first, then returns RunRillSaver's result as exit code.
 */
#include "ProcessStart.h"
#include "RillSaverEntry.h"

int main(int argc, char** argv) { PrepareProcess(); return RunRillSaver(argc, argv); }
