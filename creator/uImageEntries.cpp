#include "uImageEntries.h"

#include "ItemKind.h"
#include "PictureLoader.h"
#include "TWorkerPool.h"
#include "uCreatorGraphicUtil.h"
#include "uOVProject.h"

#include <exception>

namespace {

constexpr TColor32 kBlank = Color32(255, 255, 255);

TImageEntry BlankEntry(const std::string& path) {
    TImageEntry entry;
    entry.Path = path;
    entry.Small.SetSize(kSmallThumbWidth, kSmallThumbHeight);
    entry.Small.Clear(kBlank);
    entry.Large.SetSize(kLargeThumbWidth, kLargeThumbHeight);
    entry.Large.Clear(kBlank);
    return entry;
}

// Both thumbnails with the picture stretched into them.
void MakeThumbnails(const TBitmap32& picture, TImageEntry& entry) {
    SmoothResize(picture, entry.Small);
    SmoothResize(picture, entry.Large);
}

void ReadPicture(TImageEntry& entry) {
    try {
        TBitmap32 picture;
        LoadPictureFileScaled(entry.Path, kLargeThumbWidth, kLargeThumbHeight, picture);
        if (picture.Empty()) throw EPictureFormatError("empty picture");
        MakeThumbnails(picture, entry);
    } catch (const std::exception&) {
        entry.Readable = false;
    }
}

void ReadProject(TProject& project, TImageEntry& entry) {
    try {
        if (project.LoadHeader(entry.Path) && !project.Thumbnail.Empty()) {
            entry.Title = project.Title;
            MakeThumbnails(project.Thumbnail, entry);
            return;
        }
    } catch (const std::exception&) {
    }
    entry.Readable = false;
}

}  // namespace

bool IsImageListFile(const std::string& path) { return ItemKindOf(path) != TItemKind::Other; }

std::vector<TImageEntry> MakeImageEntries(const std::vector<std::string>& paths) {
    std::vector<TImageEntry> entries;
    std::vector<size_t> pictures;
    TProject project;  // one serves every project of the call
    for (const std::string& path : paths) {
        const TItemKind kind = ItemKindOf(path);
        if (kind == TItemKind::Other) continue;
        entries.push_back(BlankEntry(path));
        if (kind == TItemKind::Picture)
            pictures.push_back(entries.size() - 1);
        else
            ReadProject(project, entries.back());
    }
    auto readPicture = [&](int n) { ReadPicture(entries[pictures[size_t(n)]]); };
    if (pictures.size() > 1) {
        TWorkerPool pool(TWorkerPool::DefaultParticipants(8));
        pool.Run(int(pictures.size()), readPicture);
    } else if (pictures.size() == 1) {
        readPicture(0);
    }
    return entries;
}
