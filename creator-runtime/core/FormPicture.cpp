#include "FormPicture.h"

#include "LittleEndian.h"
#include "PictureLimits.h"
#include "PictureLoader.h"

namespace {

bool IsClassNameChar(uint8_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// A length byte followed by that many characters of a class name ("T...").
size_t ClassNamePrefixLength(const std::vector<uint8_t>& data) {
    if (data.empty()) return 0;
    const size_t n = data[0];
    if (n < 2 || n + 1 > data.size() || data[1] != 'T') return 0;
    for (size_t i = 1; i <= n; ++i)
        if (!IsClassNameChar(data[i])) return 0;
    return n + 1;
}

}  // namespace

std::vector<uint8_t> FormPictureFileBytes(const std::vector<uint8_t>& data) {
    size_t start = ClassNamePrefixLength(data);
    size_t end = data.size();
    // A size in front of the file: taken when it fits what follows and the
    // bytes there look like a picture (a bare file never starts so).
    if (end - start >= 4) {
        const uint32_t size = GetLE32(data.data() + start);
        const size_t rest = end - start - 4;
        if (size > 0 && size <= rest && DetectPictureFormat(data.data() + start + 4, size) != TPictureFormat::Unknown) {
            start += 4;
            end = start + size;
        }
    }
    return std::vector<uint8_t>(data.begin() + ptrdiff_t(start), data.begin() + ptrdiff_t(end));
}

void LoadFormPicture(const std::vector<uint8_t>& data, TBitmap32& out, int64_t maxPixels, bool* isBitmap) {
    const std::vector<uint8_t> file = FormPictureFileBytes(data);
    if (isBitmap) *isBitmap = DetectPictureFormat(file.data(), file.size()) == TPictureFormat::Bmp;
    const TPictureLimitScope limit(maxPixels);
    LoadPictureFromMemory(file.data(), file.size(), out);
}
