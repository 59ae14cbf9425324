#include "OVScrEntry.h"

int main(int argc, char** argv) { return RunOVScr(argc, argv); }
