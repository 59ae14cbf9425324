// The studio's left panel as a user drives it: the water page's controls
// writing the selected region's record, regions looked at without changing
// anything, the weather types and their values, the sound slots, the
// preset button, the pen-size sample, the navigator, and the objects page
// out of reach of every user, with its handlers.
#include "StudioTestKit.h"

#include "FAddEditSound.h"
#include "FMain_Panel.h"
#include "FObjectProps.h"
#include "Folders.h"
#include "WavFile.h"
#include "uNavigatorImage.h"
#include "uObject.h"
#include "uPanelWidgets.h"
#include "uWavePresetMenu.h"
#include "uWaveSettingManager.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// Every wave and weather value inside its control's range; the regions are
// told apart by their amplitude.
TProject RangedProject(int w = 160, int h = 120) {
    // The regions at index 0 to 3 get amplitudes 10 to 13, so a test can tell from the slider
    // alone whose record the page is showing: 12 is index 2, region 3. The amplitude is set after
    // SetDefaults so that the defaults cannot replace it.
    TProject p;
    FillStudioProject(p, w, h, "Lake");
    for (int r = 0; r < kRegionCount; ++r) {
        TWaveSettingManager::SetDefaults(p.GetWaveParam(r));
        p.GetWaveParam(r).Amplitude = 10 + r;
    }
    // In order: type, particle count, speed, wind, length, opacity. Type 0 is the page's "None".
    // Tests rely on these numbers: the weather page must first show speed 10 and wind 90, and one
    // step up from 300 particles must give 301.
    p.WeatherParam = TWeatherParam{0, 300, 10, 90, 10, 9};
    return p;
}

// Compares the raw bytes, so a flag byte of 2 differs from a flag byte of 1 even though both mean
// on. That is stricter than comparing what the controls show, and it catches a record rewritten
// with an equivalent value.
bool SameWave(const TWaveParam& a, const TWaveParam& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The index is the tab's place in the bar: 0 is the water page, 1 the weather page, 2 the sound
// page. The tab's rectangle is in the bar's own coordinates, so the click goes to the bar itself.
void ClickTab(TLeftPanel& panel, int index) {
    QTest::mouseClick(panel.tabEffect, Qt::LeftButton, {}, panel.tabEffect->tabRect(index).center());
}

// Finds the button that the page's tool bar made for the action and clicks that, instead of
// triggering the action, so the path from the mouse is tested too. A failed ASSERT leaves this
// helper but not the calling test, which then goes on and fails at its own checks.
void ClickAction(QWidget* page, QAction* action) {
    QWidget* button = page->findChild<QToolBar*>()->widgetForAction(action);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

// An item's rectangle is measured in the list's viewport, not in the list with its frame, so the
// viewport receives the click. The row must exist.
void ClickRow(QListWidget* list, int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

QStringList Rows(const QListWidget* list) {
    QStringList rows;
    for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
    return rows;
}

// Opens the weather list and clicks the entry, as a user chooses with the mouse.
void ChooseWeather(QComboBox* box, const QString& text) {
    // Alt+Down opens the list without changing the value, so choosing the entry that is already
    // current still goes through a real choice. The tests use this to show that picking "Snow"
    // twice changes nothing.
    QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView* view = box->view();
    // The list may appear a moment after the key, and its rows have no dependable place before
    // that, so the rectangle is read only once it is visible.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->isVisible(); }, 2000));
    const QRect r = view->visualRect(view->model()->index(box->findText(text), 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    // A chosen entry closes the list. If it is still open, the click missed the row, and later
    // checks would be looking at the old weather type.
    EXPECT_FALSE(view->isVisible());
}

// A press on the slider's handle, a drag to the slider's right end, a release.
void DragSliderToTheEnd(QSlider* slider) {
    // The handle's place depends on the style, so the style is asked for it. QSlider keeps its own
    // method for filling the option protected, so the range, the position and the orientation are
    // copied in by hand; without them the handle would be looked for in the wrong spot.
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = option.sliderValue = slider->value();
    const QPoint from =
        slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider).center();
    // The target lies 40 pixels past the slider's right edge, so the value reaches the maximum
    // wherever in the handle the press landed. The height stays that of the press, which makes the
    // drag level.
    const QPoint to(slider->width() + 40, from.y());
    QTest::mousePress(slider, Qt::LeftButton, {}, from);
    // Six even steps, as a moving hand gives several events and not one jump. Multiplying before
    // dividing makes the sixth step land on the target exactly: the whole way times 6, divided by
    // 6.
    for (int i = 1; i <= 6; ++i) {
        const QPoint at = from + (to - from) * i / 6;
        // No button causes a move, hence NoButton, but the left one is listed as held down, as it
        // is in a real drag.
        QMouseEvent move(QEvent::MouseMove, at, slider->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(slider, &move);
    }
    QTest::mouseRelease(slider, Qt::LeftButton, {}, to);
}

// Writes a short wave of 2205 equal samples in one channel, which at 22050 samples a second is a
// tenth of a second: enough for a real file that a sound slot can name.
void WriteWave(const std::string& path) {
    std::vector<int16_t> samples(2205, 3000);
    WriteWholeFile(path, EncodeWav16(samples, 1, 22050));
}

// Fixture for the panel tests. Open saves a project, starts the studio on that file and remembers
// its path; Panel reaches into the running window and Stored reads the file back, so both need
// Open first. What a test changes in the window shows in Stored only after a save.
class StudioPanels : public StudioTest {
protected:
    // The project saved as "lake.ovp" and opened from the command line.
    TfmStudio& Open(TProject&& project) {
        // The project goes through a file instead of being handed to the window, so the tests see
        // the values that survive saving and loading. The file must be written before Start, which
        // gets its path as an argument.
        Path = FilesDir + "lake.ovp";
        project.SaveToFile(Path);
        TfmStudio& w = Start({Path});
        // EXPECT and not ASSERT, because a function that returns a value cannot use ASSERT. The
        // second check matters to the tests that follow: filling the controls on opening must not
        // count as a change by the user.
        EXPECT_TRUE(w.ProjectShown());
        EXPECT_FALSE(w.IsModified());
        return w;
    }
    TLeftPanel& Panel() { return *W->Panel; }
    // Loads a fresh project from the file, independent of the one in the window's memory. If
    // loading fails, the test is marked failed and the caller gets the project in whatever state
    // the load left it.
    TProject Stored() {
        TProject p;
        EXPECT_TRUE(p.LoadFromFile(Path));
        return p;
    }

    // Set by Open and read by Stored; empty before that.
    std::string Path;
};

// ------------------------------------------------------------ water page

// Each control writes its field of the selected region only, and marks the
// project modified only when the value changes.
TEST_F(StudioPanels, WaterControlsWriteTheSelectedRegion) {
    TfmStudio& w = Open(RangedProject());
    TLeftPanel& p = Panel();
    // Region 3 is index 2, so its amplitude is 10 + 2 = 12. Selecting it fills all the page's
    // controls, and that must leave the project unmodified.
    QTest::mouseClick(p.btnMask[2], Qt::LeftButton);
    ASSERT_EQ(w.Worksheet()->MaskIndex(), 2);
    EXPECT_EQ(p.tbAmplitude->value(), 12);
    EXPECT_FALSE(w.IsModified());

    TProject& project = w.CurrentProject();
    // Copies, not references, taken before the first step, so that they can be compared with the
    // records at the end. Index 2 is left out because the steps change it; the last copy is
    // therefore region index 3.
    const TWaveParam others[3] = {project.GetWaveParam(0), project.GetWaveParam(1), project.GetWaveParam(3)};
    // Returns an action to be run later from the table. The inner lambda copies the target and the
    // key, since the parameters are gone by then, while the panel outlives the loop and is held by
    // reference. The page scrolls first, so that the control is in view when used.
    auto key = [&p](QWidget* target, Qt::Key k) {
        return [=, &p] {
            p.ScrollBox->ensureWidgetVisible(target);
            QTest::keyClick(target, k);
        };
    };
    // Works like the key helper, with a mouse click. The 8 pixels are capped at half the width so
    // that the point stays within a narrow arrow button: one 10 pixels wide is clicked at 5.
    auto click = [&p](QAbstractButton* button) {
        return [=, &p] {
            p.ScrollBox->ensureWidgetVisible(button);
            // On the box or the arrow, at the button's left.
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(std::min(8, button->width() / 2), button->height() / 2));
        };
    };
    // The steps share one record and run in order, so an expected value can depend on the step
    // before. Amplitude goes to 100 with End, stays at 100 on the right arrow, then falls to 99 on
    // the left one. Adding or moving a step means checking the values after it.
    const struct {
        const char* Step;
        std::function<void()> Action;
        // Reads the one field that the step is about, as an int, so that numbers and on/off bytes
        // can share a table.
        std::function<int(const TWaveParam&)> Field;
        int Expected;
        // False for the steps that leave the value as it was, such as an arrow pressed at the end
        // of the range or "Up" clicked when the direction is already 0.
        bool Modified;
        // True where the click must pass the keyboard focus on to the status bar. False means that
        // the focus is not checked, not that it must be elsewhere.
        bool FocusToStatusBar;
    } steps[] = {
        {"Amplitude End", key(p.tbAmplitude, Qt::Key_End), [](auto& v) { return v.Amplitude; }, 100, true, false},
        {"Amplitude right arrow at 100", click(p.UpDown[0]->btnRight), [](auto& v) { return v.Amplitude; }, 100, false, false},
        {"Amplitude left arrow", click(p.UpDown[0]->btnLeft), [](auto& v) { return v.Amplitude; }, 99, true, false},
        {"Frequency Home", key(p.tbFrequency, Qt::Key_Home), [](auto& v) { return v.Frequency; }, 0, true, false},
        {"Frequency right arrow", click(p.UpDown[1]->btnRight), [](auto& v) { return v.Frequency; }, 1, true, false},
        {"Ripple page down", key(p.tbRipple, Qt::Key_PageDown), [](auto& v) { return v.Ripple; }, 350, true, false},
        {"Ripple End", key(p.tbRipple, Qt::Key_End), [](auto& v) { return v.Ripple; }, 360, true, false},
        {"Ripple right arrow at 360", click(p.UpDown[2]->btnRight), [](auto& v) { return v.Ripple; }, 360, false, false},
        {"Distortion right", key(p.tbDistortion, Qt::Key_Right), [](auto& v) { return v.Distortion; }, 1, true, false},
        {"Distortion right arrow", click(p.UpDown[3]->btnRight), [](auto& v) { return v.Distortion; }, 2, true, false},
        {"Speed left", key(p.tbSpeed, Qt::Key_Left), [](auto& v) { return v.Speed; }, 14, true, false},
        {"Speed right arrow", click(p.UpDown[4]->btnRight), [](auto& v) { return v.Speed; }, 15, true, false},
        {"Up", click(p.rbUp), [](auto& v) { return v.Direction; }, 0, true, true},
        {"Up again", click(p.rbUp), [](auto& v) { return v.Direction; }, 0, false, true},
        {"Down", click(p.rbDown), [](auto& v) { return v.Direction; }, 1, true, true},
        {"Vertical off", click(p.cbVertical), [](auto& v) { return int(v.Vertical); }, 0, true, true},
        {"Horizontal on", click(p.cbHorizontal), [](auto& v) { return int(v.Horizontal); }, 1, true, true},
        {"Perspective off", click(p.cbPerspective), [](auto& v) { return int(v.Perspective); }, 0, true, true},
        {"Reflection on", click(p.cbMirror), [](auto& v) { return int(v.Reflection); }, 1, true, false},
    };
    for (const auto& s : steps) {
        // Cleared before each step, so that the flag read afterwards tells about this step alone
        // and not about an earlier one.
        w.SetModified(false);
        // The application has a focus widget only while one of its windows is active, so without
        // this the focus check could find none.
        w.activateWindow();
        s.Action();
        EXPECT_EQ(s.Field(project.GetWaveParam(2)), s.Expected) << s.Step;
        EXPECT_EQ(w.IsModified(), s.Modified) << s.Step;
        if (s.FocusToStatusBar) EXPECT_EQ(QApplication::focusWidget(), w.statusBar()) << s.Step;
    }
    // Byte for byte, the other three records must be what they were before the steps.
    EXPECT_TRUE(SameWave(project.GetWaveParam(0), others[0]));
    EXPECT_TRUE(SameWave(project.GetWaveParam(1), others[1]));
    EXPECT_TRUE(SameWave(project.GetWaveParam(3), others[2]));

    // Back on region 1 the page shows region 1's record; region 3's stays.
    const TWaveParam third = project.GetWaveParam(2);
    // Region 3 was left at amplitude 99 with its reflection on, so an amplitude of 10 and an
    // unchecked mirror box can come only from region 1's own record.
    Key(Qt::Key_1);
    EXPECT_EQ(p.tbAmplitude->value(), 10);
    EXPECT_TRUE(p.rbDown->isChecked());
    EXPECT_FALSE(p.cbMirror->isChecked());
    EXPECT_TRUE(p.btnMask[0]->isChecked());
    // Filling the controls for region 1 moves the same sliders that just edited region 3. This
    // shows that those moves were not written to the region being left.
    EXPECT_TRUE(SameWave(project.GetWaveParam(2), third));
}

// Region 3's amplitude dragged and saved: of the four stored records only
// region 3's changed.
TEST_F(StudioPanels, AmplitudeOfRegion3ChangesOnlyItsStoredRecord) {
    TProject original = RangedProject();
    // Copied before the project is moved into Open, after which the original may no longer be
    // read.
    const auto waves = original.WaveParams;
    TfmStudio& w = Open(std::move(original));
    Key(Qt::Key_3);
    EXPECT_TRUE(Panel().btnMask[2]->isChecked());
    // The drag passes through several values on its way. What counts is the last one, 100, and
    // that none of the values on the way went to another region.
    DragSliderToTheEnd(Panel().tbAmplitude);
    EXPECT_EQ(Panel().tbAmplitude->value(), 100);
    EXPECT_TRUE(w.IsModified());
    Key(Qt::Key_S);
    const TProject stored = Stored();
    for (int r = 0; r < kRegionCount; ++r) {
        // Starts from the record as it was and changes the one field expected to differ, so an
        // unwanted change to any other byte of region 3 fails as well.
        TWaveParam expected = waves[size_t(r)];
        if (r == 2) expected.Amplitude = 100;
        EXPECT_TRUE(SameWave(stored.WaveParams[size_t(r)], expected)) << "region " << r + 1;
    }
}

// Looking at every region and page changes nothing: closing asks nothing
// and leaves the file as it was.
TEST_F(StudioPanels, RegionsLookedAtLeaveTheProjectUnchanged) {
    TfmStudio& w = Open(RangedProject());
    // Read after Open, which wrote the file, and before the first click.
    const std::string before = ReadWholeFile(Path);
    // The regions are chosen first by button and then by shortcut, as both refill the controls.
    // The tabs end at 0, the water page, so that page is also left and shown again.
    for (int i = 0; i < 4; ++i) QTest::mouseClick(Panel().btnMask[i], Qt::LeftButton);
    for (int key : {Qt::Key_2, Qt::Key_4, Qt::Key_1}) Key(key);
    for (int tab : {1, 2, 0}) ClickTab(Panel(), tab);
    EXPECT_FALSE(w.IsModified());
    w.close();
    // An empty list means that closing did not ask the question about saving; the file compared
    // next shows that nothing was saved silently either.
    EXPECT_TRUE(Messages.Messages.empty()) << Messages.Last().toStdString();
    EXPECT_EQ(ReadWholeFile(Path), before);
    W.reset();
}

// A value outside a control's range shows at the range's end, and that is
// what the region then holds.
TEST_F(StudioPanels, ARecordOutsideTheRangesIsWrittenAsShown) {
    TProject project = RangedProject();
    // Refers into the project, so it may be used only until the project is moved into Open below.
    TWaveParam& second = project.GetWaveParam(1);
    second.Amplitude = 0;
    second.Ripple = 500;
    second.Distortion = -3;
    second.Vertical = 2;  // any non-zero byte is on: not a change
    TfmStudio& w = Open(std::move(project));
    // Open has just checked that the project is unmodified, so values out of range do no harm
    // while their region is not shown. Selecting the region fills the controls, which hold the
    // values in range and write them back: 0 becomes 1, 500 becomes 360 and -3 becomes 0.
    QTest::mouseClick(Panel().btnMask[1], Qt::LeftButton);
    const TWaveParam& shown = w.CurrentProject().GetWaveParam(1);
    EXPECT_EQ(Panel().tbAmplitude->value(), 1);
    EXPECT_EQ(shown.Amplitude, 1);
    EXPECT_EQ(shown.Ripple, 360);
    EXPECT_EQ(shown.Distortion, 0);
    EXPECT_EQ(shown.Vertical, 2);
    // The record now differs from the file, so the correction counts as a change and the user will
    // be asked about it.
    EXPECT_TRUE(w.IsModified());
}

// The "Preset" button pops the menu up beside itself; a loaded preset shows
// on the page and is written as the user's change, Reflection kept.
TEST_F(StudioPanels, PresetButtonLoadsIntoTheSelectedRegion) {
    TWaveParam calm{};
    TWaveSettingManager::SetDefaults(calm);
    calm.Amplitude = 40;
    calm.Distortion = 20;
    calm.Direction = 0;
    // On in the preset and off in the region, so the check after loading can tell whether the
    // preset's value was taken or the region's own kept.
    calm.Reflection = 1;
    // Saved before the studio starts, so that the preset is in the file whenever the menu comes to
    // read it.
    TWaveSettingManager(TUserFile(StudioDir + "WaveSetting.ini")).SavePreset("Calm", calm);
    TfmStudio& w = Open(RangedProject());
    TLeftPanel& p = Panel();
    QTest::mouseClick(p.btnMask[1], Qt::LeftButton);
    w.AnimEngine().Start();  // as a preview does: the engine knows the picture
    // A copy of the engine's values, since the comparison after loading needs the old ones while
    // the engine holds the new.
    const std::vector<int32_t> distortionBefore = w.AnimEngine().Distortion(1);

    // Goes through both menus with the mouse, waiting for each to be visible before asking where
    // its entries are. It runs twice, so it must leave no menu state that the second run would
    // trip over. An ASSERT in here ends the lambda, not the test.
    auto load = [&] {
        p.ScrollBox->ensureWidgetVisible(p.btnSet);
        QTest::mouseClick(p.btnSet, Qt::LeftButton);
        QMenu* top = w.mnuWaveSetting->Menu();
        ASSERT_TRUE(QTest::qWaitFor([&] { return top->isVisible(); }, 2000));
        EXPECT_EQ(top->pos(), p.PresetMenuPoint());
        QMenu* loadMenu = w.mnuWaveSetting->LoadMenu();
        QTest::mouseClick(top, Qt::LeftButton, {}, top->actionGeometry(loadMenu->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return loadMenu->isVisible(); }, 2000));
        // value(0) gives null for an empty menu where indexing would be invalid, so a preset that
        // is not listed fails the next check cleanly.
        QAction* item = loadMenu->actions().value(0);
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(loadMenu, Qt::LeftButton, {}, loadMenu->actionGeometry(item).center());
        // Lets events still queued by the choice be handled before the caller looks at the region.
        QCoreApplication::processEvents();
    };
    load();
    const TWaveParam& region = w.CurrentProject().GetWaveParam(1);
    EXPECT_EQ(region.Amplitude, 40);
    EXPECT_EQ(region.Distortion, 20);
    EXPECT_EQ(region.Direction, 0);
    EXPECT_EQ(region.Reflection, 0);  // kept
    EXPECT_EQ(p.tbAmplitude->value(), 40);
    EXPECT_EQ(p.tbDistortion->value(), 20);
    EXPECT_TRUE(p.rbUp->isChecked());
    EXPECT_TRUE(w.IsModified());
    EXPECT_NE(w.AnimEngine().Distortion(1), distortionBefore);  // the engine took the new distortion
    // The preset went to the selected region alone: region 1 still has its amplitude of 10.
    EXPECT_EQ(w.CurrentProject().GetWaveParam(0).Amplitude, 10);

    // With the flag cleared, a second load of the same preset must leave it clear. Loading is
    // therefore judged by whether values change, not by the command having been used.
    w.SetModified(false);
    load();  // the same values again: nothing changes
    EXPECT_FALSE(w.IsModified());
    EXPECT_TRUE(Messages.Messages.empty());
}

// ------------------------------------------------------------ assistive technology

// Each control is announced by the text of its label, the small arrow
// buttons by what they do to their slider; the preset pop-up, named
// "Preset", belongs to the studio's window, and the keyboard opens it from
// its button.
TEST_F(StudioPanels, ControlsCarryTheNamesOfTheirLabels) {
    TfmStudio& w = Open(RangedProject());
    TLeftPanel& p = Panel();
    // "Speed" stands twice, for the water slider and for the snow slider, as each takes the label
    // on its own page. The arrow pairs are numbered in the order of the water sliders: pair 0
    // belongs to Amplitude and pair 4 to Speed.
    const std::pair<QWidget*, const char*> named[] = {
        {p.tbAmplitude, "Amplitude"},
        {p.tbFrequency, "Frequency"},
        {p.tbRipple, "Ripple Effect"},
        {p.tbDistortion, "Distortion"},
        {p.tbSpeed, "Speed"},
        {p.UpDown[0]->btnLeft, "Decrease Amplitude"},
        {p.UpDown[4]->btnRight, "Increase Speed"},
        {p.tbPenSize, "Pen Size"},
        {p.cbWeatherType, "Weather type"},
        {p.txtParam1, "Particle Count"},
        {p.tbSnowSpeed, "Speed"},
        {p.tbWeatherParam5, "Opacity"},
        {p.tbWeatherParam3, "Wind"},
        {p.tbWeatherParam4, "Length"},
    };
    for (const auto& [control, name] : named)
        EXPECT_EQ(AnnouncedName(control), name) << control->objectName().toStdString();

    // The pop-up is found as the menu of its button.
    QMenu* menu = w.mnuWaveSetting->Menu();
    // Asks for what a screen reader would be given for the button. The child count is asserted
    // because the lines after it use child 0.
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(p.btnSet);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(QAccessible::Name), "Preset");
    ASSERT_EQ(button->childCount(), 1);
    EXPECT_EQ(button->child(0)->object(), menu);
    EXPECT_EQ(button->child(0)->text(QAccessible::Name), "Preset");
    p.ScrollBox->ensureWidgetVisible(p.btnSet);
    p.btnSet->setFocus();
    QTest::keyClick(p.btnSet, Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000));
    // Closes the pop-up again, so that the test does not end with an open menu still taking the
    // input.
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !menu->isVisible(); }, 2000));
}

// The objects page is out of reach: the tab list a screen reader reads holds
// the three other pages, pressing each shows its own page only, and nothing
// in the whole tree assistive technology walks belongs to the objects page.
TEST_F(StudioPanels, ObjectsPageIsNotInTheAccessibilityTree) {
    Open(RangedProject());
    TLeftPanel& p = Panel();
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(p.tabEffect);
    ASSERT_NE(bar, nullptr);
    const std::pair<const char*, QWidget*> pages[] = {{"Water", p.Panel9}, {"Weather", p.Panel10}, {"Sound", p.Panel1}};
    QStringList tabs;
    for (int i = 0; i < bar->childCount(); ++i) {
        QAccessibleInterface* tab = bar->child(i);
        // A tab bar can have children that are not tabs, such as its scroll buttons; those are
        // skipped.
        if (!tab || tab->role() != QAccessible::PageTab) continue;
        tabs << tab->text(QAccessible::Name);
        QAccessibleActionInterface* action = tab->actionInterface();
        ASSERT_NE(action, nullptr);
        // Presses the tab through its accessible action, the way a screen reader does, and not
        // with the mouse.
        action->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_NE(p.Pages->currentWidget(), p.Panel8);
        // Looks up the page that belongs to the tab's name. A name not in the table gives the end
        // of the array, which the ASSERT below stops from being dereferenced.
        const auto shown = std::find_if(std::begin(pages), std::end(pages), [&](const auto& page) {
            return tab->text(QAccessible::Name) == page.first;
        });
        ASSERT_NE(shown, std::end(pages)) << tab->text(QAccessible::Name).toStdString();
        EXPECT_EQ(p.Pages->currentWidget(), shown->second);
        EXPECT_FALSE(p.Panel8->isVisible());
    }
    EXPECT_EQ(tabs, (QStringList{"Water", "Weather", "Sound"}));

    // Every interface reachable from the application's root.
    int walked = 0;
    // Held in a std::function because the lambda has to call itself for the children.
    std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
        ++walked;
        // Not every node stands for a widget. For the others the cast gives null, and just the
        // name is checked.
        if (auto* widget = qobject_cast<QWidget*>(node->object())) {
            // Checks the page and everything inside it, so a control of the hidden page that
            // turned up elsewhere in the tree would be caught too.
            EXPECT_FALSE(widget == p.Panel8 || p.Panel8->isAncestorOf(widget)) << widget->objectName().toStdString();
        }
        EXPECT_NE(node->text(QAccessible::Name), "Objects");
        for (int i = 0; i < node->childCount(); ++i)
            if (QAccessibleInterface* child = node->child(i)) walk(child);
    };
    walk(QAccessible::queryAccessibleInterface(qApp));
    // Without a lower limit, a walk that ended at the root would meet nothing forbidden and pass.
    EXPECT_GT(walked, 50);  // the window's controls were walked
}

// ------------------------------------------------------------ the mask block

TEST_F(StudioPanels, PenSizeShowsItsSampleForTwoSecondsAndTakesThePen) {
    TfmStudio& w = Open(RangedProject());
    TLeftPanel& p = Panel();
    EXPECT_EQ(p.tbPenSize->value(), 12);
    EXPECT_EQ(p.tbPenSize->minimum(), 1);
    EXPECT_EQ(p.tbPenSize->maximum(), 24);
    // The fill tool is taken first, so that the change of pen size has something to switch back
    // from.
    QTest::mouseClick(p.btnFill, Qt::LeftButton);
    EXPECT_EQ(w.Worksheet()->Tool(), ToolFill);
    EXPECT_TRUE(w.mnuFill->isChecked());
    EXPECT_FALSE(p.pnlViewPenSize->isVisible());

    // One step takes the size from 12 to 13. The radius is twice the size, 26, and the sample's
    // diameter twice the radius, 52. In the 120 pixel square the disc then runs from about 34 to
    // 86, so the centre is black and (5, 5) is white.
    QTest::keyClick(p.tbPenSize, Qt::Key_Right);
    EXPECT_EQ(w.Worksheet()->Tool(), ToolPen);
    EXPECT_EQ(w.Worksheet()->PenRadius(), 26);
    EXPECT_TRUE(p.btnPen->isChecked());
    EXPECT_TRUE(w.mnuPen->isChecked());
    EXPECT_TRUE(p.pnlViewPenSize->isVisible());
    EXPECT_EQ(p.pnlViewPenSize->size(), QSize(120, 120));
    EXPECT_EQ(p.pnlViewPenSize->Diameter(), 52);
    const QImage sample = p.pnlViewPenSize->grab().toImage();
    EXPECT_EQ(sample.pixelColor(60, 60), QColor(Qt::black));
    EXPECT_EQ(sample.pixelColor(5, 5), QColor(Qt::white));

    // Each change gives the sample two seconds more.
    EXPECT_TRUE(p.Timer1->isActive());
    EXPECT_EQ(p.Timer1->interval(), 2000);
    // Waits until less than 1500 ms are left. More than 1500 after the next key can then mean only
    // that the timer was started again.
    ASSERT_TRUE(WaitUntil([&] { return p.Timer1->remainingTime() < 1500; }));  // its time runs down
    // End gives size 24, so the radius is 48 and the diameter 96, which still fits the 120 pixel
    // square.
    QTest::keyClick(p.tbPenSize, Qt::Key_End);
    EXPECT_EQ(p.pnlViewPenSize->Diameter(), 96);
    EXPECT_GT(p.Timer1->remainingTime(), 1500);  // two seconds again
    EXPECT_TRUE(p.pnlViewPenSize->isVisible());
    // The limit of 3000 ms is longer than the timer's 2000, so the sample has time to go by
    // itself.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !p.pnlViewPenSize->isVisible(); }, 3000));
    EXPECT_FALSE(p.Timer1->isActive());
    // The pen size and the tool belong to the window and not to the project, so there is nothing
    // to save.
    EXPECT_FALSE(w.IsModified());
}

// Only while the preview runs does an erase make the engine take the mask.
TEST_F(StudioPanels, EraseResetsTheEngineOnlyDuringThePreview) {
    TfmStudio& w = Open(RangedProject());
    Drag(Qt::RightButton, QPoint(20, 100), QPoint(60, 100));
    EXPECT_TRUE(w.IsModified());
    // An output of width 0 shows that the engine has no picture yet, and that the erase did not
    // make it take one.
    EXPECT_EQ(w.AnimEngine().Output().Width(), 0);  // never started: left alone

    w.AnimEngine().Start();
    w.Worksheet()->SetPreviewMode(true);
    // The output is blanked after the start, so the picture's pixel can be back at (5, 5) only if
    // the erase made the engine prepare its output again. That point is far from the stroke, so
    // the stroke itself cannot account for it.
    w.AnimEngine().Output().Clear(0);
    Drag(Qt::RightButton, QPoint(20, 110), QPoint(60, 110));
    EXPECT_EQ(w.AnimEngine().Output().Pixel(5, 5), w.CurrentProject().Picture.Pixel(5, 5));
    w.Worksheet()->SetPreviewMode(false);
}

// ------------------------------------------------------------ weather page

TEST_F(StudioPanels, WeatherTypesBringTheirValues) {
    TfmStudio& w = Open(RangedProject());
    TLeftPanel& p = Panel();
    ClickTab(p, 1);
    EXPECT_EQ(p.Pages->currentWidget(), p.Panel10);
    EXPECT_EQ(p.tbSnowSpeed->Mark(), 10);
    EXPECT_EQ(p.tbWeatherParam3->Mark(), 90);
    // isHidden reads the widget's own state, so the answer does not depend on whether the page
    // around it is on screen.
    EXPECT_TRUE(p.txtParam1->isHidden());  // "None"
    EXPECT_TRUE(p.tbWeatherParam3->isHidden());

    // Saves and reads the file back, so the values compared are the stored ones. Saving also
    // clears the modified flag, which the checks further down build on.
    auto storedWeather = [&] {
        Key(Qt::Key_S);
        const TWeatherParam s = Stored().WeatherParam;
        return std::vector<int>{s.WeatherType, s.ParticleCount, s.Speed, s.Wind, s.Length, s.Opacity};
    };
    // Snow shows the count, the speed and the opacity; wind and length stay hidden, as they belong
    // to rain.
    ChooseWeather(p.cbWeatherType, "Snow");
    EXPECT_EQ(storedWeather(), (std::vector<int>{1, 300, 10, 90, 10, 9}));
    EXPECT_FALSE(p.txtParam1->isHidden());
    EXPECT_FALSE(p.tbSnowSpeed->isHidden());
    EXPECT_FALSE(p.tbWeatherParam5->isHidden());
    EXPECT_TRUE(p.tbWeatherParam3->isHidden());
    EXPECT_TRUE(p.tbWeatherParam4->isHidden());

    // Moves the opacity away from its value first, so that the 6 found after choosing "Rain" must
    // have come with the type. Rain also brings 200 particles and a wind of 70.
    QTest::keyClick(p.tbWeatherParam5, Qt::Key_Home);  // opacity 2
    ChooseWeather(p.cbWeatherType, "Rain");
    EXPECT_EQ(storedWeather(), (std::vector<int>{2, 200, 10, 70, 10, 6}));
    EXPECT_FALSE(p.tbWeatherParam3->isHidden());
    EXPECT_FALSE(p.tbWeatherParam4->isHidden());

    // "None" changes the type alone: the wind set here to 180 stays, and so do rain's 200
    // particles and its opacity of 6.
    QTest::keyClick(p.tbWeatherParam3, Qt::Key_End);  // wind 180
    ChooseWeather(p.cbWeatherType, "None");
    EXPECT_EQ(storedWeather(), (std::vector<int>{0, 200, 10, 180, 10, 6}));
    EXPECT_TRUE(p.txtParam1->isHidden());

    // Snow brings back its 300 particles and its opacity of 9 but leaves the wind at 180, a value
    // it does not use.
    ChooseWeather(p.cbWeatherType, "Snow");
    EXPECT_EQ(storedWeather(), (std::vector<int>{1, 300, 10, 180, 10, 9}));
    EXPECT_FALSE(w.IsModified());
    ChooseWeather(p.cbWeatherType, "Snow");  // the type already set
    EXPECT_FALSE(w.IsModified());

    // The particle count typed in.
    p.txtParam1->setFocus();
    // Selects the old number so that the typed digits replace it instead of being added to it.
    QTest::keyClick(p.txtParam1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(p.txtParam1, "450");
    EXPECT_EQ(w.CurrentProject().WeatherParam.ParticleCount, 450);
    EXPECT_TRUE(w.IsModified());
}

// While "Auto View" is on, a new particle count seeds the running snow again
// and a new type stops the preview so that it starts with the new overlay.
TEST_F(StudioPanels, WeatherChangesReachARunningPreview) {
    TProject project = RangedProject();
    project.WeatherParam.WeatherType = 1;
    TfmStudio& w = Open(std::move(project));
    TLeftPanel& p = Panel();
    ClickTab(p, 1);
    TAnimEngine& engine = w.AnimEngine();
    // The order matters: the engine is started, then given its weather, and only then is the
    // preview marked as running. The snow must exist before the count is changed, hence the
    // ASSERT.
    engine.Start();
    engine.SetWeather(true);
    ASSERT_NE(engine.Snow(), nullptr);
    w.tbAuto->setChecked(true);  // as the preview's own command leaves it
    w.Worksheet()->SetPreviewMode(true);

    QTest::keyClick(p.txtParam1, Qt::Key_Up);
    EXPECT_EQ(w.CurrentProject().WeatherParam.ParticleCount, 301);
    // The count and the number of flakes are checked separately: a new count alone would not show
    // that the flakes were made again to match it.
    EXPECT_EQ(engine.Snow()->FCount, 301);
    EXPECT_EQ(engine.Snow()->FFlakes.size(), 301u);
    EXPECT_TRUE(w.tbAuto->isChecked());

    ChooseWeather(p.cbWeatherType, "Snow");  // unchanged: the preview runs on
    EXPECT_TRUE(w.tbAuto->isChecked());
    // Rain needs another overlay than the running snow, so the preview is turned off in both
    // places, the button and the worksheet, and the new type is stored.
    ChooseWeather(p.cbWeatherType, "Rain");
    EXPECT_FALSE(w.tbAuto->isChecked());
    EXPECT_FALSE(w.Worksheet()->PreviewMode());
    EXPECT_EQ(w.CurrentProject().WeatherParam.WeatherType, 2);
}

// ------------------------------------------------------------ sound page

TEST_F(StudioPanels, EightSoundsAndNoMore) {
    const std::string sounds = GetCommonDir() + "Sounds/";
    std::filesystem::create_directories(sounds);
    // Nine files for eight slots, so the ninth attempt is not refused for want of a sound to add.
    for (int i = 1; i <= 9; ++i) WriteWave(sounds + "s" + std::to_string(i) + ".wav");
    TfmStudio& w = Open(RangedProject());
    TLeftPanel& p = Panel();
    ClickTab(p, 2);
    for (int i = 1; i <= 8; ++i) {
        const QString name = QString("s%1.wav").arg(i);
        // The handler is set up before the click that opens the dialog, and it takes its own copy
        // of the name, which lasts for just one turn of the loop.
        WhenModal<TfmAddEditSound>([name](TfmAddEditSound* d) {
            QLineEdit* edit = d->findChild<QComboBox*>("cbFileName")->lineEdit();
            QTest::keyClicks(edit, name);
            QTest::mouseClick(d->findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
        });
        ClickAction(p.Panel1, p.ToolButton5);
    }
    EXPECT_EQ(w.CurrentProject().GetSoundCount(), 8);
    EXPECT_EQ(w.CurrentProject().Sounds[7].FileName(), "s8.wav");
    EXPECT_EQ(p.lstSound->count(), 8);
    EXPECT_EQ(p.lstSound->item(7)->text(), "s8.wav");
    EXPECT_TRUE(w.IsModified());
    EXPECT_TRUE(Messages.Messages.empty());

    const TModalWatch watch;  // no dialog may open for the ninth
    ClickAction(p.Panel1, p.ToolButton5);
    // The refusal is a message and nothing else: one text recorded, no dialog seen and the list
    // still at eight.
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_EQ(Messages.Last(), "You have reached maximum count of sound effects.");
    EXPECT_EQ(Messages.LastKind(), TDlgKind::Information);
    EXPECT_EQ(watch.Seen, 0);
    EXPECT_EQ(p.lstSound->count(), 8);
}

TEST_F(StudioPanels, DeletingASoundMovesTheLaterSlotsDown) {
    TProject project = RangedProject();
    // The first name has a folder in front of it. The list must show "first.wav" while the slot
    // keeps the full name, which is checked again after the deletion.
    const char* names[] = {"C:\\Sounds\\first.wav", "second.wav", "third.wav"};
    for (int i = 0; i < 3; ++i) {
        project.Sounds[size_t(i)].SetFileName(names[i]);
        project.Sounds[size_t(i)].PlayMode = spmRandom;
        // Delays of 1, 2 and 3 mark the records, so a slot that received another's name but not
        // its other fields would be noticed.
        project.Sounds[size_t(i)].MinDelay = i + 1;
    }
    TfmStudio& w = Open(std::move(project));
    TLeftPanel& p = Panel();
    ClickTab(p, 2);
    EXPECT_EQ(Rows(p.lstSound), (QStringList{"first.wav", "second.wav", "third.wav"}));

    // Edit and Delete without a selection do nothing.
    const TModalWatch watch;
    ClickAction(p.Panel1, p.ToolButton6);
    ClickAction(p.Panel1, p.ToolButton10);
    EXPECT_EQ(watch.Seen, 0);
    EXPECT_EQ(p.lstSound->count(), 3);
    EXPECT_FALSE(w.IsModified());

    // Deleting row 1 moves the third record into slot 1 and empties slot 2. The selection stays on
    // row 1, which now holds "third.wav", so pressing Delete again would remove that one.
    ClickRow(p.lstSound, 1);
    ClickAction(p.Panel1, p.ToolButton10);
    const auto& sounds = w.CurrentProject().Sounds;
    EXPECT_EQ(sounds[0].FileName(), names[0]);
    EXPECT_EQ(sounds[1].FileName(), "third.wav");
    EXPECT_EQ(sounds[1].MinDelay, 3);  // the whole record moved
    EXPECT_TRUE(sounds[2].Empty());
    EXPECT_EQ(w.CurrentProject().GetSoundCount(), 2);
    EXPECT_EQ(Rows(p.lstSound), (QStringList{"first.wav", "third.wav"}));
    ASSERT_EQ(p.lstSound->selectedItems().size(), 1);
    EXPECT_EQ(p.lstSound->row(p.lstSound->selectedItems().front()), 1);
    EXPECT_TRUE(w.IsModified());

    // The last line deleted: the selection moves up; the only one: none.
    ClickAction(p.Panel1, p.ToolButton10);
    EXPECT_EQ(Rows(p.lstSound), QStringList{"first.wav"});
    // value(0) gives null when nothing is selected, and the row of null is -1, so a lost selection
    // fails the comparison instead of crashing.
    EXPECT_EQ(p.lstSound->row(p.lstSound->selectedItems().value(0)), 0);
    ClickAction(p.Panel1, p.ToolButton10);
    EXPECT_EQ(p.lstSound->count(), 0);
    EXPECT_TRUE(p.lstSound->selectedItems().isEmpty());
    EXPECT_EQ(w.CurrentProject().GetSoundCount(), 0);
}

// Edit opens the dialog on the selected slot: OK with a new mode changes the
// slot and its line; OK with nothing changed leaves the project unmodified.
TEST_F(StudioPanels, EditingASoundWritesItsSlot) {
    const std::string sounds = GetCommonDir() + "Sounds/";
    std::filesystem::create_directories(sounds);
    WriteWave(sounds + "creek.wav");
    WriteWave(sounds + "birds.wav");
    TProject project = RangedProject();
    project.Sounds[0].SetFileName("creek.wav");
    project.Sounds[1].SetFileName("birds.wav");
    TfmStudio& w = Open(std::move(project));
    TLeftPanel& p = Panel();
    ClickTab(p, 2);
    ClickRow(p.lstSound, 1);

    // OK is pressed with the dialog as it came up, to show that the same values written back are
    // not a change.
    WhenModal<TfmAddEditSound>([](TfmAddEditSound* d) {
        EXPECT_EQ(d->findChild<QComboBox*>("cbFileName")->currentText(), "birds.wav");
        QTest::mouseClick(d->findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
    });
    ClickAction(p.Panel1, p.ToolButton6);
    EXPECT_FALSE(w.IsModified());

    WhenModal<TfmAddEditSound>([](TfmAddEditSound* d) {
        QRadioButton* fixed = d->findChild<QRadioButton*>("rbDelay");
        QTest::mouseClick(fixed, Qt::LeftButton, {}, QPoint(8, fixed->height() / 2));
        QLineEdit* edit = d->findChild<QComboBox*>("cbFileName")->lineEdit();
        // Selects the name in the box so that the new one replaces it.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, "creek.wav");
        QTest::mouseClick(d->findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
    });
    ClickAction(p.Panel1, p.ToolButton6);
    const TSoundSlot& slot = w.CurrentProject().Sounds[1];
    EXPECT_EQ(slot.FileName(), "creek.wav");
    EXPECT_EQ(slot.PlayMode, spmFixed);
    // Both lines now read the same: two slots may name one file, and the edit changed the selected
    // slot instead of finding the other by name.
    EXPECT_EQ(Rows(p.lstSound), (QStringList{"creek.wav", "creek.wav"}));
    EXPECT_TRUE(w.IsModified());
}

// ------------------------------------------------------------ objects page

TEST_F(StudioPanels, ObjectPageHandlersEditTheObjectList) {
    TfmStudio& w = Open(RangedProject());
    TLeftPanel& p = Panel();
    // Types a file name into the object dialog and ends it with Button1 to accept or Button2 to
    // cancel. The cancelled "never.gif" must leave no object and no row behind.
    auto add = [&](const QString& file, bool ok) {
        WhenModal<TfmObjectProps>([file, ok](TfmObjectProps* d) {
            QTest::keyClicks(d->findChild<QLineEdit*>("txtFilename"), file);
            QTest::mouseClick(d->findChild<QPushButton*>(ok ? "Button1" : "Button2"), Qt::LeftButton);
        });
        p.TBXItem13->trigger();  // the page's tab is hidden: no user reaches it
    };
    add("a.gif", true);
    add("never.gif", false);
    add("b.gif", true);
    add("c.gif", true);
    TAnimObjects& objects = w.CurrentProject().Objects;
    ASSERT_EQ(objects.Count(), 3);
    EXPECT_EQ(Rows(p.lstObjects), (QStringList{"a.gif", "b.gif", "c.gif"}));
    EXPECT_TRUE(w.IsModified());

    // The objects are held through their base type, so the name is reached by a cast. It relies on
    // the objects added here being of this kind.
    auto file = [&](int i) { return dynamic_cast<TGifObject*>(objects.Items[size_t(i)].get())->Filename; };
    p.lstObjects->item(0)->setSelected(true);
    // Moving the first row up must do nothing. If it did move, the step down after it would not
    // give b, a, c.
    p.TBXItem17->trigger();  // up from the first row: nothing
    p.TBXItem16->trigger();  // down
    EXPECT_EQ(file(0), "b.gif");
    EXPECT_EQ(file(1), "a.gif");
    EXPECT_EQ(Rows(p.lstObjects), (QStringList{"b.gif", "a.gif", "c.gif"}));
    // The selection follows the object to its new row, which is what lets the next command move
    // the same object back up.
    EXPECT_TRUE(p.lstObjects->item(1)->isSelected());
    p.TBXItem17->trigger();  // and up again
    EXPECT_EQ(Rows(p.lstObjects), (QStringList{"a.gif", "b.gif", "c.gif"}));

    w.SetModified(false);
    // The moved object is still selected in row 0. Clearing first leaves row 2 as the one selected
    // row, so the command deletes "c.gif".
    p.lstObjects->clearSelection();
    p.lstObjects->item(2)->setSelected(true);
    p.TBXItem15->trigger();
    EXPECT_EQ(objects.Count(), 2);
    EXPECT_EQ(Rows(p.lstObjects), (QStringList{"a.gif", "b.gif"}));
    // With the last row gone, the selection moves to the row that is now last.
    EXPECT_TRUE(p.lstObjects->item(1)->isSelected());
    EXPECT_TRUE(w.IsModified());
}

// ------------------------------------------------------------ navigator

TEST(NavigatorArithmetic, ImagePlacement) {
    // Left, top, width and height of the frame. The picture gets two pixels less each way, 208 by
    // 156, and is fitted into that in its own proportions.
    const TNavRect frame{2, 0, 210, 158};
    const struct {
        // For 300 x 400 the height is the full 156 and the width 156 x 3 / 4 = 117. The left edge
        // is half the spare width plus 3: (210 - 117) / 2 = 46, and 46 + 3 = 49. For 800 x 300 the
        // top is (158 - 78) / 2 = 40.
        int W, H;
        bool Placed;
        TNavRect Panel;
    } cases[] = {
        {400, 300, true, {4, 0, 208, 156}},   // exactly 4:3: the full height
        {401, 300, true, {3, 1, 208, 156}},   // wider: the full width
        {800, 300, true, {3, 40, 208, 78}},   // 208 / 2.667 = 78
        {300, 400, true, {49, 0, 117, 156}},  // tall: centred
        {0, 300, false, {}},
        {400, 0, false, {}},
    };
    for (const auto& c : cases) {
        TNavRect panel;
        EXPECT_EQ(PlaceNavigatorImage(c.W, c.H, frame, panel), c.Placed) << c.W << "x" << c.H;
        // When nothing is placed, the rectangle carries no meaning and is not compared.
        if (!c.Placed) continue;
        EXPECT_EQ(panel.Left, c.Panel.Left) << c.W << "x" << c.H;
        EXPECT_EQ(panel.Top, c.Panel.Top) << c.W << "x" << c.H;
        EXPECT_EQ(panel.Width, c.Panel.Width) << c.W << "x" << c.H;
        EXPECT_EQ(panel.Height, c.Panel.Height) << c.W << "x" << c.H;
    }
}

TEST(NavigatorArithmetic, AreaRectangle) {
    const struct {
        const char* Case;
        int NavW, NavH;
        // The view lists the picture's size, the scroll position, the zoom in percent and the
        // view's size. In the 400 % case, 800 / 4 = 200 picture pixels are in view, and 200 x 208
        // / 400 = 104, plus 1 makes 105; the left edge is 100 x 208 / 400 = 52. In the case of
        // halves, 1 x 5 / 2 = 2.5 gives 2 and 3 x 5 / 2 = 7.5 gives 8.
        TNavView View;
        bool Shown;
        TNavRect Area;
    } cases[] = {
        {"view larger than the picture", 208, 156, {400, 300, 0, 0, 100, 800, 600}, true, {0, 0, 209, 157}},
        {"view as large as the picture", 208, 156, {400, 300, 0, 0, 100, 400, 300}, true, {0, 0, 209, 157}},
        {"zoomed 400 %, scrolled", 208, 156, {400, 300, 100, 50, 400, 800, 600}, true, {52, 26, 105, 79}},
        {"wide view, short picture", 208, 156, {400, 300, 0, 0, 200, 1000, 300}, true, {0, 0, 209, 79}},
        {"halves go to even", 5, 5, {2, 2, 1, 3, 100, 1, 1}, true, {2, 8, 3, 3}},
        {"empty picture", 208, 156, {0, 300, 0, 0, 100, 800, 600}, false, {}},
        {"empty image", 0, 156, {400, 300, 0, 0, 100, 800, 600}, false, {}},
    };
    for (const auto& c : cases) {
        TNavRect area;
        EXPECT_EQ(NavigatorArea(c.NavW, c.NavH, c.View, area), c.Shown) << c.Case;
        if (!c.Shown) continue;
        EXPECT_EQ(area.Left, c.Area.Left) << c.Case;
        EXPECT_EQ(area.Top, c.Area.Top) << c.Case;
        EXPECT_EQ(area.Width, c.Area.Width) << c.Case;
        EXPECT_EQ(area.Height, c.Area.Height) << c.Case;
    }
}

TEST(NavigatorArithmetic, MovedAreaStaysInsideAndScrolls) {
    const struct {
        int X, Y;
        bool Moved;
        TNavMove Move;
    } cases[] = {
        {10, 20, true, {10, 20, 19, 38}},       // 10 x 400 / 208 = 19.2; 20 x 300 / 156 = 38.46
        {500, 500, true, {104, 78, 200, 150}},  // held inside: 208 - 105 + 1, 156 - 79 + 1
        {-7, -1, true, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        TNavMove move;
        // A 105 x 79 rectangle in a 208 x 156 image of a 400 x 300 picture. The scroll position is
        // worked out from the place after it is held inside: 500 becomes 104, and 104 x 400 / 208
        // = 200.
        EXPECT_EQ(MoveNavigatorArea(c.X, c.Y, 208, 156, 105, 79, 400, 300, move), c.Moved);
        EXPECT_EQ(move.X, c.Move.X) << c.X;
        EXPECT_EQ(move.Y, c.Move.Y) << c.Y;
        EXPECT_EQ(move.ScrollX, c.Move.ScrollX) << c.X;
        EXPECT_EQ(move.ScrollY, c.Move.ScrollY) << c.Y;
    }
    // An image without width or a picture without height gives no scale to convert by, so the move
    // is refused.
    TNavMove move;
    EXPECT_FALSE(MoveNavigatorArea(1, 1, 0, 156, 10, 10, 400, 300, move));
    EXPECT_FALSE(MoveNavigatorArea(1, 1, 208, 156, 10, 10, 400, 0, move));
}

// The navigator shows the picture in its frame and the rectangle of the
// view; dragging the rectangle scrolls the worksheet, a click elsewhere
// centres it there; the zoom buttons step the zoom.
TEST_F(StudioPanels, NavigatorFollowsAndScrollsTheWorksheet) {
    // A picture 401 wide is just over 4:3, so it takes the frame's full width and the spare room
    // is above and below.
    TfmStudio& w = Open(RangedProject(401, 300));
    TLeftPanel& p = Panel();
    EXPECT_EQ(p.pnlNav->width(), p.shpNav->width() - 2);
    EXPECT_EQ(p.pnlNav->x(), 3);
    EXPECT_EQ(p.pnlNav->y(), p.shpNav->y() + (p.shpNav->height() - p.pnlNav->height()) / 2);
    EXPECT_EQ(p.imgNav->size(), p.pnlNav->size());
    p.ScrollBox->ensureWidgetVisible(p.imgNav);
    const int navW = p.imgNav->width(), navH = p.imgNav->height();
    TfmWorksheet* ws = w.Worksheet();
    ASSERT_GT(ws->ViewWidth(), 401);  // the whole picture fits the view
    // With the whole picture in view the rectangle is one pixel larger than the image each way, as
    // in the arithmetic tests.
    EXPECT_EQ(p.imgNav->Area().Width, navW + 1);
    EXPECT_EQ(p.imgNav->Area().Height, navH + 1);

    // Three steps from 100 % lead to 400 %, where the view covers part of the picture and the
    // rectangle has room to move.
    for (int i = 0; i < 3; ++i) QTest::mouseClick(p.btnZoomIn, Qt::LeftButton);
    EXPECT_EQ(w.ZoomPercent(), 400);
    TNavRect area = p.imgNav->Area();
    EXPECT_LT(area.Width, navW);
    // Kept before the drag, because the rectangle's own values change with it.
    const int left = area.Left, top = area.Top;

    // A drag from inside the rectangle moves it by the mouse's way.
    const QPoint from(area.Left + area.Width / 2, area.Top + area.Height / 2);
    QTest::mousePress(p.imgNav, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, from + QPoint(12, 7), p.imgNav->mapToGlobal(from + QPoint(12, 7)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(p.imgNav, &move);
    QTest::mouseRelease(p.imgNav, Qt::LeftButton, {}, from + QPoint(12, 7));
    // The rectangle moves by the mouse's 12 and 7 pixels and does not jump to centre itself under
    // the pointer, as it does for a click outside.
    EXPECT_EQ(p.imgNav->Area().Left, left + 12);
    EXPECT_EQ(p.imgNav->Area().Top, top + 7);
    // The image's place is scaled up to picture pixels and rounded, with halves going to even, the
    // same rounding that the arithmetic test expects.
    EXPECT_EQ(ws->ScrollX(), int(std::nearbyint((left + 12) * 401.0 / navW)));
    EXPECT_EQ(ws->ScrollY(), int(std::nearbyint((top + 7) * 300.0 / navH)));

    // A click outside centres the rectangle there, held inside the image.
    QTest::mouseClick(p.imgNav, Qt::LeftButton, {}, QPoint(navW - 2, navH - 2));
    area = p.imgNav->Area();
    EXPECT_EQ(area.Left, navW - area.Width + 1);
    EXPECT_EQ(area.Top, navH - area.Height + 1);
    // The click also pressed and released the button, and the release must end any drag, or later
    // mouse moves would go on scrolling.
    EXPECT_FALSE(p.NavDragging);

    QTest::mouseClick(p.btnZoomOut, Qt::LeftButton);
    EXPECT_EQ(w.ZoomPercent(), 300);
    QTest::mouseClick(p.btnZoomSize, Qt::LeftButton);
    EXPECT_EQ(w.ZoomPercent(), 100);
    // Back at 100 % the whole picture is in view again, and so the rectangle covers the whole
    // image.
    EXPECT_EQ(p.imgNav->Area().Width, navW + 1);
    EXPECT_FALSE(w.IsModified());
}

// A 4:3 picture takes the frame's full height, centred; a wider one its
// full width (RangedProject(401, 300) above), centred the other way.
TEST_F(StudioPanels, NavigatorOfAFourByThreePictureTakesTheFullHeight) {
    Open(RangedProject(400, 300));
    const QRect frame = Panel().shpNav->geometry(), image = Panel().pnlNav->geometry();
    // The height is the full one, so the top is level with the frame's and the spare room is at
    // the sides. With a frame 210 wide and an image 208 wide, the left edge would be 1 + 3 = 4.
    EXPECT_EQ(image.height(), frame.height() - 2);
    EXPECT_EQ(image.top(), frame.top());
    EXPECT_EQ(image.left(), (frame.width() - image.width()) / 2 + 3);
}

}  // namespace
