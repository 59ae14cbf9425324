// The settings window's previews: the animated project, the transition
// sample, the full-screen preview with settings not yet applied, the test
// sound, help and the web links.
#include "scrconfig_fixture.h"

#include "FileUtil.h"
#include "WebLinks.h"

#include <QAccessible>
#include <QSignalSpy>

using namespace scrconfigtest;

namespace {

// Sizes are compared first, so std::equal never reads past the end of b's pixels. The match is
// exact, pixel for pixel, with no tolerance.
bool SameBitmap(const TBitmap32& a, const TBitmap32& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::equal(a.Bits(), a.Bits() + size_t(a.Width()) * size_t(a.Height()), b.Bits());
}

}  // namespace

TEST_F(ScrConfigTest, AutoPreviewAnimatesTheSelectedProjectUntilTurnedOff) {
    WriteSettings({{Project("a.ovp"), ""}, {Project("b.ovp", "Beta"), ""}});
    Open();
    ASSERT_TRUE(W<QCheckBox>("cbAutoPreview")->isChecked());
    QSignalSpy frames(Window.get(), &TfmScrConfig::AnimationFrameShown);
    // Three frames, not one, show that the animation keeps going by itself after the first
    // picture.
    ASSERT_TRUE(Pump(3000, [&] { return frames.count() >= 3; }));
    EXPECT_TRUE(Window->AnimationRunning());
    EXPECT_EQ(Window->PreviewFrame().Width(), 191);
    EXPECT_EQ(Window->PreviewFrame().Height(), 143);

    // The speed follows the track bar at once.
    W<QSlider>("tbSpeed")->setValue(0);
    // The track bar holds a place in the speed table, not a percentage: place 0 stands for 10. The
    // value is checked without pumping events, so the change has to reach the scratch project
    // inside setValue.
    EXPECT_EQ(Window->ScratchProject().Speed, 10);

    Click("cbAutoPreview");
    EXPECT_FALSE(Window->AnimationRunning());
    // Frames counted before the click are dropped, so the 150 ms that follow must bring none at
    // all.
    frames.clear();
    Pump(150);
    EXPECT_EQ(frames.count(), 0);

    // Commands that change the playlist turn it off first; moves do not.
    Click("cbAutoPreview");
    // The preview has to be running again here, or the checks after the next two clicks would
    // prove nothing.
    ASSERT_TRUE(Window->AnimationRunning());
    Click("SpeedButton4");
    EXPECT_TRUE(Window->AnimationRunning());
    // An empty choice of files adds no project, yet the preview must still be off afterwards.
    // Turning it off does not depend on the playlist really changing.
    Window->ProjectFiles = {};
    Click("ToolButton1");
    EXPECT_FALSE(W<QCheckBox>("cbAutoPreview")->isChecked());
    EXPECT_FALSE(Window->AnimationRunning());
}

TEST_F(ScrConfigTest, TransitionPreviewOfTimeZeroShowsOnlyTheFirstStep) {
    WriteSettings({{Project("a.ovp"), ""}}, [](TConfig& c) { c.SetTransitionTime(0); });
    Open();
    Click("cbAutoPreview");  // off: the box shows the transition alone
    QSignalSpy steps(Window.get(), &TfmScrConfig::TransitionStepShown);
    QSignalSpy finished(Window.get(), &TfmScrConfig::TransitionFinished);
    auto* available = W<QListWidget>("lbTransitionEffect");
    available->setCurrentRow(2);
    // setCurrentRow does not send itemClicked, and the preview is started by the click, so the
    // signal is sent by hand.
    emit available->itemClicked(available->item(2));
    // Rows count from 0 and effects from 1, so row 2 is effect 3.
    EXPECT_EQ(Window->ChosenEffect(), 3);
    ASSERT_TRUE(Pump(3000, [&] { return finished.count() == 1; }));
    // With a time of zero the preview still sends one step, at progress 0, and then its finished
    // signal. Code that waits for progress 100 would wait in vain here.
    ASSERT_EQ(steps.count(), 1);
    EXPECT_EQ(steps[0][1].toInt(), 0);
    EXPECT_FALSE(Window->TransitionBusy());
    // It ends on its target: the second sample; the next one goes back.
    EXPECT_TRUE(SameBitmap(Window->PreviewFrame(), Window->TransitionSample(1)));
    emit available->itemClicked(available->item(0));
    // The spy is not cleared, so the second run brings the count to 2.
    ASSERT_TRUE(Pump(3000, [&] { return finished.count() == 2; }));
    EXPECT_TRUE(SameBitmap(Window->PreviewFrame(), Window->TransitionSample(0)));
}

TEST_F(ScrConfigTest, TransitionPreviewRunsToOneHundredAndAnotherClickStopsIt) {
    WriteSettings({{Project("a.ovp"), ""}}, [](TConfig& c) {
        c.SetTransitionTime(400);
        // The two effects are chosen so that row and number differ: row 1 of the selected list
        // holds effect 12, while row + 1 would give 2.
        c.SetTransitionEffects("1,12");
    });
    Open();
    QSignalSpy steps(Window.get(), &TfmScrConfig::TransitionStepShown);
    QSignalSpy finished(Window.get(), &TfmScrConfig::TransitionFinished);
    auto* selected = W<QListWidget>("lbSelectedTrans");
    emit selected->itemClicked(selected->item(1));  // chosen by its name
    EXPECT_EQ(Window->ChosenEffect(), 12);
    ASSERT_TRUE(Pump(5000, [&] { return finished.count() == 1; }));
    // At least two steps are needed, or the loop below would compare nothing.
    ASSERT_GE(steps.count(), 2);
    EXPECT_EQ(steps.last()[1].toInt(), 100);
    // Argument 1 of the signal is the progress. It must grow strictly, so a repeated value fails
    // as well as a step back.
    for (int i = 1; i < steps.count(); ++i) EXPECT_GT(steps[i][1].toInt(), steps[i - 1][1].toInt());

    // A long preview stopped by a click on another effect, which then plays.
    W<QSpinBox>("txtTransTime")->setValue(60000);
    // Only the steps are cleared. The finished count stays at 1 from the run above, which is why
    // the stopped run is awaited as 2.
    steps.clear();
    emit selected->itemClicked(selected->item(0));
    ASSERT_TRUE(Pump(3000, [&] { return steps.count() >= 3; }));
    ASSERT_TRUE(Window->TransitionBusy());
    emit selected->itemClicked(selected->item(1));
    // A 60-second preview cannot end by itself within these 3 seconds, so this second finished
    // signal comes from the click that stopped it.
    ASSERT_TRUE(Pump(3000, [&] { return finished.count() == 2; }));
    EXPECT_EQ(Window->ChosenEffect(), 12);
    // The clicked effect starts only after the stopped one has finished, so the busy state is
    // awaited, not checked at once.
    ASSERT_TRUE(Pump(3000, [&] { return Window->TransitionBusy(); }));
    W<QSpinBox>("txtTransTime")->setValue(0);
    Window.reset();  // closing in the middle of a preview frees nothing in use
}

// The full-screen preview sees the controls as they are; the settings
// object keeps what was applied, so a later Add writes nothing unapplied.
TEST_F(ScrConfigTest, FullScreenPreviewUsesACopyOfTheSettings) {
    const std::string a = Project("a.ovp"), b = Project("b.ovp", "Beta");
    WriteSettings({{a, ""}, {b, ""}}, [](TConfig& c) {
        c.SetDuration(30);
        c.SetDirectX(true);
        c.SetSoundVolume(40);
    });
    Open();
    // Row 1 is the second project, b. The preview has to take the selected row, not the first one.
    W<QTableWidget>("sgCatalogList")->setCurrentCell(1, 1);
    W<QSpinBox>("txtDuration")->setValue(99);
    W<QSlider>("tbSoundLevel")->setValue(65);
    W<QSlider>("tbSpeed")->setValue(14);
    W<QCheckBox>("cbSound")->setChecked(false);
    W<QCheckBox>("cbMusic")->setChecked(false);
    // The state is kept because the animation has to pause for the full-screen preview and then
    // return to what it was.
    const bool autoPreview = W<QCheckBox>("cbAutoPreview")->isChecked();
    // This runs inside the click on SpeedButton3, while the full-screen preview is open.
    Window->DuringPreview = [&] { EXPECT_FALSE(Window->AnimationRunning()); };
    Click("SpeedButton3");
    ASSERT_EQ(Window->Previews.size(), 1u);
    // This refers into the Previews vector, so it is good only as long as no further preview is
    // recorded.
    const auto& call = Window->Previews[0];
    EXPECT_EQ(call.File, b);
    // Track bar place 14 gives 180, the value from the speed table.
    EXPECT_EQ(call.Speed, 180);
    EXPECT_FALSE(call.Music);
    EXPECT_FALSE(call.Sound);
    EXPECT_TRUE(call.Stretch);
    EXPECT_EQ(call.Config.GetDuration(), 99);
    EXPECT_EQ(call.Config.GetSoundVolume(), 65);
    // DirectX was not touched in the window, so the copy must carry the stored value along with
    // the edited ones.
    EXPECT_TRUE(call.Config.GetDirectX());
    EXPECT_EQ(Window->AnimationRunning(), autoPreview);

    EXPECT_EQ(Window->Settings().GetDuration(), 30);
    EXPECT_EQ(Window->Settings().GetSoundVolume(), 40);
    Window->ProjectFiles = {QString::fromStdString(Project("c.ovp", "Gamma"))};
    // Adding a project writes the settings file at once. The third entry must arrive there, while
    // the unapplied 99 and 65 must not.
    Click("ToolButton1");
    const TConfig written;
    EXPECT_EQ(written.GetCatalog().size(), 3u);
    EXPECT_EQ(written.GetDuration(), 30);
    EXPECT_EQ(written.GetSoundVolume(), 40);
}

// A reload that arrives during the full-screen preview waits for its end.
TEST_F(ScrConfigTest, AReloadDuringTheFullScreenPreviewWaitsForIt) {
    const std::string a = Project("a.ovp");
    WriteSettings({{a, ""}});
    Open();
    const std::string late = Project("late.ovp", "late");
    Window->DuringPreview = [&] {
        // A second settings object stands in for another program that changes the shared file
        // while the preview is open.
        TConfig other;
        other.AddCatalog(late);
        other.UpdateFile();
        Window->AppMessage(1123, 99, 99);
        // The file already lists two projects, but the rows must not change under the running
        // preview.
        EXPECT_EQ(Window->Rows().size(), 1u);
    };
    Click("SpeedButton3");
    // The held-back reload runs after the click has returned, so it needs events to be pumped.
    ASSERT_TRUE(Pump(2000, [&] { return Window->Rows().size() == 2; }));
    EXPECT_EQ(Window->Rows().back().Path, late);
}

TEST_F(ScrConfigTest, TestSoundPlaysAtTheVolumeShown) {
    WriteSettings({});
    Open();
    W<QSlider>("tbSoundLevel")->setValue(33);
    Click("SpeedButton10");
    ASSERT_NE(Window->Sounds, nullptr);
    EXPECT_EQ(Window->Sounds->Volume(), 33);
    EXPECT_TRUE(Messages->Messages.empty());
}

TEST_F(ScrConfigTest, HelpAndLinksOpenThroughTheDesktop) {
    WriteSettings({});
    Open();
    Click("SpeedButton11");
    EXPECT_TRUE(Window->Documents.empty());  // not installed: said in words
    EXPECT_EQ(Messages->Messages.size(), 1u);

    std::filesystem::create_directories(GetPlayerDir() + "help");
    WriteWholeFile(GetPlayerDir() + "help/index.html", "<html></html>");
    // The same button now finds the page. The one message counted above came from the first click,
    // when the file did not exist.
    Click("SpeedButton11");
    ASSERT_EQ(Window->Documents.size(), 1u);
    EXPECT_EQ(Window->Documents[0].toStdString(), GetPlayerDir() + "help/index.html");

    for (const char* name : {"lblGallery", "lblWebsite"}) {
        // The labels have to announce themselves as links to screen readers, not as plain text.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(W<QLabel>(name));
        EXPECT_EQ(a->role(), QAccessible::Link) << name;
        QTest::mouseClick(W<QLabel>(name), Qt::LeftButton);
    }
    const TWebLinks links = ReadWebLinks();
    // The order follows the loop above: the gallery was clicked first, then the home page.
    EXPECT_EQ(Window->Links, (std::vector<std::string>{links.GalleryPage, links.HomePage}));
    EXPECT_EQ(W<QLabel>("lblProduct")->text(), "Orvane Screensaver");
    EXPECT_EQ(W<QLabel>("lblVersion")->text(), "Version 2.90");
    EXPECT_EQ(Window->windowTitle(), "Screensaver Settings");
}
