// Installer options files (".ws1"), read from memory: a load raises
// nothing, changes nothing when it fails, and what it loads gives the same
// INI text when read again over the same defaults.
#include "uInstallerOptions.h"
#include "uInstallerOptionsFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const TInstallerOptions defaults;
    TInstallerOptions options;
    bool loaded = false;
    try {
        loaded = LoadInstallerOptionsFromMemory(bytes, options);
    } catch (...) {
        std::abort();  // a load raises nothing
    }
    if (!loaded) {
        if (!(options == defaults)) std::abort();
        return 0;
    }
    const std::string ini = InstallerOptionsToIni(options);
    TInstallerOptions again;
    InstallerOptionsFromIni(ini, again);
    if (InstallerOptionsToIni(again) != ini) std::abort();
    return 0;
}
