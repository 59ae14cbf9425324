/*
 * Prepares the process before RunOVScr, whose result becomes the exit status.
 */
#include "OVScrEntry.h"
#include "ProcessStart.h"

int main(int argc, char** argv) { PrepareProcess(); return RunOVScr(argc, argv); }
