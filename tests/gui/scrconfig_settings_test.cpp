// The settings window's settings pages: what OK, Apply and Close write, the
// load and save mapping of every setting, the rules between the controls
// and which changes enable Apply.
#include "scrconfig_fixture.h"

#include "IniFile.h"
#include "uCommonConst.h"
#include "TransitionNames.h"

#include <QDialog>
#include <QScrollBar>
#include <QTabWidget>

using namespace scrconfigtest;

namespace {

// The value of a key in a section of the settings file as written.
std::string Stored(const std::string& file, const std::string& section, const std::string& key) {
    // The file is read anew on each call, so the answer is what is on disk, not what a window or a
    // TConfig holds. The default "<missing>" tells an absent key from an empty value.
    return TMemIniFile(file).ReadString(section, key, "<missing>");
}

// The texts come in row order, so comparing the result also checks the order of the list.
QStringList Items(QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return items;
}

}  // namespace

TEST_F(ScrConfigTest, CloseWritesNothingOkWritesEverySetting) {
    const std::string a = Project("a.ovp", "Alpha"), b = Project("b.ovp", "Beta");
    WriteSettings({{a, "1"}, {b, "0"}}, [&](TConfig& c) {
        c.SetDuration(45);
        c.SetRun(b);
        c.SetMusicList({"/music/one.mp3"});
    });
    // The text is taken after WriteSettings and before the window opens, so a write on opening
    // would show up too.
    const std::string before = SettingsText();

    // Close after edits of every kind: the file stays byte for byte.
    Open();
    W<QSpinBox>("txtDuration")->setValue(99);
    Click("cbDirectX");
    // The music button takes its files from this list, where a user would pick them in a dialog.
    Window->MusicFiles = {"/music/two.mp3"};
    Click("btnMusicAdd");
    Click("SpeedButton9");
    Click("Button3");
    ASSERT_TRUE(Pump(2000, [&] { return !Window->isVisible(); }));
    EXPECT_EQ(Window->result(), QDialog::Rejected);
    EXPECT_EQ(SettingsText(), before);

    // OK writes every key of the settings pages, the playlist with its
    // values and the music list.
    Open();
    W<QSpinBox>("txtDuration")->setValue(75);
    // Place 12 of the speed table is 140, the SPEED value expected below.
    W<QSlider>("tbSpeed")->setValue(12);
    Click("Button1");
    ASSERT_TRUE(Pump(2000, [&] { return !Window->isVisible(); }));
    EXPECT_EQ(Window->result(), QDialog::Accepted);
    const std::string file = SettingsFile();
    // DURATION and SPEED come from the two edits. The other rows were not edited and must still be
    // written out in full.
    const std::pair<const char*, const char*> expected[] = {
        {"STRETCH", "1"},      {"RANDOM", "1"},        {"DURATION", "75"},  {"SPEED", "140"},
        {"SOUND", "1"},        {"SoundVolume", "80"},  {"PROPORTIONAL", "0"}, {"TRANSITION EFFECT", "1"},
        {"Transitiontime", "2000"}, {"AUTOWALLPAPER", "0"}, {"MUSIC", "1"},   {"SEQUENTIAL", "0"},
        {"DIRECTX", "0"},      {"IMAGEQUALITY", "1"},  {"MUSICRANDOM", "1"},
    };
    for (const auto& [key, value] : expected) EXPECT_EQ(Stored(file, "CONFIG", key), value) << key;
    // RUN was set to b before the window opened and no row was selected since, so OK must hand it
    // back unchanged.
    EXPECT_EQ(Stored(file, "CONFIG", "RUN"), b);
    TConfig written;
    EXPECT_EQ(written.GetTransitionEffects(), TConfig().GetTransitionEffects());
    // Each catalog line is path=value. The "1" and "0" given to WriteSettings must survive the
    // trip through the window.
    EXPECT_EQ(written.GetCatalog(), (std::vector<std::string>{a + "=1", b + "=0"}));
    EXPECT_EQ(written.GetMusicList(), std::vector<std::string>{"/music/one.mp3"});
}

TEST_F(ScrConfigTest, ApplyWritesAndDisablesItself) {
    WriteSettings({{Project("a.ovp"), ""}});
    Open();
    EXPECT_FALSE(ApplyEnabled());
    // Apply starts out disabled, so one change is needed before the button can be clicked.
    W<QSpinBox>("txtTransTime")->setValue(3000);
    ASSERT_TRUE(ApplyEnabled());
    Click("btnApply");
    EXPECT_FALSE(ApplyEnabled());
    EXPECT_TRUE(Window->isVisible());
    // The key is spelled with a capital T in "Time" here and with a small one in the table of the
    // OK test. Both find the entry because key lookup ignores case.
    EXPECT_EQ(Stored(SettingsFile(), "CONFIG", "TransitionTime"), "3000");
}

// Every row of the settings tables, both ways round: stored value -> control
// -> the same value written back.
TEST_F(ScrConfigTest, EverySettingLoadsIntoItsControlAndSavesBack) {
    const std::string a = Project("a.ovp");
    // Two rounds give the settings alternating values and then the opposite ones, so a control
    // that is stuck in one state fails in one of them.
    for (const bool flip : {false, true}) {
        SCOPED_TRACE(flip ? "second set" : "first set");
        WriteSettings({{a, ""}}, [&](TConfig& c) {
            int i = 0;
            // The comparison with flip inverts the pattern: setting 0 is true in the first round
            // and false in the second, setting 1 the other way round.
            for (const TCheckSetting& s : CheckSettings()) (c.*s.Set)((i++ % 2 == 0) != flip);
            // DirectX forces "Full Screen": keep the pair consistent with it.
            if (c.GetDirectX()) c.SetStretch(true);
            c.SetDuration(flip ? 5 : 600);
            c.SetSoundVolume(flip ? 0 : 35);
            c.SetImageQuality(flip ? 0 : 2);
            c.SetTransitionTime(flip ? 0 : 1500);
        });
        // The expected values are read back from the file, so they include the correction made for
        // DirectX above.
        const TConfig stored;
        Open();
        for (const TCheckSetting& s : CheckSettings()) {
            const bool value = (stored.*s.Get)();
            // The != works as an exclusive or. For a plain setting, true means checked; for an
            // inverted one, true means unchecked.
            EXPECT_EQ(W<QAbstractButton>(s.Control)->isChecked(), value != s.Inverted) << s.Key;
            if (s.Partner) {
                // The partner is the other button of a pair and must show the opposite state,
                // hence == in place of !=.
                EXPECT_EQ(W<QAbstractButton>(s.Partner)->isChecked(), value == s.Inverted) << s.Key;
            }
        }
        for (const TValueSetting& s : ValueSettings())
            EXPECT_EQ(W<QWidget>(s.Control)->property(s.Property).toInt(), (stored.*s.Get)()) << s.Key;

        // The window's settings are replaced by ones from a file that does not exist. Whatever
        // matches after SaveSettings must then have come from the controls, not from values left
        // over from loading.
        Window->Settings() = TConfig(*Dir / "blank.ini");
        Window->SaveSettings();
        const TConfig& saved = Window->Settings();
        for (const TCheckSetting& s : CheckSettings()) EXPECT_EQ((saved.*s.Get)(), (stored.*s.Get)()) << s.Key;
        for (const TValueSetting& s : ValueSettings()) EXPECT_EQ((saved.*s.Get)(), (stored.*s.Get)()) << s.Key;
        // The window goes before the next round rewrites the settings, so the second set is loaded
        // by a fresh one.
        Window.reset();
    }
}

// The tables name the key their setter writes.
TEST(ScrConfigTables, KeysAreTheOnesTheSettersWrite) {
    TTempDir dir;
    for (const TCheckSetting& s : CheckSettings()) {
        // Each setting starts without a file, and the file is removed again below, so a key
        // written for an earlier row cannot make a later one pass.
        TConfig c(dir / "check.ini");
        (c.*s.Set)(true);
        c.UpdateFile();
        EXPECT_EQ(TMemIniFile(dir / "check.ini").ReadString("CONFIG", s.Key, "<missing>"), "1") << s.Key;
        std::filesystem::remove(dir / "check.ini");
    }
    for (const TValueSetting& s : ValueSettings()) {
        TConfig c(dir / "value.ini");
        (c.*s.Set)(2);
        c.UpdateFile();
        // The value 2 must come back as it was set, so it has to lie in the range of every setting
        // in this table.
        EXPECT_EQ(TMemIniFile(dir / "value.ini").ReadString("CONFIG", s.Key, "<missing>"), "2") << s.Key;
        std::filesystem::remove(dir / "value.ini");
    }
}

TEST_F(ScrConfigTest, SpeedIsAPlaceInTheSpeedTable) {
    const struct {
        int32_t Stored;
        int Position;
        int32_t Saved;
    } cases[] = {
        {10, 0, 10}, {45, 3, 45}, {100, 10, 100}, {500, 20, 500},
        {55, 10, 100},  // not in the table: the track bar stays where it was designed
    };
    const std::string a = Project("a.ovp");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stored);
        // The speed is stored as a percentage, while the control holds its place in the table: 45
        // becomes place 3 on loading and 45 again on saving.
        WriteSettings({{a, ""}}, [&](TConfig& config) { config.SetSpeed(c.Stored); });
        Open();
        EXPECT_EQ(W<QSlider>("tbSpeed")->value(), c.Position);
        EXPECT_EQ(Window->ScratchProject().Speed, c.Saved);
        // Nothing was changed by hand, so Apply has to be forced. For the stored 55 this means the
        // file ends up with 100, the speed at place 10.
        ForceApply();
        EXPECT_EQ(TConfig().GetSpeed(), c.Saved);
        Window.reset();
    }
    // "Reset" goes back to 100 %.
    Open();
    // The last case left 100 in the file, so the window opens at place 10. The bar is moved away
    // first to give "Reset" something to undo.
    W<QSlider>("tbSpeed")->setValue(2);
    Click("SpeedButton6");
    EXPECT_EQ(W<QSlider>("tbSpeed")->value(), 10);
    EXPECT_EQ(SpeedTable[10], 100);
}

TEST_F(ScrConfigTest, TransitionListKeepsItsOrderAndAnEmptyListKeepsTheStoredOne) {
    // The list mixes numbers in no sorted order with two entries that name no effect, "x" and "0".
    WriteSettings({{Project("a.ovp"), ""}}, [](TConfig& c) { c.SetTransitionEffects("5,3,x,169,0"); });
    Open();
    auto* selected = W<QListWidget>("lbSelectedTrans");
    auto* available = W<QListWidget>("lbTransitionEffect");
    EXPECT_EQ(available->count(), kTransitionCount);
    // Names are indexed from 0 and effects from 1, so effect 5 is TransitionNames[4]. The two bad
    // entries are dropped and the rest keep their order.
    EXPECT_EQ(Items(selected), (QStringList{TransitionNames[4], TransitionNames[2], TransitionNames[168]}));

    // "Add Selected" adds only names not listed yet, after the others.
    available->item(2)->setSelected(true);  // "Dissolve", listed already
    available->item(0)->setSelected(true);  // "Fade"
    Click("SpeedButton7");
    Click("btnApply");
    // Effect 1 goes to the end and effect 3 is not doubled. The bad entries are gone from the file
    // as well, since the list is written from what the window shows.
    EXPECT_EQ(TConfig().GetTransitionEffects(), "5,3,169,1");

    // "Remove Selected" and "Remove All"; an empty list writes nothing.
    selected->item(0)->setSelected(true);
    Click("SpeedButton8");
    // Four effects were listed, 5, 3, 169 and 1; removing the first leaves three.
    EXPECT_EQ(selected->count(), 3);
    Click("SpeedButton9");
    Click("btnApply");
    // The file still holds all four, including effect 5: its removal was never applied by itself,
    // and the empty list is not written.
    EXPECT_EQ(TConfig().GetTransitionEffects(), "5,3,169,1");

    // "Add All": every effect in number order.
    Click("SpeedButton5");
    Click("btnApply");
    // A TConfig on a file that does not exist gives the default list, which is every effect in
    // number order.
    EXPECT_EQ(TConfig().GetTransitionEffects(), std::string(TConfig(*Dir / "none.ini").GetTransitionEffects()));
}

// Both effect lists are wide enough for the longest name, and the window
// for both lists: no horizontal scroll bar, every name whole.
TEST_F(ScrConfigTest, TransitionListsShowEveryNameWhole) {
    WriteSettings({{Project("a.ovp"), ""}});
    Open();
    // The page must be the current tab. On a hidden page the scroll bar counts as not visible
    // whatever its width, and the check below would pass for nothing.
    W<QTabWidget>("PageControl1")->setCurrentWidget(W<QWidget>("TabSheet4"));
    Click("SpeedButton5");  // every name in both lists
    // The layout is worked out while events run, so the sizes are measured only after this.
    Pump(20);
    for (const char* name : {"lbTransitionEffect", "lbSelectedTrans"}) {
        auto* list = W<QListWidget>(name);
        ASSERT_EQ(list->count(), kTransitionCount) << name;
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible()) << name;
        // This is stricter than a hidden bar: a maximum of 0 means there is nothing to scroll to,
        // even if the bar were switched off.
        EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0) << name;
        // The whole list shows inside its page.
        auto* page = W<QWidget>("TabSheet4");
        // The list may sit in a nested widget, so its corner is converted to the page's
        // coordinates before the two areas are compared.
        const QRect shown(list->mapTo(page, QPoint(0, 0)), list->size());
        EXPECT_TRUE(page->rect().contains(shown)) << name;
        // The viewport leaves out the frame and the vertical scroll bar, so this is the width that
        // is really left for the text.
        const int room = list->viewport()->width();
        for (int i = 0; i < list->count(); ++i) {
            const int needed = list->fontMetrics().horizontalAdvance(list->item(i)->text());
            EXPECT_LE(needed, room) << name << ": " << list->item(i)->text().toStdString();
        }
    }
}

TEST_F(ScrConfigTest, MusicListAddsInOrderAndRemovesTheSelectedItem) {
    WriteSettings({}, [](TConfig& c) {
        c.SetMusicList({"/m/one.mp3", "/m/two.mid"});
        c.SetMusicRandom(false);
    });
    Open();
    auto* list = W<QTreeWidget>("ListView1");
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_FALSE(W<QCheckBox>("cbMusicRandom")->isChecked());

    // Nothing selected: Remove does nothing.
    Click("btnMusicRemove");
    EXPECT_EQ(list->topLevelItemCount(), 2);

    // One of the files is listed already. The music list takes it a second time, unlike the list
    // of effects, giving one, two, three, one.
    Window->MusicFiles = {"/m/three.wav", "/m/one.mp3"};
    Click("btnMusicAdd");
    EXPECT_FALSE(ApplyEnabled());  // the music buttons do not enable Apply
    list->setCurrentItem(list->topLevelItem(1));
    Click("btnMusicRemove");
    ASSERT_EQ(list->topLevelItemCount(), 3);
    // Removing row 1, two.mid, moves three.wav up into that row, and the selection stays at the
    // row.
    EXPECT_EQ(list->currentItem()->text(0), "/m/three.wav");  // the item now at its place
    W<QCheckBox>("cbMusicRandom")->setChecked(true);
    EXPECT_FALSE(ApplyEnabled());

    // The last item removed: the new last one is selected.
    list->setCurrentItem(list->topLevelItem(2));
    Click("btnMusicRemove");
    EXPECT_EQ(list->currentItem()->text(0), "/m/three.wav");

    // The music edits leave Apply disabled, so another setting is changed to make the click work.
    // Apply then writes the music list along with it.
    W<QSpinBox>("txtDuration")->setValue(20);
    Click("btnApply");
    const TConfig written;
    EXPECT_EQ(written.GetMusicList(), (std::vector<std::string>{"/m/one.mp3", "/m/three.wav"}));
    EXPECT_TRUE(written.GetMusicRandom());
}

TEST_F(ScrConfigTest, DirectXForcesFullScreenAndGreysOutTheSizeChoices) {
    WriteSettings({{Project("a.ovp"), ""}}, [](TConfig& c) { c.SetStretch(false); });
    Open();
    auto* stretch = W<QRadioButton>("cbStretch");
    auto* actual = W<QRadioButton>("cbActualSize");
    auto* proportional = W<QCheckBox>("cbProportional");
    auto* quality = W<QComboBox>("cbImageQuality");
    EXPECT_TRUE(actual->isChecked());
    EXPECT_FALSE(proportional->isEnabled());  // only with "Full Screen"
    EXPECT_FALSE(quality->isEnabled());       // only with DirectX

    W<QCheckBox>("cbDirectX")->setChecked(true);
    EXPECT_TRUE(stretch->isChecked());
    EXPECT_FALSE(actual->isEnabled());
    // Full Screen is checked now, which alone would enable this box, but DirectX overrules that.
    EXPECT_FALSE(proportional->isEnabled());
    EXPECT_TRUE(quality->isEnabled());
    EXPECT_TRUE(W<QWidget>("lblImgQuality")->isEnabled());

    W<QCheckBox>("cbDirectX")->setChecked(false);
    EXPECT_TRUE(actual->isEnabled());
    // Turning DirectX off does not bring "Actual Size" back. Full Screen stays checked, and so
    // this box, greyed out at the start, is now enabled.
    EXPECT_TRUE(proportional->isEnabled());
    EXPECT_FALSE(quality->isEnabled());

    // Playlist pair: duration and shuffle only with "Use Playlist".
    W<QRadioButton>("rbSelect")->setChecked(true);
    for (const char* name : {"txtDuration", "lblDuration", "lblSec", "cbRandom"})
        EXPECT_FALSE(W<QWidget>(name)->isEnabled()) << name;
    W<QRadioButton>("rbChange")->setChecked(true);
    for (const char* name : {"txtDuration", "lblDuration", "lblSec", "cbRandom"})
        EXPECT_TRUE(W<QWidget>(name)->isEnabled()) << name;

    // Stored with DirectX on, the window opens with the rule applied.
    Window.reset();
    WriteSettings({{Project("a.ovp"), ""}}, [](TConfig& c) {
        // The stored pair contradicts the rule: actual size together with DirectX.
        c.SetStretch(false);
        c.SetDirectX(true);
    });
    Open();
    EXPECT_TRUE(W<QRadioButton>("cbStretch")->isChecked());
    EXPECT_FALSE(W<QRadioButton>("cbActualSize")->isEnabled());
    // Correcting the contradiction moves a control while loading, but that must not count as a
    // change by the user.
    EXPECT_FALSE(ApplyEnabled());
}

TEST_F(ScrConfigTest, OnlyTheListedChangesEnableApply) {
    WriteSettings({{Project("a.ovp"), ""}, {Project("b.ovp"), ""}});
    Open();
    // The changes run in this order on one window, each on top of those before it. Each must
    // really alter its control, because setting a value that is already there sends no signal.
    const std::pair<const char*, std::function<void()>> enabling[] = {
        {"playlist pair", [&] { W<QRadioButton>("rbSelect")->setChecked(true); }},
        {"stretch pair", [&] { W<QRadioButton>("cbActualSize")->setChecked(true); }},
        {"DirectX", [&] { W<QCheckBox>("cbDirectX")->toggle(); }},
        {"speed", [&] { W<QSlider>("tbSpeed")->setValue(3); }},
        {"sound", [&] { W<QCheckBox>("cbSound")->toggle(); }},
        {"volume", [&] { W<QSlider>("tbSoundLevel")->setValue(20); }},
        {"duration", [&] { W<QSpinBox>("txtDuration")->setValue(61); }},
        {"transition time", [&] { W<QSpinBox>("txtTransTime")->setValue(900); }},
        {"auto wallpaper", [&] { W<QCheckBox>("cbAutoWallpaper")->toggle(); }},
        {"music", [&] { W<QCheckBox>("cbMusic")->toggle(); }},
        {"transition switch", [&] { W<QCheckBox>("cbTransition")->toggle(); }},
        {"image quality", [&] { W<QComboBox>("cbImageQuality")->setCurrentIndex(0); }},
        {"remove all effects", [&] { Click("SpeedButton9"); }},
        {"row selected", [&] { W<QTableWidget>("sgCatalogList")->setCurrentCell(1, 1); }},
    };
    for (const auto& [what, change] : enabling) {
        // This checks that the Apply of the round before disabled the button. Without it, a change
        // that does nothing could pass on the state left by an earlier one.
        ASSERT_FALSE(ApplyEnabled()) << what;
        change();
        EXPECT_TRUE(ApplyEnabled()) << what;
        Click("btnApply");
    }
    const std::pair<const char*, std::function<void()>> silent[] = {
        {"shuffle", [&] { W<QCheckBox>("cbRandom")->toggle(); }},
        {"play randomly", [&] { W<QCheckBox>("cbMusicRandom")->toggle(); }},
        {"auto preview", [&] { Click("cbAutoPreview"); }},
    };
    for (const auto& [what, change] : silent) {
        // Apply is not clicked between these changes, so once one of them enabled it, the later
        // rows would fail too. The first failing row names the cause.
        change();
        EXPECT_FALSE(ApplyEnabled()) << what;
    }
}
