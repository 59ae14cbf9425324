/*
 * Resolves the spelling inside GetCommonDir() first, then adds the trailing delimiter.
 */
#include "CommonFiles.h"

#include "FileUtil.h"
#include "Folders.h"

std::string CommonFilesDir(const std::string& spelling) {
    return IncludeTrailingPathDelimiter(ResolveStoredName(GetCommonDir(), spelling));
}
