// The INI reader on its own: whatever text it reads, the text it writes
// reads back to the same store, and every value it lists reads back.
#include "IniFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TMemIniFile ini;
    ini.SetText(std::string(reinterpret_cast<const char*>(data), size));
    const std::string text = ini.GetText();
    TMemIniFile again;
    again.SetText(text);
    if (again.GetText() != text) std::abort();
    for (const std::string& section : ini.ReadSections()) {
        if (!ini.SectionExists(section)) std::abort();
        for (const std::string& key : ini.ReadSection(section)) {
            if (!ini.ValueExists(section, key)) std::abort();
            (void)ini.ReadInteger(section, key, 0);
            (void)ini.ReadBool(section, key, false);
            if (ini.ReadString(section, key, "") != again.ReadString(section, key, "")) std::abort();
        }
    }
    return 0;
}
