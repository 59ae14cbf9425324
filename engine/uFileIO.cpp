/*
 * Reads and writes project files as one sequence of counted blocks and fixed records. TFileSaver
 * takes the parts through its setters, encodes pictures and mask at once, and WriteTo then sends
 * the finished bytes to a file stream or a memory sink. TFileLoader goes the other way: ReadHead
 * takes the magic, texts and thumbnail, ReadBody must follow on the same stream for the rest, and
 * the Get methods decode the kept blocks on demand. TMyStream serves saving to a file and all
 * loading; it knows the size of its input, so a length that is too large fails before memory is
 * allocated for it.
 */
#include "uFileIO.h"

#include "LittleEndian.h"

#include "Errors.h"
#include "Jpeg.h"
#include "PictureLimits.h"
#include "RegularFile.h"
#include "Rounding.h"
#include "SafeFile.h"
#include "uObject.h"
#include "uWaveUtil.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <exception>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Both the size of the read buffer and the limit from which ReadBuffer goes past it: 65,536 bytes.
constexpr size_t kReadBufferSize = size_t(1) << 16;

// Counts are stored as signed 32-bit integers, so a larger block is refused here rather than
// written with a wrapped, negative count.
int32_t CountOf(size_t n, const char* what) {
    if (n > size_t(std::numeric_limits<int32_t>::max())) throw EOrvaneError(std::string(what) + " too large for a project file");
    return int32_t(n);
}

}  // namespace

// ------------------------------------------------------------------ TMyStream

TMyStream::TMyStream(const std::string& fileName, int mode) : FFileName(fileName), FMode(mode) {
    // Mode 0 writes and mode 1 reads. With another value neither side is set up, and reads and
    // writes then fail with EBADF.
    if (mode == 0) {
        FWriter = std::make_unique<TSafeFileWriter>(fileName);
    } else if (mode == 1) {
        TUniqueFd fd = OpenRegularFile(fileName);
        struct stat st {};
        if (::fstat(fd.Get(), &st) != 0) RaiseLastOSError("Cannot open file", fileName);
        // The guard owns the descriptor up to this point, so it is closed if fstat fails; the
        // destructor does not run for a constructor that throws.
        FFd = fd.Release();
        FSize = uint64_t(st.st_size);
        FBuffer.reset(new uint8_t[kReadBufferSize]);
    }
}

// The stream reads from the caller's memory without copying it, so data must outlive the stream.
// Null data counts as size 0, and a read of one byte or more then runs into the end.
TMyStream::TMyStream(const uint8_t* data, size_t size) : FFileName("(memory)"), FMode(1), FMemory(data), FSize(size) {
    if (data == nullptr) FSize = 0;
}

TMyStream::~TMyStream() {
    if (FFd >= 0) ::close(FFd);
    // An uncommitted writer removes its temporary file.
}

void TMyStream::RaiseReadBeyondEnd() const { throw EInOutError("Read beyond end of file \"" + FFileName + "\""); }

// Replaces the buffer's content, so it may be called just when the old content is used up. It may
// bring fewer bytes than the buffer holds, which is why ReadBuffer calls it in a loop.
void TMyStream::Fill() {
    FBufPos = 0;
    FBufLen = 0;
    for (;;) {
        const ssize_t n = ::read(FFd, FBuffer.get(), kReadBufferSize);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            RaiseLastOSError("Cannot read file", FFileName);
        }
        if (n == 0) RaiseReadBeyondEnd();  // the file shrank under us
        FBufLen = size_t(n);
        return;
    }
}

void TMyStream::ReadBuffer(void* buffer, size_t n) {
    if (FMode != 1 || (FFd < 0 && FMemory == nullptr && FSize > 0)) {
        errno = EBADF;
        RaiseLastOSError("Cannot read file", FFileName);
    }
    // Checked before any byte is copied, so a refused read leaves the position where it was.
    if (n > Remaining()) RaiseReadBeyondEnd();
    if (n == 0) return;
    auto* out = static_cast<uint8_t*>(buffer);
    if (FMemory != nullptr) {
        std::memcpy(out, FMemory + FPos, n);
        FPos += n;
        return;
    }
    // What the buffer holds first.
    const size_t fromBuffer = std::min(n, FBufLen - FBufPos);
    // With 10 bytes buffered and 100 wanted, these 10 go out first and the remaining 90 come from
    // the file.
    std::memcpy(out, FBuffer.get() + FBufPos, fromBuffer);
    FBufPos += fromBuffer;
    FPos += fromBuffer;
    out += fromBuffer;
    n -= fromBuffer;
    if (n == 0) return;
    // The buffer is used up by now, so the descriptor stands exactly at FPos and reading past the
    // buffer keeps the bytes in order.
    if (n >= kReadBufferSize) {  // a large block goes straight into the caller's memory
        while (n > 0) {
            const ssize_t got = ::read(FFd, out, n);
            if (got < 0) {
                if (errno == EINTR || errno == EAGAIN) continue;
                RaiseLastOSError("Cannot read file", FFileName);
            }
            if (got == 0) RaiseReadBeyondEnd();
            out += got;
            n -= size_t(got);
            FPos += uint64_t(got);
        }
        return;
    }
    while (n > 0) {
        Fill();
        const size_t take = std::min(n, FBufLen);
        std::memcpy(out, FBuffer.get(), take);
        // Set to what was taken, so the rest of this fill serves the next read.
        FBufPos = take;
        FPos += take;
        out += take;
        n -= take;
    }
}

int32_t TMyStream::ReadInteger() {
    uint8_t b[4];
    ReadBuffer(b, 4);
    return GetLEInt32(b);
}

std::string TMyStream::ReadFixedString(int n) {
    // The upper bound is the size of the array below; a longer request gives 8 characters.
    n = std::clamp(n, 0, 8);
    char b[8];
    ReadBuffer(b, size_t(n));
    return std::string(b, size_t(n));
}

void TMyStream::ReadToStream(TMemoryBlock& block, size_t n) {
    if (n > Remaining()) RaiseReadBeyondEnd();  // before anything is allocated
    block.resize(n);
    ReadBuffer(block.data(), n);
}

void TMyStream::Skip(uint64_t n) {
    if (n > Remaining()) RaiseReadBeyondEnd();
    if (FMemory != nullptr) {
        FPos += n;
        return;
    }
    const size_t inBuffer = FBufLen - FBufPos;
    if (n <= inBuffer) {
        FBufPos += size_t(n);
        FPos += n;
        return;
    }
    FPos += n;
    FBufPos = FBufLen = 0;
    // The descriptor is ahead of FPos by the buffered bytes, so the seek is absolute. At position
    // 100 with 50 bytes buffered it stands at 150; skipping 200 must end at 300, where a relative
    // seek would reach 350.
    if (::lseek(FFd, off_t(FPos), SEEK_SET) < 0) RaiseLastOSError("Cannot read file", FFileName);
}

void TMyStream::WriteBuffer(const void* buffer, size_t n) {
    if (!FWriter) {
        errno = EBADF;
        RaiseLastOSError("Cannot write file", FFileName);
    }
    FWriter->Write(buffer, n);
}

void TMyStream::WriteInteger(int32_t value) {
    uint8_t b[4];
    PutLEInt32(b, value);
    WriteBuffer(b, 4);
}

void TMyStream::WriteString(const std::string& s) { WriteBuffer(s.data(), s.size()); }

void TMyStream::WriteFromStream(const TMemoryBlock& block, size_t n) {
    // A count beyond the block is cut to its size, so fewer than n bytes may be written.
    WriteBuffer(block.data(), std::min(n, block.size()));
}

void TMyStream::Commit() {
    if (!FWriter) {
        errno = EBADF;
        RaiseLastOSError("Cannot write file", FFileName);
    }
    FWriter->Commit();
    // Without the writer a later write or second Commit fails with EBADF.
    FWriter.reset();
}

// ------------------------------------------------------------------ thumbnail

TRect ThumbnailRect(int width, int height) {
    if (height == 0) throw EOrvaneError("Cannot make a thumbnail of a picture of height 0");
    const double ratio = double(width) / double(height);
    TRect r;
    // Compares with 4:3 in 64-bit integers, so the multiplication cannot overflow. For 1000 x 500
    // the limit is 666, so the picture takes the full width with bars above and below; 800 x 600
    // meets its limit of 800 exactly and takes the full height.
    if (int64_t(width) > (int64_t(height) * 4) / 3) {
        const int w = kThumbnailWidth, h = int(RoundHalfEven(kThumbnailWidth / ratio));
        r.Left = 0;
        r.Top = (kThumbnailHeight - h) / 2;
        r.Right = r.Left + w;
        r.Bottom = r.Top + h;
    } else {
        const int h = kThumbnailHeight, w = int(RoundHalfEven(kThumbnailHeight * ratio));
        r.Left = (kThumbnailWidth - w) / 2;
        r.Top = 0;
        r.Right = r.Left + w;
        r.Bottom = r.Top + h;
    }
    return r;
}

void MakeThumbnail(const TBitmap32& picture, TBitmap32& thumbnail) {
    const TRect r = ThumbnailRect(picture.Width(), picture.Height());
    thumbnail.SetSize(kThumbnailWidth, kThumbnailHeight);
    // What the picture does not cover stays black.
    thumbnail.Clear(Color32(0, 0, 0));
    // A very long, thin picture can round to a width or height of 0; nothing is drawn then and the
    // thumbnail stays black.
    if (!picture.Empty() && r.Width() > 0 && r.Height() > 0) picture.StretchSmoothTo(thumbnail, r);
}

// ------------------------------------------------------------------ TFileSaver

namespace {

// Collects the file in memory (SaveToMemory).
struct TMemorySink {
    // Has the same write methods as TMyStream, so that WriteTo compiles for either one. The vector
    // belongs to the caller.
    std::vector<uint8_t>& Out;
    void WriteBuffer(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        Out.insert(Out.end(), b, b + n);
    }
    void WriteInteger(int32_t v) {
        uint8_t b[4];
        PutLEInt32(b, v);
        WriteBuffer(b, 4);
    }
    void WriteString(const std::string& s) { WriteBuffer(s.data(), s.size()); }
};

}  // namespace

TFileSaver::TFileSaver() = default;
TFileSaver::~TFileSaver() = default;

// Encodes at once, so later changes to the bitmap do not reach the saved file.
void TFileSaver::SetMask(const TBitmap32& mask) { FMask = EncodeMask(mask); }

void TFileSaver::SetPicture(const TBitmap32& picture) {
    // The thumbnail's ratio first: a picture of height 0 fails here, before
    // any file is opened.
    TBitmap32 thumbnail;
    MakeThumbnail(picture, thumbnail);
    FPictureJpeg = EncodeJpeg(picture, kPictureJpegQuality);
    FThumbnailJpeg = EncodeJpeg(thumbnail, kThumbnailJpegQuality);
}

void TFileSaver::SetWaveParams(const std::array<TWaveParam, kRegionCount>& params) { FWaveParams = params; }

// params must point to at least kRegionCount records.
void TFileSaver::SetWaveParams(const TWaveParam* params) {
    for (size_t i = 0; i < FWaveParams.size(); ++i) FWaveParams[i] = params[i];
}

void TFileSaver::SetWeatherParam(const TWeatherParam& param) { FWeatherParam = param; }

void TFileSaver::SetSoundSlots(const std::array<TSoundSlot, kSoundSlotCount>& slots) { FSoundSlots = slots; }

void TFileSaver::SetObjects(const TAnimObjects& objects) {
    FObjectsText.clear();
    objects.SaveToText(FObjectsText);
}

// Sets the order of the file for both targets. ReadHead and ReadBody take the parts in this same
// order, so a part added or moved here must change there too.
template <class Sink>
void TFileSaver::WriteTo(Sink& s) const {
    auto writeString = [&](const std::string& text, const char* what) {
        s.WriteInteger(CountOf(text.size(), what));
        s.WriteString(text);
    };
    auto writeJpeg = [&](const TMemoryBlock& jpeg, const char* what) {
        s.WriteInteger(CountOf(jpeg.size(), what));
        s.WriteBuffer(jpeg.data(), jpeg.size());
    };
    // 1 to 3: magic, title, description.
    s.WriteBuffer(kProjectMagic, kProjectMagicLength);
    writeString(Title, "Title");
    writeString(Description, "Description");
    // 4: thumbnail.
    writeJpeg(FThumbnailJpeg, "Thumbnail");
    // 5, 6: four wave records.
    s.WriteInteger(kRegionCount);
    for (const TWaveParam& p : FWaveParams) {
        uint8_t b[kWaveParamStoredSize];
        StoreWaveParam(p, b);
        s.WriteBuffer(b, sizeof b);
    }
    // 7, 8: mask, one block.
    s.WriteInteger(CountOf(FMask.size(), "Mask"));
    // On a little-endian machine the codes in memory already have their stored form and go out in
    // one write; otherwise each is converted first.
    if constexpr (std::endian::native == std::endian::little) {
        s.WriteBuffer(FMask.data(), FMask.size() * sizeof(int32_t));
    } else {
        std::vector<uint8_t> b(FMask.size() * 4);
        for (size_t i = 0; i < FMask.size(); ++i) PutLEInt32(b.data() + 4 * i, FMask[i]);
        s.WriteBuffer(b.data(), b.size());
    }
    // 9: picture.
    writeJpeg(FPictureJpeg, "Picture");
    // 10, 11: legacy sound, weather.
    writeString(LegacySound, "Legacy sound");
    uint8_t weather[kWeatherParamStoredSize];
    StoreWeatherParam(FWeatherParam, weather);
    s.WriteBuffer(weather, sizeof weather);
    // 12, 13: the tail.
    for (const TSoundSlot& slot : FSoundSlots) {
        uint8_t b[kSoundSlotStoredSize];
        StoreSoundSlot(slot, b);
        s.WriteBuffer(b, sizeof b);
    }
    writeString(FObjectsText, "Objects text");
}

void TFileSaver::SaveToFile(const std::string& path) {
    // If writing throws, the stream is destroyed without Commit and its temporary file is removed.
    TMyStream s(path, 0);
    WriteTo(s);
    s.Commit();
}

std::vector<uint8_t> TFileSaver::SaveToMemory() const {
    std::vector<uint8_t> out;
    // The 4096 covers the fixed parts. Besides the magic these are eight counts (32 bytes), four
    // wave records (128), the weather (24) and eight sound slots (2,144), 2,328 in all.
    out.reserve(FPictureJpeg.size() + FThumbnailJpeg.size() + FMask.size() * 4 + 4096 + Title.size() + Description.size() +
                LegacySound.size() + FObjectsText.size());
    TMemorySink sink{out};
    WriteTo(sink);
    return out;
}

// ------------------------------------------------------------------ TFileLoader

TFileLoader::TFileLoader() = default;
TFileLoader::~TFileLoader() = default;

// Each load runs this first and again on failure, so nothing from an earlier or half-read project
// remains. A new field that a load fills must be reset here too.
void TFileLoader::Reset() {
    Title.clear();
    Description.clear();
    LegacySound.clear();
    ObjectsText.clear();
    FMask.clear();
    FPictureJpeg.clear();
    FThumbnailJpeg.clear();
    FWeatherParam = TWeatherParam{};
    FWaveParams.fill(TWaveParam{});
    FSoundSlots.fill(TSoundSlot{});
    FSlotsRead = 0;
    FHasObjectsText = false;
    FStoredWaveCount = 0;
}

std::string TFileLoader::ReadString(TMyStream& s) {
    const int32_t n = s.ReadInteger();
    // A zero or negative length counts as an empty text and takes no bytes after the count.
    if (n <= 0) return std::string();
    if (uint64_t(n) > s.Remaining()) s.RaiseReadBeyondEnd();  // before allocating
    std::string text(size_t(n), '\0');
    s.ReadBuffer(text.data(), size_t(n));
    return text;
}

// Keeps the JPEG undecoded and returns what its header says, which lets ReadBody compare the
// picture's size with the mask's without decoding either.
TJpegInfo TFileLoader::ReadJpeg(TMyStream& s, TMemoryBlock& block) {
    const int32_t n = s.ReadInteger();
    if (n < 0) throw EOrvaneError("Invalid JPEG size in project file");
    s.ReadToStream(block, size_t(n));  // checks the size against what is left
    return ReadJpegInfo(block.data(), block.size());  // a JPEG whose header does not read fails here
}

void TFileLoader::ReadHead(TMyStream& s) {
    const std::string magic = s.ReadFixedString(kProjectMagicLength);
    if (magic != std::string(kProjectMagic, kProjectMagicLength)) throw EOrvaneError(kIncorrectProjectFile);
    Title = ReadString(s);
    Description = ReadString(s);
    ReadJpeg(s, FThumbnailJpeg);
}

void TFileLoader::ReadBody(TMyStream& s) {
    // 5, 6: wave records; at most four are kept, a surplus is skipped.
    FStoredWaveCount = s.ReadInteger();
    if (FStoredWaveCount > 0) {
        // With a stored count of 6, four records are read and the other two, 64 bytes, are skipped
        // below. FStoredWaveCount keeps the 6.
        const int keep = std::min<int32_t>(FStoredWaveCount, kRegionCount);
        for (int i = 0; i < keep; ++i) {
            uint8_t b[kWaveParamStoredSize];
            s.ReadBuffer(b, sizeof b);
            FWaveParams[size_t(i)] = LoadWaveParam(b);
        }
        // Widened to 64 bits before multiplying, since a damaged count times 32 would overflow an
        // int32_t; Skip then refuses what goes beyond the end.
        if (FStoredWaveCount > kRegionCount) s.Skip(uint64_t(FStoredWaveCount - kRegionCount) * kWaveParamStoredSize);
    }
    // 7, 8: the mask, one block.
    const int32_t n = s.ReadInteger();
    if (n < 0) throw EOrvaneError("Invalid mask length in project file");
    if (uint64_t(n) * 4 > s.Remaining()) s.RaiseReadBeyondEnd();
    FMask.resize(size_t(n));
    s.ReadBuffer(FMask.data(), size_t(n) * 4);
    if constexpr (std::endian::native != std::endian::little) {
        // The integers were read as raw bytes and are turned to the machine's order in place,
        // before the checks below use them.
        for (int32_t& v : FMask) v = GetLEInt32(reinterpret_cast<const uint8_t*>(&v));
    }
    // The mask's size and runs must fit before anyone allocates for it. (An
    // array of fewer than two integers or of height 0 fails when decoded.)
    if (FMask.size() >= 2 && FMask[1] != 0) CheckMaskCodes(FMask.data(), FMask.size());
    // 9 to 11.
    const TJpegInfo picture = ReadJpeg(s, FPictureJpeg);
    // The mask covers the picture pixel for pixel: a mask of another size is
    // damaged, and is refused before anything is allocated for it.
    if (FMask.size() >= 2 && (FMask[0] != picture.Width || FMask[1] != picture.Height))
        throw EOrvaneError("Invalid region mask: it is " + std::to_string(FMask[0]) + " x " + std::to_string(FMask[1]) +
                           " pixels, the picture " + std::to_string(picture.Width) + " x " +
                           std::to_string(picture.Height));
    LegacySound = ReadString(s);
    uint8_t weather[kWeatherParamStoredSize];
    s.ReadBuffer(weather, sizeof weather);
    FWeatherParam = LoadWeatherParam(weather);
    // 12, 13: the optional tail. Whatever is missing or cut short stays
    // empty; the load succeeds.
    try {
        for (int i = 0; i < kSoundSlotCount; ++i) {
            // With 600 bytes left, two slots of 268 are read and the last 64 bytes are ignored;
            // FSlotsRead is then 2.
            if (s.Remaining() < kSoundSlotStoredSize) return;
            uint8_t b[kSoundSlotStoredSize];
            s.ReadBuffer(b, sizeof b);
            FSoundSlots[size_t(i)] = LoadSoundSlot(b);
            ++FSlotsRead;
        }
        if (s.Eof()) return;
        const int32_t count = s.ReadInteger();
        // A text longer than the rest of the file is dropped whole, and FHasObjectsText stays
        // false.
        if (count > 0 && uint64_t(count) > s.Remaining()) return;
        if (count > 0) {
            ObjectsText.resize(size_t(count));
            s.ReadBuffer(ObjectsText.data(), size_t(count));
        }
        // Also reached with a count of zero or less, so a file with an empty objects text can be
        // told from one that has none.
        FHasObjectsText = true;
    } catch (const EInOutError&) {
        // Reached, for example, when fewer than four bytes are left for the count. Slots already
        // read are kept.
        ObjectsText.clear();
    }
}

void TFileLoader::LoadFromFile(const std::string& path) {
    Reset();
    try {
        TMyStream s(path, 1);
        ReadHead(s);
        ReadBody(s);
    } catch (...) {
        Reset();
        throw;
    }
}

// Stops after the thumbnail, so texts and thumbnail can be had without reading the large blocks.
// Picture and mask stay empty, and the other records keep their defaults.
void TFileLoader::LoadHeaderFromFile(const std::string& path) {
    Reset();
    try {
        TMyStream s(path, 1);
        ReadHead(s);
    } catch (...) {
        Reset();
        throw;
    }
}

// The blocks are copied out of data, which therefore need not outlive the call.
void TFileLoader::LoadFromMemory(const uint8_t* data, size_t size) {
    Reset();
    try {
        TMyStream s(data, size);
        ReadHead(s);
        ReadBody(s);
    } catch (...) {
        Reset();
        throw;
    }
}

void TFileLoader::LoadHeaderFromMemory(const uint8_t* data, size_t size) {
    Reset();
    try {
        TMyStream s(data, size);
        ReadHead(s);
    } catch (...) {
        Reset();
        throw;
    }
}

void TFileLoader::GetPicture(TBitmap32& bitmap) const { DecodeJpeg(FPictureJpeg, bitmap); }

void TFileLoader::GetThumbnail(TBitmap32& bitmap) const { DecodeJpeg(FThumbnailJpeg, bitmap); }

void TFileLoader::GetMask(TBitmap32& bitmap) const { DecodeMask(FMask, bitmap); }

void TFileLoader::GetPictureAndMask(TBitmap32& picture, TBitmap32& mask) const {
    // The limit is 1,048,576 pixels: a 1024 x 1024 mask reaches it, a 1000 x 1000 one does not.
    // The 64-bit product keeps large sides from overflowing.
    const bool large = FMask.size() >= 2 && int64_t(FMask[0]) * int64_t(FMask[1]) >= (int64_t(1) << 20);
    // Two threads must not write one bitmap, so if both arguments are the same object the decoding
    // runs in turn and the picture, decoded last, remains.
    if (!large || &picture == &mask) {
        GetMask(mask);
        GetPicture(picture);
        return;
    }
    std::exception_ptr maskError;
    std::thread worker;
    try {
        worker = std::thread([&] {
            // An exception leaving a thread's function would end the program, so it is carried
            // over to the calling thread.
            try {
                GetMask(mask);
            } catch (...) {
                maskError = std::current_exception();
            }
        });
    } catch (const std::system_error&) {  // no thread to be had: one after the other
        GetMask(mask);
        GetPicture(picture);
        return;
    }
    std::exception_ptr pictureError;
    // Held back until after the join: leaving with the thread still joinable would end the
    // program, and the worker still uses mask and maskError.
    try {
        GetPicture(picture);
    } catch (...) {
        pictureError = std::current_exception();
    }
    worker.join();
    // The mask's error goes first, as it does when the two are decoded in turn.
    if (maskError) std::rethrow_exception(maskError);
    if (pictureError) std::rethrow_exception(pictureError);
}

void TFileLoader::GetWaveParams(std::array<TWaveParam, kRegionCount>& params) const { params = FWaveParams; }

// params must have room for kRegionCount records; those the file did not hold come back with their
// defaults.
void TFileLoader::GetWaveParams(TWaveParam* params) const {
    for (size_t i = 0; i < FWaveParams.size(); ++i) params[i] = FWaveParams[i];
}

void TFileLoader::GetWeatherParam(TWeatherParam& param) const { param = FWeatherParam; }

// Slots beyond FSlotsRead come back empty.
void TFileLoader::GetSoundSlots(std::array<TSoundSlot, kSoundSlotCount>& slots) const { slots = FSoundSlots; }
