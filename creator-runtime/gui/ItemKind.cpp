/*
 * Sorts a path by its extension alone, dot included, without looking at the content; ".jpeg"
 * therefore counts as Other.
 */
#include "ItemKind.h"

#include "FileUtil.h"
#include "IniText.h"

TItemKind ItemKindOf(const std::string& path) {
    const std::string ext = ExtractFileExt(path);
    if (initext::SameText(ext, ".ovp")) return TItemKind::Project;
    for (const char* picture : {".jpg", ".bmp", ".gif"})
        if (initext::SameText(ext, picture)) return TItemKind::Picture;
    return TItemKind::Other;
}
