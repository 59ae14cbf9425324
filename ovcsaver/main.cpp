/*
 * Runs PrepareProcess before RunOVCSaver, whose result becomes the exit status.
 */
#include "OVCSaverEntry.h"
#include "ProcessStart.h"

int main(int argc, char** argv) {
    PrepareProcess();
    return RunOVCSaver(argc, argv);
}
