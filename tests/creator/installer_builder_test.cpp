// The installer builder driven as a user drives it: typing, clicking, the
// tool bars of the rich editors, the installer options file (".ws1") and
// the outside compiler and test-run programs, played by small scripts that
// record their arguments.
#include "InstallerBuilderFixture.h"
#include "ProgramRecorder.h"
#include "uCreatorFiles.h"

#include "ContainerBytes.h"
#include "FileUtil.h"
#include "RichTextDocument.h"
#include "TRichTextToolBar.h"
#include "TempFiles.h"
#include "TestSupport.h"
#include "uCommonUtil.h"
#include "uInstallerScript.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <sys/stat.h>

#include <filesystem>

namespace fs = std::filesystem;

using namespace creatortest;

namespace {



TEST_F(InstallerBuilderTest, FreshWindow) {
    EXPECT_EQ(Dialog->windowTitle(), "Build Installer");
    // The button is enabled by a click on Button1, even when no compiler could be started, as
    // later tests show.
    EXPECT_FALSE(W<QAbstractButton>("Button2")->isEnabled());  // Test Run waits for a build
    const TInstallerOptions o = Dialog->Options();
    EXPECT_TRUE(o.CreateShortcut && o.SetDefault && o.RunScreensaver && o.ConfigureScreensaver && o.VisitWebsite &&
                o.Uninstall);
    EXPECT_FALSE(o.ShowEULA || o.ShowReadme || o.FullScreen);
    EXPECT_EQ(o.TopColor, RGBColor(110, 110, 225));
    EXPECT_EQ(o.BottomColor, RGBColor(0, 0, 0));
    EXPECT_EQ(o.WebsiteURL, "http://");
    // Nothing is selected although the list has seven entries. The tests that choose a preset with
    // the Down key count from this state.
    EXPECT_EQ(W<QComboBox>("cbPresetCol")->currentIndex(), -1);
    EXPECT_EQ(W<QComboBox>("cbPresetCol")->count(), 7);
    // Object names are matched with their exact case, so "FontSize1" and "Fontsize2" must be
    // spelled as they stand.
    for (const char* name : {"ToolButton1", "FontName1", "FontSize1", "ToolButton19", "FontName2", "Fontsize2"})
        EXPECT_NE(Dialog->findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
}

TEST_F(InstallerBuilderTest, ProgramNameFillsTheGroupAndTheSaverProposesTheSetup) {
    Type("edtProgName", "Sea");
    EXPECT_EQ(Text("EdtProgramGroup"), "Sea");
    Type("EdtProgramGroup", "Screensavers");
    Type("edtProgName", "Ocean");
    EXPECT_EQ(Text("EdtProgramGroup"), "Ocean");  // a new name overwrites the group

    // The setup path is the saver path with its extension exchanged for ".exe", or with ".exe"
    // added when the file name has none. Only the last extension goes, so "My.Saver.scr" keeps its
    // first dot, and ".SCR" counts like ".scr".
    const std::vector<std::pair<QString, std::string>> cases = {
        {"/x/My.Saver.scr", "/x/My.Saver.exe"},
        {"/home/me/my.shows/Sea", "/home/me/my.shows/Sea.exe"},  // a dot in a folder is no extension
        {"/out/Sea.SCR", "/out/Sea.exe"},
    };
    // One window serves all rows, so each new saver path must also replace the setup path proposed
    // for the row before.
    for (const auto& [saver, setup] : cases) {
        Type("edtSaverFile", saver);
        EXPECT_EQ(Text("edtSetupFile"), setup) << saver.toStdString();
    }
}

TEST_F(InstallerBuilderTest, FullScreenEnablesTheColoursAndPresetsSetThem) {
    // The page has to be in front first: Qt reports a widget on a hidden page as not visible,
    // whatever its own state.
    ShowTab("Appearance");
    auto* desktop = W<QLabel>("imgDesktop");
    EXPECT_TRUE(desktop->isVisible());
    EXPECT_FALSE(W<QLabel>("lblBck1")->isVisible());
    for (const char* name : {"btnTopColor", "btnBottomColor", "lblPresetCol", "cbPresetCol"})
        EXPECT_FALSE(W<QWidget>(name)->isEnabled()) << name;

    Click("cbFullScreen");
    EXPECT_FALSE(desktop->isVisible());
    EXPECT_TRUE(W<QLabel>("lblBck1")->isVisible() && W<QLabel>("lblBck2")->isVisible());
    for (const char* name : {"btnTopColor", "btnBottomColor", "lblPresetCol", "cbPresetCol"})
        EXPECT_TRUE(W<QWidget>(name)->isEnabled()) << name;

    // "Red Fade" is the fourth entry: Down from nothing selected goes to the first.
    auto* presets = W<QComboBox>("cbPresetCol");
    presets->setFocus();
    // Each key press selects an entry on the way, so the colours checked below are those of the
    // last one, reached from index -1 in four steps to index 3.
    for (int k = 0; k < 4; ++k) QTest::keyClick(presets, Qt::Key_Down);
    ASSERT_EQ(presets->currentText(), "Red Fade");
    TInstallerOptions o = Dialog->Options();
    EXPECT_EQ(o.TopColor, RGBColor(225, 110, 110));
    EXPECT_EQ(o.BottomColor, RGBColor(0, 0, 0));
    const std::string script = BuildInstallerScript(o, {"/out/Sea.scr", "/out/setup/Sea.exe", "", ""});
    // The script writes colours as blue, green, red: 225, 110, 110 is E1, 6E, 6E and so becomes
    // $6E6EE1.
    EXPECT_NE(script.find("BackColor=$6E6EE1\r\nBackColor2=$000000\r\n"), std::string::npos);

    // The first entry changes nothing.
    QTest::keyClick(presets, Qt::Key_Home);
    // Home has moved the selection to the first entry, yet the red set before is still there.
    EXPECT_EQ(Dialog->Options().TopColor, RGBColor(225, 110, 110));

    // Unticking must undo what ticking did, both the picture shown and the disabled colour
    // controls.
    Click("cbFullScreen");
    EXPECT_TRUE(desktop->isVisible());
    EXPECT_FALSE(W<QWidget>("cbPresetCol")->isEnabled());
}

TEST_F(InstallerBuilderTest, ImageRowsShowWhereEachPictureGoes) {
    ShowTab("Appearance");
    auto* left = W<QLabel>("ImgLeft");
    QTest::mouseMove(W<QLineEdit>("edtSmallImage"));
    // The change follows from mouse events, which may arrive after mouseMove returns, so the test
    // waits with the event loop running, for two seconds at the longest.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !left->isVisible(); }, 2000));
    EXPECT_TRUE(W<QLabel>("ImgSmall")->isVisible());
    // Moving on to another row must bring the left picture back, so the highlight follows the
    // pointer and does not stick to the first row visited.
    QTest::mouseMove(W<QWidget>("SpeedButton1"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return left->isVisible(); }, 2000));
}

// Types a readme, makes it bold and centred, and checks what the editor holds.
TEST_F(InstallerBuilderTest, ToolBarFormatsTheSelectionAndMirrorsIt) {
    ShowTab("Readme");
    auto* editor = W<QTextEdit>("edtReadme");
    auto* bar = W<TRichTextToolBar>("StandardToolBar");
    editor->setFocus();
    QTest::keyClicks(editor, "Hello");
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, "world");
    // Selects both paragraphs, so that every button below acts on the two of them and not only on
    // the line with the cursor.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);

    QTest::mouseClick(bar->StyleButton(0), Qt::LeftButton);  // bold
    QTest::mouseClick(bar->StyleButton(2), Qt::LeftButton);  // underline
    QTest::mouseClick(bar->AlignButton(1), Qt::LeftButton);  // centre
    auto* size = W<QSpinBox>("FontSize1");
    // The selection in the editor has to survive the loss of focus: the size is typed in the spin
    // box, and size and bullets must still reach both paragraphs.
    size->setFocus();
    // Selecting the old number first makes the typed 14 replace it instead of being added to its
    // digits.
    QTest::keyClick(size, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(size, "14");
    QTest::mouseClick(bar->BulletsButton(), Qt::LeftButton);

    // The check goes through the rich text model rather than the widget, the same conversion that
    // the options test uses to look at a loaded text.
    TRichDocument doc = TextDocumentToRich(*editor->document());
    ASSERT_EQ(doc.Paragraphs.size(), 2u);
    for (const TRichParagraph& p : doc.Paragraphs) {
        EXPECT_EQ(p.Align, TParagraphAlign::Center);
        EXPECT_TRUE(p.Bullet);
        // A paragraph formatted alike throughout must come out as one run; more than one would
        // mean that part of it was missed.
        ASSERT_EQ(p.Runs.size(), 1u);
        EXPECT_TRUE(p.Runs[0].Format.Bold);
        EXPECT_FALSE(p.Runs[0].Format.Italic);
        EXPECT_TRUE(p.Runs[0].Format.Underline);
        // Sizes are held in half points, so 14 points are 28.
        EXPECT_EQ(p.Runs[0].Format.SizeHalfPoints, 28);
    }

    // Bullets off again; the bar mirrors the text under the cursor.
    editor->setFocus();
    QTest::mouseClick(bar->BulletsButton(), Qt::LeftButton);
    EXPECT_FALSE(TextDocumentToRich(*editor->document()).Paragraphs[0].Bullet);
    // Going to the end drops the selection. The new paragraph then starts with the format of
    // "world", which is why bold has to be switched off by hand.
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::mouseClick(bar->StyleButton(0), Qt::LeftButton);  // bold off for new text
    QTest::mouseClick(bar->AlignButton(0), Qt::LeftButton);
    QTest::keyClicks(editor, "plain");
    EXPECT_FALSE(bar->StyleButton(0)->isChecked());
    EXPECT_TRUE(bar->AlignButton(0)->isChecked());
    QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
    // One step to the right places the cursor after the H, inside the bold and centred text. The
    // bar must now show that format, although its last clicks set the opposite.
    QTest::keyClick(editor, Qt::Key_Right);
    EXPECT_TRUE(bar->StyleButton(0)->isChecked());
    EXPECT_TRUE(bar->StyleButton(2)->isChecked());
    EXPECT_TRUE(bar->AlignButton(1)->isChecked());
    EXPECT_FALSE(bar->AlignButton(0)->isChecked());
    EXPECT_EQ(size->value(), 14);
    doc = TextDocumentToRich(*editor->document());
    ASSERT_EQ(doc.Paragraphs.size(), 3u);
    // The bar changing with the cursor must not write back into the text: the third paragraph is
    // still plain and left-aligned.
    EXPECT_FALSE(doc.Paragraphs[2].Runs.at(0).Format.Bold);
    EXPECT_EQ(doc.Paragraphs[2].Align, TParagraphAlign::Left);
}

TEST_F(InstallerBuilderTest, CutCopyPasteActOnTheActiveTab) {
    ShowTab("Readme");
    auto* readme = W<QTextEdit>("edtReadme");
    readme->setFocus();
    QTest::keyClicks(readme, "Read me first");
    QTest::keyClick(readme, Qt::Key_A, Qt::ControlModifier);
    auto* menu = W<QMenu>("PopupMenu1");
    // Triggers the menu's action directly, without opening the menu. One menu serves both editors,
    // so the action must find its own target.
    menu->findChild<QAction*>("Cut1")->trigger();
    EXPECT_TRUE(readme->toPlainText().isEmpty());
    ShowTab("EULA");
    // The test puts no focus in the EULA editor before this; showing its tab has to be enough for
    // the paste to land there.
    menu->findChild<QAction*>("Paste1")->trigger();
    EXPECT_EQ(W<QTextEdit>("EdtEULA")->toPlainText(), "Read me first");
    EXPECT_TRUE(readme->toPlainText().isEmpty());
}

TEST_F(InstallerBuilderTest, OpenLoadsTextAndRichTextAndRefusesDamagedFiles) {
    auto* bar = W<TRichTextToolBar>("ToolBar2");
    // The upper-case extension checks that the choice between plain and rich text does not depend
    // on case.
    WriteWholeFile(Temp / "eula.TXT", "Line one\nLine two");
    ASSERT_TRUE(bar->LoadFile(QString::fromStdString(Temp / "eula.TXT")));
    EXPECT_EQ(W<QTextEdit>("EdtEULA")->toPlainText(), "Line one\nLine two");

    WriteWholeFile(Temp / "broken.rtf", "not rich text at all");
    // A file that cannot be read gives false and one message, and the text loaded before stays in
    // the editor. The same holds for a missing file, which brings the count to two.
    EXPECT_FALSE(bar->LoadFile(QString::fromStdString(Temp / "broken.rtf")));
    EXPECT_EQ(W<QTextEdit>("EdtEULA")->toPlainText(), "Line one\nLine two");
    EXPECT_EQ(Messages.Messages.size(), 1u);
    EXPECT_FALSE(bar->LoadFile(QString::fromStdString(Temp / "missing.rtf")));
    EXPECT_EQ(Messages.Messages.size(), 2u);
}

// Everything a user sets comes back from the options file.
TEST_F(InstallerBuilderTest, OptionsFileRoundTrip) {
    Type("edtProgName", "Blue Lagoon");
    Type("edtProgVer", "2.5");
    Type("EdtProgramGroup", "Velmora Savers");
    Click("cbShowEULA");
    Click("cbShowNotes");
    // This box starts ticked, so the click clears it, while the two above start clear and become
    // ticked. The file has to carry both changes.
    Click("cbSetDefault");
    ShowTab("Appearance");
    Click("cbFullScreen");
    auto* presets = W<QComboBox>("cbPresetCol");
    presets->setFocus();
    // Five steps from nothing selected reach index 4.
    for (int k = 0; k < 5; ++k) QTest::keyClick(presets, Qt::Key_Down);  // "All Red"
    Type("edtImage", "/pictures/side.bmp");
    Type("edtSmallImage", "/pictures/corner ");
    // The accented letter is sent as a key event with its own text. Together with the space before
    // it, it checks that a path with such characters passes through the options file unchanged.
    QTest::sendKeyEvent(QTest::Click, W<QLineEdit>("edtSmallImage"), Qt::Key_Eacute, QStringLiteral("é"), {});
    QTest::keyClicks(W<QLineEdit>("edtSmallImage"), ".bmp");
    ShowTab("Shortcuts");
    Click("cbWebsite");
    Type("edtRunSaver", "Start the Lagoon");
    Type("edtWebURL", "https://example.org/lagoon?a=1");
    ShowTab("Readme");
    auto* readme = W<QTextEdit>("edtReadme");
    readme->setFocus();
    QTest::keyClicks(readme, "Thanks for installing.");
    ShowTab("EULA");
    auto* eula = W<QTextEdit>("EdtEULA");
    eula->setFocus();
    // Pressed before any typing, so the format must be taken up by the text that follows.
    QTest::mouseClick(W<TRichTextToolBar>("ToolBar2")->StyleButton(1), Qt::LeftButton);
    QTest::keyClicks(eula, "Do not copy.");

    const TInstallerOptions saved = Dialog->Options();
    EXPECT_EQ(saved.TopColor, RGBColor(225, 110, 110));
    EXPECT_EQ(saved.BottomColor, RGBColor(225, 110, 110));
    const std::string file = Temp / "Lagoon.ws1";
    ASSERT_TRUE(Dialog->SaveInstallerOptions(file));
    EXPECT_TRUE(Messages.Messages.empty());

    // The file: a container of the INI text and the two rich texts, nothing before it.
    int64_t offset = 0;
    int32_t count = 0;
    ASSERT_TRUE(FindContainerMarker(file, offset, count));
    // The offset points just behind the marker. When it equals the marker's length, the marker
    // begins at byte 0 and nothing stands before it.
    EXPECT_EQ(offset, int64_t(kPayloadMarkerLength));
    EXPECT_EQ(count, 3);
    const std::string bytes = ReadWholeFile(file);
    EXPECT_NE(bytes.find("[General]\r\nProgName=Blue Lagoon\r\nProgVer=2.5\r\n"), std::string::npos);
    // Red is the lowest byte: 225 + 110 * 256 + 110 * 65536 = 7237345.
    EXPECT_NE(bytes.find("TopColor=7237345\r\n"), std::string::npos);  // RGB(225, 110, 110) in decimal

    // A second window does the loading, so values still standing in the first cannot pass for
    // loaded ones.
    TfmBuildInstaller other(nullptr, Temp.Path().string() + "/");
    ASSERT_TRUE(other.LoadInstallerOptions(file));
    const TInstallerOptions loaded = other.Options();
    EXPECT_EQ(loaded, saved);
    EXPECT_EQ(other.findChild<QTextEdit*>("EdtEULA")->toPlainText(), "Do not copy.");
    // Plain text alone would not show a lost format; the italic set before typing proves that the
    // rich text was stored and read as such.
    EXPECT_TRUE(TextDocumentToRich(*other.findChild<QTextEdit*>("EdtEULA")->document()).Paragraphs[0].Runs[0].Format.Italic);
    EXPECT_TRUE(other.findChild<QWidget*>("cbPresetCol")->isEnabled());  // full screen came back on
}

TEST_F(InstallerBuilderTest, AFailedSaveIsReportedAndKeepsTheOldFile) {
    const std::string file = Temp / "Kept.ws1";
    WriteWholeFile(file, "old options");
    // Read-only for everyone, so the save has to fail on a file that exists and can still be read
    // for the comparison below.
    chmod(file.c_str(), 0444);
    Type("edtProgName", "Sea");
    EXPECT_FALSE(Dialog->SaveInstallerOptions(file));
    ASSERT_EQ(Messages.Messages.size(), 1u);
    // The message must give the full path in quotation marks, so the user can tell which file was
    // not written.
    EXPECT_NE(Messages.Texts[0].find("could not be saved to \"" + file + "\""), std::string::npos);
    EXPECT_EQ(ReadWholeFile(file), "old options");

    // A missing folder is reported in the same way and is not created. Messages add up in this
    // test, hence two.
    EXPECT_FALSE(Dialog->SaveInstallerOptions(Temp / "no folder/Sea.ws1"));
    EXPECT_EQ(Messages.Messages.size(), 2u);
}

// A damaged options file: a message in plain words, and the window keeps the
// values it had.
TEST_F(InstallerBuilderTest, DamagedOptionsFilesLeaveThePresets) {
    Type("edtProgName", "Sea");
    Type("edtProgVer", "1.0");
    // Kept for comparison after each damaged file.
    const TInstallerOptions presets = Dialog->Options();

    // A good file to cut short.
    const std::string good = Temp / "good.ws1";
    {
        // The writer is a window of its own, in a block of its own, so the window under test never
        // holds the name "Other" unless a file puts it there.
        TfmBuildInstaller writer(nullptr, Temp.Path().string() + "/");
        writer.findChild<QLineEdit*>("edtProgName")->setText("Other");
        ASSERT_TRUE(writer.SaveInstallerOptions(good));
    }
    const std::string goodBytes = ReadWholeFile(good);
    const std::string ini = "[General]\r\nProgName=Other\r\n";
    const std::string rtf = "{\\rtf1 text\\par}";
    // Builds a file by hand: the marker, the number of records, then each record as its length and
    // its bytes. Counts and lengths are 32-bit numbers.
    auto container = [](const std::vector<std::string>& records) {
        std::string bytes = ShiftedMarker() + Int32Bytes(int32_t(records.size()));
        for (const std::string& r : records) bytes += Int32Bytes(int32_t(r.size())) + r;
        return bytes;
    };
    // Each row breaks one rule: a marker must be there, three records are needed, the second and
    // third must be rich text, and every length must fit in the file. The last row claims 1 << 30
    // bytes, about a thousand million, with only the short INI text behind it. The row named "cut
    // short" loses the final ten bytes of a file that was good.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty file", ""},
        {"no container", "[General]\r\nProgName=Other\r\n"},
        {"two records", container({ini, rtf})},
        {"licence no rich text", container({ini, "plain words", rtf})},
        {"readme missing its bytes", container({ini, rtf, ""})},
        {"cut short", goodBytes.substr(0, goodBytes.size() - 10)},
        {"record size past the end", ShiftedMarker() + Int32Bytes(3) + Int32Bytes(1 << 30) + ini},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        const std::string file = Temp / "damaged.ws1";
        WriteWholeFile(file, bytes);
        // Cleared for every row, so that the count of one below speaks for this file alone.
        Messages.Messages.clear();
        EXPECT_FALSE(Dialog->LoadInstallerOptions(file));
        ASSERT_EQ(Messages.Messages.size(), 1u);
        EXPECT_EQ(Messages.LastKind(), TDlgKind::Warning);
        EXPECT_TRUE(Messages.Last().contains("is damaged"));
        // Several rows hold a good INI text with the name "Other" and fail in a later record. The
        // options may still not change, so nothing can be taken over until the whole file has been
        // accepted.
        EXPECT_EQ(Dialog->Options(), presets);
        EXPECT_EQ(ReadWholeFile(file), bytes);  // reading never changes the file
    }
    // A file of three good records reads.
    WriteWholeFile(Temp / "fine.ws1", container({ini, rtf, rtf}));
    // The same builder with three good records must be accepted; otherwise the rows above might
    // fail for a mistake in the hand-made layout.
    EXPECT_TRUE(Dialog->LoadInstallerOptions(Temp / "fine.ws1"));
    EXPECT_EQ(Text("edtProgName"), "Other");
    EXPECT_EQ(Text("edtProgVer"), "1.0");  // a key the file lacks keeps its value
}

TEST_F(InstallerBuilderTest, BuildStartsTheCompilerWithTheScriptPath) {
    const std::string record = Temp / "compiler-args.txt";
    fs::create_directories(Temp.Path() / "installer");
    WriteRecorder(Temp / "installer/iscc", record);
    // A relative command is taken from the creator's folder; its own arguments come first.
    WriteTools("InstallerCompiler=installer/iscc /Q\r\n");
    Type("edtProgName", "Sea");
    Type("edtSaverFile", "/out/Sea.scr");
    Click("cbShowEULA");
    ShowTab("EULA");
    W<QTextEdit>("EdtEULA")->setFocus();
    QTest::keyClicks(W<QTextEdit>("EdtEULA"), "Licence");

    Click("Button1");
    // In the user's folder for the creator: the compiler may still read it
    // after the creator has ended.
    const std::string script = Dialog->ScriptPath();
    EXPECT_EQ(script, CreatorUserDir() + TaggedName("OVinstaller", ".txt", 255, true));  // the creator run's own
    // The order matters: the argument from the settings file first, the script path last.
    EXPECT_EQ(RecordedArguments(record), (std::vector<std::string>{"/Q", script}));
    EXPECT_TRUE(Messages.Messages.empty()) << Messages.Last().toStdString();
    EXPECT_TRUE(W<QAbstractButton>("Button2")->isEnabled());

    // The script is the one the options give, naming the licence written beside it.
    TInstallerScriptFiles files{"/out/Sea.scr", "/out/Sea.exe", CreatorUserDir() + TaggedName("OVCEULA", ".rtf", 255, true), ""};
    // Comparing the whole file means that the window adds nothing of its own to what
    // BuildInstallerScript returns for the same options and files.
    EXPECT_EQ(ReadWholeFile(script), BuildInstallerScript(Dialog->Options(), files));
    // The licence has to exist as real rich text under the name the script gives, since the
    // compiler reads it from there.
    TRichDocument licence = ReadRtf(ReadWholeFile(files.LicenseFile));
    EXPECT_EQ(licence.Paragraphs.at(0).Runs.at(0).Text, "Licence");
}

TEST_F(InstallerBuilderTest, WithoutACompilerItSaysWhereTheScriptIs) {
    Type("edtSaverFile", "/out/Sea.scr");
    Click("Button1");
    const std::string script = Dialog->ScriptPath();
    // Having no compiler is no failure of the build: the script is written, the one message tells
    // where it is and which setting to fill in, and Button2 becomes available.
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_TRUE(Messages.Last().startsWith("No installer compiler is set up."));
    EXPECT_NE(Messages.Texts[0].find(script), std::string::npos);
    EXPECT_NE(Messages.Texts[0].find("InstallerCompiler"), std::string::npos);
    EXPECT_TRUE(FileExists(script));
    EXPECT_TRUE(W<QAbstractButton>("Button2")->isEnabled());

    // A command that is set but does not exist gets a message of its own, naming the program. The
    // script path is given again, so the user can still compile by hand.
    WriteTools("InstallerCompiler=/nowhere/iscc\r\n");
    Click("Button1");
    ASSERT_EQ(Messages.Messages.size(), 2u);
    EXPECT_TRUE(Messages.Last().startsWith("The installer compiler \"/nowhere/iscc\" was not found."));
    EXPECT_NE(Messages.Texts[1].find(script), std::string::npos);
}

TEST_F(InstallerBuilderTest, TestRunStartsTheSetupThroughItsSetting) {
    const std::string setup = Temp / "setup/Sea.exe";
    Type("edtSaverFile", "/out/Sea.scr");
    Type("edtSetupFile", QString::fromStdString(setup));
    // This build runs without a compiler. It serves to enable Button2 and leaves one message,
    // which is cleared so that the counts below start from zero.
    Click("Button1");
    Messages.Messages.clear();

    Click("Button2");  // nothing set up to run it
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_NE(Messages.Texts.back().find("InstallerTestRun"), std::string::npos);

    const std::string record = Temp / "run-args.txt";
    WriteRecorder(Temp / "runner", record);
    WriteTools("InstallerTestRun=" + (Temp / "runner") + "\r\n");
    // The runner exists now but the setup program does not, and that has to be found out before
    // the runner is started.
    Click("Button2");  // no setup program yet
    ASSERT_EQ(Messages.Messages.size(), 2u);
    EXPECT_TRUE(Messages.Last().contains("does not exist"));

    fs::create_directories(Temp.Path() / "setup");
    // The content does not matter, because the recorder notes the path it is given and does not
    // run the file.
    WriteWholeFile(setup, "MZ");
    Click("Button2");
    EXPECT_EQ(RecordedArguments(record), std::vector<std::string>{setup});
    // Still two: a start that succeeds says nothing.
    EXPECT_EQ(Messages.Messages.size(), 2u);

    // A new build deletes the older setup first: after a compile that did
    // not happen, Test Run starts nothing stale.
    Click("Button1");
    EXPECT_FALSE(fs::exists(setup));
    // The record of the earlier run has to go, or its presence at the end would look like a second
    // start.
    fs::remove(record);
    Messages.Messages.clear();
    Click("Button2");
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_TRUE(Messages.Last().contains("does not exist"));
    EXPECT_FALSE(fs::exists(record));
}

// Options that are refused cost nothing: the older setup program stays and
// no compiler starts; a build that can go ahead deletes it first.
TEST_F(InstallerBuilderTest, RefusedOptionsKeepTheOlderSetupProgram) {
    const std::string setup = Temp / "setup/Sea.exe", record = Temp / "compiler-args.txt";
    fs::create_directories(Temp.Path() / "setup");
    WriteRecorder(Temp / "iscc", record);
    WriteTools("InstallerCompiler=" + (Temp / "iscc") + "\r\n");
    Type("edtSaverFile", "/out/Sea.scr");
    Type("edtSetupFile", QString::fromStdString(setup));
    struct TCase {
        const char* Field;
        const char* Value;
    };
    // The program group and the shortcut texts become folder and file names, so a slash, a
    // backslash or ".." in them could lead to another place. Each row puts one such value in one
    // field.
    for (const TCase c : {TCase{"EdtProgramGroup", "Games/Sea"}, TCase{"EdtProgramGroup", ".."},
                          TCase{"edtRunSaver", "..\\Run Sea"}, TCase{"edtUninstall", "a/b"}}) {
        SCOPED_TRACE(std::string(c.Field) + " " + c.Value);
        // Written anew for each row, so the comparison below shows that this very file was neither
        // deleted nor replaced.
        WriteWholeFile(setup, "MZ older");
        Messages.Messages.clear();
        // The old text is put back at the end of the row. Without that, the next row would fail
        // because of this value too, and the build after the loop could not succeed.
        const QString kept = W<QLineEdit>(c.Field)->text();
        Type(c.Field, QString::fromUtf8(c.Value));
        Click("Button1");
        ASSERT_EQ(Messages.Messages.size(), 1u);
        EXPECT_TRUE(Messages.Last().startsWith("The installer script could not be written."));
        EXPECT_EQ(ReadWholeFile(setup), "MZ older");
        // The record is absent, so the refusal came before the compiler was started.
        EXPECT_FALSE(fs::exists(record));
        Type(c.Field, kept);
    }
    Messages.Messages.clear();
    Click("Button1");
    EXPECT_TRUE(Messages.Messages.empty()) << Messages.Last().toStdString();
    EXPECT_FALSE(fs::exists(setup));
    EXPECT_EQ(RecordedArguments(record), std::vector<std::string>{Dialog->ScriptPath()});
}

// The build page's way in: presets, then the options file, shown, saved.
TEST(InstallerBuilderEntry, PresetsThenOptionsFileThenSavedOnClose) {
    // This test has no fixture, so it sets up the application itself, before the first widget, and
    // keeps its own folder and message recorder.
    EnsureApplication();
    TTempDir temp;
    TMessageRecorder messages;
    const std::string optionsFile = temp / "My.ws1";
    const TInstallerBuilderPresets presets{"/x/My.Saver.scr", "/x/setup/My.Saver.exe", "My", "Acme", "https://acme.example"};

    // Registered before the call below, which returns only after the dialog has been closed. The
    // checks inside run while it is open, and they must close it or the test would hang.
    WhenModal<TfmBuildInstaller>([](TfmBuildInstaller* dialog) {
        EXPECT_EQ(dialog->SaverFile(), "/x/My.Saver.scr");
        EXPECT_EQ(dialog->SetupFile(), "/x/setup/My.Saver.exe");
        const TInstallerOptions o = dialog->Options();
        // The presets carry a program name, a company and an address; group and shortcut texts are
        // made from them. "My" gives "Run My", and "Acme" gives "Visit Acme's website".
        EXPECT_EQ(o.ProgName, "My");
        EXPECT_EQ(o.ProgGroup, "My");
        EXPECT_EQ(o.RunScreensaverText, "Run My");
        EXPECT_EQ(o.ConfigureScreensaverText, "Configure My");
        EXPECT_EQ(o.VisitWebsiteText, "Visit Acme's website");
        EXPECT_EQ(o.WebsiteURL, "https://acme.example");
        EXPECT_EQ(o.UninstallText, "Uninstall My");
        auto* version = dialog->findChild<QLineEdit*>("edtProgVer");
        version->setFocus();
        QTest::keyClicks(version, "3.1");
        QTest::mouseClick(dialog->findChild<QAbstractButton*>("Button3"), Qt::LeftButton);
    });
    ShowInstallerBuilder(presets, optionsFile, nullptr, temp.Path().string() + "/");
    ASSERT_TRUE(FileExists(optionsFile));  // saved though closed with "Close"

    // Next time the stored values win over the page's presets.
    WhenModal<TfmBuildInstaller>([](TfmBuildInstaller* dialog) {
        // The second call passes "Other" as the name, so finding "My" shows that the options file
        // is read after the presets are set.
        EXPECT_EQ(dialog->Options().ProgName, "My");
        EXPECT_EQ(dialog->Options().ProgVer, "3.1");
        EXPECT_EQ(dialog->SetupFile(), "/y/setup/Other.exe");  // files are not options
        dialog->reject();
    });
    ShowInstallerBuilder({"/y/Other.scr", "/y/setup/Other.exe", "Other", "", ""}, optionsFile, nullptr,
                         temp.Path().string() + "/");
    // Neither opening without an options file nor opening with a good one may bring up a message.
    EXPECT_TRUE(messages.Messages.empty());

    // A damaged file: a message, and the window still opens with the presets.
    WriteWholeFile(optionsFile, "garbage");
    WhenModal<TfmBuildInstaller>([](TfmBuildInstaller* dialog) {
        // With the file refused, the name from the presets stays. This check runs inside the
        // dialog, so it also shows that the window opened in spite of the message.
        EXPECT_EQ(dialog->Options().ProgName, "Other");
        dialog->reject();
    });
    ShowInstallerBuilder({"/y/Other.scr", "/y/setup/Other.exe", "Other", "", ""}, optionsFile, nullptr,
                         temp.Path().string() + "/");
    // The count covers all three openings, so the damaged file is reported once and the other two
    // stayed silent.
    ASSERT_EQ(messages.Messages.size(), 1u);
    EXPECT_TRUE(messages.Last().contains("is damaged"));
}


}  // namespace
