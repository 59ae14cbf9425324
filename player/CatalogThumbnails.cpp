/*
 * Keeps thumbnails in a cache that drops the least recently used. FOrder holds the entries and
 * FIndex maps each path to its list node, so a change to one must be matched in the other. A miss
 * reads the project's header and brings the picture to row size; a failed read is kept too, as a
 * null image, until Forget, Clear or eviction.
 */
#include "CatalogThumbnails.h"

#include "BitmapImage.h"
#include "TBitmap32.h"
#include "uFileIO.h"

#include <exception>

namespace {

QImage ReadThumbnail(const std::string& path) {
    try {
        TFileLoader loader;
        loader.LoadHeaderFromFile(path);
        TBitmap32 thumbnail;
        loader.GetThumbnail(thumbnail);
        return RowThumbnail(thumbnail);
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

QImage RowThumbnail(const TBitmap32& thumbnail) {
    if (thumbnail.Empty()) return {};
    // A deep copy: the bitmap may go before the image.
    QImage image = WrapBitmap(thumbnail).convertToFormat(QImage::Format_RGB32).copy();
    if (image.width() != kThumbnailWidth || image.height() != kThumbnailHeight)
        image = image.scaled(kThumbnailWidth, kThumbnailHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

QImage TCatalogThumbnails::Get(const std::string& path) {
    if (const auto it = FIndex.find(path); it != FIndex.end()) {
        // splice relinks the node without copying it, so the iterator in FIndex stays valid.
        FOrder.splice(FOrder.begin(), FOrder, it->second);
        return it->second->second;
    }
    FOrder.emplace_front(path, ReadThumbnail(path));
    FIndex.emplace(path, FOrder.begin());
    while (FIndex.size() > FCapacity) {
        // The index entry goes first, because its key is read from the node that pop_back
        // destroys.
        FIndex.erase(FOrder.back().first);
        FOrder.pop_back();
    }
    return FOrder.front().second;
}

void TCatalogThumbnails::Forget(const std::string& path) {
    const auto it = FIndex.find(path);
    if (it == FIndex.end()) return;
    FOrder.erase(it->second);
    FIndex.erase(it);
}

void TCatalogThumbnails::Clear() {
    FIndex.clear();
    FOrder.clear();
}
