/*
 * Checks the container that carries files behind a program: the shifted marker, a 32-bit count,
 * then a 32-bit size and the bytes for each file. AppendPayloadFiles writes it, FindPayloadMarker
 * locates it and reports where the count starts, and ExtractPayloadFiles copies records out to the
 * given names in order. The tests compare whole files byte for byte, feed in damaged containers,
 * and make sure a failed append changes nothing. The last test searches the build folder, because
 * a program holding the shifted marker by accident would be read as a container.
 */
#include "ContainerBytes.h"
#include "Errors.h"
#include "TestSupport.h"
#include "uProjectExtractor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace {

std::string Shifted() { return ShiftedMarker(); }
std::string Int32(int32_t v) { return Int32Bytes(v); }

// Repeatable pseudo-random bytes: the same seed gives the same string, so a failure can be
// reproduced. The unsigned arithmetic wraps at 32 bits, and the top byte is used because the low
// bits of such a generator repeat after short periods.
std::string Bytes(size_t n, uint32_t seed) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        s[i] = char(seed >> 24);
    }
    return s;
}

// Counts the direct entries of dir, subfolders included but not their contents, so a stray
// temporary file shows up as one too many.
size_t FileCount(const fs::path& dir) {
    size_t n = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        (void)e;
        ++n;
    }
    return n;
}

}  // namespace

TEST(Payload, TwoFileContainerIsThirtyBytes) {
    TTempDir dir;
    WriteWholeFile(dir / "a", "hello");
    WriteWholeFile(dir / "b", "");
    AppendPayloadFiles("", dir / "c.pak", {dir / "a", dir / "b"});
    // 13 marker bytes + 4 for the count + 4 + 5 for "hello" + 4 for the empty file = 30. An empty
    // file still takes a record, with size 0 and no data.
    const std::string expected = Shifted() + Int32(2) + Int32(5) + "hello" + Int32(0);
    EXPECT_EQ(expected.size(), 30u);
    EXPECT_EQ(ReadWholeFile(dir / "c.pak"), expected);

    int64_t offset = -1;
    int32_t count = -1;
    ASSERT_TRUE(FindPayloadMarker(dir / "c.pak", offset, count));
    // The offset is that of the count, just behind the 13-byte marker, and not that of the marker
    // itself.
    EXPECT_EQ(offset, 13);
    EXPECT_EQ(count, 2);
}

TEST(Payload, TemplateCopyAndAppendingToAnExistingTarget) {
    TTempDir dir;
    const std::string program = Bytes(5000, 7);
    const std::string sound = Bytes(2500, 9);
    WriteWholeFile(dir / "GDScr.dat", program);
    WriteWholeFile(dir / "p.ovp", "project");
    WriteWholeFile(dir / "s.wav", sound);
    WriteWholeFile(dir / "Sea.scr", "old content of the target");
    // With a template, the target's earlier content is replaced by a copy of the template before
    // the container is added. The count then starts at 5000 + 13 = 5013.
    AppendPayloadFiles(dir / "GDScr.dat", dir / "Sea.scr", {dir / "p.ovp", dir / "s.wav"});
    EXPECT_EQ(ReadWholeFile(dir / "Sea.scr"),
              program + Shifted() + Int32(2) + Int32(7) + "project" + Int32(2500) + sound);

    int64_t offset = 0;
    int32_t count = 0;
    ASSERT_TRUE(FindPayloadMarker(dir / "Sea.scr", offset, count));
    EXPECT_EQ(offset, 5013);
    EXPECT_EQ(count, 2);
    ASSERT_TRUE(ExtractPayloadFiles(dir / "Sea.scr", {dir / "x1", dir / "x2"}));
    EXPECT_EQ(ReadWholeFile(dir / "x1"), "project");
    EXPECT_EQ(ReadWholeFile(dir / "x2"), sound);

    // Without a template the container follows the target's last byte.
    WriteWholeFile(dir / "pack", "head");
    AppendPayloadFiles("", dir / "pack", {dir / "p.ovp"});
    EXPECT_EQ(ReadWholeFile(dir / "pack"), "head" + Shifted() + Int32(1) + Int32(7) + "project");
}

TEST(Payload, ExtractWritesOneRecordPerNameInOrder) {
    TTempDir dir;
    WriteWholeFile(dir / "a", "first");
    WriteWholeFile(dir / "b", "second");
    AppendPayloadFiles("", dir / "c", {dir / "a", dir / "b"});

    WriteWholeFile(dir / "o3", "untouched");
    // More names than records is still a success when the count is honest: the spare name is
    // passed over and its file is neither emptied nor created.
    EXPECT_TRUE(ExtractPayloadFiles(dir / "c", {dir / "o1", dir / "o2", dir / "o3"}));
    EXPECT_EQ(ReadWholeFile(dir / "o1"), "first");
    EXPECT_EQ(ReadWholeFile(dir / "o2"), "second");
    EXPECT_EQ(ReadWholeFile(dir / "o3"), "untouched");

    // Fewer names than records also succeeds; the second record is left unread.
    EXPECT_TRUE(ExtractPayloadFiles(dir / "c", {dir / "only"}));
    EXPECT_EQ(ReadWholeFile(dir / "only"), "first");
    EXPECT_EQ(FileCount(dir.Path()), 7u);  // a, b, c, o1, o2, o3, only
}

TEST(Payload, PlainMarkerIsNoContainer) {
    TTempDir dir;
    WriteWholeFile(dir / "prog", std::string("code ") + PayloadMarker + Int32(1) + Int32(3) + "abc");
    int64_t offset = 0;
    int32_t count = 0;
    // The unshifted marker has a plausible count and record behind it, so only the form of the
    // marker can be the reason for refusing it.
    EXPECT_FALSE(FindPayloadMarker(dir / "prog", offset, count));
    EXPECT_FALSE(ExtractPayloadFiles(dir / "prog", {dir / "out"}));
    EXPECT_FALSE(fs::exists(dir / "out"));
    // A file that does not exist gives false, not an exception.
    EXPECT_FALSE(FindPayloadMarker(dir / "missing", offset, count));
}

TEST(Payload, ByteThatBreaksAPartialMatchMayStartTheMarker) {
    TTempDir dir;
    const std::string m = Shifted();
    struct Case {
        std::string prefix;
        int64_t offset;
    };
    // Each offset is the prefix length plus 13, as in 12 + 1 + 1 + 13 = 27. In the first case the
    // repeated first byte breaks a one-byte match and must be tried again as a new start; dropping
    // it would miss the marker. In the last, bytes 995 to 1000 end one block and the other seven
    // begin the next.
    const Case cases[] = {
        {std::string(1, m[0]), 14},        // template ending in the first shifted byte
        {m.substr(0, 5), 18},              // a partial marker right before the real one
        {m.substr(0, 12) + "x" + m[0], 27},
        {std::string(995, 'z'), 1008},     // the marker straddles two 1001-byte blocks
    };
    for (const auto& c : cases) {
        // No record follows the count: finding the marker needs only the four count bytes.
        WriteWholeFile(dir / "f", c.prefix + m + Int32(4));
        int64_t offset = 0;
        int32_t count = 0;
        ASSERT_TRUE(FindPayloadMarker(dir / "f", offset, count)) << c.prefix.size();
        EXPECT_EQ(offset, c.offset);
        EXPECT_EQ(count, 4);
    }
}

TEST(Payload, DamagedContainersNeverCrash) {
    TTempDir dir;
    const std::string m = Shifted();
    struct Case {
        const char* what;
        std::string bytes;
        std::string first;   // expected content of the first output
        bool secondExists;   // the second output is created (empty)
    };
    // A size beyond the data yields the bytes that are there, and a negative one yields none. In
    // both cases the next output is still created, empty. A negative count stops the extraction
    // before any output is made.
    const Case cases[] = {
        {"negative size", m + Int32(2) + Int32(-5) + "abcdef", "", true},
        {"size past the end", m + Int32(2) + Int32(1000000) + "abc", "abc", true},
        {"huge size", m + Int32(2) + Int32(INT32_MAX) + "xy", "xy", true},
        {"count larger than records", m + Int32(5) + Int32(2) + "ab", "ab", true},
        {"no record at all", m + Int32(3), "", true},
        {"negative count", m + Int32(-1) + Int32(2) + "ab", "", false},
    };
    for (const auto& c : cases) {
        // Outputs of the previous case would otherwise satisfy the existence checks of this one.
        fs::remove(dir / "o1");
        fs::remove(dir / "o2");
        WriteWholeFile(dir / "f", c.bytes);
        EXPECT_FALSE(ExtractPayloadFiles(dir / "f", {dir / "o1", dir / "o2"})) << c.what;
        if (c.secondExists) {
            EXPECT_EQ(ReadWholeFile(dir / "o1"), c.first) << c.what;
            EXPECT_TRUE(fs::exists(dir / "o2")) << c.what;
            EXPECT_EQ(fs::file_size(dir / "o2"), 0u) << c.what;
        } else {
            EXPECT_FALSE(fs::exists(dir / "o1")) << c.what;
        }
    }
    // Random tails behind a marker: whatever the sizes say, each output is
    // at most what the file holds behind the count.
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        // Tails run from 0 to 39 bytes and counts from 0 to 4; seed 43, for instance, gives 3
        // bytes and a count of 3, too short for even one size field.
        const std::string tail = Bytes(seed % 40, seed);
        for (const char* o : {"o1", "o2", "o3"}) fs::remove(dir / o);
        WriteWholeFile(dir / "f", m + Int32(int32_t(seed % 5)) + tail);
        // The result is ignored, since it depends on what the random bytes happen to say; only the
        // output sizes are bounded.
        ExtractPayloadFiles(dir / "f", {dir / "o1", dir / "o2", dir / "o3"});
        for (const char* o : {"o1", "o2", "o3"}) {
            if (fs::exists(dir / o)) {
                EXPECT_LE(fs::file_size(dir / o), tail.size());
            }
        }
    }

    // A marker with no whole count behind it is no container.
    WriteWholeFile(dir / "f", m + "ab");
    int64_t offset = 0;
    int32_t count = 0;
    EXPECT_FALSE(FindPayloadMarker(dir / "f", offset, count));
}

TEST(Payload, FailedAppendLeavesTheTargetAsItWas) {
    TTempDir dir;
    WriteWholeFile(dir / "t", "precious");
    WriteWholeFile(dir / "a", "a");
    EXPECT_THROW(AppendPayloadFiles(dir / "no-template", dir / "t", {dir / "a"}), EInOutError);
    // The first source is readable and the second is missing, so the failure can come after some
    // work is done, and the target must still be unchanged.
    EXPECT_THROW(AppendPayloadFiles("", dir / "t", {dir / "a", dir / "missing"}), EInOutError);
    EXPECT_THROW(AppendPayloadFiles("", dir / "t", {dir.Path().string()}), EInOutError);
    EXPECT_EQ(ReadWholeFile(dir / "t"), "precious");
    // Only t and a remain.
    EXPECT_EQ(FileCount(dir.Path()), 2u);  // no temporary file left behind
    EXPECT_THROW(AppendPayloadFiles("", dir / "no/such/folder/t", {dir / "a"}), EInOutError);
}

// No built program may hold the container's form of the marker: it would be
// taken for a container. Test programs are left out: they build the form at
// run time to make containers of their own.
TEST(Payload, NoBuiltProgramHoldsTheShiftedMarker) {
    const std::string needle = Shifted();
    const fs::path root = BinaryDir();
    ASSERT_TRUE(fs::is_directory(root));
    size_t scanned = 0;
    std::set<std::string> scannedPaths;
    std::vector<std::string> offenders;
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied);
         it != fs::recursive_directory_iterator(); ++it) {
        const fs::path& p = it->path();
        const std::string name = p.filename().string();
        if (it->is_directory()) {
            // Skips the object folders of test targets without descending into them. The suffix
            // has nine characters, so the length test asks for a name in front of it.
            if (name.size() > 9 && name.ends_with("_test.dir")) it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file() || name.ends_with("_test")) continue;
        std::ifstream in(p, std::ios::binary);
        char magic[8] = {};
        in.read(magic, 8);
        // The literal is split because E is a hexadecimal digit and would otherwise be taken into
        // the \x7f escape. The gcount test keeps shorter files from matching.
        const bool elf = in.gcount() >= 4 && std::string(magic, 4) == "\x7f" "ELF";
        const bool archive = in.gcount() == 8 && std::string(magic, 8) == "!<arch>\n";
        if (!elf && !archive) continue;
        ++scanned;
        // Canonical paths let the check further down match a program even if its listed path goes
        // through links or "..".
        scannedPaths.insert(fs::weakly_canonical(p).string());
        in.seekg(0);
        std::string carry;
        std::string block(1 << 20, '\0');
        while (in) {
            in.read(block.data(), std::streamsize(block.size()));
            // The final read comes up short and ends the loop, but its bytes are still searched,
            // because the block is cut to gcount.
            const std::string window = carry + block.substr(0, size_t(in.gcount()));
            if (window.find(needle) != std::string::npos) {
                offenders.push_back(p.string());
                break;
            }
            // Keeps the last 12 bytes, one less than the marker, so a marker split between two
            // blocks is found in the next window. A window shorter than the marker is kept whole.
            carry = window.size() >= needle.size() ? window.substr(window.size() - needle.size() + 1) : window;
        }
    }
    // Without this, an empty or wrong folder would pass the test with nothing searched.
    EXPECT_GT(scanned, 0u) << "no program or library found under " << root;
    // The screensaver programs and the creator, which carry or write the
    // container, are among the files scanned.
    const std::string programs = ORVANE_SCANNED_PROGRAMS;
    // The list is separated by '|' with none needed at the end. For "a|bc" the pieces start at 0
    // and 2, then start becomes 5, past the length of 4, and the loop ends.
    for (size_t start = 0; start < programs.size();) {
        size_t end = programs.find('|', start);
        if (end == std::string::npos) end = programs.size();
        const fs::path program = programs.substr(start, end - start);
        EXPECT_TRUE(scannedPaths.count(fs::weakly_canonical(program).string())) << program << " was not scanned";
        start = end + 1;
    }
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(offenders.empty()) << offenders.front();
}
