#include "RillSaverEntry.h"

int main(int argc, char** argv) { return RunRillSaver(argc, argv); }
