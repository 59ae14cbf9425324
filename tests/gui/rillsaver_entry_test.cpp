// The standalone screensaver's command line: which of its paths a start
// takes, from the arguments and the name it was started under.
#include "RillSaverEntry.h"

#include <gtest/gtest.h>

namespace {

using A = TRillSaverAction;

struct TCase {
    std::vector<std::string> Args;
    std::string StartedAs;
    A Expected;
};

}  // namespace

TEST(RillSaverEntry, DispatchTable) {
    const TCase cases[] = {
        // Only the first two characters count, upper-cased.
        {{"/s"}, "/home/u/Sea.scr", A::SaverWindow},
        {{"/S"}, "Sea.scr", A::SaverWindow},
        {{"/SAVER"}, "Sea.scr", A::SaverWindow},
        {{"/S:123"}, "Sea.scr", A::SaverWindow},
        {{"-s"}, "Sea.scr", A::SaverWindow},
        {{"s"}, "Sea.scr", A::SaverWindow},
        {{"s"}, "GDScr.dat", A::SaverWindow},
        {{"sx"}, "Sea.scr", A::None},
        // Configuration: empty or "C" on ".scr" only.
        {{"/c:1234"}, "Sea.scr", A::Configuration},
        {{"/C"}, "/opt/Sea.SCR", A::Configuration},
        {{"c"}, "Sea.scr", A::Configuration},
        {{}, "Sea.scr", A::Configuration},
        {{""}, "Sea.scr", A::Configuration},
        // An ".exe" name always opens the window, even with "/C".
        {{"/C"}, "Sea.exe", A::SaverWindow},
        {{}, "./Sea.EXE", A::SaverWindow},
        {{"/x"}, "Sea.exe", A::SaverWindow},
        // The same file renamed from ".scr" to ".exe": viewer instead of dialog.
        {{}, "Lake.scr", A::Configuration},
        {{}, "Lake.exe", A::SaverWindow},
        // Preview and password come before the name rules.
        {{"/p", "1234"}, "Sea.scr", A::Preview},
        {{"/P", "1234"}, "Sea.exe", A::Preview},
        {{"P"}, "Sea.scr", A::Preview},
        {{"/a", "99"}, "Sea.scr", A::ChangePassword},
        {{"-A"}, "Sea.exe", A::ChangePassword},
        // The template itself (neither ".scr" nor ".exe") does nothing.
        {{}, "/opt/Velmora/GaldrinStudio/GDScr.dat", A::None},
        {{}, "RillSaver", A::None},
        {{"/C"}, "RillSaver", A::None},
        {{"/x"}, "Sea.scr", A::None},
        // The extension is the started file's, not a folder's.
        {{}, "/tmp/x.scr/RillSaver", A::None},
        {{}, "/tmp/x.exe/RillSaver", A::None},
    };
    for (const TCase& c : cases) {
        std::string args;
        for (const auto& a : c.Args) args += " \"" + a + "\"";
        EXPECT_EQ(DispatchCommandLine(c.Args, c.StartedAs), c.Expected) << c.StartedAs << args;
    }
}
