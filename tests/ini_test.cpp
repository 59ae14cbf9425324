/*
 * Checks two INI stores and their integer parser by the values read, the text written and the
 * errors thrown. TMemIniFile parses the text once, works in memory and touches the disk again only
 * in UpdateFile, which writes normalised text without the comments. TIniFile goes to the file on
 * every call and changes only the lines concerned, so comments and line endings survive. Both find
 * sections and keys regardless of case. Every test builds its own stores, and those that need
 * files use a temporary folder of their own, so the tests can run in any order.
 */
#include "Errors.h"
#include "IniFile.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// One line for each reading rule, with all three line endings mixed in: CR LF, a lone LF after
// [other] and a lone CR after K=v.
const char* const kHandMade =
    "stray=before any section\r\n"
    "; a comment\r\n"
    "[Config]\r\n"
    "  Speed = 120  \r\n"
    "\r\n"
    "HexA=$1F\r\n"
    "hexb=0x10\r\n"
    "Neg=-5\r\n"
    "Text=a=b = c\r\n"
    "NoNumber=12abc\r\n"
    "BoolTwo=2\r\n"
    "BoolYes=yes\r\n"
    "   ; indented comment\r\n"
    "[other]\n"
    "K=v\r"
    "[CONFIG]\r\n"
    "Late=7\r\n";

}  // namespace

TEST(MemIniFile, ReadsHandMadeTextByTheRules) {
    TMemIniFile ini;
    ini.SetText(kHandMade);
    // A line before the first header belongs to no section, so it must not slip into the one that
    // follows.
    EXPECT_FALSE(ini.ValueExists("Config", "stray"));
    EXPECT_EQ(ini.ReadInteger("CONFIG", "SPEED", 0), 120);
    // Both hex forms are read as numbers: $1F is 16 + 15 = 31 and 0x10 is 16.
    EXPECT_EQ(ini.ReadInteger("config", "hexa", 0), 31);
    EXPECT_EQ(ini.ReadInteger("Config", "HEXB", 0), 16);
    EXPECT_EQ(ini.ReadInteger("Config", "Neg", 0), -5);
    // The line is split at its first equals sign only; the later ones, and the blanks around them,
    // belong to the value.
    EXPECT_EQ(ini.ReadString("Config", "Text", ""), "a=b = c");
    // A value that is only partly a number gives the default, not the leading 12.
    EXPECT_EQ(ini.ReadInteger("Config", "NoNumber", 42), 42);
    EXPECT_EQ(ini.ReadInteger("Config", "Missing", 42), 42);
    // Booleans are read as numbers: 2 counts as true, while "yes" is no number and gives back
    // whichever default was passed, as the next two lines show.
    EXPECT_TRUE(ini.ReadBool("Config", "BoolTwo", false));
    EXPECT_FALSE(ini.ReadBool("Config", "BoolYes", false));
    EXPECT_TRUE(ini.ReadBool("Config", "BoolYes", true));
    EXPECT_EQ(ini.ReadString("OTHER", "k", ""), "v");
    // A section named twice is one section; the second part's keys are found.
    EXPECT_EQ(ini.ReadInteger("Config", "Late", 0), 7);
    // A repeated section keeps the spelling and the place of its first header.
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Config", "other"}));
    // The text is rebuilt, not echoed: comments, the stray line and the blanks around "Speed =
    // 120" are gone, every line ends in CR LF and an empty line closes each section. Values keep
    // their spelling, so $1F is not turned into 31, and Late has moved up into the first [Config].
    EXPECT_EQ(ini.GetText(),
              "[Config]\r\nSpeed=120\r\nHexA=$1F\r\nhexb=0x10\r\nNeg=-5\r\nText=a=b = c\r\nNoNumber=12abc\r\n"
              "BoolTwo=2\r\nBoolYes=yes\r\nLate=7\r\n\r\n[other]\r\nK=v\r\n\r\n");
}

TEST(MemIniFile, WritesKeepPlaceTakeNewSpellingAndAppend) {
    TMemIniFile ini;
    ini.SetText("[A]\r\nOne=1\r\nTwo=2\r\n[B]\r\nX=x\r\n");
    // The line stays where it was but takes the key's new spelling, while the header keeps its old
    // one: [A] with ONE=uno.
    ini.WriteString("a", "ONE", "uno");  // existing section and key
    ini.WriteInteger("A", "Three", -3);  // new key at the end of its section
    ini.WriteBool("New", "Flag", true);  // new section at the end
    ini.WriteBool("New", "Off", false);
    EXPECT_EQ(ini.GetText(), "[A]\r\nONE=uno\r\nTwo=2\r\nThree=-3\r\n\r\n[B]\r\nX=x\r\n\r\n[New]\r\nFlag=1\r\nOff=0\r\n\r\n");
    EXPECT_EQ(ini.ReadSection("A"), (std::vector<std::string>{"ONE", "Two", "Three"}));
    EXPECT_EQ(ini.ReadSectionValues("a"), (std::vector<std::string>{"ONE=uno", "Two=2", "Three=-3"}));

    // Deleting and erasing ignore case as well, and an erased section takes its header and its
    // closing empty line with it.
    ini.DeleteKey("A", "two");
    ini.EraseSection("b");
    EXPECT_EQ(ini.GetText(), "[A]\r\nONE=uno\r\nThree=-3\r\n\r\n[New]\r\nFlag=1\r\nOff=0\r\n\r\n");
    // An existing key with an empty value reads as empty, not as the default.
    ini.WriteString("A", "Empty", "");
    EXPECT_EQ(ini.ReadString("A", "Empty", "def"), "");
    ini.Clear();
    EXPECT_EQ(ini.GetText(), "");
}

TEST(MemIniFile, RefusesLineBreaksThatWouldMakeNewLines) {
    TMemIniFile ini;
    // Written as it is, this value would read back as a second section with a key of its own. The
    // next two lines try the same through the key and the section name.
    EXPECT_THROW(ini.WriteString("S", "k", "v\r\n[CONFIG]\r\nRUN=x"), EOrvaneError);
    EXPECT_THROW(ini.WriteString("S", "a\nb", ""), EOrvaneError);
    EXPECT_THROW(ini.WriteString("S]\n[T", "k", ""), EOrvaneError);
    // A refused write must not leave even an empty section S behind.
    EXPECT_EQ(ini.GetText(), "");
}

// Whatever a write accepts reads back as written, from the store's text
// and from the file; a name the reader would take another way is refused,
// as line breaks are, and changes nothing.
TEST(MemIniFile, EveryAcceptedNameReadsBackAsWritten) {
    // Whether a key is refused can depend on its value: "[a" with "b]" would give the line [a=b],
    // which reads as a header, while [a=v and [a]=v do not end in a bracket and stay keys. Keys
    // with an equals sign would be split too early, those starting with a semicolon would become
    // comments, and outer blanks or control characters would be trimmed. Section names stand
    // between brackets, so even " S ", "[" and "]" survive.
    const struct {
        std::string Section, Key, Value;
        bool Refused;
    } cases[] = {
        {"S", "a=b", "v", true},      {"S", "=a", "v", true},       {"S", " a", "v", true},
        {"S", "a ", "v", true},       {"S", "\ta", "v", true},      {"S", "a\x01", "v", true},
        {"S", ";a", "v", true},       {"S", "[a", "b]", true},      {"S", "[a]", "v", false},
        {"S", "[a", "v", false},      {"S", "a]", "v", false},      {"S", "]", "v", false},
        {"S", "", "v", false},        {"S", "a;b", "v", false},     {"S", "a b", "v", false},
        {"S", "\xC3\xA9t\xC3\xA9", "v", false},
        {" S ", "k", "v", false},     {"[S", "k", "v", false},      {"S]", "k", "v", false},
        {"", "k", "v", false},        {";S", "k", "v", false},      {"S=1", "k", "v", false},
        {"]", "k", "v", false},       {"[", "k", "v", false},
    };
    TTempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE("[" + c.Section + "] \"" + c.Key + "\" = \"" + c.Value + "\"");
        TMemIniFile mem;
        // Gives both stores some content first, so that a refused write can be compared with the
        // state before it.
        mem.WriteString("Other", "k", "1");
        TIniFile file(dir / "odd.ini");
        file.WriteString("Other", "k", "1");
        const std::string before = ReadWholeFile(dir / "odd.ini");
        if (c.Refused) {
            EXPECT_THROW(mem.WriteString(c.Section, c.Key, c.Value), EOrvaneError);
            EXPECT_THROW(file.WriteString(c.Section, c.Key, c.Value), EOrvaneError);
            EXPECT_EQ(mem.GetText(), "[Other]\r\nk=1\r\n\r\n");
            EXPECT_EQ(ReadWholeFile(dir / "odd.ini"), before);
        } else {
            mem.WriteString(c.Section, c.Key, c.Value);
            // A second store parses the text, so the check covers what was written and not just
            // what the first store remembers.
            TMemIniFile reread;
            reread.SetText(mem.GetText());
            file.WriteString(c.Section, c.Key, c.Value);
            EXPECT_EQ(reread.ReadString(c.Section, c.Key, "missing"), c.Value);
            // Exactly one key: the line was not read as two entries or under another name.
            EXPECT_EQ(reread.ReadSection(c.Section), std::vector<std::string>{c.Key});
            EXPECT_EQ(file.ReadString(c.Section, c.Key, "missing"), c.Value);
            EXPECT_EQ(file.ReadSection(c.Section), std::vector<std::string>{c.Key});
            EXPECT_EQ(reread.ReadString("Other", "k", ""), "1");
        }
        // The next case must start without a file, or keys from this one would show up in its
        // section.
        std::filesystem::remove(dir / "odd.ini");
    }
}

// The sections are indexed by name: the index follows every change.
TEST(MemIniFile, SectionsStayFoundAfterErasingAddingAndCopying) {
    std::string text;
    // Each section holds its own number, so a lookup that lands on the wrong section shows in the
    // value.
    for (int i = 0; i < 1000; ++i) text += "[Part " + std::to_string(i) + "]\r\nk=" + std::to_string(i) + "\r\n";
    TMemIniFile ini;
    ini.SetText(text + "[PART 7]\r\nlate=1\r\n");
    EXPECT_EQ(ini.ReadSection("part 7"), (std::vector<std::string>{"k", "late"}));
    // The sections behind the erased one move up by one place. Part 11, right behind it, and Part
    // 999, the last, would give wrong answers if their positions were not corrected.
    ini.EraseSection("PART 10");
    EXPECT_FALSE(ini.SectionExists("Part 10"));
    EXPECT_EQ(ini.ReadInteger("part 11", "k", -1), 11);
    EXPECT_EQ(ini.ReadInteger("Part 999", "k", -1), 999);
    ini.WriteInteger("part 10", "k", 10);  // back, at the end
    EXPECT_EQ(ini.ReadSections().back(), "part 10");
    // The copy needs lines and an index of its own: changes to it must not show in ini, and its
    // lookups must still work after its own erase.
    TMemIniFile copy(ini);
    copy.EraseSection("Part 0");
    copy.WriteString("Part 500", "k", "changed");
    EXPECT_TRUE(ini.SectionExists("Part 0"));
    EXPECT_EQ(ini.ReadString("Part 500", "k", ""), "500");
    EXPECT_EQ(copy.ReadString("part 500", "k", ""), "changed");
    EXPECT_EQ(copy.ReadInteger("part 10", "k", -1), 10);
    ini.Clear();
    EXPECT_FALSE(ini.SectionExists("Part 1"));
    // If Clear left old index entries behind, this write would look for a section that is gone
    // instead of adding one.
    ini.WriteString("Part 1", "k", "new");
    EXPECT_EQ(ini.ReadSections(), std::vector<std::string>{"Part 1"});
}

// The keys of a section are indexed too: deletes (many at once, which
// compacts the lines), a key the file repeats, keys written back and copies
// keep finding the right line, and the order stays the file's.
TEST(MemIniFile, KeysStayFoundAfterDeletingRewritingAndCopying) {
    std::string text = "[List]\r\n";
    for (int i = 0; i < 1000; ++i) text += "k" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    text += "a line without equals\r\nK5=again\r\n";
    TMemIniFile ini;
    ini.SetText(text);
    // Deletes 900 of the 1000 keys and keeps those ending in 5: k5, k15 up to k995. The repeated
    // K5 at the end is not touched either.
    for (int i = 0; i < 1000; ++i)
        if (i % 10 != 5) ini.DeleteKey("list", "K" + std::to_string(i));
    std::vector<std::string> left;
    for (int i = 5; i < 1000; i += 10) left.push_back("k" + std::to_string(i));
    // A repeated key is listed once for each of its lines, in its own spelling, while the line
    // without equals is not listed at all.
    left.push_back("K5");
    EXPECT_EQ(ini.ReadSection("List"), left);
    EXPECT_EQ(ini.ReadInteger("List", "k995", -1), 995);
    EXPECT_FALSE(ini.ValueExists("List", "k994"));

    // A repeated key: the first line is found; deleting it finds the next.
    TMemIniFile copy(ini);
    EXPECT_EQ(ini.ReadString("List", "k5", ""), "5");
    ini.DeleteKey("List", "k5");
    EXPECT_EQ(ini.ReadString("List", "k5", ""), "again");
    ini.DeleteKey("List", "k5");
    EXPECT_FALSE(ini.ValueExists("List", "k5"));
    EXPECT_EQ(copy.ReadString("List", "K5", ""), "5");

    // A deleted key written again goes to the end; a kept one keeps its place.
    ini.WriteString("List", "k994", "back");
    ini.WriteString("List", "K15", "fifteen");
    const std::string written = ini.GetText();
    // rfind from position 0 can only match at the very start, so this is a starts-with test. With
    // both k5 lines deleted, K15 comes first, in place and in its new spelling.
    EXPECT_EQ(written.rfind("[List]\r\nK15=fifteen\r\nk25=25\r\n", 0), 0u) << written;
    // The line without equals is kept in the text, and the rewritten k994 comes after it, not back
    // in its numeric place.
    EXPECT_NE(written.find("k995=995\r\na line without equals\r\nk994=back\r\n\r\n"), std::string::npos) << written;
    // The copy was taken before k5 was deleted: 100 kept keys and the repeated K5 make 101.
    EXPECT_EQ(copy.ReadSection("List").size(), 101u);
}

TEST(IniInteger, ParsesDecimalAndBothHexForms) {
    struct Case {
        const char* text;
        bool ok;
        int32_t value;
    };
    // Decimal numbers must fit a signed 32-bit integer, so 2147483648 fails. Hex may use all 32
    // bits and is taken as a bit pattern: $FFFFFFFF is -1, while $100000000 needs a 33rd bit and
    // fails. A sign may stand before hex, outer blanks are ignored, and a prefix without digits is
    // no number.
    const Case cases[] = {
        {"0", true, 0},           {"  42 ", true, 42},        {"-2147483648", true, INT32_MIN},
        {"2147483647", true, INT32_MAX}, {"2147483648", false, 0}, {"$ff", true, 255},
        {"0XfF", true, 255},      {"$FFFFFFFF", true, -1},    {"$100000000", false, 0},
        {"-$10", true, -16},      {"+7", true, 7},            {"", false, 0},
        {"$", false, 0},          {"0x", false, 0},           {"1.5", false, 0},
        {"yes", false, 0},        {"12 3", false, 0},         {"0x1g", false, 0},
    };
    for (const auto& c : cases) {
        // A start value that no case expects, so a success that forgot to store its result would
        // be noticed. After a failure v is not checked.
        int32_t v = 12345;
        EXPECT_EQ(TryParseIniInteger(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST(MemIniFile, UpdateFileWritesWholeTextAndKeepsOldFileOnFailure) {
    TTempDir dir;
    const std::string path = dir / "s.ini";
    WriteWholeFile(path, "; old comment\r\n[x]\r\na=1\r\n");
    TMemIniFile ini(path);
    // This changes memory only; the file keeps its old text until UpdateFile. The old comment is
    // then lost, because the whole text is written anew.
    ini.WriteInteger("x", "b", 2);
    ini.UpdateFile();
    EXPECT_EQ(ReadWholeFile(path), "[x]\r\na=1\r\nb=2\r\n\r\n");

    // A missing file reads as an empty store.
    TMemIniFile missing(dir / "none.ini");
    EXPECT_TRUE(missing.ReadSections().empty());

    // The target cannot be replaced (a folder stands there): EInOutError, the
    // folder and its content stay, and no temporary file is left behind.
    const std::string blocked = dir / "blocked.ini";
    std::filesystem::create_directory(blocked);
    // A file inside keeps the folder from being removed as an empty one, and shows afterwards that
    // its content was left alone.
    WriteWholeFile(blocked + "/keep", "k");
    TMemIniFile b(blocked);
    b.WriteString("s", "k", "v");
    EXPECT_THROW(b.UpdateFile(), EInOutError);
    EXPECT_EQ(ReadWholeFile(blocked + "/keep"), "k");
    // Counts everything in the temporary folder, so a leftover would be found whatever its name.
    // The count also shows that reading none.ini did not create it.
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 2);  // s.ini and blocked.ini only

    // Missing parent folders are not created. The constructor accepts such a path, and the error
    // comes only when writing.
    TMemIniFile noFolder(dir / "no/such/folder.ini");
    noFolder.WriteString("s", "k", "v");
    EXPECT_THROW(noFolder.UpdateFile(), EInOutError);
}

TEST(IniFile, ReadsTheFileOnEveryCall) {
    TTempDir dir;
    const std::string path = dir / "p.ini";
    // The file does not exist yet: constructing is allowed, and reads give the default.
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("Config", "Speed", 100), 100);
    EXPECT_FALSE(ini.SectionExists("Config"));
    // The file is changed behind the object's back, and the same object must see it at the next
    // call: $20 is 32.
    WriteWholeFile(path, "[config]\nspeed = $20\nStretch=0\n");
    EXPECT_EQ(ini.ReadInteger("Config", "Speed", 100), 32);
    EXPECT_FALSE(ini.ReadBool("Config", "Stretch", true));
    EXPECT_TRUE(ini.ValueExists("CONFIG", "STRETCH"));
    WriteWholeFile(path, "[Config]\r\nSpeed=50\r\n");
    EXPECT_EQ(ini.ReadInteger("Config", "Speed", 100), 50);
}

TEST(IniFile, WritingOneKeyKeepsEveryOtherLine) {
    TTempDir dir;
    const std::string path = dir / "p.ini";
    // Mixed line endings, blanks after a value and a last line without a line break: the details a
    // careless rewrite would lose.
    WriteWholeFile(path,
                   "; settings\n"
                   "[Config]\n"
                   "Speed=100   \n"
                   "; the stretch option\n"
                   "Stretch=1\n"
                   "\n"
                   "[Other]\r\n"
                   "X=1");
    TIniFile ini(path);
    // Only the line of the key is replaced: it takes the new spelling, loses the blanks at its end
    // and keeps its LF.
    ini.WriteInteger("config", "SPEED", 200);
    // A new key goes behind the last key of its section, before the empty line, and here ends in
    // LF like its neighbours.
    ini.WriteBool("Config", "Sound", false);
    // X=1 has no line break, so one has to be added first, or the result would be X=1Y=2 on one
    // line.
    ini.WriteString("Other", "Y", "2");
    ini.WriteString("Fresh", "Z", "3");
    EXPECT_EQ(ReadWholeFile(path),
              "; settings\n"
              "[Config]\n"
              "SPEED=200\n"
              "; the stretch option\n"
              "Stretch=1\n"
              "Sound=0\n"
              "\n"
              "[Other]\r\n"
              "X=1\r\n"
              "Y=2\r\n"
              "\r\n"
              "[Fresh]\r\n"
              "Z=3\r\n");
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Config", "Other", "Fresh"}));
    EXPECT_EQ(ini.ReadSection("config"), (std::vector<std::string>{"SPEED", "Stretch", "Sound"}));

    // The comment above the deleted key stays, since only the key's own line is removed.
    ini.DeleteKey("Config", "stretch");
    // The section goes with its header, keys and closing empty line. The empty line left before
    // [Fresh] is the LF one that belonged to [Config].
    ini.EraseSection("other");
    EXPECT_EQ(ReadWholeFile(path),
              "; settings\n"
              "[Config]\n"
              "SPEED=200\n"
              "; the stretch option\n"
              "Sound=0\n"
              "\n"
              "[Fresh]\r\n"
              "Z=3\r\n");
}

TEST(IniFile, FirstWriteCreatesTheFile) {
    TTempDir dir;
    TIniFile ini(dir / "new.ini");
    ini.WriteBool("Config", "Stretch", true);
    ini.WriteInteger("Config", "Speed", 45);
    // Each write goes straight to the file. Unlike the text of TMemIniFile, no empty line follows
    // the last section.
    EXPECT_EQ(ReadWholeFile(dir / "new.ini"), "[Config]\r\nStretch=1\r\nSpeed=45\r\n");
    EXPECT_THROW(ini.WriteString("Config", "k", "a\rb"), EOrvaneError);
    // As with UpdateFile, a missing folder is reported by the write and not by the constructor.
    TIniFile nowhere(dir / "missing/x.ini");
    EXPECT_THROW(nowhere.WriteString("a", "b", "c"), EInOutError);
}
