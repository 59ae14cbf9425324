// The project file (".ovp"): its block reader and writer
// (TMyStream), the staging writer (TFileSaver) and the staging reader
// (TFileLoader).
//
// Layout (integers 32-bit signed little-endian; a string is a count and that
// many bytes; a JPEG is a count and a whole JPEG file):
//   1 magic "OV060697"   2 title   3 description   4 thumbnail JPEG (80 x 60, q 50)
//   5 wave count (4)     6 wave records (32 bytes each)
//   7 mask length n      8 n mask integers (run codes)
//   9 picture JPEG (q 90)   10 legacy sound   11 weather (24 bytes)
//   12 eight 268-byte sound slots (optional)   13 objects text (optional)
//
// Project files are outside input: every count read from a file is checked
// against what the file still holds before anything is allocated or copied;
// a damaged file raises an exception (EInOutError when it is cut short or
// cannot be read, EOrvaneError otherwise), never a crash or a huge allocation.
#pragma once

#include "Jpeg.h"
#include "TBitmap32.h"
#include "uCommonConst.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TAnimObjects;
class TSafeFileWriter;

inline constexpr char kProjectMagic[] = "OV060697";  // 8 bytes in the file, no terminator
inline constexpr int kProjectMagicLength = 8;
inline constexpr char kIncorrectProjectFile[] = "Incorrect Project File!";

// A memory block that JPEGs pass through.
using TMemoryBlock = std::vector<uint8_t>;

// Block reader and writer over one file. Mode 0 writes: the bytes go to a
// temporary file beside the target which Commit renames into place (a write
// that fails or is abandoned leaves the old file as it was). Mode 1 reads an
// existing regular file through a 64 KB buffer (large blocks go straight into
// the caller's memory). Any other mode only binds the name. Every read and
// write transfers exactly the bytes asked for or raises EInOutError.
class TMyStream {
public:
    TMyStream(const std::string& fileName, int mode);
    // A read-only stream over a memory block (not copied; it must outlive
    // the stream). Behaves as mode 1 over a file of those bytes.
    TMyStream(const uint8_t* data, size_t size);
    ~TMyStream();
    TMyStream(const TMyStream&) = delete;
    TMyStream& operator=(const TMyStream&) = delete;

    void ReadBuffer(void* buffer, size_t n);
    int32_t ReadInteger();
    // n bytes (at most 8) as a string.
    std::string ReadFixedString(int n);
    // Sizes the block to n bytes and fills it.
    void ReadToStream(TMemoryBlock& block, size_t n);
    // Moves the read position on by n bytes.
    void Skip(uint64_t n);

    void WriteBuffer(const void* buffer, size_t n);
    void WriteInteger(int32_t value);
    // The string's bytes, no count.
    void WriteString(const std::string& s);
    void WriteFromStream(const TMemoryBlock& block, size_t n);
    // Mode 0: completes the file and renames it into place.
    void Commit();

    // Reading: the file's size, the read position and the bytes left.
    uint64_t Size() const { return FSize; }
    uint64_t Position() const { return FPos; }
    uint64_t Remaining() const { return FSize - FPos; }
    bool Eof() const { return FPos >= FSize; }
    const std::string& FileName() const { return FFileName; }

    // Raises the I/O error of a read past the end ("Read beyond end of file").
    [[noreturn]] void RaiseReadBeyondEnd() const;

private:
    void Fill();
    std::string FFileName;
    int FMode = -1;
    int FFd = -1;
    std::unique_ptr<TSafeFileWriter> FWriter;
    const uint8_t* FMemory = nullptr;  // memory mode
    uint64_t FSize = 0;
    uint64_t FPos = 0;  // logical read position
    std::unique_ptr<uint8_t[]> FBuffer;
    size_t FBufPos = 0, FBufLen = 0;
};

// The 80 x 60 thumbnail's image rectangle for a W x H picture:
// W > (H x 4) div 3: 80 wide, Round(80 / ratio) high, centred vertically;
// else 60 high, Round(60 x ratio) wide, centred horizontally. Raises
// EOrvaneError for H = 0 (no ratio can be formed).
TRect ThumbnailRect(int width, int height);
// The 80 x 60 thumbnail bitmap: black, the picture stretched smoothly into
// ThumbnailRect. Fourth byte 0xFF.
void MakeThumbnail(const TBitmap32& picture, TBitmap32& thumbnail);

inline constexpr int kThumbnailWidth = 80;
inline constexpr int kThumbnailHeight = 60;
inline constexpr int kPictureJpegQuality = 90;
inline constexpr int kThumbnailJpegQuality = 50;

// Staging object for one write.
class TFileSaver {
public:
    TFileSaver();
    ~TFileSaver();

    // Encodes the mask (run codes of uWaveUtil).
    void SetMask(const TBitmap32& mask);
    // The picture JPEG (quality 90) and the thumbnail JPEG (80 x 60, quality
    // 50). Raises EOrvaneError for a picture of height 0 (or width 0: no JPEG
    // of it can be made) before anything is written.
    void SetPicture(const TBitmap32& picture);
    void SetWaveParams(const std::array<TWaveParam, kRegionCount>& params);
    void SetWaveParams(const TWaveParam* params);  // four records
    void SetWeatherParam(const TWeatherParam& param);
    void SetSoundSlots(const std::array<TSoundSlot, kSoundSlotCount>& slots);
    // The objects text (TAnimObjects::SaveToText).
    void SetObjects(const TAnimObjects& objects);
    void SetObjectsText(const std::string& text) { FObjectsText = text; }

    // Writes the file: to a temporary file beside path, renamed over path
    // when complete. EInOutError on failure; an existing file then stays.
    void SaveToFile(const std::string& path);
    // The file's bytes, as SaveToFile writes them.
    std::vector<uint8_t> SaveToMemory() const;

    std::string Title;
    std::string Description;
    std::string LegacySound;

    const TDynIntArray& MaskCodes() const { return FMask; }
    const TMemoryBlock& PictureJpeg() const { return FPictureJpeg; }
    const TMemoryBlock& ThumbnailJpeg() const { return FThumbnailJpeg; }

private:
    template <class Sink> void WriteTo(Sink& sink) const;
    TDynIntArray FMask{0, 0};
    TMemoryBlock FPictureJpeg;
    TMemoryBlock FThumbnailJpeg;
    std::array<TWaveParam, kRegionCount> FWaveParams{};
    TWeatherParam FWeatherParam{};
    std::array<TSoundSlot, kSoundSlotCount> FSoundSlots{};
    std::string FObjectsText;
};

// Staging object for one read.
class TFileLoader {
public:
    TFileLoader();
    ~TFileLoader();

    // The whole file (fields 1 to 11, then the optional tail). Raises
    // EOrvaneError("Incorrect Project File!") for a wrong magic, EInOutError
    // when the file cannot be read or a required field is cut short, and
    // EOrvaneError for other damage (a negative mask length, a mask whose
    // runs go past its end, a JPEG whose header does not read).
    void LoadFromFile(const std::string& path);
    // Fields 1 to 4 only (magic, title, description, thumbnail).
    void LoadHeaderFromFile(const std::string& path);
    // The same from a memory block (tests, fuzzing, payloads held in memory).
    void LoadFromMemory(const uint8_t* data, size_t size);
    void LoadHeaderFromMemory(const uint8_t* data, size_t size);

    // The bitmap is sized to the JPEG's size and the JPEG decoded into it.
    // EOrvaneError when the JPEG does not decode (the bitmap is then empty).
    void GetPicture(TBitmap32& bitmap) const;
    void GetThumbnail(TBitmap32& bitmap) const;
    // Decodes the mask codes.
    void GetMask(TBitmap32& bitmap) const;
    // GetMask and GetPicture at once: a large mask is decoded on a second
    // thread (joined before returning) while the picture decodes on this
    // one. Raises what they raise, the mask's error first.
    void GetPictureAndMask(TBitmap32& picture, TBitmap32& mask) const;
    void GetWaveParams(std::array<TWaveParam, kRegionCount>& params) const;
    void GetWaveParams(TWaveParam* params) const;  // four records
    void GetWeatherParam(TWeatherParam& param) const;
    void GetSoundSlots(std::array<TSoundSlot, kSoundSlotCount>& slots) const;

    std::string Title;
    std::string Description;
    std::string LegacySound;
    std::string ObjectsText;

    // The file held all eight slots (field 12).
    bool HasSoundSlots() const { return FSlotsRead == kSoundSlotCount; }
    // How many slots were read whole (0 for a file without the tail).
    int SoundSlotsRead() const { return FSlotsRead; }
    // The file held the objects text too (field 13): the whole tail.
    bool HasObjectsText() const { return FHasObjectsText; }
    bool HasTail() const { return HasSoundSlots() && FHasObjectsText; }
    // The wave count as stored (field 5).
    int32_t StoredWaveCount() const { return FStoredWaveCount; }

    const TDynIntArray& MaskCodes() const { return FMask; }
    const TMemoryBlock& PictureJpeg() const { return FPictureJpeg; }
    const TMemoryBlock& ThumbnailJpeg() const { return FThumbnailJpeg; }

private:
    void Reset();
    void ReadHead(TMyStream& s);
    void ReadBody(TMyStream& s);
    std::string ReadString(TMyStream& s);
    TJpegInfo ReadJpeg(TMyStream& s, TMemoryBlock& block);

    TDynIntArray FMask;
    TMemoryBlock FPictureJpeg;
    TMemoryBlock FThumbnailJpeg;
    TWeatherParam FWeatherParam{};
    std::array<TWaveParam, kRegionCount> FWaveParams{};
    std::array<TSoundSlot, kSoundSlotCount> FSoundSlots{};
    int FSlotsRead = 0;
    bool FHasObjectsText = false;
    int32_t FStoredWaveCount = 0;
};
