#include "uResizer.h"

#include "Resample.h"
#include "Rounding.h"
#include "uOVProject.h"

#include "TWorkerPool.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include <sys/mman.h>

bool FittedSize(bool KeepAspect, int32_t Width, int32_t Height, int32_t BoxWidth, int32_t BoxHeight, int& NewWidth,
                int& NewHeight) {
    // Nothing to scale, or nothing to scale to: dividing by either size
    // would be undefined.
    if (Width <= 0 || Height <= 0 || BoxWidth <= 0 || BoxHeight <= 0) return false;
    int64_t nw = BoxWidth, nh = BoxHeight;
    if (KeepAspect) {
        const double ratio = double(Width) / double(Height);
        if (int64_t(Width) > int64_t(Height) * nw / nh)  // the picture is relatively wider than the box
            nh = RoundHalfEvenSat(double(nw) / ratio);
        else
            nw = RoundHalfEvenSat(double(nh) * ratio);
        // A very thin picture would round one side to nothing.
        if (nw < 1) nw = 1;
        if (nh < 1) nh = 1;
    }
    NewWidth = int(nw);
    NewHeight = int(nh);
    return true;
}

namespace {

// Pictures at least this large are resized on worker threads.
constexpr int64_t kParallelPixels = 512 * 1024;

// Which chunks of rows of a layer are finished, for rows that may overwrite
// source rows only once the rows that read them are made.
class TProgress {
public:
    explicit TProgress(int chunks) : FDone(new std::atomic<uint8_t>[size_t(std::max(chunks, 1))]()) {}

    void Finish(int chunk) { FDone[size_t(chunk)].store(1, std::memory_order_release); }

    // Whether chunks first .. last have all finished.
    bool Finished(int first, int last) const {
        for (int c = first; c <= last; ++c)
            if (FDone[size_t(c)].load(std::memory_order_acquire) == 0) return false;
        return true;
    }

private:
    std::unique_ptr<std::atomic<uint8_t>[]> FDone;
};

// A buffer's pages are mapped at its first write, one huge page at a time,
// each cleared by the kernel first: rows that write into the same one wait
// for each other. Mapped ahead, one huge page to a part, they are cleared
// side by side.
constexpr size_t kMapPiece = size_t(2) << 20;

size_t MapPieces(const TBitmap32& b) {
    return b.ByteCount() >= kMapPiece ? (b.ByteCount() + kMapPiece - 1) / kMapPiece : 0;
}

void MapPiece(TBitmap32& b, size_t piece) {
#ifdef MADV_POPULATE_WRITE
    const uintptr_t page = 4096;
    const uintptr_t base = reinterpret_cast<uintptr_t>(b.Bits()), end = base + b.ByteCount();
    const uintptr_t from = (base + piece * kMapPiece + page - 1) & ~(page - 1);
    const uintptr_t to = std::min(end, base + (piece + 1) * kMapPiece) & ~(page - 1);
    // Advice only: where it is not known, the first writes map the pages.
    if (from < to) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#else
    (void)b;
    (void)piece;
#endif
}

// One bitmap of the project (picture or mask) on its way to the new size,
// made in chunks of rows. When the result fits into the bitmap's own buffer
// and fills at least half of it, and no row overwrites a source row that a
// later row still reads, it is made in place: no new pages, nothing to
// free. A row then goes to its place only once every earlier row that reads
// the source rows under it is made; a row made before that is parked aside,
// and whoever finds its readers done later writes it. Nobody ever waits: a
// thread that waited for another could keep it from its processor.
// Otherwise the result goes into a new buffer.
struct TLayer {
    TBitmap32* Bitmap = nullptr;
    const TSmoothResampler* Smooth = nullptr;
    const TNearestResampler* Nearest = nullptr;  // neither: cleared to 0
    int Width = 0, Height = 0;
    bool Stream = false;
    const TColor32* In = nullptr;
    TColor32* Out = nullptr;
    TBitmap32 Fresh;
    bool InPlace = false;
    // Chunk c holds rows Starts[c] .. Starts[c + 1] - 1.
    std::vector<int32_t> Starts;
    // In place: the rows ReadFrom[y] .. ReadTo[y] - 1 read the source rows
    // that row y overwrites; the chunk of each row.
    std::vector<int32_t> ReadFrom, ReadTo, ChunkOf;
    std::unique_ptr<TProgress> Progress;
    struct TParked {
        int Row;
        std::unique_ptr<TColor32[]> Pixels;
    };
    std::mutex ParkedMutex;
    std::vector<TParked> Parked;
    std::atomic<int> ParkedRows{0};

    int Chunks() const { return int(Starts.size()) - 1; }
    int FirstSourceRow(int y) const { return Smooth ? Smooth->FirstSourceRow(y) : Nearest->FirstSourceRow(y); }
    int LastSourceRow(int y) const { return Smooth ? Smooth->LastSourceRow(y) : Nearest->LastSourceRow(y); }

    void Row(int y, TColor32* out, bool stream) const {
        if (Smooth)
            Smooth->Row(In, y, out, stream);
        else if (Nearest)
            Nearest->Row(In, y, out, stream);
        else
            std::memset(out, 0, size_t(Width) * sizeof(TColor32));
    }

    // chunkRows: the rows of a chunk where nothing holds it back;
    // participants: the threads taking chunks.
    void Plan(int width, int height, int chunkRows, int participants, bool stream) {
        Width = width;
        Height = height;
        Stream = stream;
        const int sw = Bitmap->Width(), sh = Bitmap->Height();
        const size_t pixels = size_t(width) * size_t(height), have = size_t(sw) * size_t(sh);
        InPlace = (Smooth || Nearest) && pixels <= have && pixels * 2 >= have;
        if (InPlace) {
            ReadFrom.resize(size_t(height));
            ReadTo.resize(size_t(height));
            int from = 0, to = 0;
            for (int y = 0; y < height && InPlace; ++y) {
                // The source rows under target row y.
                const int first = int(std::min<int64_t>(sh - 1, int64_t(y) * width / sw));
                const int last = int(std::min<int64_t>(sh - 1, (int64_t(y + 1) * width - 1) / sw));
                while (from < height && LastSourceRow(from) < first) ++from;
                while (to < height && FirstSourceRow(to) <= last) ++to;
                InPlace = to <= y + 1;  // else a later row still reads what row y overwrites
                ReadFrom[size_t(y)] = from;
                ReadTo[size_t(y)] = to;
            }
        }
        if (InPlace) {
            // A chunk is small enough that the readers of its rows are some
            // chunks back (about as many chunks as there are threads are
            // being made at a time), so they are made as a rule when it is.
            // Near the top the rows lag little behind their readers, so the
            // chunks start at one row and grow.
            for (int y = 0; y < height;) {
                Starts.push_back(y);
                y += std::clamp((y + 1 - ReadTo[size_t(y)]) / std::max(participants, 1), 1, chunkRows);
            }
            // With rows barely behind their readers that would take far too
            // many chunks: such a layer goes into a new buffer.
            InPlace = Starts.size() <= size_t(4 * ((height + chunkRows - 1) / chunkRows + participants));
        }
        if (!InPlace) {
            Starts.clear();
            for (int y = 0; y < height; y += chunkRows) Starts.push_back(y);
        }
        Starts.push_back(height);
        In = Bitmap->Bits();
        if (InPlace) {
            Out = Bitmap->Bits();
            ChunkOf.resize(size_t(height));
            for (int c = 0; c < Chunks(); ++c)
                std::fill(ChunkOf.begin() + Starts[size_t(c)], ChunkOf.begin() + Starts[size_t(c) + 1], c);
            Progress = std::make_unique<TProgress>(Chunks());
        } else {
            Fresh.SetSizeForOverwrite(width, height);
            Out = Fresh.Bits();
        }
    }

    // Whether the rows that read the source rows under row y are made (in
    // chunk c, by the thread making it: the rows of c before y are).
    bool Free(int y, int c) const {
        const int from = ReadFrom[size_t(y)], to = ReadTo[size_t(y)];
        if (from >= to) return true;
        return Progress->Finished(ChunkOf[size_t(from)], std::min(ChunkOf[size_t(to) - 1], c - 1));
    }

    TColor32* Target(int y) const { return Out + size_t(y) * size_t(Width); }

    void RunChunk(int c) {
        const int y0 = Starts[size_t(c)], y1 = Starts[size_t(c) + 1];
        for (int y = y0; y < y1; ++y) {
            if (!InPlace || Free(y, c)) {
                Row(y, Target(y), Stream);
                continue;
            }
            TParked parked{y, std::make_unique_for_overwrite<TColor32[]>(size_t(Width))};
            Row(y, parked.Pixels.get(), false);
            std::lock_guard<std::mutex> lock(ParkedMutex);
            Parked.push_back(std::move(parked));
            ParkedRows.fetch_add(1, std::memory_order_relaxed);
        }
        if (Stream) FinishStreamedRows();
        if (Progress) {
            Progress->Finish(c);
            WriteParked();
        }
    }

    // Writes the parked rows whose readers are all done.
    void WriteParked() {
        if (ParkedRows.load(std::memory_order_relaxed) == 0) return;
        std::vector<TParked> ready;
        {
            std::lock_guard<std::mutex> lock(ParkedMutex);
            for (size_t i = 0; i < Parked.size();) {
                if (Free(Parked[i].Row, Chunks())) {
                    ready.push_back(std::move(Parked[i]));
                    Parked[i] = std::move(Parked.back());
                    Parked.pop_back();
                } else {
                    ++i;
                }
            }
            ParkedRows.store(int(Parked.size()), std::memory_order_relaxed);
        }
        for (const TParked& r : ready) std::memcpy(Target(r.Row), r.Pixels.get(), size_t(Width) * sizeof(TColor32));
    }

    void Done() {
        if (Progress) WriteParked();  // every chunk is finished: all of them
        if (InPlace)
            Bitmap->SetSizeForOverwrite(Width, Height);  // fits: keeps the rows just made
        else
            std::swap(*Bitmap, Fresh);  // the old buffer goes with Fresh
    }
};

// The picture and the mask resampled in one job over the workers, their
// chunks of rows side by side: each chunk of the mask is a short
// memory-bound copy, each chunk of the picture mostly arithmetic, and the
// copies ride along.
void ResampleLayers(TProject& project, int nw, int nh, TWorkerPool& pool, bool stream) {
    pool.Prepare();  // the workers wake to plan the filters with the caller
    const TSmoothResampler smooth(project.Picture.Width(), project.Picture.Height(), nw, nh, TResampleKernel::Widest,
                                  &pool);
    std::optional<TNearestResampler> nearest;
    if (!project.Mask.Empty()) nearest.emplace(project.Mask.Width(), project.Mask.Height(), nw, nh);
    const int participants = pool.Participants();
    const int chunkRows = std::clamp(nh / (participants * 8), 1, 16);

    TLayer layers[2];
    layers[0].Bitmap = &project.Picture;
    layers[0].Smooth = &smooth;
    layers[1].Bitmap = &project.Mask;
    if (nearest) layers[1].Nearest = &*nearest;
    for (TLayer& layer : layers) layer.Plan(nw, nh, chunkRows, participants, stream);

    enum TKind : uint8_t { kMap, kRows };
    struct TPart {
        TKind Kind;
        uint8_t Layer;
        int Index;
    };
    std::vector<TPart> parts;
    // New buffers first: the rows then go into mapped pages.
    for (uint8_t l = 0; l < 2; ++l)
        if (!layers[l].InPlace)
            for (size_t i = 0, n = MapPieces(layers[l].Fresh); i < n; ++i) parts.push_back({kMap, l, int(i)});
    // Then the chunks of both layers by their first rows, each layer's in order.
    for (int c0 = 0, c1 = 0; c0 < layers[0].Chunks() || c1 < layers[1].Chunks();) {
        const bool first = c1 >= layers[1].Chunks() ||
                           (c0 < layers[0].Chunks() && layers[0].Starts[size_t(c0)] <= layers[1].Starts[size_t(c1)]);
        parts.push_back(first ? TPart{kRows, 0, c0++} : TPart{kRows, 1, c1++});
    }

    auto task = [&](int i) {
        const TPart part = parts[size_t(i)];
        TLayer& layer = layers[part.Layer];
        if (part.Kind == kMap)
            MapPiece(layer.Fresh, size_t(part.Index));
        else
            layer.RunChunk(part.Index);
    };
    pool.Run(int(parts.size()), task);
    for (TLayer& layer : layers) layer.Done();
}

// The size Project is scaled to, with the wave settings measured in pixels
// rescaled to it; false when there is nothing to scale.
bool PlanResize(bool KeepAspect, TProject& Project, int32_t Width, int32_t Height, int& NewWidth, int& NewHeight) {
    const int32_t w = Project.Picture.Width(), h = Project.Picture.Height();
    int nw = 0, nh = 0;
    if (!FittedSize(KeepAspect, w, h, Width, Height, nw, nh)) return false;
    const double sx = double(nw) / double(w), sy = double(nh) / double(h);
    const double area = double(int64_t(nw) * nh) / (double(w) * double(h));
    for (int i = 0; i < kRegionCount; ++i) {
        TWaveParam& p = Project.GetWaveParam(i);
        p.Amplitude = Round32Sat(sx * p.Amplitude);
        p.Distortion = Round32Sat(sy * p.Distortion);
        Project.LoadedSpeeds[size_t(i)] = Round32Sat(area * Project.LoadedSpeeds[size_t(i)]);
    }
    NewWidth = int(nw);
    NewHeight = int(nh);
    return true;
}

// Resizes on Workers, or without them on workers of its own made for a
// large resize. Small resizes run on the caller's thread alone: waking
// workers would cost more than they save.
void Resize(bool KeepAspect, TProject& Project, int32_t Width, int32_t Height, TWorkerPool* Workers) {
    int nw = 0, nh = 0;
    if (!PlanResize(KeepAspect, Project, Width, Height, nw, nh)) return;
    const int64_t pixels = std::max(int64_t(Project.Picture.Width()) * Project.Picture.Height(), int64_t(nw) * nh);
    if (pixels < kParallelPixels) {
        TWorkerPool alone(1);
        ResampleLayers(Project, nw, nh, alone, false);
        return;
    }
    std::optional<TWorkerPool> own;
    if (!Workers) Workers = &own.emplace(TWorkerPool::DefaultParticipants());
    // Large results are written past the caches: the engine reads them a
    // frame at a time, long after.
    ResampleLayers(Project, nw, nh, *Workers, true);
}

}  // namespace

void ResizeProject(bool KeepAspect, TProject& Project, int32_t Width, int32_t Height) {
    Resize(KeepAspect, Project, Width, Height, nullptr);
}

void ResizeProject(bool KeepAspect, TProject& Project, int32_t Width, int32_t Height, TWorkerPool& Workers) {
    Resize(KeepAspect, Project, Width, Height, &Workers);
}
