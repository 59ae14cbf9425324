#include "IniFile.h"

// Placeholder so dependants link; the INI module follows.
struct TMemIniFile::Impl {
    std::string FileName;
};
TMemIniFile::TMemIniFile() : d(std::make_unique<Impl>()) {}
TMemIniFile::TMemIniFile(const std::string& fileName) : d(std::make_unique<Impl>()) { d->FileName = fileName; }
TMemIniFile::~TMemIniFile() = default;
TMemIniFile::TMemIniFile(const TMemIniFile& o) : d(std::make_unique<Impl>(*o.d)) {}
TMemIniFile& TMemIniFile::operator=(const TMemIniFile& o) {
    *d = *o.d;
    return *this;
}
