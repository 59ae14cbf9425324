/*
 * Prepares the process first, then returns RunOVCreatorPro's result as exit code.
 */
#include "OVCreatorEntry.h"
#include "ProcessStart.h"

int main(int argc, char** argv) {
    PrepareProcess();
    return RunOVCreatorPro(argc, argv);
}
