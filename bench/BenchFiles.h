// Files of pseudo-random bytes for the benchmarks that copy files: their
// content is never decoded, and they are written a block at a time so that
// making them costs no memory.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

inline void WriteNoiseFile(const std::string& path, size_t size, uint32_t& seed) {
    std::vector<char> block(1 << 20);
    FILE* f = std::fopen(path.c_str(), "wb");
    for (size_t done = 0; done < size;) {
        for (char& c : block) c = char((seed = seed * 1664525u + 1013904223u) >> 24);
        const size_t n = std::min(block.size(), size - done);
        std::fwrite(block.data(), 1, n, f);
        done += n;
    }
    std::fclose(f);
}
