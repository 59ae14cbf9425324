/*
 * Installs the signal dispositions first, so they already hold while leftover temporary files are
 * removed.
 */
#include "ProcessStart.h"

#include "Folders.h"
#include "TempFiles.h"

#include <csignal>

void PrepareProcess() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, nullptr);
    EndOnTerminationSignals();
    RemoveTempLeftovers();
}
