// The animated GIF export dialog as a user drives it: the sizes, the one
// seamless cycle it writes (read back: screen, images, loop, delays, the
// closing transparent image, the water moving and the rest still), no snow,
// Cancel, the overwrite question, unwritable folders and failed writes, and
// the project and engine put back on every way out.
#include "FCreateGIF.h"

#include "AviTestKit.h"
#include "ExportTestKit.h"
#include "GifAnimationReader.h"
#include "GifDecoder.h"
#include "KeepToPermissions.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

using namespace exporttest;
using avitest::FilesIn;

namespace {

namespace fs = std::filesystem;

struct TGifInfo {
    int Width = 0, Height = 0, Loop = -1;
    std::vector<int> Delays;        // hundredths of a second, per image
    std::vector<int> Transparent;   // the transparent index per image, -1 for none
};

TGifInfo ReadGif(const std::string& path) {
    const std::string s = ReadWholeFile(path);
    TGifDecoder d(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    TGifInfo info;
    info.Width = d.ScreenWidth();
    info.Height = d.ScreenHeight();
    for (TGifImage image; d.NextImage(image);) {
        info.Delays.push_back(image.DelayCs);
        info.Transparent.push_back(image.Transparent);
    }
    info.Loop = d.LoopCount();
    return info;
}

// The mean difference of the colour channels of two frames over rows y0..y1.
double MeanDifference(const TBitmap32& a, const TBitmap32& b, int y0, int y1) {
    double sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const TColor32 p = a.Pixel(x, y), q = b.Pixel(x, y);
            sum += std::abs(RedOf(p) - RedOf(q)) + std::abs(GreenOf(p) - GreenOf(q)) + std::abs(BlueOf(p) - BlueOf(q));
        }
    return sum / (3.0 * a.Width() * (y1 - y0));
}

class CreateGIF : public testing::Test {
protected:
    void SetUp() override { EnsureApplication(); }
    void TearDown() override {
        if (Dlg) Close();
    }

    TfmCreateGIF* Open(int w, int h, int weatherType = 0) {
        Scene = std::make_unique<TStudioScene>(w, h, weatherType);
        Scene->Engine.SetSpeed(140);
        for (size_t i = 0; i < 4; ++i) Speeds[i] = Scene->Project.WaveParams[i].Speed;
        Dlg = std::make_unique<TfmCreateGIF>(nullptr, Scene->Engine, Scene->Project);
        Dlg->show();
        return Dlg.get();
    }

    // Closes the dialog; the project and the engine are as they were.
    void Close() {
        Dlg->close();
        EXPECT_FALSE(Dlg->isVisible());
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(Scene->Project.WaveParams[i].Speed, Speeds[i]) << i;
        EXPECT_EQ(Scene->Engine.SpeedPercent(), 140);
        EXPECT_TRUE(Scene->Engine.TimeBased());
        EXPECT_EQ(Scene->Engine.WeatherOn(), Scene->Project.WeatherParam.WeatherType > 0);
        Dlg.reset();
    }

    template <class T>
    T* Child(const char* name) {
        T* w = Dlg->findChild<T*>(name);
        EXPECT_TRUE(w) << name;
        return w;
    }

    void SetWaterSpeed(int position) {
        auto* speed = Child<QSlider>("tbSpeed");
        speed->setFocus();
        QTest::keyClick(speed, Qt::Key_Home);
        for (int i = 1; i < position; ++i) QTest::keyClick(speed, Qt::Key_Right);
        ASSERT_EQ(speed->value(), position);
    }

    // Create to path; waits for the build to end.
    void Build(const std::string& path) {
        CreateTo(Dlg.get(), "Button1", path);
        ASSERT_TRUE(WaitFor([this] { return !Dlg->Building(); }));
    }

    TTempDir Dir{true};
    TTempDir Work;
    TMessageRecorder Messages;
    std::unique_ptr<TStudioScene> Scene;
    std::unique_ptr<TfmCreateGIF> Dlg;
    std::array<int32_t, 4> Speeds{};
};

TEST_F(CreateGIF, OneCycleWithTheDefaults) {
    Open(640, 480);
    EXPECT_EQ(Dlg->windowTitle(), "Create GIF");
    EXPECT_TRUE(Child<QRadioButton>("RadioButton3")->isChecked());
    EXPECT_EQ(Child<QSlider>("tbSpeed")->value(), 20);
    EXPECT_EQ(Child<QSpinBox>("spFPS")->value(), 10);
    EXPECT_EQ(Dlg->GifWidth(), 180);
    EXPECT_EQ(Dlg->GifHeight(), 135);
    EXPECT_EQ(Child<QWidget>("imgPreview")->size(), QSize(180, 135));
    // Every wave at speed 1, fixed steps, while the dialog is open.
    for (const TWaveParam& w : Scene->Project.WaveParams) EXPECT_EQ(w.Speed, 1);
    EXPECT_FALSE(Scene->Engine.TimeBased());
    ASSERT_TRUE(WaitFor([this] { return Dlg->Previewing(); }, 5000));
    EXPECT_TRUE(WaitFor([this] { return Scene->Engine.SpeedPercent() == 2000; }, 5000));

    const std::string path = Work / "sea.gif";
    Build(path);
    ASSERT_EQ(Messages.Texts, std::vector<std::string>{"File " + path + " has been successfully created."});
    EXPECT_EQ(FilesIn(Work.Path()), std::vector<std::string>{"sea.gif"});
    const TGifInfo gif = ReadGif(path);
    EXPECT_EQ(gif.Width, 180);
    EXPECT_EQ(gif.Height, 135);
    EXPECT_EQ(gif.Loop, 0);  // for ever
    ASSERT_EQ(gif.Delays.size(), 18u);
    EXPECT_EQ(gif.Delays, std::vector<int>(18, 10));
    // Only the closing image, which repeats the first, has a transparent colour.
    for (size_t i = 0; i + 1 < gif.Transparent.size(); ++i) EXPECT_EQ(gif.Transparent[i], -1) << i;
    EXPECT_GE(gif.Transparent.back(), 0);

    // The water (the lower half) moves; the rest barely changes (colours
    // are chosen per image).
    TGifAnimation anim;
    LoadGifAnimation(path, anim);
    ASSERT_EQ(anim.Frames.size(), 18u);
    const TBitmap32& first = anim.Frames[0].Picture;
    const TBitmap32& middle = anim.Frames[9].Picture;
    EXPECT_LT(MeanDifference(first, middle, 0, 60), 1.5);
    EXPECT_GT(MeanDifference(first, middle, 75, 135), 8.0);
    EXPECT_TRUE(WaitFor([this] { return Dlg->Previewing(); }, 5000));
}

// The progress window goes before the result message and stays away while
// the message waits.
TEST_F(CreateGIF, ProgressWindowIsGoneBeforeTheResult) {
    Open(320, 240);
    TMessageOverProgress watch(Dlg.get());
    Build(Work / "sea.gif");
    EXPECT_EQ(watch.Texts, std::vector<std::string>{"File " + (Work / "sea.gif") + " has been successfully created."});
    EXPECT_FALSE(watch.ProgressShown);
}

TEST_F(CreateGIF, SpeedAndFrameRateSetImagesAndDelays) {
    struct TCase {
        int speed, fps;
        size_t images;
        int delay;
    } cases[] = {{40, 10, 9, 10}, {7, 10, 52, 10}, {20, 30, 18, 3}, {20, 7, 18, 14}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.speed) + " at " + std::to_string(c.fps));
        Open(640, 480);
        SetWaterSpeed(c.speed);
        TypeNumber(Dlg.get(), "spFPS", c.fps);
        const std::string path = Work / ("speed" + std::to_string(c.speed) + "-" + std::to_string(c.fps) + ".gif");
        Build(path);
        const TGifInfo gif = ReadGif(path);
        EXPECT_EQ(gif.Delays.size(), c.images);
        EXPECT_EQ(gif.Delays, std::vector<int>(c.images, c.delay));
        EXPECT_GE(gif.Transparent.back(), 0);
        Close();
    }
}

TEST_F(CreateGIF, SizesFollowThePicture) {
    struct TCase {
        int w, h;
        const char* radio;
        int gifW, gifH;
    } cases[] = {
        {640, 480, "RadioButton2", 100, 75}, {640, 480, "RadioButton3", 180, 135},
        {640, 480, "RadioButton5", 240, 180}, {800, 450, "RadioButton3", 180, 101},
        {480, 640, "RadioButton3", 101, 135}, {480, 640, "RadioButton5", 135, 180},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " " + c.radio);
        Open(c.w, c.h);
        Click(Dlg.get(), "RadioButton4");
        Click(Dlg.get(), c.radio);
        EXPECT_EQ(Dlg->GifWidth(), c.gifW);
        EXPECT_EQ(Dlg->GifHeight(), c.gifH);
        EXPECT_EQ(Child<QWidget>("imgPreview")->size(), QSize(c.gifW, c.gifH));
        EXPECT_FALSE(Child<QLineEdit>("Edit1")->isEnabled());
        Close();
    }
    // Written at that size.
    Open(800, 450);
    Build(Work / "wide.gif");
    EXPECT_EQ(ReadGif(Work / "wide.gif").Height, 101);
}

TEST_F(CreateGIF, CustomSizeAsTyped) {
    Open(640, 480);
    Click(Dlg.get(), "RadioButton4");
    // The edits' own numbers, the height following the width.
    EXPECT_EQ(Dlg->GifWidth(), 240);
    EXPECT_EQ(Dlg->GifHeight(), 180);
    TypeInto(Dlg.get(), "Edit1", "2a00");
    EXPECT_EQ(Child<QLineEdit>("Edit1")->text(), "200");
    EXPECT_EQ(Child<QLineEdit>("Edit2")->text(), "150");
    EXPECT_EQ(Child<QWidget>("imgPreview")->size(), QSize(200, 150));
    EXPECT_TRUE(Messages.Texts.empty());
    TypeInto(Dlg.get(), "Edit1", "2000");
    EXPECT_EQ(Messages.Texts, std::vector<std::string>{"Maximum width is 1024 pixels."});
    EXPECT_EQ(Child<QLineEdit>("Edit1")->text(), "1024");
    EXPECT_EQ(Child<QLineEdit>("Edit2")->text(), "768");
    EXPECT_EQ(Dlg->GifWidth(), 1024);
    TypeInto(Dlg.get(), "Edit2", "900");
    EXPECT_EQ(Messages.Texts.back(), "Maximum height is 768 pixels.");
    EXPECT_EQ(Child<QLineEdit>("Edit2")->text(), "768");
    // Emptied, a side waits for the number; Create refuses it.
    Messages.Texts.clear();
    TypeInto(Dlg.get(), "Edit2", "");
    EXPECT_TRUE(Messages.Texts.empty());
    TNoSaveDialog watch;
    Click(Dlg.get(), "Button1");
    EXPECT_EQ(watch.Shown, 0);
    ASSERT_EQ(Messages.Texts.size(), 1u);
    EXPECT_NE(Messages.Texts[0].find("at least 1 pixel"), std::string::npos);
    // Free proportions: each edit its own side.
    Click(Dlg.get(), "cbProportional");
    TypeInto(Dlg.get(), "Edit2", "50");
    EXPECT_EQ(Dlg->GifWidth(), 1024);
    EXPECT_EQ(Dlg->GifHeight(), 50);
    // Ticked again: the height follows the width once more.
    Click(Dlg.get(), "cbProportional");
    EXPECT_EQ(Dlg->GifHeight(), 768);
}

TEST_F(CreateGIF, ProportionalSideBeyondWhatAGifHolds) {
    Open(4, 1000);  // a sliver: 1000 wide makes a height of 250000
    Click(Dlg.get(), "RadioButton4");
    TypeInto(Dlg.get(), "Edit1", "1000");
    EXPECT_EQ(Child<QLineEdit>("Edit2")->text(), "250000");
    EXPECT_TRUE(Child<QWidget>("imgPreview")->isHidden());
    TNoSaveDialog watch;
    Click(Dlg.get(), "Button1");
    EXPECT_EQ(watch.Shown, 0);
    ASSERT_EQ(Messages.Texts.size(), 1u);
    EXPECT_NE(Messages.Texts[0].find("1000 x 250000"), std::string::npos) << Messages.Texts[0];
}

TEST_F(CreateGIF, SnowIsLeftOut) {
    // The same water with and without snow gives the same images.
    Open(320, 240, 1);
    Build(Work / "snow.gif");
    Close();
    Open(320, 240, 0);
    Build(Work / "plain.gif");
    TGifAnimation snow, plain;
    LoadGifAnimation(Work / "snow.gif", snow);
    LoadGifAnimation(Work / "plain.gif", plain);
    ASSERT_EQ(snow.Frames.size(), plain.Frames.size());
    for (size_t i = 0; i < snow.Frames.size(); ++i)
        EXPECT_EQ(MeanDifference(snow.Frames[i].Picture, plain.Frames[i].Picture, 0, 101), 0.0) << i;
}

TEST_F(CreateGIF, CancelAndDeclineLeaveTheOldFile) {
    const std::string path = Work / "sea.gif";
    WriteWholeFile(path, "old picture");
    Open(640, 480, 2);
    // Declined.
    Messages.Answers.push_back(QMessageBox::No);
    CreateTo(Dlg.get(), "Button1", path);
    EXPECT_EQ(Messages.Texts, std::vector<std::string>{"File " + path + " already exists.\r\nDo you want to overwrite it?"});
    EXPECT_FALSE(Dlg->Building());
    // Cancelled at once.
    Messages.Texts.clear();
    CreateTo(Dlg.get(), "Button1", path);
    ASSERT_TRUE(Dlg->Building());
    TfmAVIProgress* progress = Dlg->ProgressWindow();
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->windowTitle(), "Build GIF");
    EXPECT_EQ(progress->Maximum(), 18);
    EXPECT_FALSE(Child<QPushButton>("Button1")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>("Button2")->isEnabled());
    Click(progress, "btnCancel");
    ASSERT_TRUE(WaitFor([this] { return !Dlg->Building(); }));
    EXPECT_EQ(Messages.Texts.size(), 1u);  // the question only
    EXPECT_TRUE(Child<QPushButton>("Button1")->isEnabled());
    // Closed during a build.
    CreateTo(Dlg.get(), "Button1", path);
    ASSERT_TRUE(Dlg->Building());
    QTest::keyClick(Dlg.get(), Qt::Key_Escape);
    EXPECT_FALSE(Dlg->Building());
    Close();
    EXPECT_EQ(ReadWholeFile(path), "old picture");
    EXPECT_EQ(FilesIn(Work.Path()), std::vector<std::string>{"sea.gif"});
}

TEST_F(CreateGIF, UnwritableFolder) {
    const fs::path folder = Work.Path() / "locked";
    fs::create_directory(folder);
    const std::string path = (folder / "sea.gif").string();
    WriteWholeFile(path, "old picture");
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
    Open(320, 240);
    {
        TKeepToPermissions user;
        CreateTo(Dlg.get(), "Button1", path);
    }
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
    ASSERT_EQ(Messages.Texts.size(), 2u);
    EXPECT_EQ(Messages.Texts[1].rfind("The animated GIF could not be created.\r\n", 0), 0u) << Messages.Texts[1];
    EXPECT_FALSE(Dlg->Building());
    EXPECT_EQ(ReadWholeFile(path), "old picture");
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"sea.gif"});
    EXPECT_TRUE(WaitFor([this] { return Dlg->Previewing(); }, 5000));
}

TEST_F(CreateGIF, FailedWrite) {
    // A file-size limit stands in for a full disk (the GIF is written on
    // this thread).
    const std::string path = Work / "sea.gif";
    WriteWholeFile(path, "old picture");
    Open(640, 480);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit rl{};
    getrlimit(RLIMIT_FSIZE, &rl);
    const rlim_t soft = rl.rlim_cur;
    rl.rlim_cur = 20000;
    setrlimit(RLIMIT_FSIZE, &rl);
    Build(path);
    rl.rlim_cur = soft;
    setrlimit(RLIMIT_FSIZE, &rl);
    std::signal(SIGXFSZ, oldHandler);
    ASSERT_EQ(Messages.Texts.size(), 2u);
    EXPECT_EQ(Messages.Texts[1].rfind("The animated GIF could not be written.\r\n", 0), 0u) << Messages.Texts[1];
    EXPECT_EQ(ReadWholeFile(path), "old picture");
    EXPECT_EQ(FilesIn(Work.Path()), std::vector<std::string>{"sea.gif"});
}

// "Why?" is a link: a click, Return on it, or a screen reader's press
// explains.
TEST_F(CreateGIF, WhyExplainsTheMissingWeather) {
    Open(320, 240);
    auto* why = Child<QLabel>("lbl2");
    EXPECT_EQ(why->text(), "Why?");
    QAccessibleInterface* link = QAccessible::queryAccessibleInterface(why);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->role(), QAccessible::Link);
    EXPECT_EQ(link->text(QAccessible::Name), "Why?");
    const std::string why1 =
        "Weather effects (Snow/Rain) is disabled in GIF creation because snows/rain drops appear and move "
        "randomly, so it's not feasible to create smooth and seamless animated GIF file.";
    const std::function<void()> ways[] = {
        [&] { QTest::mouseClick(why, Qt::LeftButton); },
        [&] {
            why->setFocus();
            QTest::keyClick(why, Qt::Key_Return);
        },
        [&] { link->actionInterface()->doAction(QAccessibleActionInterface::pressAction()); },
    };
    for (size_t i = 0; i < std::size(ways); ++i) {
        ways[i]();
        ASSERT_TRUE(WaitFor([&] { return Messages.Texts.size() == i + 1; }, 5000)) << i;
        EXPECT_EQ(Messages.Texts[i], why1) << i;
    }
}

// Each control is announced by its own label; the custom size edits, of
// which only the width has a label ("Size"), by the side each holds.
TEST_F(CreateGIF, ControlsCarryTheNamesOfTheirLabels) {
    Open(320, 240);
    const std::pair<const char*, const char*> named[] = {
        {"Edit1", "Width"}, {"Edit2", "Height"}, {"tbSpeed", "Water Speed"}, {"spFPS", "Frame/Sec"}};
    for (const auto& [control, name] : named) EXPECT_EQ(AnnouncedName(Child<QWidget>(control)), name) << control;
}

}  // namespace
