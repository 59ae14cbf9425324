// The video export dialog as a user drives it: what it opens with, the
// sizes, the video a Create writes (read back with libavformat), the
// compressor choice, Cancel, the overwrite question, refused sizes, the
// settings file, and the engine put back on every way out.
#include "FCreateAVI.h"

#include "AviTestKit.h"
#include "ExportTestKit.h"
#include "FAVIProgress.h"
#include "IniFile.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using namespace avitest;
using namespace exporttest;

namespace {

namespace fs = std::filesystem;

// Fixture for the dialog tests: Open builds a scene and a dialog on it, Build drives a Create to
// its end, and Ini reads back what was stored. The folders, the message recorder and the list of
// opened videos last for a whole test, so tests that loop over rows carry their settings file and
// messages from row to row unless they reset them.
class CreateAVI : public testing::Test {
protected:
    void SetUp() override { EnsureApplication(); }
    // Closing comes before destroying because the close puts the engine back and writes the
    // settings, which needs Scene and Work still alive. It also covers a test that an ASSERT ended
    // early with the dialog open.
    void TearDown() override {
        if (Dlg) Dlg->close();
        Dlg.reset();
    }

    // Shows the dialog on a w x h project, settings in the test's folder.
    TfmCreateAVI* Open(int w, int h, int weatherType = 0) {
        // The previous scene is destroyed here while the previous dialog object still exists, so a
        // test that calls Open in a loop closes the dialog at the end of each round.
        Scene = std::make_unique<TStudioScene>(w, h, weatherType);
        Dlg = std::make_unique<TfmCreateAVI>(nullptr, Scene->Engine, TUserFile(Work / "GDStudio.ini"));
        // Stands in for the system's viewer: the path is recorded and ViewerOpens is read at the
        // time of the call, so a test may set it before or after Open.
        Dlg->SetFileOpener([this](const std::string& path) {
            Opened.push_back(path);
            return ViewerOpens;
        });
        Dlg->show();
        return Dlg.get();
    }

    // Looks the control up by object name and type. A wrong name or type gives null and a
    // non-fatal failure, because ASSERT cannot be used in a function that returns a value; callers
    // use the result without a check.
    template <class T>
    T* Child(const char* name) {
        T* w = Dlg->findChild<T*>(name);
        EXPECT_TRUE(w) << name;
        return w;
    }

    // Create to the file name in the test's folder; waits for the build.
    void Build(const std::string& name) {
        // The build goes on after CreateTo returns, hence the wait. A timeout here leaves only
        // Build, not the test that called it.
        CreateTo(Dlg.get(), "Button4", Work / name);
        ASSERT_TRUE(WaitFor([this] { return !Dlg->Building(); }));
    }

    // Opens the file anew on each call, so it sees what the dialog has written so far. The default
    // text tells a key that was never written from one stored empty.
    std::string Ini(const char* key) const {
        return TIniFile(Work / "GDStudio.ini").ReadString("AVI", key, "<missing>");
    }

    TTempDir Dir{true};  // the system's folders
    TTempDir Work;       // the videos and the settings
    // Collects the texts shown and answers the questions: first from Answers, and with none queued
    // the overwrite question gets Yes.
    TMessageRecorder Messages;
    std::unique_ptr<TStudioScene> Scene;
    // Declared after Scene so that it is destroyed first: the dialog was given the scene's engine.
    std::unique_ptr<TfmCreateAVI> Dlg;
    std::vector<std::string> Opened;
    bool ViewerOpens = true;  // what the file opener answers
};

// Each control is announced by its own label; the two size edits, which
// share the one label "x", by the side each holds.
TEST_F(CreateAVI, ControlsCarryTheNamesOfTheirLabels) {
    Open(640, 480);
    const std::pair<const char*, const char*> named[] = {
        {"Edit1", "Width"},      {"Edit2", "Height"},        {"tbSpeed", "Animation Speed"},
        {"spFPS", "Frame/Sec"}, {"spLength", "AVI Length"}, {"cbbCodec", "Video Compressor"},
    };
    for (const auto& [control, name] : named) EXPECT_EQ(AnnouncedName(Child<QWidget>(control)), name) << control;
}

// The rows of a decoded BGRA frame from y0 to y1 equal those of another.
bool SameRows(const TDecodedPlanes& a, const TDecodedPlanes& b, int y0, int y1) {
    // Both frames must have the same width and a single packed plane, since the row length of the
    // first serves for both. The end row is exclusive: at 320 BGRA pixels a row is 1280 bytes, so
    // rows 0 to 116 compare 148480 bytes.
    const size_t row = size_t(a.RowBytes[0]);
    return std::memcmp(a.Planes[0].data() + row * size_t(y0), b.Planes[0].data() + row * size_t(y0),
                       row * size_t(y1 - y0)) == 0;
}

TEST_F(CreateAVI, OpensWithTheDefaultsAndWritesTheVideo) {
    // The defaults show only without a settings file, so this guards the whole list of checks
    // below.
    ASSERT_FALSE(fs::exists(Work / "GDStudio.ini"));
    Open(640, 480);
    EXPECT_EQ(Dlg->windowTitle(), "Build Video");
    EXPECT_TRUE(Child<QRadioButton>("RadioButton1")->isChecked());
    EXPECT_EQ(Child<QRadioButton>("RadioButton1")->text(), "Fit to 320x240");
    EXPECT_EQ(Child<QLabel>("lblImgSize")->text(), "Video Resolution : 320x240");
    EXPECT_EQ(Child<QLineEdit>("Edit1")->text(), "320");
    EXPECT_EQ(Child<QLineEdit>("Edit2")->text(), "240");
    EXPECT_FALSE(Child<QLineEdit>("Edit1")->isEnabled());
    EXPECT_EQ(Child<QSpinBox>("spFPS")->value(), 30);
    EXPECT_EQ(Child<QSpinBox>("spLength")->value(), 10);
    EXPECT_EQ(Child<QSlider>("tbSpeed")->value(), 6);
    EXPECT_TRUE(Child<QCheckBox>("CheckBox2")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>("cbView")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>("cbProportional")->isChecked());
    EXPECT_EQ(Child<QComboBox>("cbbCodec")->currentIndex(), 0);
    EXPECT_EQ(Child<QComboBox>("cbbCodec")->currentText(), "(Don't use compressor)");
    // While the dialog is open the engine advances by frames and not by the clock; the close at
    // the end of the test must bring the clock back.
    EXPECT_FALSE(Scene->Engine.TimeBased());
    ASSERT_TRUE(WaitFor([this] { return Dlg->Previewing(); }, 5000));

    Build("video.avi");
    const std::string path = Work / "video.avi";
    // The exact list also proves that no overwrite question came up for a new file name.
    ASSERT_EQ(Messages.Texts, std::vector<std::string>{"File video.avi has been successfully created."});
    EXPECT_EQ(Opened, std::vector<std::string>{path});
    EXPECT_EQ(FilesIn(Work.Path()).size(), 2u);  // the video and the settings
    const TVideoInfo v = ProbeVideo(path, true);
    EXPECT_EQ(v.Format, "avi");
    EXPECT_EQ(v.Codec, "rawvideo");
    EXPECT_EQ(v.PixelFormat, "bgra");
    EXPECT_EQ(v.Width, 320);
    EXPECT_EQ(v.Height, 240);
    EXPECT_EQ(v.FrameRate.num, 30);
    EXPECT_EQ(v.FrameRate.den, 1);
    // Both ends of the ten seconds are written: 30 x 10 steps plus the first frame make 301,
    // numbered 0 to 300.
    EXPECT_EQ(v.StreamFrames, 301);
    ASSERT_EQ(v.Frames.size(), 301u);
    // The water fills the lower half: the first and last frames match above
    // it (the smoothing reaches a row or two into it) and differ in it.
    EXPECT_TRUE(SameRows(v.Frames[0], v.Frames[300], 0, 116));
    // Rows 116 to 123, around the waterline at 120, are in neither comparison, so a small change
    // in the smoothing does not break the test.
    EXPECT_FALSE(SameRows(v.Frames[0], v.Frames[300], 124, 240));
    // The preview runs again after the build.
    EXPECT_TRUE(WaitFor([this] { return Dlg->Previewing(); }, 5000));

    Dlg->close();
    EXPECT_TRUE(Scene->Engine.TimeBased());
    EXPECT_EQ(Scene->Engine.SpeedPercent(), 100);
    // Values are compared as the text in the file: switches as 1 or 0, the size choice counted
    // from 0, and the compressor as its code rather than the text in the list.
    const std::pair<const char*, const char*> keys[] = {
        {"AutoView", "1"}, {"FPS", "30"},    {"Height", "240"}, {"Length", "10"}, {"Proportional", "1"},
        {"SizeIdx", "0"},  {"WaterSpeed", "6"}, {"Weather", "1"}, {"Width", "320"}, {"Codec", "DIB"},
    };
    for (const auto& [key, value] : keys) EXPECT_EQ(Ini(key), value) << key;
}

// A fixed choice scales the picture into its box and keeps the shape: 1280x720 at width 640 gives
// 640 x 720 / 1280 = 360, while the upright 480x640 is bound by the height, 480 x 240 / 640 = 180.
// The label shows that size as it is; VideoWidth and VideoHeight give the even size that is
// stored, so 639 becomes 640.
TEST_F(CreateAVI, SizesFollowThePicture) {
    struct TCase {
        int w, h;
        const char* radio;
        const char* label;
        int videoW, videoH;
    } cases[] = {
        {640, 480, "RadioButton1", "Video Resolution : 320x240", 320, 240},
        {640, 480, "RadioButton2", "Video Resolution : 640x480", 640, 480},
        {1280, 720, "RadioButton2", "Video Resolution : 640x360", 640, 360},
        {1280, 720, "RadioButton1", "Video Resolution : 320x180", 320, 180},
        {639, 480, "RadioButton2", "Video Resolution : 639x480", 640, 480},  // odd: stored even
        {480, 640, "RadioButton1", "Video Resolution : 180x240", 180, 240},
        {641, 481, "RadioButton1", "Video Resolution : 320x240", 320, 240},  // 4:3 or wider: width 320
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " " + c.radio);
        Open(c.w, c.h);
        // Going through the custom size first makes the next click a real change, since the wanted
        // button may already be on from the defaults or from the row before. It also enables the
        // edits, so the check below proves that a fixed size disables them again.
        Click(Dlg.get(), "RadioButton4");
        Click(Dlg.get(), c.radio);
        EXPECT_EQ(Child<QLabel>("lblImgSize")->text().toStdString(), c.label);
        EXPECT_EQ(Dlg->VideoWidth(), c.videoW);
        EXPECT_EQ(Dlg->VideoHeight(), c.videoH);
        EXPECT_FALSE(Child<QLineEdit>("Edit1")->isEnabled());
        Dlg->close();
    }
}

TEST_F(CreateAVI, CustomSizeAsTyped) {
    Open(640, 480);
    Click(Dlg.get(), "RadioButton4");
    EXPECT_TRUE(Child<QLineEdit>("Edit1")->isEnabled());
    EXPECT_TRUE(Child<QCheckBox>("cbProportional")->isEnabled());
    // Digits only; the height follows the width (301 x 480 / 640 = 225.75).
    TypeInto(Dlg.get(), "Edit1", "3x0-1");
    EXPECT_EQ(Child<QLineEdit>("Edit1")->text(), "301");
    EXPECT_EQ(Child<QLineEdit>("Edit2")->text(), "226");
    EXPECT_EQ(Child<QLabel>("lblImgSize")->text(), "Video Resolution : 301x226");
    // The label keeps the typed 301, but an odd side is stored one pixel larger; 226 is even and
    // stays.
    EXPECT_EQ(Dlg->VideoWidth(), 302);
    // The width follows the height (100 x 640 / 480 = 133.3).
    TypeInto(Dlg.get(), "Edit2", "100");
    EXPECT_EQ(Child<QLineEdit>("Edit1")->text(), "133");
    EXPECT_EQ(Dlg->VideoWidth(), 134);
    EXPECT_EQ(Dlg->VideoHeight(), 100);
    // Emptied, the height waits for a number; free proportions take both.
    TypeInto(Dlg.get(), "Edit2", "");
    // An unfinished entry brings no message while typing; a bad size is reported only when Create
    // is pressed. The width keeps its 133 meanwhile, as the next label shows.
    EXPECT_TRUE(Messages.Texts.empty());
    Click(Dlg.get(), "cbProportional");
    TypeInto(Dlg.get(), "Edit2", "50");
    EXPECT_EQ(Child<QLabel>("lblImgSize")->text(), "Video Resolution : 133x50");
    Dlg->close();
    EXPECT_EQ(Ini("SizeIdx"), "2");
    // The settings keep the number as typed, not the even 134 of the video.
    EXPECT_EQ(Ini("Width"), "133");
    EXPECT_EQ(Ini("Height"), "50");
    EXPECT_EQ(Ini("Proportional"), "0");
}

TEST_F(CreateAVI, RefusedSizesAskForNoFile) {
    struct TCase {
        const char* name;
        QString width, height;
        bool proportional;
    } cases[] = {
        {"width 0", "0", "240", false},
        {"empty width", "", "240", false},
        {"empty height", "320", "", false},
        {"beyond the picture limit", "70000", "", true},  // 70000 x 52500
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        Messages.Texts.clear();
        fs::remove(Work / "GDStudio.ini");  // each row from the defaults
        Open(640, 480);
        Click(Dlg.get(), "RadioButton4");
        // With proportions kept, typing one side rewrites the other, and the pair in the row would
        // not survive. The last row relies on just that: 70000 x 480 / 640 fills in the height
        // 52500.
        if (!c.proportional) Click(Dlg.get(), "cbProportional");
        TypeInto(Dlg.get(), "Edit1", c.width);
        if (!c.proportional) TypeInto(Dlg.get(), "Edit2", c.height);
        // Must exist before the click, because it counts the file dialogs shown during it.
        TNoSaveDialog watch;
        Click(Dlg.get(), "Button4");
        EXPECT_EQ(watch.Shown, 0);
        ASSERT_EQ(Messages.Texts.size(), 1u);
        // Only one word is checked, so the wording of the refusals may differ from case to case.
        EXPECT_NE(Messages.Texts[0].find("video"), std::string::npos) << Messages.Texts[0];
        EXPECT_FALSE(Dlg->Building());
        EXPECT_TRUE(WaitFor([this] { return Dlg->Previewing(); }, 5000));
        Dlg->close();
        // The settings come from the close just above; a refused size adds no video and no partly
        // written file.
        EXPECT_EQ(FilesIn(Work.Path()), std::vector<std::string>{"GDStudio.ini"});
    }
}

// The stored size choice selects its button and shows its size; one out of
// range selects none and shows no size, and then Create asks the user to
// choose a size before any file, and the choice is kept.
TEST_F(CreateAVI, StoredSizeChoice) {
    const struct {
        const char* stored;
        const char* on;  // null: no button
        const char* shown;
    } cases[] = {
        {"0", "RadioButton1", "Video Resolution : 320x240"},
        {"1", "RadioButton2", "Video Resolution : 640x480"},
        {"2", "RadioButton4", "Video Resolution : 320x240"},  // the stored custom size
        {"3", nullptr, ""},
        {"-1", nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Messages.Texts.clear();
        // Only this key is replaced; the rest of the file stays from the row before. Row "2"
        // therefore expects 320x240 right after a row that showed 640x480: a fixed choice leaves
        // the stored custom size alone.
        TIniFile(Work / "GDStudio.ini").WriteString("AVI", "SizeIdx", c.stored);
        Open(640, 480);
        // The null test comes first, since strcmp must not get a null pointer; for those rows all
        // three buttons must be off.
        for (const char* name : {"RadioButton1", "RadioButton2", "RadioButton4"})
            EXPECT_EQ(Child<QRadioButton>(name)->isChecked(), c.on && std::strcmp(name, c.on) == 0) << name;
        EXPECT_EQ(Child<QLabel>("lblImgSize")->text().toStdString(), c.shown);
        if (!c.on) {
            TNoSaveDialog watch;
            Click(Dlg.get(), "Button4");
            EXPECT_EQ(watch.Shown, 0);
            EXPECT_EQ(Messages.Texts, std::vector<std::string>{"Please choose a size for the video."});
            EXPECT_EQ(Dlg->VideoWidth(), 0);
        }
        Dlg->close();
        // A number out of range goes back into the file unchanged and is not forced into 0 to 2.
        EXPECT_EQ(Ini("SizeIdx"), c.stored);
    }
}

// The stored code is matched without regard to case, and an unknown one falls back to "DIB". The
// code is the item's data; its visible text is a description.
TEST_F(CreateAVI, StoredCompressorIsSelectedByName) {
    struct TCase {
        const char* stored;
        const char* expectedCode;
    } cases[] = {{"ZZZZ", "DIB"}, {"mjpg", "MJPG"}, {"DIB", "DIB"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.stored);
        TIniFile(Work / "GDStudio.ini").WriteString("AVI", "Codec", c.stored);
        Open(320, 240);
        EXPECT_EQ(Child<QComboBox>("cbbCodec")->currentData().toString().toStdString(), c.expectedCode);
        Dlg->close();
    }
}

TEST_F(CreateAVI, MjpegVideo) {
    Open(640, 480);
    auto* codecs = Child<QComboBox>("cbbCodec");
    const int mjpeg = codecs->findData("MJPG");
    // findData gives -1 for a missing code and row 0 is the uncompressed entry, so the one
    // comparison rules out both.
    ASSERT_GT(mjpeg, 0);
    codecs->setFocus();
    // Selection starts at row 0 by default, so the row number is also the number of key presses
    // needed.
    for (int i = 0; i < mjpeg; ++i) QTest::keyClick(codecs, Qt::Key_Down);
    ASSERT_EQ(codecs->currentIndex(), mjpeg);
    TypeNumber(Dlg.get(), "spLength", 1);
    Build("clip.avi");
    const TVideoInfo v = ProbeVideo(Work / "clip.avi");
    EXPECT_EQ(v.Codec, "mjpeg");
    EXPECT_EQ(v.Width, 320);
    EXPECT_EQ(v.Height, 240);
    EXPECT_EQ(v.FrameRate.num, 30);
    EXPECT_EQ(v.FrameRate.den, 1);
    // One second at 30 frames, plus the first: 31.
    EXPECT_EQ(v.StreamFrames, 31);
    EXPECT_EQ(Ini("Codec"), "MJPG");
}

// Cancelled at once, by any of the ways a user has: no video, the old file
// as it was, Create and Close back.
TEST_F(CreateAVI, CancelLeavesTheOldFile) {
    enum TWay { kCancelButton, kEscapeOnProgress, kCloseProgress, kCloseDialog };
    for (TWay way : {kCancelButton, kEscapeOnProgress, kCloseProgress, kCloseDialog}) {
        SCOPED_TRACE(way);
        Messages.Texts.clear();
        const std::string path = Work / "video.avi";
        WriteWholeFile(path, "old video");
        Open(640, 480);
        // Far too long to finish before the cancel: 99999 x 30 + 1 = 2999971 frames.
        TypeNumber(Dlg.get(), "spLength", 99999);
        CreateTo(Dlg.get(), "Button4", path);
        ASSERT_EQ(Messages.Texts.size(), 1u);  // the overwrite question, answered Yes
        // CreateTo returns with the build still running, which is what lets the test reach the
        // progress window and cancel.
        ASSERT_TRUE(Dlg->Building());
        TfmAVIProgress* progress = Dlg->ProgressWindow();
        ASSERT_TRUE(progress && progress->isVisible());
        EXPECT_EQ(progress->windowTitle(), "Build Video");
        // Create and Close stay disabled during a build, so neither a second build nor a close by
        // button can start; Escape on the dialog remains and is the last of the four ways.
        EXPECT_FALSE(Child<QPushButton>("Button4")->isEnabled());
        EXPECT_FALSE(Child<QPushButton>("Button2")->isEnabled());
        switch (way) {
            case kCancelButton: Click(progress, "btnCancel"); break;
            case kEscapeOnProgress: QTest::keyClick(progress, Qt::Key_Escape); break;
            case kCloseProgress: progress->close(); break;
            case kCloseDialog: QTest::keyClick(Dlg.get(), Qt::Key_Escape); break;
        }
        ASSERT_TRUE(WaitFor([this] { return !Dlg->Building(); }));
        EXPECT_EQ(ReadWholeFile(path), "old video");
        EXPECT_EQ(FilesIn(Work.Path()).size(), 2u);  // the old file and the settings
        // Closing the dialog itself cancels without a message: the overwrite question stays the
        // only text, and the engine is already back on the clock.
        if (way == kCloseDialog) {
            EXPECT_FALSE(Dlg->isVisible());
            EXPECT_EQ(Messages.Texts.size(), 1u);
            EXPECT_TRUE(Scene->Engine.TimeBased());
        } else {
            // The overwrite question comes first in the list, so the result is the last text.
            EXPECT_EQ(Messages.Texts.back(), "AVI creation process cancelled.");
            EXPECT_TRUE(Child<QPushButton>("Button4")->isEnabled());
            EXPECT_TRUE(Child<QPushButton>("Button2")->isEnabled());
        }
        // Opened is not cleared between the rounds, so this covers the earlier ones too: a
        // cancelled video goes to no viewer.
        EXPECT_TRUE(Opened.empty());
        Dlg->close();
    }
}

// The progress window goes before the result message and stays away while
// the message waits, after a finished video and after a cancelled one.
TEST_F(CreateAVI, ProgressWindowIsGoneBeforeTheResult) {
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "finished");
        Open(320, 240);
        TypeNumber(Dlg.get(), "spLength", cancel ? 99999 : 1);
        // Has to be in place before Create, so that it is there when the result message appears
        // and can note whether the progress window is still visible.
        TMessageOverProgress watch(Dlg.get());
        CreateTo(Dlg.get(), "Button4", Work / (cancel ? "cancelled.avi" : "video.avi"));
        if (cancel) {
            ASSERT_TRUE(Dlg->ProgressWindow());
            Click(Dlg->ProgressWindow(), "btnCancel");
        }
        ASSERT_TRUE(WaitFor([this] { return !Dlg->Building(); }));
        EXPECT_EQ(watch.Texts, std::vector<std::string>{cancel ? "AVI creation process cancelled."
                                                               : "File video.avi has been successfully created."});
        EXPECT_FALSE(watch.ProgressShown);
        Dlg->close();
    }
}

TEST_F(CreateAVI, DeclinedOverwriteWritesOnlyTheCompressor) {
    const std::string path = Work / "video.avi";
    WriteWholeFile(path, "old video");
    Open(320, 240);
    // Queued beforehand because the question is asked and answered inside CreateTo.
    Messages.Answers.push_back(QMessageBox::No);
    CreateTo(Dlg.get(), "Button4", path);
    ASSERT_EQ(Messages.Texts.size(), 1u);
    EXPECT_EQ(Messages.Texts[0], "File " + path + " already exists.\r\nDo you want to overwrite it?");
    EXPECT_FALSE(Dlg->Building());
    EXPECT_EQ(ReadWholeFile(path), "old video");
    EXPECT_EQ(Ini("Codec"), "DIB");  // stored once the file dialog was confirmed
    EXPECT_EQ(Ini("FPS"), "<missing>");
    EXPECT_TRUE(WaitFor([this] { return Dlg->Previewing(); }, 5000));
    // A cancelled file dialog stores nothing.
    fs::remove(Work / "GDStudio.ini");
    CreateTo(Dlg.get(), "Button4", "");
    // Checked with the dialog still open: the close in TearDown writes the settings and would hide
    // the difference.
    EXPECT_FALSE(fs::exists(Work / "GDStudio.ini"));
}

// H.261 knows only the picture sizes 176x144 and 352x288, so the default 320x240 makes the encoder
// refuse when the build starts. Whether that encoder exists depends on the libavcodec installed,
// hence the skip.
TEST_F(CreateAVI, EncoderThatRefusesTheSize) {
    bool hasH261 = false;
    for (const std::string& e : GetAVICompressorList()) hasH261 = hasH261 || e.rfind("H261=", 0) == 0;
    if (!hasH261) GTEST_SKIP() << "no H.261 encoder";
    // Written before Open, because the dialog takes its compressor from the settings as it opens.
    TIniFile(Work / "GDStudio.ini").WriteString("AVI", "Codec", "H261");
    Open(640, 480);
    ASSERT_EQ(Child<QComboBox>("cbbCodec")->currentData().toString(), "H261");
    Build("video.avi");
    ASSERT_EQ(Messages.Texts.size(), 1u);
    EXPECT_EQ(Messages.Texts[0],
              "Building video failed.\r\nError message: compression is not supported for this type of data\r\n"
              "This error can be due to:\r\n"
              "- The resolution that you set is beyond the min and max resolution allowed by codec.\r\n"
              "- The codec that you choose is not compatible with the image format.\r\n"
              "Please try changing the resolution first, if the error still occurs use different codec.");
    EXPECT_FALSE(fs::exists(Work / "video.avi"));
    EXPECT_TRUE(WaitFor([this] { return Dlg->Previewing(); }, 5000));
}

// The slider sets a percentage at 30 frames a second (position 0 gives 30, 6 gives 100, 12 gives
// 300), which is scaled by 30 / rate and rounded. So 15 frames at position 12 give 300 x 2 = 600,
// and 1 frame at position 0 gives 30 x 30 = 900.
TEST_F(CreateAVI, SpeedFollowsFrameRateAndPosition) {
    EXPECT_EQ(TfmCreateAVI::EngineSpeed(30, 6), 100);
    EXPECT_EQ(TfmCreateAVI::EngineSpeed(15, 12), 600);
    EXPECT_EQ(TfmCreateAVI::EngineSpeed(30, 0), 30);
    EXPECT_EQ(TfmCreateAVI::EngineSpeed(1, 0), 900);
    EXPECT_EQ(TfmCreateAVI::EngineSpeed(7, 6), 429);  // 428.57

    Open(320, 240);
    TypeNumber(Dlg.get(), "spFPS", 15);
    auto* speed = Child<QSlider>("tbSpeed");
    speed->setFocus();
    QTest::keyClick(speed, Qt::Key_End);
    EXPECT_EQ(speed->value(), 12);
    // Polled rather than read at once, so the engine may take the new speed in a later event.
    EXPECT_TRUE(WaitFor([this] { return Scene->Engine.SpeedPercent() == 600; }, 5000));
    // Put back as found when the dialog closes.
    Dlg->close();
    EXPECT_EQ(Scene->Engine.SpeedPercent(), 100);
    EXPECT_EQ(Ini("FPS"), "15");
    EXPECT_EQ(Ini("WaterSpeed"), "12");
}

TEST_F(CreateAVI, UnwritableSettingsRestoreTheEngineFirst) {
    // A settings "folder" that is a file: no write can succeed, not even as root.
    const std::string notAFolder = Work / "file";
    WriteWholeFile(notAFolder, "");
    // Built by hand instead of through Open, which would put the settings into the working folder.
    Scene = std::make_unique<TStudioScene>(320, 240);
    Dlg = std::make_unique<TfmCreateAVI>(nullptr, Scene->Engine, TUserFile(notAFolder + "/GDStudio.ini"));
    bool timeBasedAtMessage = false;
    QString message;
    // Replaces the recorder for this test to sample the engine at the moment the message appears;
    // read after the close, the value would not show which came first.
    const TMessageBoxHandler previous =
        SetMessageBoxHandler([&](TDlgKind, const QString& text, QMessageBox::StandardButtons) {
            message = text;
            timeBasedAtMessage = Scene->Engine.TimeBased();
            return QMessageBox::Ok;
        });
    Dlg->show();
    // Without this the later check would prove nothing, as the engine could have been on the clock
    // all along.
    EXPECT_FALSE(Scene->Engine.TimeBased());
    Click(Dlg.get(), "Button2");
    // The handler refers to local variables, so the earlier one goes back before they end and
    // before TearDown closes the dialog.
    SetMessageBoxHandler(previous);
    EXPECT_EQ(message.toStdString(), "Unable to write to " + notAFolder + "/GDStudio.ini");
    EXPECT_TRUE(timeBasedAtMessage);
    // A failed write is reported but does not keep the dialog open.
    EXPECT_FALSE(Dlg->isVisible());
}

// A finished video that no viewer opens is reported after the success.
TEST_F(CreateAVI, AVideoNoViewerOpensIsReported) {
    ViewerOpens = false;
    Open(320, 240);
    TypeNumber(Dlg.get(), "spLength", 1);
    Build("lake.avi");
    const std::string path = Work / "lake.avi";
    EXPECT_EQ(Opened, std::vector<std::string>{path});
    EXPECT_EQ(Messages.Texts, (std::vector<std::string>{"File lake.avi has been successfully created.",
                                                        "The video " + path + " could not be opened."}));
    // The kind belongs to the last message, the one about the viewer.
    EXPECT_EQ(Messages.LastKind(), TDlgKind::Error);
    EXPECT_TRUE(fs::exists(path));
}

TEST_F(CreateAVI, WeatherGoesIntoTheVideoWhenAsked) {
    // A stored 0 leaves CheckBox2 off, and it is in this state that the flakes are expected in the
    // video.
    TIniFile(Work / "GDStudio.ini").WriteString("AVI", "Weather", "0");
    Open(320, 240, 1);  // snow
    EXPECT_FALSE(Child<QCheckBox>("CheckBox2")->isChecked());
    // Viewing is on by default, so one click turns it off and no video reaches the opener.
    Click(Dlg.get(), "cbView");
    TypeNumber(Dlg.get(), "spLength", 1);
    Build("snow.avi");
    EXPECT_TRUE(Opened.empty());
    // The sky is still but the flakes fall through it.
    const TVideoInfo v = ProbeVideo(Work / "snow.avi", true);
    ASSERT_EQ(v.Frames.size(), 31u);
    // Rows 0 to 115 are the ones that match in the default test, which has no weather; a
    // difference here can only come from the snow.
    EXPECT_FALSE(SameRows(v.Frames[0], v.Frames[30], 0, 116));
}

TEST(AVIProgress, ElapsedAndEstimatedTime) {
    EnsureApplication();
    // The window takes its time from this variable, so the test sets the durations itself and
    // waits only for the labels to refresh. A start other than zero shows that elapsed time is
    // counted from Begin.
    int64_t now = 5000;
    TfmAVIProgress progress(nullptr, [&] { return now; });
    progress.setWindowTitle("Build GIF");
    progress.FileName = "/videos/sea.gif";
    progress.show();
    progress.Begin(300, 0);
    auto* elapsed = progress.findChild<QLabel*>("lblElapsed");
    auto* estimate = progress.findChild<QLabel*>("lblEstTime");
    EXPECT_EQ(progress.findChild<QLabel*>("lblFile")->text(), "/videos/sea.gif");
    EXPECT_FALSE(progress.findChild<QLabel*>("img1")->isVisible());
    EXPECT_TRUE(progress.findChild<QLabel*>("img2")->isVisible());
    now += 4000;
    ASSERT_TRUE(WaitFor([&] { return elapsed->text() == "00:00:04"; }, 5000));
    EXPECT_EQ(estimate->text(), "--:--:--");  // no frame written yet
    progress.SetPosition(30);
    now += 6000;
    ASSERT_TRUE(WaitFor([&] { return elapsed->text() == "00:00:10"; }, 5000));
    // The estimate is the whole duration, not what is left: 30 of 300 frames in 10 s make 100 s in
    // all, where the rest alone would be 90 s.
    EXPECT_EQ(estimate->text(), "00:01:40");  // 300 x 10 s / 30
    // Hours run past 24 and past two digits: 360000000 ms are 100 hours, and 61000 ms add 1 minute
    // and 1 second.
    EXPECT_EQ(TfmAVIProgress::FormatDuration(100LL * 3600 * 1000 + 61000), "100:01:01");
    // Closing it is Cancel; the export removes it.
    EXPECT_FALSE(progress.Cancelled());
    progress.close();
    EXPECT_TRUE(progress.Cancelled());
}

}  // namespace
