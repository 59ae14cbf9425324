// The thumbnails of the settings window's playlist rows. A row's thumbnail
// is read from its project's header when the row is drawn and kept for the
// rows drawn last only, so a playlist of any length holds a bounded number
// of thumbnails (80 x 60 pixels each), never one per row.
#pragma once

#include <QImage>

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

class TBitmap32;

class TCatalogThumbnails {
public:
    static constexpr size_t kCapacity = 256;

    explicit TCatalogThumbnails(size_t capacity = kCapacity) : FCapacity(capacity) {}

    // The thumbnail of the project file at path, read from its header the
    // first time it is asked for after it was dropped. A header that cannot
    // be read now gives a null image (and no message: rows are drawn
    // quietly).
    QImage Get(const std::string& path);
    // Drops what is held of path (its file has changed).
    void Forget(const std::string& path);
    void Clear();
    size_t Held() const { return FIndex.size(); }

private:
    using TEntry = std::pair<std::string, QImage>;

    size_t FCapacity;
    std::list<TEntry> FOrder;  // the one asked for last first
    std::unordered_map<std::string, std::list<TEntry>::iterator> FIndex;
};

// A project's thumbnail as the rows show it: 80 x 60 pixels, stretched when
// its bitmap has another size.
QImage RowThumbnail(const TBitmap32& thumbnail);
