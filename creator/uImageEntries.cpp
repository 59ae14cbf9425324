/*
 * Turns a list of paths into list entries with a title and two thumbnails. A first pass keeps the
 * files of known kinds, makes a blank entry for each and reads the projects at once; the pictures
 * are only noted and then decoded, in parallel when there are several. Each reader catches its own
 * errors and records them in its entry, so one bad file does not stop the others.
 */
#include "uImageEntries.h"

#include "Errors.h"
#include "ItemKind.h"
#include "PictureLoader.h"
#include "TWorkerPool.h"
#include "uCreatorGraphicUtil.h"
#include "uFileIO.h"

#include <exception>

namespace {

constexpr TColor32 kBlank = Color32(255, 255, 255);

// The bitmaps get their size and white colour before any reading: a file that fails early keeps
// them as its thumbnails, and MakeThumbnails fills them at the size set here.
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

void Unreadable(TImageEntry& entry, const std::string& why) {
    entry.Readable = false;
    entry.Error = why;
}

void ReadPicture(TImageEntry& entry) {
    try {
        TBitmap32 picture;
        LoadPictureFileScaled(entry.Path, kLargeThumbWidth, kLargeThumbHeight, picture);
        // Thrown inside the try, so an empty picture ends as an unreadable entry like a failed
        // decode.
        if (picture.Empty()) throw EPictureFormatError("empty picture");
        MakeThumbnails(picture, entry);
    } catch (const std::exception& e) {
        Unreadable(entry, e.what());
    }
}

// The header alone (title and thumbnail), read without the project's own
// message: the list tells what went wrong.
void ReadProject(TImageEntry& entry) {
    try {
        TFileLoader loader;
        loader.LoadHeaderFromFile(entry.Path);
        TBitmap32 thumbnail;
        loader.GetThumbnail(thumbnail);
        if (thumbnail.Empty()) throw EOrvaneError("the project holds no thumbnail");
        // Set only after the thumbnail check, so a project without a thumbnail keeps an empty
        // title.
        entry.Title = loader.Title;
        MakeThumbnails(thumbnail, entry);
    } catch (const std::exception& e) {
        Unreadable(entry, e.what());
    }
}

}  // namespace

bool IsImageListFile(const std::string& path) { return ItemKindOf(path) != TItemKind::Other; }

std::vector<TImageEntry> MakeImageEntries(const std::vector<std::string>& paths) {
    std::vector<TImageEntry> entries;
    // Positions in entries, not pointers, because entries may move its elements while it grows.
    // For "a.jpg", "b.ovp", "note.txt", "c.bmp" the entries are a, b and c, and pictures holds 0
    // and 2.
    std::vector<size_t> pictures;
    for (const std::string& path : paths) {
        const TItemKind kind = ItemKindOf(path);
        if (kind == TItemKind::Other) continue;
        entries.push_back(BlankEntry(path));
        if (kind == TItemKind::Picture)
            pictures.push_back(entries.size() - 1);
        else
            ReadProject(entries.back());
    }
    // Safe to run in parallel without a lock: entries no longer grows, and each n leads to a
    // different entry.
    auto readPicture = [&](int n) { ReadPicture(entries[pictures[size_t(n)]]); };
    // A single picture is decoded on the calling thread, which spares setting up a pool.
    if (pictures.size() > 1) {
        TWorkerPool pool(TWorkerPool::DefaultParticipants(8));
        pool.Run(int(pictures.size()), readPicture);
    } else if (pictures.size() == 1) {
        readPicture(0);
    }
    return entries;
}
