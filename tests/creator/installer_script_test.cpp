// The installer script and the installer options: the script byte for byte,
// values that cannot add anything to it, and the options as INI text.
#include "Errors.h"
#include "IniFile.h"
#include "uInstallerOptions.h"
#include "uInstallerScript.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace {

std::string CrLf(const std::string& lf) {
    std::string out;
    for (char c : lf) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

std::vector<std::string> Lines(const std::string& script) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = script.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(script.substr(start, end - start));
    EXPECT_EQ(start, script.size()) << "the script ends with CR LF";
    return lines;
}

bool HasLine(const std::string& script, const std::string& line) {
    const auto lines = Lines(script);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The screensaver of the example: C:\Out\Sea.scr into C:\Out\setup\Sea.exe.
struct TSeaInstaller {
    TInstallerOptions Options;
    TInstallerScriptFiles Files;
    TSeaInstaller() {
        Options.ProgName = "Sea";
        Options.ProgVer = "1.0";
        Options.ProgGroup = "Sea";
        Options.RunScreensaverText = "Run Sea";
        Options.ConfigureScreensaverText = "Configure Sea";
        Options.VisitWebsiteText = "Visit Orvane's website";
        Options.WebsiteURL = "http://www.example.com/";
        Options.UninstallText = "Uninstall Sea";
        Files.SaverFile = "C:\\Out\\Sea.scr";
        Files.SetupFile = "C:\\Out\\setup\\Sea.exe";
        Files.LicenseFile = "/tmp/orvane-1000/OVCEULA.rtf";
        Files.ReadmeFile = "/tmp/orvane-1000/OVCReadme.rtf";
    }
    void AllOptionsOn() {
        Options.FullScreen = Options.ShowEULA = Options.ShowReadme = true;
        Options.CreateShortcut = Options.SetDefault = true;
        Options.RunScreensaver = Options.ConfigureScreensaver = Options.VisitWebsite = Options.Uninstall = true;
    }
    std::string Script() const { return BuildInstallerScript(Options, Files); }
};

TEST(InstallerScript, AllOptionsOnWithoutImages) {
    TSeaInstaller sea;
    sea.AllOptionsOn();
    EXPECT_EQ(sea.Script(), CrLf(R"([Setup]
DefaultDirName={win}
DisableDirPage=yes
DisableProgramGroupPage=yes
DisableReadyPage=yes
AppName=Sea
AppVerName=Sea 1.0
DefaultGroupName=Sea
OutputDir=C:\Out\setup\
OutputBaseFilename=Sea
WindowShowCaption=no
WindowVisible=yes
BackColor=$E16E6E
BackColor2=$000000
LicenseFile=/tmp/orvane-1000/OVCEULA.rtf
InfoBeforeFile=/tmp/orvane-1000/OVCReadme.rtf
[Files]
Source: "C:\Out\Sea.scr"; DestDir: "{win}"
[Icons]
Name: "{group}\Run Sea"; Filename: "{win}\Sea.scr"
Name: "{group}\Configure Sea"; Filename: "{win}\RUNDLL32.EXE"; parameters: "desk.cpl,InstallScreenSaver {win}\Sea.scr"; flags: createonlyiffileexists
Name: "{group}\Configure Sea"; Filename: "{sys}\RUNDLL32.EXE"; parameters: "desk.cpl,InstallScreenSaver {win}\Sea.scr"; flags: createonlyiffileexists
Name: "{group}\Visit Orvane's website"; Filename: "{pf}\Internet Explorer\iexplore.exe"; parameters: "http://www.example.com/"
Name: "{group}\Uninstall Sea"; Filename: "{uninstallexe}"
[UninstallDelete]
Type: files; Name: "{win}\Sea.ini"
[RUN]
Filename: "{win}\RUNDLL32.EXE"; parameters: "desk.cpl,InstallScreenSaver {win}\Sea.scr"; flags: nowait skipifdoesntexist
Filename: "{sys}\RUNDLL32.EXE"; parameters: "desk.cpl,InstallScreenSaver {win}\Sea.scr"; flags: nowait skipifdoesntexist
)"));
}

TEST(InstallerScript, FewestOptionsAndPictures) {
    TSeaInstaller sea;
    sea.Options.CreateShortcut = false;  // the four shortcut boxes stay on
    sea.Options.SetDefault = false;
    sea.Options.Image = "/pics/Side.bmp";
    sea.Options.SmallImage = "/pics/Small.bmp";
    EXPECT_EQ(sea.Script(), CrLf(R"([Setup]
DefaultDirName={win}
DisableDirPage=yes
DisableProgramGroupPage=yes
DisableReadyPage=yes
AppName=Sea
AppVerName=Sea 1.0
DefaultGroupName=Sea
OutputDir=C:\Out\setup\
OutputBaseFilename=Sea
WizardImageFile=/pics/Side.bmp
WizardImageBackColor=$FFFFFF
WizardSmallImageFile=/pics/Small.bmp
WizardSmallImageBackColor=$FFFFFF
[Files]
Source: "C:\Out\Sea.scr"; DestDir: "{win}"
[UninstallDelete]
Type: files; Name: "{win}\Sea.ini"
)"));
}

TEST(InstallerScript, ShortcutsEachByTheirBox) {
    TSeaInstaller sea;
    sea.Options.RunScreensaver = false;
    sea.Options.VisitWebsite = false;
    const auto lines = Lines(sea.Script());
    const auto icons = std::find(lines.begin(), lines.end(), "[Icons]");
    ASSERT_NE(icons, lines.end());
    EXPECT_EQ(icons[1].rfind("Name: \"{group}\\Configure Sea\"; Filename: \"{win}\\RUNDLL32.EXE\"", 0), 0u);
    EXPECT_EQ(icons[2].rfind("Name: \"{group}\\Configure Sea\"; Filename: \"{sys}\\RUNDLL32.EXE\"", 0), 0u);
    EXPECT_EQ(icons[3], "Name: \"{group}\\Uninstall Sea\"; Filename: \"{uninstallexe}\"");
    EXPECT_EQ(icons[4], "[UninstallDelete]");
}

TEST(InstallerScript, PresetColoursAsHexadecimalWithRedLast) {
    const auto& presets = InstallerColorPresets();
    std::vector<std::string> names;
    for (const auto& p : presets) names.push_back(p.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"-- Choose a preset color --", "Blue Fade", "All Blue", "Red Fade",
                                               "All Red", "All Teal", "All Black"}));
    struct TCase {
        int Preset;
        const char* Back;
        const char* Back2;
    };
    for (const TCase& c : std::vector<TCase>{{3, "BackColor=$6E6EE1", "BackColor2=$000000"},
                                             {2, "BackColor=$E16E6E", "BackColor2=$E16E6E"},
                                             {5, "BackColor=$808080", "BackColor2=$808080"},
                                             {6, "BackColor=$000000", "BackColor2=$000000"}}) {
        TSeaInstaller sea;
        sea.Options.FullScreen = true;
        sea.Options.TopColor = RGBColor(1, 2, 3);
        ApplyColorPreset(c.Preset, sea.Options);
        EXPECT_TRUE(HasLine(sea.Script(), c.Back)) << c.Preset;
        EXPECT_TRUE(HasLine(sea.Script(), c.Back2)) << c.Preset;
    }
    TInstallerOptions unchanged;
    unchanged.TopColor = RGBColor(1, 2, 3);
    for (int index : {0, -1, 7}) ApplyColorPreset(index, unchanged);
    EXPECT_EQ(unchanged.TopColor, RGBColor(1, 2, 3));
}

TEST(InstallerScript, OutputFolderAndNameFromTheSetupFile) {
    struct TCase {
        const char* SetupFile;
        const char* Dir;
        const char* Base;
    };
    for (const TCase& c : std::vector<TCase>{
             {"/home/me/Out/setup/Sea.exe", "/home/me/Out/setup/", "Sea"},
             {"/home/me/Out/setup/Sea.EXE", "/home/me/Out/setup/", "Sea"},
             {"/x/my.exe.files/Sea.exe", "/x/my.exe.files/", "Sea"},  // only a trailing ".exe" goes
             {"/x/Sea.exe.bak", "/x/", "Sea.exe.bak"},
             {"/x/Sea", "/x/", "Sea"},
             {"C:\\a\\b.Exe", "C:\\a\\", "b"},
             {"/x\\y/z.exe", "/x\\y/", "z"},
             {"Sea.exe", "", "Sea"},
         }) {
        TSeaInstaller sea;
        sea.Files.SetupFile = c.SetupFile;
        const std::string script = sea.Script();
        EXPECT_TRUE(HasLine(script, std::string("OutputDir=") + c.Dir)) << c.SetupFile;
        EXPECT_TRUE(HasLine(script, std::string("OutputBaseFilename=") + c.Base)) << c.SetupFile;
    }
}

TEST(InstallerScript, SaverNameAndItsSettingsFile) {
    struct TCase {
        const char* Saver;
        const char* Installed;
        const char* Ini;
    };
    for (const TCase& c : std::vector<TCase>{{"/x/My.Saver.scr", "My.Saver.scr", "My.Saver.ini"},
                                             {"/x.d/Saver", "Saver", "Saver.ini"},
                                             {"C:\\Out\\Sea.scr", "Sea.scr", "Sea.ini"}}) {
        TSeaInstaller sea;
        sea.Files.SaverFile = c.Saver;
        const std::string script = sea.Script();
        EXPECT_TRUE(HasLine(script, std::string("Source: \"") + c.Saver + "\"; DestDir: \"{win}\"")) << c.Saver;
        EXPECT_TRUE(HasLine(script, std::string("Name: \"{group}\\Run Sea\"; Filename: \"{win}\\") + c.Installed + "\""));
        EXPECT_TRUE(HasLine(script, std::string("Type: files; Name: \"{win}\\") + c.Ini + "\""));
    }
}

// The parameters of one script line as the compiler reads them: "Name:
// value" pairs split at ";" outside double quotes, where "" inside quotes
// is one quote.
std::map<std::string, std::string> Parameters(const std::string& line) {
    std::map<std::string, std::string> params;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        const size_t colon = line.find(':', i);
        if (colon == std::string::npos) break;
        const std::string name = line.substr(i, colon - i);
        i = colon + 1;
        while (i < line.size() && line[i] == ' ') ++i;
        std::string value;
        if (i < line.size() && line[i] == '"') {
            for (++i; i < line.size(); ++i) {
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        value += '"';
                        ++i;
                    } else {
                        ++i;
                        break;
                    }
                } else {
                    value += line[i];
                }
            }
        } else {
            while (i < line.size() && line[i] != ';') value += line[i++];
        }
        EXPECT_FALSE(params.count(name)) << "parameter twice: " << name << " in " << line;
        params[name] = value;
        while (i < line.size() && line[i] != ';') ++i;
        if (i < line.size()) ++i;
    }
    return params;
}

TEST(InstallerScript, UserValuesAddNoEntriesAndNoParameters) {
    TSeaInstaller plain;
    plain.AllOptionsOn();
    const size_t lineCount = Lines(plain.Script()).size();

    TSeaInstaller hostile;
    hostile.AllOptionsOn();
    const std::string name = "Sea\"; Filename: \"evil.exe";
    hostile.Options.ProgName = name;
    hostile.Options.ProgGroup = "Sea\r\n[Run]\r\nFilename: \"evil.exe\"";
    hostile.Options.RunScreensaverText = "Run " + name;
    hostile.Options.ConfigureScreensaverText = "Configure\n" + name;
    hostile.Options.VisitWebsiteText = "Visit \x01{app}";
    hostile.Options.WebsiteURL = "http://x/\"; flags: runascurrentuser";
    hostile.Options.UninstallText = "Uninstall {sys}";
    hostile.Files.SaverFile = "/x/a\"b {tmp}.scr";
    const std::string script = hostile.Script();
    const auto lines = Lines(script);
    EXPECT_EQ(lines.size(), lineCount);
    EXPECT_TRUE(HasLine(script, "AppName=Sea\"; Filename: \"evil.exe"));
    EXPECT_TRUE(HasLine(script, "DefaultGroupName=Sea[Run]Filename: \"evil.exe\""));

    const auto icons = std::find(lines.begin(), lines.end(), "[Icons]");
    ASSERT_NE(icons, lines.end());
    const auto run = Parameters(icons[1]);
    EXPECT_EQ(run.size(), 2u);
    EXPECT_EQ(run.at("Name"), "{group}\\Run " + name);
    EXPECT_EQ(run.at("Filename"), "{win}\\a\"b {{tmp}.scr");
    const auto configure = Parameters(icons[2]);
    EXPECT_EQ(configure.size(), 4u);
    EXPECT_EQ(configure.at("Name"), "{group}\\Configure" + name);
    const auto website = Parameters(icons[4]);
    EXPECT_EQ(website.size(), 3u);
    EXPECT_EQ(website.at("Name"), "{group}\\Visit {{app}");
    EXPECT_EQ(website.at("parameters"), "http://x/\"; flags: runascurrentuser");
    EXPECT_EQ(Parameters(icons[5]).at("Name"), "{group}\\Uninstall {{sys}");
    // The source path is read by the compiler itself: no constants there.
    const auto files = std::find(lines.begin(), lines.end(), "[Files]");
    ASSERT_NE(files, lines.end());
    EXPECT_EQ(Parameters(files[1]).at("Source"), "/x/a\"b {tmp}.scr");
    EXPECT_TRUE(HasLine(script, "Type: files; Name: \"{win}\\a\"\"b {{tmp}.ini\""));
}

TEST(InstallerScript, ConstantsInSetupValues) {
    TSeaInstaller sea;
    sea.Options.ProgName = "My {app} Saver";
    sea.Options.ProgVer = "{v2}";
    sea.Options.ProgGroup = "{group}";
    const std::string script = sea.Script();
    EXPECT_TRUE(HasLine(script, "AppName=My {{app} Saver"));
    EXPECT_TRUE(HasLine(script, "AppVerName=My {{app} Saver {{v2}"));
    EXPECT_TRUE(HasLine(script, "DefaultGroupName={{group}"));
}

// The program group and the shortcuts' names stay names inside the group:
// a folder separator or a name of dots would put them elsewhere in the
// start menu. A shortcut that is not written is not looked at.
TEST(InstallerScript, NamesThatLeaveTheProgramGroupAreRefused) {
    const struct {
        std::string TInstallerOptions::*Field;
        const char* Value;
        const char* Refused;  // the start of the message, "" when accepted
    } cases[] = {
        {&TInstallerOptions::ProgGroup, "..\\..\\Startup", "The program group \"..\\..\\Startup\" cannot hold"},
        {&TInstallerOptions::ProgGroup, "..", "The program group \"..\" cannot hold"},
        {&TInstallerOptions::ProgGroup, " . . ", "The program group \" . . \" cannot hold"},
        {&TInstallerOptions::ProgGroup, "Sea/Shore", "The program group \"Sea/Shore\" cannot hold"},
        {&TInstallerOptions::RunScreensaverText, "..\\..\\Startup\\Run", "The shortcut \"..\\..\\Startup\\Run\" cannot hold"},
        {&TInstallerOptions::UninstallText, "..", "The shortcut \"..\" cannot hold"},
        {&TInstallerOptions::ConfigureScreensaverText, "Configure Sea...", ""},
        {&TInstallerOptions::ProgGroup, "Sea 2.0 ...", ""},
    };
    for (const auto& c : cases) {
        TSeaInstaller sea;
        sea.AllOptionsOn();
        sea.Options.*c.Field = c.Value;
        try {
            sea.Script();
            EXPECT_STREQ(c.Refused, "") << c.Value;
        } catch (const EOrvaneError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.Refused, 0), 0u) << e.what();
            EXPECT_STRNE(c.Refused, "") << e.what();
        }
    }
    TSeaInstaller noShortcuts;
    noShortcuts.AllOptionsOn();
    noShortcuts.Options.CreateShortcut = false;
    noShortcuts.Options.RunScreensaverText = "..\\x";
    EXPECT_NO_THROW(noShortcuts.Script());
}

TEST(InstallerOptions, IniTextInFileOrderAndBack) {
    TInstallerOptions options;
    options.ProgName = "Sea";
    options.ProgVer = "1.0";
    options.ProgGroup = "Sea Group";
    options.ShowEULA = true;
    options.CreateShortcut = false;
    options.FullScreen = true;
    options.TopColor = RGBColor(225, 110, 110);
    options.Image = "/pics/Side.bmp";
    options.VisitWebsite = false;
    options.WebsiteURL = "http://www.example.com/";
    options.UninstallText = "Uninstall Sea";
    const std::string ini = InstallerOptionsToIni(options);
    EXPECT_EQ(ini.rfind("[General]\r\nProgName=Sea\r\nProgVer=1.0\r\nProgGroup=Sea Group\r\nCreateShortcut=0\r\n"
                        "ShowEULA=1\r\nShowReadme=0\r\nSetDefault=1\r\n",
                        0),
              0u)
        << ini;
    EXPECT_NE(ini.find("[Appearance]\r\nFullScreen=1\r\nTopColor=7237345\r\nBottomColor=0\r\nImage=/pics/Side.bmp\r\n"
                       "SmallImage=\r\n"),
              std::string::npos)
        << ini;
    TMemIniFile keys;
    keys.SetText(ini);
    EXPECT_EQ(keys.ReadSection("Shortcuts"),
              (std::vector<std::string>{"RunScreensaver", "RunScreensaverText", "ConfigureScreensaver",
                                        "ConfigureScreensaverText", "VisitWebsite", "VisitWebsiteText", "WebsiteURL",
                                        "Uninstall", "UninstallText"}));

    TInstallerOptions back;
    InstallerOptionsFromIni(ini, back);
    EXPECT_EQ(back, options);
}

TEST(InstallerOptions, MissingKeysKeepTheirValues) {
    TInstallerOptions options;
    options.ProgName = "Preset by the build page";
    options.RunScreensaverText = "Run Sea";
    InstallerOptionsFromIni("[General]\r\nProgVer=2.5\r\nShowReadme=1\r\n[Appearance]\r\nTopColor=oops\r\n", options);
    EXPECT_EQ(options.ProgName, "Preset by the build page");
    EXPECT_EQ(options.ProgVer, "2.5");
    EXPECT_TRUE(options.ShowReadme);
    EXPECT_EQ(options.TopColor, RGBColor(110, 110, 225));
    EXPECT_EQ(options.RunScreensaverText, "Run Sea");
}

TEST(InstallerOptions, LineBreaksInTextsAreLeftOut) {
    TInstallerOptions options;
    options.ProgName = "Sea\r\n[General]\r\nProgVer=9";
    options.ProgVer = "1.0";
    TInstallerOptions back;
    InstallerOptionsFromIni(InstallerOptionsToIni(options), back);
    EXPECT_EQ(back.ProgName, "Sea[General]ProgVer=9");
    EXPECT_EQ(back.ProgVer, "1.0");
}

}  // namespace
