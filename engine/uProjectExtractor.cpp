#include "uProjectExtractor.h"

#include "Errors.h"
#include "FileUtil.h"
#include "RegularFile.h"
#include "SafeFile.h"
#include "UniqueFd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <climits>

namespace {

using TMarkerBytes = std::array<uint8_t, kPayloadMarkerLength>;

// The marker as it stands in a container: each character plus one. The
// addend is read through a volatile so that the compiler cannot fold the
// shifted text into a constant of the program (a program holding it would
// be taken for a container).
TMarkerBytes ShiftedMarker() {
    volatile uint8_t shift = 1;
    const uint8_t add = shift;
    TMarkerBytes m{};
    for (size_t i = 0; i < kPayloadMarkerLength; ++i) m[i] = uint8_t(uint8_t(PayloadMarker[i]) + add);
    return m;
}

void PutInt32(uint8_t* out, int32_t v) {
    const uint32_t u = uint32_t(v);
    for (int i = 0; i < 4; ++i) out[i] = uint8_t(u >> (8 * i));
}

int32_t GetInt32(const uint8_t* in) {
    return int32_t(uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24);
}

// read(2) that retries on interruption; -1 on error.
ssize_t ReadSome(int fd, void* buf, size_t n) {
    for (;;) {
        const ssize_t r = ::read(fd, buf, n);
        if (r >= 0 || errno != EINTR) return r;
    }
}

// Reads exactly n bytes unless the file ends first; the number read.
size_t ReadFull(int fd, uint8_t* buf, size_t n) {
    size_t got = 0;
    while (got < n) {
        const ssize_t r = ReadSome(fd, buf + got, n - got);
        if (r <= 0) break;
        got += size_t(r);
    }
    return got;
}

TUniqueFd OpenForReading(const std::string& path) { return TryOpenRegularFile(path); }

// The marker search, one byte at a time: the first complete occurrence
// wins, and a byte that breaks a partial match may itself begin the marker.
class TMarkerScan {
public:
    // True when b completes the marker.
    bool Feed(uint8_t b) {
        if (b == FMarker[FMatched]) return ++FMatched == kPayloadMarkerLength;
        FMatched = (b == FMarker[0]) ? 1 : 0;
        return false;
    }

private:
    TMarkerBytes FMarker = ShiftedMarker();
    size_t FMatched = 0;
};

// Bytes held in memory, read as a file is.
class TMemorySource {
public:
    TMemorySource(const uint8_t* data, size_t size) : FData(data), FSize(size) {}
    int64_t Size() const { return int64_t(FSize); }
    // Up to n bytes at pos; the number there.
    size_t ReadAt(int64_t pos, uint8_t* buf, size_t n) const {
        if (pos < 0 || uint64_t(pos) >= FSize) return 0;
        const size_t got = std::min(n, FSize - size_t(pos));
        std::copy(FData + pos, FData + pos + got, buf);
        return got;
    }

private:
    const uint8_t* FData;
    size_t FSize;
};

// An open file, read at positions.
class TFileSource {
public:
    TFileSource(int fd, int64_t size) : FFd(fd), FSize(size) {}
    int64_t Size() const { return FSize; }
    size_t ReadAt(int64_t pos, uint8_t* buf, size_t n) const {
        size_t got = 0;
        while (got < n) {
            const ssize_t r = ::pread(FFd, buf + got, n - got, off_t(pos + int64_t(got)));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) break;
            got += size_t(r);
        }
        return got;
    }

private:
    int FFd;
    int64_t FSize;
};

// The records behind the count at offset (the position just behind the
// marker), read into memory (only their sizes checked without keepBytes). A
// record that declares more than maxRecordBytes is not read at all: it and
// every later record come out empty, as behind a container cut short.
template <class TSource>
TPayloadRecords ReadRecords(const TSource& source, int64_t offset, size_t maxRecords, int64_t maxRecordBytes,
                            bool keepBytes = true) {
    TPayloadRecords result;
    uint8_t head[4];
    if (source.ReadAt(offset, head, 4) != 4) return result;
    result.Found = true;
    result.Count = GetInt32(head);
    if (result.Count < 0) return result;
    int64_t position = offset + 4;
    bool whole = true;
    const size_t records = std::min(size_t(result.Count), maxRecords);
    for (size_t i = 0; i < records; ++i) {
        // Without the bytes only the sizes are walked: no record is kept.
        std::string scratch;
        std::string& record = keepBytes ? result.Records.emplace_back() : scratch;
        if (!whole) {
            if (!keepBytes) break;
            continue;
        }
        if (source.ReadAt(position, head, 4) != 4) {
            whole = false;
            continue;
        }
        position += 4;
        const int64_t size = GetInt32(head);
        const int64_t left = source.Size() - position;
        if (size < 0 || size > maxRecordBytes) {
            whole = false;
            continue;
        }
        if (!keepBytes) {
            whole = size <= left;
            position += std::min(size, left);
            continue;
        }
        record.resize(size_t(std::min(size, left)));
        record.resize(source.ReadAt(position, reinterpret_cast<uint8_t*>(record.data()), record.size()));
        position += int64_t(record.size());
        if (int64_t(record.size()) != size) whole = false;
    }
    result.Whole = whole;
    return result;
}

// One record: the file's size, then its bytes, a block of buf at a time.
void AppendRecord(const std::string& path, TSafeFileWriter& out, std::vector<uint8_t>& buf) {
    const TUniqueFd in = OpenRegularFile(path, "Cannot open");
    struct stat st {};
    if (fstat(in.Get(), &st) != 0) RaiseLastOSError("Cannot read", path);
    if (st.st_size > INT32_MAX) throw EInOutError("The file \"" + path + "\" is too large to be packed (2 GB at most).");
    const int32_t size = int32_t(st.st_size);
    uint8_t head[4];
    PutInt32(head, size);
    out.Write(head, 4);
    int64_t left = size;
    while (left > 0) {
        const ssize_t r = ReadSome(in.Get(), buf.data(), size_t(std::min<int64_t>(left, int64_t(buf.size()))));
        if (r < 0) RaiseLastOSError("Cannot read", path);
        if (r == 0) throw EInOutError("The file \"" + path + "\" became shorter while it was being packed.");
        out.Write(buf.data(), size_t(r));
        left -= r;
    }
}

// Marker, count and records behind whatever out holds; then the file is
// put in place.
void FinishContainer(TSafeFileWriter& out, const std::vector<std::string>& files) {
    const TMarkerBytes marker = ShiftedMarker();
    out.Write(marker.data(), marker.size());
    uint8_t count[4];
    PutInt32(count, int32_t(files.size()));
    out.Write(count, 4);
    std::vector<uint8_t> buf(kPayloadCopyBlock);
    for (const std::string& f : files) AppendRecord(f, out, buf);
    out.Commit();
}

}  // namespace

void AppendPayloadFiles(const std::string& templatePath, const std::string& target,
                        const std::vector<std::string>& files) {
    TSafeFileWriter out(target);
    if (!templatePath.empty())
        out.WriteFileContent(templatePath, "Cannot read the program template");
    else if (FileExists(target))
        out.WriteFileContent(target, "Cannot read");
    FinishContainer(out, files);
}

void WritePayloadFiles(const std::string& target, const std::vector<std::string>& files) {
    TSafeFileWriter out(target);
    FinishContainer(out, files);
}

bool FindPayloadMarker(const std::string& path, int64_t& offset, int32_t& count) {
    TUniqueFd fd = OpenForReading(path);
    if (!fd) return false;
    TMarkerScan scan;
    uint8_t buf[kPayloadBlockSize];
    int64_t position = 0;  // bytes seen
    for (;;) {
        const ssize_t r = ReadSome(fd.Get(), buf, sizeof buf);
        if (r <= 0) return false;
        for (ssize_t i = 0; i < r; ++i) {
            ++position;
            if (!scan.Feed(buf[i])) continue;
            uint8_t head[4];
            if (::pread(fd.Get(), head, 4, position) != 4) return false;
            offset = position;
            count = GetInt32(head);
            return true;
        }
    }
}

TPayloadRecords ReadPayloadRecords(const std::string& path, size_t maxRecords, int64_t maxRecordBytes) {
    int64_t offset = 0;
    int32_t count = 0;
    if (!FindPayloadMarker(path, offset, count)) return {};
    TUniqueFd in = OpenForReading(path);
    struct stat st {};
    if (!in || fstat(in.Get(), &st) != 0) return {};
    return ReadRecords(TFileSource(in.Get(), int64_t(st.st_size)), offset, maxRecords, maxRecordBytes);
}

bool PayloadIsWhole(const std::string& path, size_t records) {
    int64_t offset = 0;
    int32_t count = 0;
    if (!FindPayloadMarker(path, offset, count) || count < 0 || size_t(count) < records) return false;
    TUniqueFd in = OpenForReading(path);
    struct stat st {};
    if (!in || fstat(in.Get(), &st) != 0) return false;
    return ReadRecords(TFileSource(in.Get(), int64_t(st.st_size)), offset, records, INT32_MAX, false).Whole;
}

TPayloadRecords ReadPayloadRecordsFromMemory(const uint8_t* data, size_t size, size_t maxRecords,
                                             int64_t maxRecordBytes) {
    TMarkerScan scan;
    for (size_t i = 0; i < size; ++i)
        if (scan.Feed(data[i])) return ReadRecords(TMemorySource(data, size), int64_t(i + 1), maxRecords, maxRecordBytes);
    return {};
}

bool ExtractPayloadFiles(const std::string& path, const std::vector<std::string>& names,
                         const std::function<bool()>& stop, std::string* problem) {
    // The first output that could not be made or written, with the
    // system's reason.
    const auto note = [problem](const char* what, const std::string& name) {
        if (problem && problem->empty()) *problem = what + (" \"" + name + "\": ") + std::strerror(errno ? errno : EIO);
    };
    int64_t offset = 0;
    int32_t count = 0;
    if (!FindPayloadMarker(path, offset, count)) return false;
    TUniqueFd in = OpenForReading(path);
    if (!in) return false;
    struct stat st {};
    if (fstat(in.Get(), &st) != 0 || ::lseek(in.Get(), offset, SEEK_SET) != offset) return false;
    uint8_t head[4];
    if (ReadFull(in.Get(), head, 4) != 4) return false;
    count = GetInt32(head);
    if (count < 0) return false;
    int64_t position = offset + 4;

    const size_t records = std::min(size_t(count), names.size());
    std::vector<uint8_t> buf(records > 0 ? kPayloadCopyBlock : 0);
    bool whole = true;
    bool cutShort = false;  // the container ended: later records are empty
    for (size_t i = 0; i < records; ++i) {
        if (stop && stop()) return false;
        int64_t size = 0;
        if (!cutShort) {
            if (ReadFull(in.Get(), head, 4) != 4) {
                cutShort = true;
                whole = false;
            } else {
                position += 4;
                size = GetInt32(head);
                const int64_t left = int64_t(st.st_size) - position;
                if (size < 0 || size > left) {
                    size = size < 0 ? 0 : left;
                    cutShort = true;
                    whole = false;
                }
            }
        }

        TUniqueFd out(::open(names[i].c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!out) {
            note("Cannot create file", names[i]);
            whole = false;
        }
        int64_t left = size;
        while (left > 0) {
            if (stop && stop()) return false;
            const ssize_t r = ReadSome(in.Get(), buf.data(), size_t(std::min<int64_t>(left, int64_t(buf.size()))));
            if (r <= 0) {
                cutShort = true;
                whole = false;
                break;
            }
            left -= r;
            position += r;
            if (out) {
                size_t done = 0;
                while (done < size_t(r)) {
                    const ssize_t w = ::write(out.Get(), buf.data() + done, size_t(r) - done);
                    if (w < 0 && errno == EINTR) continue;
                    if (w <= 0) {
                        if (w == 0) errno = ENOSPC;
                        note("Cannot write file", names[i]);
                        whole = false;
                        out.Close();
                        break;
                    }
                    done += size_t(w);
                }
            }
        }
        if (out && out.Close() != 0) {
            note("Cannot write file", names[i]);
            whole = false;
        }
    }
    return whole && !cutShort;
}
