/*
 * Works out a MIDI file's playing time by walking its chunks, without playing anything.
 * MidiLengthMs checks the header, gives each track's bytes to ReadTrack through a bounded TReader
 * and keeps the largest end tick, while the tempo changes of all tracks gather in one map ordered
 * by tick. Ticks become milliseconds only after the tracks are read, since a tempo change found in
 * one track applies to the others too.
 */
#include "MidiLength.h"

#include <algorithm>
#include <map>

namespace {

// Reads within one track's byte range. FPos never passes FEnd: a read that would do so returns
// false. It keeps a reference, so the bytes must outlive it.
class TReader {
public:
    TReader(const std::string& bytes, size_t begin, size_t end) : FBytes(bytes), FPos(begin), FEnd(end) {}

    bool AtEnd() const { return FPos >= FEnd; }
    bool Byte(uint8_t& out) {
        if (FPos >= FEnd) return false;
        out = uint8_t(FBytes[FPos++]);
        return true;
    }
    bool Skip(uint64_t n) {
        // Compares with the bytes left rather than adding to FPos, so a huge length cannot
        // overflow.
        if (n > FEnd - FPos) return false;
        FPos += size_t(n);
        return true;
    }
    // Variable-length quantity: at most four bytes, seven bits each.
    bool Vlq(uint32_t& out) {
        // The high bit means that another byte follows: 0x81 0x48 gives 1 * 128 + 72 = 200. A
        // fourth byte with that bit still set is refused.
        out = 0;
        for (int k = 0; k < 4; ++k) {
            uint8_t b;
            if (!Byte(b)) return false;
            out = (out << 7) | (b & 0x7F);
            if (!(b & 0x80)) return true;
        }
        return false;
    }
    size_t Pos() const { return FPos; }

private:
    const std::string& FBytes;
    size_t FPos, FEnd;
};

// Big-endian number; the caller makes sure that the bytes exist. 0x01 0xE0 gives 480.
uint32_t Big(const std::string& b, size_t pos, int width) {
    uint32_t v = 0;
    for (int k = 0; k < width; ++k) v = (v << 8) | uint8_t(b[pos + k]);
    return v;
}

// Walks one track's events; gives its last tick and records tempo changes.
bool ReadTrack(TReader& r, int64_t& lastTick, std::multimap<int64_t, uint32_t>& tempos) {
    int64_t tick = 0;
    uint8_t running = 0;
    while (!r.AtEnd()) {
        uint32_t delta;
        if (!r.Vlq(delta)) return false;
        tick += delta;
        uint8_t status;
        if (!r.Byte(status)) return false;
        if (status == 0xFF) {
            uint8_t type;
            uint32_t length;
            if (!r.Byte(type) || !r.Vlq(length)) return false;
            if (type == 0x51 && length == 3) {
                uint8_t a, b, c;
                if (!r.Byte(a) || !r.Byte(b) || !r.Byte(c)) return false;
                // Three bytes of microseconds per quarter note: 07 A1 20 is 500000.
                tempos.emplace(tick, (uint32_t(a) << 16) | (uint32_t(b) << 8) | c);
            } else if (!r.Skip(length)) {
                return false;
            }
            if (type == 0x2F) break;
            continue;
        }
        if (status == 0xF0 || status == 0xF7) {
            uint32_t length;
            if (!r.Vlq(length) || !r.Skip(length)) return false;
            continue;
        }
        int dataBytes;
        if (status & 0x80) {
            if (status >= 0xF0) return false;  // no other system messages in files
            running = status;
            // Statuses 0xC0 to 0xDF carry one data byte, the other channel messages two.
            dataBytes = (status & 0xE0) == 0xC0 ? 1 : 2;
        } else {
            if (!running) return false;  // data byte without a status
            // Running status: the byte just read was already the first data byte, so one fewer
            // remains.
            dataBytes = ((running & 0xE0) == 0xC0 ? 1 : 2) - 1;
        }
        if (!r.Skip(dataBytes)) return false;
    }
    lastTick = tick;
    return true;
}

}  // namespace

int64_t MidiLengthMs(const std::string& bytes) {
    if (bytes.size() < 14 || bytes.compare(0, 4, "MThd") != 0) return -1;
    const uint32_t headerLength = Big(bytes, 4, 4);
    if (headerLength < 6 || headerLength > bytes.size() - 8) return -1;
    const uint32_t trackCount = Big(bytes, 10, 2);
    const uint32_t division = Big(bytes, 12, 2);
    if (trackCount == 0 || division == 0) return -1;

    std::multimap<int64_t, uint32_t> tempos;
    int64_t lastTick = 0;
    uint32_t tracksRead = 0;
    size_t pos = 8 + size_t(headerLength);
    while (pos + 8 <= bytes.size() && tracksRead < trackCount) {
        const uint32_t length = Big(bytes, pos + 4, 4);
        const size_t begin = pos + 8;
        if (length > bytes.size() - begin) return -1;
        if (bytes.compare(pos, 4, "MTrk") == 0) {
            TReader r(bytes, begin, begin + length);
            int64_t trackTick = 0;
            if (!ReadTrack(r, trackTick, tempos)) return -1;
            lastTick = std::max(lastTick, trackTick);
            ++tracksRead;
        }
        // Chunks of other kinds are stepped over and do not count as tracks.
        pos = begin + length;
    }
    if (tracksRead == 0) return -1;

    if (division & 0x8000) {
        // Time code: frames per second and ticks per frame.
        const int fps = -int(int8_t(division >> 8));
        // For a division of 0xE728, the high byte is -25 and the low byte 40: 1000 ticks a second,
        // so tick 2000 is at 2000 ms.
        const int perFrame = int(division & 0xFF);
        if (fps <= 0 || perFrame == 0) return -1;
        return lastTick * 1000 / (int64_t(fps) * perFrame);
    }
    // Ticks per quarter note, with the tempo (microseconds per quarter)
    // changing along the way; 120 beats per minute until the first change.
    double us = 0;
    int64_t at = 0;
    uint32_t tempo = 500000;
    // Adds up the stretches between changes. With 480 ticks per quarter, 960 ticks at 500000 take
    // 1000 ms; a change to 250000 there makes the next 960 take 500 ms. Of several changes at one
    // tick the last one read counts, and changes at or after the last tick add nothing.
    for (const auto& [tick, value] : tempos) {
        if (tick >= lastTick) break;
        us += double(tick - at) * tempo / division;
        at = tick;
        tempo = value;
    }
    us += double(lastTick - at) * tempo / division;
    return int64_t(us / 1000.0);
}
