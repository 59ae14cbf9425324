// What a file of a slideshow's list is, by its extension in any letter
// case: a water project (".ovp"), a picture (".jpg", ".bmp", ".gif") or
// something the previews and thumbnails do not show.
#pragma once

#include <string>

enum class TItemKind { Project, Picture, Other };

TItemKind ItemKindOf(const std::string& path);
