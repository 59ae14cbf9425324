/*
 * Joins FFmpeg's C callbacks to a file writer that reports failures as exceptions. WritePacket and
 * Seek keep the text of a failure in FError and return an error code; after that both refuse
 * further work, except for size queries. CheckWritten and Commit later raise the kept text as an
 * EVideoError. FPosition and FSize follow the file, so relative seeks and size queries are worked
 * out here.
 */
#include "FileSink.h"

namespace video {

namespace {

constexpr int kIoBufferSize = 1 << 16;

TSafeFileWriter CreateFile(const std::string& path) {
    try {
        return TSafeFileWriter(path);
    } catch (const EOrvaneError& e) {
        throw EVideoError(TVideoErrorKind::FileOpen, e.what());
    }
}

}  // namespace

TFileSink::TFileSink(const std::string& path) : FFile(CreateFile(path)) {
    auto* buffer = static_cast<unsigned char*>(CheckAlloc(av_malloc(kIoBufferSize)));
    AVIOContext* io = avio_alloc_context(buffer, kIoBufferSize, 1, this, nullptr, &TFileSink::WritePacket, &TFileSink::Seek);
    // No context owns the buffer yet, so it is freed before CheckAlloc throws.
    if (!io) av_free(buffer);
    FIo.reset(CheckAlloc(io));
    // Large blocks (whole frames) go to the file without a copy into the buffer.
    FIo->direct = 1;
    FIo->seekable = AVIO_SEEKABLE_NORMAL;
}

// The callbacks run inside FFmpeg: they catch everything and report a
// failure as an FFmpeg error code.
int TFileSink::WritePacket(void* opaque, TIoBytes buf, int size) {
    auto* self = static_cast<TFileSink*>(opaque);
    if (self->Failed()) return AVERROR(EIO);
    try {
        self->FFile.Write(buf, size_t(size));
    } catch (const std::exception& e) {
        self->FError = e.what();
        return AVERROR(EIO);
    }
    self->FPosition += size;
    // Writing over earlier bytes keeps the size: at FSize 1000, 50 bytes at position 0 leave 1000,
    // but at 980 they make 1030.
    if (self->FPosition > self->FSize) self->FSize = self->FPosition;
    return size;
}

int64_t TFileSink::Seek(void* opaque, int64_t offset, int whence) {
    auto* self = static_cast<TFileSink*>(opaque);
    // AVSEEK_FORCE is a flag added to whence; with it left in, the comparisons below would not
    // match.
    whence &= ~AVSEEK_FORCE;
    if (whence == AVSEEK_SIZE) return self->FSize;
    if (whence == SEEK_CUR) offset += self->FPosition;
    if (whence == SEEK_END) offset += self->FSize;
    if (offset < 0 || self->Failed()) return AVERROR(EINVAL);
    try {
        self->FFile.Seek(uint64_t(offset));
    } catch (const std::exception& e) {
        self->FError = e.what();
        return AVERROR(EIO);
    }
    self->FPosition = offset;
    return offset;
}

void TFileSink::CheckWritten() const {
    if (Failed()) throw EVideoError(TVideoErrorKind::FileWrite, FError);
}

void TFileSink::Commit() {
    // The flush can call WritePacket, so it must come before the check for failures.
    avio_flush(FIo.get());
    if (!Failed() && FIo->error < 0) FError = "Cannot write the video: " + AvErrorText(FIo->error) + ".";
    try {
        CheckWritten();
        FFile.Commit();
    } catch (const EVideoError&) {
        Abandon();
        throw;
    } catch (const EOrvaneError& e) {
        Abandon();
        throw EVideoError(TVideoErrorKind::FileWrite, e.what());
    }
}

void TFileSink::Abandon() { FFile.Abandon(); }

}  // namespace video
