// What every program does first thing in main, before it reads or writes a
// file: process-wide settings that the programs' own code relies on.
#pragma once

// A write past the file-size limit (ulimit -f) fails with EFBIG and is
// reported like any failed write (the temporary file removed, the old file
// kept), instead of SIGXFSZ ending the program: SIGXFSZ is ignored.
//
// SIGTERM, SIGINT and SIGHUP (unless ignored) remove the program's
// temporary files before they end it (EndOnTerminationSignals); a program
// that closes its windows on them sets that up itself.
//
// What programs that no longer run left in the private temporary folder is
// removed (RemoveTempLeftovers).
void PrepareProcess();
