// The standalone screensaver's configuration dialog, driven headless: the
// settings it shows ("X.ini" beside the program, else the user's copy) and
// writes (the user's copy), Cancel leaving
// the file untouched, a speed outside the table kept, a file that cannot be
// written, a payload that cannot be read, the animated preview and its
// sound.
#include "FConfig.h"
#include "FileUtil.h"
#include "FrameWidget.h"
#include "IniFile.h"
#include "ReadOnlyFolder.h"
#include "RillSaverSettings.h"
#include "RillSaverTestKit.h"
#include "uAnimEngine.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include <optional>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

using namespace rstest;

namespace {

class RillSaverConfig : public ::testing::Test {
protected:
    void SetUp() override { App(); }

    std::string Program(bool withSound = false) {
        TProject p;
        FillWaterScene(p);
        std::vector<std::string> files{SaveProject(Dir, p)};
        if (withSound) {
            files.push_back(Dir / "brook.wav");
            WriteWav(files.back(), 500);
        }
        return MakeProgram(Dir, "X", files);
    }

    // The dialog of program started as startedAs (by default "X.scr" beside it).
    std::unique_ptr<TfmCOnfig> Open(const std::string& program, const std::string& startedAs = {}) {
        TRillSaverOptions o;
        o.StartedAs = startedAs.empty() ? Dir / "X.scr" : startedAs;
        o.ProgramFile = program;
        auto d = std::make_unique<TfmCOnfig>(o);
        d->show();
        return d;
    }

    // The settings beside the program, and the user's copy the dialog writes.
    std::string Ini() const { return Dir / "X.ini"; }
    std::string Own() const { return RillSaverSettingsFile(Dir / "X.scr").Own(); }

    TTempDir Dir{true};
};

}  // namespace

TEST_F(RillSaverConfig, ShowsProjectAndDefaultsWithoutSettingsFile) {
    auto d = Open(Program());
    EXPECT_EQ(d->windowTitle(), QString("Configuration"));
    EXPECT_EQ(d->lblTitle->text(), QString("Evening Lake"));
    EXPECT_EQ(d->lblDesc->text(), QString("Calm water"));
    EXPECT_EQ(d->imgPreview->width(), 243);
    EXPECT_EQ(d->imgPreview->height(), 180);
    EXPECT_EQ(d->tbSpeed->minimum(), 0);
    EXPECT_EQ(d->tbSpeed->maximum(), 20);
    EXPECT_EQ(d->tbSpeed->value(), 10);
    EXPECT_TRUE(d->cbStretch->isChecked());
    EXPECT_FALSE(d->cbProportional->isChecked());
    EXPECT_TRUE(d->cbProportional->isEnabled());
    EXPECT_TRUE(d->cbSound->isChecked());
    EXPECT_FALSE(d->CheckBox1->isChecked());
    // The still picture fills the preview; the project file is gone, the
    // project stays in memory.
    ASSERT_EQ(d->PreviewBuffer.Width(), 243);
    EXPECT_NE(d->PreviewBuffer.Pixel(200, 20), 0u);
    EXPECT_TRUE(TempFolderContent().empty());
    EXPECT_TRUE(d->Project->Loaded);
    EXPECT_FALSE(FileExists(Ini()));  // showing writes nothing
    EXPECT_FALSE(FileExists(Own()));
}

TEST_F(RillSaverConfig, OkWritesTheFourKeys) {
    WriteWholeFile(Ini(), "; kept\r\n[Config]\r\nSpeed=100\r\nStretch=1\r\nProportional=1\r\nSound=0\r\n");
    auto d = Open(Program());
    EXPECT_EQ(d->tbSpeed->value(), 10);
    EXPECT_TRUE(d->cbProportional->isChecked());
    EXPECT_FALSE(d->cbSound->isChecked());
    d->tbSpeed->setValue(15);  // 200 %
    EXPECT_EQ(d->Project->Speed, 200);
    // Unticking Stretch disables Proportional but keeps its tick.
    d->cbStretch->click();
    EXPECT_FALSE(d->cbProportional->isEnabled());
    EXPECT_TRUE(d->cbProportional->isChecked());
    d->cbSound->click();
    d->OK->click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_FALSE(d->isVisible());
    // The user's copy starts from the one beside the program, which stays.
    EXPECT_EQ(ReadWholeFile(Own()),
              "; kept\r\n[Config]\r\nSpeed=200\r\nStretch=0\r\nProportional=1\r\nSound=1\r\n");
    EXPECT_EQ(ReadWholeFile(Ini()), "; kept\r\n[Config]\r\nSpeed=100\r\nStretch=1\r\nProportional=1\r\nSound=0\r\n");
}

TEST_F(RillSaverConfig, OkOnANewFileWritesTheKeysInOrder) {
    auto d = Open(Program());
    d->OK->click();
    TIniFile ini(Own());
    EXPECT_EQ(ini.ReadSection("Config"), (std::vector<std::string>{"Speed", "Stretch", "Proportional", "Sound"}));
    EXPECT_EQ(ini.ReadString("Config", "Speed", ""), "100");
    EXPECT_EQ(ini.ReadString("Config", "Stretch", ""), "1");
    EXPECT_EQ(ini.ReadString("Config", "Proportional", ""), "0");
    EXPECT_EQ(ini.ReadString("Config", "Sound", ""), "1");
}

TEST_F(RillSaverConfig, CancelLeavesTheFileByteIdentical) {
    const std::string before = "[Config]\r\nSpeed=45\r\n  Stretch = 0\r\n; note\r\nSound=1\r\n\r\n[Other]\r\nx=y\r\n";
    WriteWholeFile(Ini(), before);
    auto d = Open(Program());
    d->tbSpeed->setValue(20);
    d->cbStretch->click();
    d->cbSound->click();
    d->CheckBox1->click();
    d->Button1->click();
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_EQ(ReadWholeFile(Ini()), before);
    EXPECT_FALSE(FileExists(Own()));
}

TEST_F(RillSaverConfig, SpeedOutsideTheTableIsKeptUnlessTheTrackBarMoves) {
    for (const bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "moved" : "untouched");
        WriteWholeFile(Ini(), "[Config]\r\nSpeed=65\r\n");
        std::filesystem::remove(Own());
        auto d = Open(Program());
        EXPECT_EQ(d->tbSpeed->value(), 0);
        EXPECT_EQ(d->Project->Speed, 100);  // the project's own speed until the track bar moves
        if (touch) {
            d->tbSpeed->setValue(3);
            d->tbSpeed->setValue(0);
        }
        d->OK->click();
        EXPECT_EQ(TIniFile(Own()).ReadInteger("Config", "Speed", 0), touch ? 10 : 65);
    }
}

// Installed where the user cannot write (the screensaver's folder mounted
// read-only, which stops root too, with settings that came with it): a
// speed chosen with the keys, Stretch unticked and OK are shown again at the
// next start; the settings that came with it stay as they were, and what the
// user did not change stays theirs.
TEST_F(RillSaverConfig, AReadOnlyInstallKeepsTheUsersChoices) {
    const std::string folder = Dir / "savers/";
    std::filesystem::create_directories(folder);
    const std::string shipped = "[Config]\r\nSpeed=100\r\nSound=0\r\n";
    WriteWholeFile(folder + "Sea.ini", shipped);
    const std::string program = Program();
    const TReadOnlyFolder readOnly(folder);
    if (!readOnly.Made()) GTEST_SKIP() << readOnly.Why();

    TMessageRecorder messages;
    {
        auto d = Open(program, folder + "Sea.scr");
        d->tbSpeed->setFocus();
        for (int i = 0; i < 5; ++i) QTest::keyClick(d->tbSpeed, Qt::Key_Right);  // 200 %
        QTest::mouseClick(d->cbStretch, Qt::LeftButton, {}, QPoint(8, d->cbStretch->height() / 2));
        QTest::mouseClick(d->OK, Qt::LeftButton);
        EXPECT_EQ(d->result(), QDialog::Accepted);
    }
    auto again = Open(program, folder + "Sea.scr");
    EXPECT_EQ(again->tbSpeed->value(), 15);
    EXPECT_FALSE(again->cbStretch->isChecked());
    EXPECT_FALSE(again->cbSound->isChecked());
    EXPECT_TRUE(messages.Texts.empty()) << messages.Texts.front();
    EXPECT_EQ(ReadWholeFile(folder + "Sea.ini"), shipped);
}

TEST_F(RillSaverConfig, SettingsThatCannotBeWrittenSaySoAndKeepTheDialogOpen) {
    ASSERT_TRUE(std::filesystem::create_directories(Own()));  // a folder where the file should be
    TMessageRecorder messages;
    auto d = Open(Program());
    d->OK->click();
    ASSERT_EQ(messages.Texts.size(), 1u);
    EXPECT_EQ(messages.Texts[0].rfind("The settings could not be saved.", 0), 0u) << messages.Texts[0];
    EXPECT_TRUE(d->isVisible());
    EXPECT_NE(d->result(), QDialog::Accepted);
}

TEST_F(RillSaverConfig, PreviewAnimatesAndStopsOnSpeedChangeOrReset) {
    auto d = Open(Program());
    const TBitmap32 still = [&] { TBitmap32 b; b.Assign(d->PreviewBuffer); return b; }();
    d->CheckBox1->click();
    EXPECT_TRUE(d->tmrAnim.isActive());
    EXPECT_EQ(d->tmrAnim.interval(), 1);
    // A loaded machine may show the first moving frame late: wait for it.
    const auto moved = [&] { return std::memcmp(still.Bits(), d->PreviewBuffer.Bits(), still.ByteCount()) != 0; };
    for (int waited = 0; waited < 5000 && !moved(); waited += 20) QTest::qWait(20);
    EXPECT_TRUE(moved());
    // A speed change unticks Auto Preview and stops it.
    d->tbSpeed->setValue(12);
    EXPECT_FALSE(d->CheckBox1->isChecked());
    EXPECT_FALSE(d->tmrAnim.isActive());
    EXPECT_EQ(d->Project->Speed, 140);
    // Ticking again restarts at the new speed.
    d->CheckBox1->click();
    EXPECT_TRUE(d->tmrAnim.isActive());
    EXPECT_EQ(d->Engine->SpeedPercent(), 140);
    // Reset: back to 100 % and stopped.
    d->SpeedButton1->click();
    EXPECT_EQ(d->tbSpeed->value(), 10);
    EXPECT_FALSE(d->CheckBox1->isChecked());
    EXPECT_FALSE(d->tmrAnim.isActive());
    EXPECT_EQ(d->Project->Speed, 100);
}

TEST_F(RillSaverConfig, SoundBoxPlaysTheFirstSoundWhilePreviewing) {
    WriteWholeFile(Ini(), "[Config]\r\nSound=0\r\n");
    auto d = Open(Program(true));
    ASSERT_FALSE(d->SoundTempFile.empty());
    EXPECT_EQ(d->SoundTempFile.rfind(GetTempDir(), 0), 0u);
    EXPECT_EQ(ReadWholeFile(d->SoundTempFile), ReadWholeFile(Dir / "brook.wav"));
    // Outside the preview the box plays nothing.
    d->cbSound->click();
    EXPECT_FALSE(d->SoundPreviewPlaying());
    d->cbSound->click();
    d->CheckBox1->click();
    d->cbSound->click();
    EXPECT_TRUE(d->SoundPreviewPlaying());
    d->cbSound->click();
    EXPECT_FALSE(d->SoundPreviewPlaying());
    d->cbSound->click();
    EXPECT_TRUE(d->SoundPreviewPlaying());
    d->CheckBox1->click();  // stopping the preview stops its sound
    EXPECT_FALSE(d->SoundPreviewPlaying());
    d->Button1->click();
    EXPECT_TRUE(TempFolderContent().empty());
}

TEST_F(RillSaverConfig, UnreadablePayloadSaysSoAndEnds) {
    const std::string garbage = Dir / "garbage.ovp";
    WriteWholeFile(garbage, "not a project");
    const std::string none = Dir / "none.bin";
    WriteWholeFile(none, "no payload here");
    for (const std::string& program : {MakeProgram(Dir, "damaged", {garbage}), none}) {
        SCOPED_TRACE(program);
        TMessageRecorder messages;
        auto d = Open(program);
        QSignalSpy terminate(d.get(), &TfmCOnfig::Terminate);
        EXPECT_TRUE(d->TerminateRequested);
        QCoreApplication::processEvents();
        EXPECT_EQ(messages.Texts, std::vector<std::string>{"Data file corrupted."});
        EXPECT_EQ(terminate.count(), 1);
        EXPECT_TRUE(d->lblTitle->text().isEmpty());
        d->reject();
        EXPECT_TRUE(TempFolderContent().empty());
    }
}

// The usual temporary folder's name taken by someone else (a link): the
// files go to a private folder beside it, never through the link.
TEST_F(RillSaverConfig, ATakenTemporaryFolderNameDoesNotStopTheDialog) {
    const std::string program = Program();
    const std::string temp = GetTempDir();
    std::filesystem::remove_all(temp);
    std::filesystem::create_directory(Dir / "elsewhere");
    std::filesystem::create_directory_symlink(Dir / "elsewhere", temp.substr(0, temp.size() - 1));
    TMessageRecorder messages;
    testing::internal::CaptureStderr();
    auto d = Open(program);
    QCoreApplication::processEvents();
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(messages.Texts.empty()) << messages.Texts[0];
    EXPECT_FALSE(d->TerminateRequested);
    EXPECT_TRUE(std::filesystem::is_empty(Dir / "elsewhere"));
}

// A temporary folder that cannot be had at all, or cannot take the files
// (full: here the file-size limit), stops the extraction with the reason.
TEST_F(RillSaverConfig, TemporaryFolderThatCannotBeUsedStopsTheExtraction) {
    const std::string program = Program();
    const struct {
        const char* Case;
        bool Full;
        const char* Says;
    } cases[] = {
        {"no folder can be made", false, "Not a directory"},
        {"full", true, "File too large"},
    };
    for (const auto& c : cases) {
        const std::string tmpdir = std::getenv("TMPDIR");
        const std::string notAFolder = Dir / "not a folder";
        WriteWholeFile(notAFolder, "x");
        if (!c.Full) setenv("TMPDIR", notAFolder.c_str(), 1);
        TMessageRecorder messages;
        std::unique_ptr<TfmCOnfig> d;
        {
            std::optional<TFileSizeLimit> full;
            if (c.Full) full.emplace(256);
            d = Open(program);
        }
        setenv("TMPDIR", tmpdir.c_str(), 1);
        QCoreApplication::processEvents();
        ASSERT_EQ(messages.Texts.size(), 1u) << c.Case;
        EXPECT_EQ(messages.Texts[0].rfind("Unable to extract datafile.\n", 0), 0u) << c.Case << ": " << messages.Texts[0];
        EXPECT_NE(messages.Texts[0].find(c.Says), std::string::npos) << c.Case << ": " << messages.Texts[0];
        EXPECT_TRUE(d->TerminateRequested) << c.Case;
    }
}
