// The settings page: how the project's settings show in its controls and go
// back, the effect lists and their sample, the preview picture and the
// music list with its player.
#include "CreatorWindowFixture.h"

#include "AudioTestMedia.h"
#include "MusicPlayer.h"
#include "TransitionNames.h"
#include "TransitionSampler.h"

#include <QProgressBar>
#include <QPointer>
#include <QSignalSpy>

using namespace creatortest;

namespace {

// The page keeps its own copy of the settings between being shown and being left. A test therefore
// changes the project before Enter and reads it back after Leave; in between, the project may
// still hold the old values.
class SettingsPageTest : public CreatorWindowTest {
protected:
    TOVCSetting& Setting() { return Window->Project().Setting; }
    // Shows page 3, which loads it from the project.
    void Enter() { GoToPage(3); }
    // Leaves page 3, which stores it into the project.
    void Leave() { GoToPage(1); }
    // Controls on a hidden tab can't be clicked as a user would, so tests switch first: 1 holds
    // the transitions, 2 the preview picture, 3 the music.
    void Tab(int index) { W<QTabWidget>("PageControl1")->setCurrentIndex(index); }
    // Returns the names in list order, since the order of the effects is stored too.
    QStringList Selected() const {
        QStringList names;
        auto* list = W<QListWidget>("lbSelectedTrans");
        for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
        return names;
    }
    // Effects count from 1 and the table from 0, so Name(1) is TransitionNames[0]. Passing 0 would
    // index far outside the table.
    static QString Name(int effect) { return QString::fromLatin1(TransitionNames[size_t(effect - 1)]); }
    QStringList Tracks() const {
        QStringList names;
        auto* list = W<QTreeWidget>("ListMusic");
        for (int i = 0; i < list->topLevelItemCount(); ++i) names << list->topLevelItem(i)->text(0);
        return names;
    }
    // Gives -1 when no track is current.
    int SelectedTrack() const {
        auto* list = W<QTreeWidget>("ListMusic");
        return list->indexOfTopLevelItem(list->currentItem());
    }
};

// Two flags share three items: 2 is stretched with the aspect kept, 1 is stretched freely, 0 is
// not stretched. Without stretching the aspect flag makes no difference, so two of the four
// combinations show item 0.
TEST_F(SettingsPageTest, ImageSizeFollowsStretchAndKeepAspect) {
    Open();
    struct TCase {
        bool Stretch, Proportional;
        int Item;
    };
    for (const TCase& c :
         {TCase{true, true, 2}, TCase{true, false, 1}, TCase{false, true, 0}, TCase{false, false, 0}}) {
        Setting().Stretch = c.Stretch;
        Setting().Proportional = c.Proportional;
        Enter();
        EXPECT_EQ(W<QComboBox>("cbImageSize")->currentIndex(), c.Item) << c.Stretch << c.Proportional;
        EXPECT_EQ(ImageSizeIndex(c.Stretch, c.Proportional), c.Item);
        Leave();
    }
    // The way back: choosing item 0 clears both flags, so an aspect flag set without stretching
    // does not survive that choice.
    for (int item : {0, 1, 2}) {
        Enter();
        Choose("cbImageSize", item);
        Leave();
        EXPECT_EQ(Setting().Stretch, item > 0) << item;
        EXPECT_EQ(Setting().Proportional, item == 2) << item;
    }
}

TEST_F(SettingsPageTest, OtherSettingsGoBackAsShown) {
    Open();
    // Values unlike a new project's, so controls that merely show their defaults would be noticed.
    Setting().ShowImageMode = 3;
    Setting().DirectXQuality = 2;
    Setting().MusicMode = 1;
    Setting().Duration = 75;
    Setting().DirectX = false;
    Enter();
    EXPECT_EQ(W<QComboBox>("cbShowImageMode")->currentIndex(), 3);
    EXPECT_EQ(W<QComboBox>("cbDirectXQuality")->currentIndex(), 2);
    EXPECT_EQ(W<QComboBox>("cbMusicPlayMode")->currentIndex(), 1);
    EXPECT_EQ(W<QSpinBox>("txtDuration")->value(), 75);
    EXPECT_FALSE(W<QCheckBox>("cbDirectX")->isChecked());
    Choose("cbDirectXQuality", 0);
    Click("cbDirectX");
    Click("cbMusic");
    // The transition check box sits on the second tab, which has to be in front before the click.
    Tab(1);
    Click("cbTransition");
    Leave();
    EXPECT_EQ(Setting().DirectXQuality, 0);
    EXPECT_TRUE(Setting().DirectX);
    EXPECT_FALSE(Setting().Music);
    EXPECT_FALSE(Setting().Transition);
    // This control was shown but not touched, and leaving the page must not alter its value.
    EXPECT_EQ(Setting().ShowImageMode, 3);
    // A value outside a list's items shows none and is kept.
    Setting().ShowImageMode = 7;
    Enter();
    // -1 is Qt's index for no selection. Storing it on leaving would destroy the 7, so the page
    // has to leave the setting alone in that case.
    EXPECT_EQ(W<QComboBox>("cbShowImageMode")->currentIndex(), -1);
    Leave();
    EXPECT_EQ(Setting().ShowImageMode, 7);
}

TEST(MusicSetting, TracksAreThePiecesBetweenSemicolons) {
    struct TCase {
        const char* Setting;
        std::vector<std::pair<std::string, std::string>> Tracks;  // name, folder
    };
    // Empty pieces between or after semicolons give no track. The folder keeps its last separator,
    // slash or backslash, so folder and name joined give the path again; a bare name has an empty
    // folder.
    const TCase cases[] = {
        {"/m/a.mp3;/m/b.wav;", {{"a.mp3", "/m/"}, {"b.wav", "/m/"}}},
        {"/m/a.mp3", {{"a.mp3", "/m/"}}},
        {"C:\\M\\a.mp3;;x.mid;", {{"a.mp3", "C:\\M\\"}, {"x.mid", ""}}},
        {"", {}},
        {";;", {}},
    };
    for (const TCase& c : cases) {
        const std::vector<TMusicTrack> tracks = MusicTracksOf(c.Setting);
        // Must stop the test on a mismatch, as the loop below indexes the expected list by the
        // same counter.
        ASSERT_EQ(tracks.size(), c.Tracks.size()) << c.Setting;
        for (size_t i = 0; i < tracks.size(); ++i) {
            EXPECT_EQ(tracks[i].Name, c.Tracks[i].first) << c.Setting;
            EXPECT_EQ(tracks[i].Folder, c.Tracks[i].second) << c.Setting;
        }
    }
    // Writing ends each track with a semicolon, also when the setting it was read from had none.
    EXPECT_EQ(MusicFileOf(MusicTracksOf("/m/a.mp3")), "/m/a.mp3;");
    EXPECT_EQ(MusicFileOf({}), "");
}

TEST_F(SettingsPageTest, MusicEntriesComeFromTheSettingAndGoBack) {
    Open();
    Setting().MusicFile = "/m/a.mp3;/m/b.wav;";
    Enter();
    Tab(3);
    EXPECT_EQ(Tracks(), (QStringList{"a.mp3", "b.wav"}));
    Leave();
    // The list shows bare names, so the folders must be kept beside them for the paths to come
    // back whole.
    EXPECT_EQ(Setting().MusicFile, "/m/a.mp3;/m/b.wav;");
    Enter();
    Click("btnClearMusic");
    Leave();
    EXPECT_EQ(Setting().MusicFile, "");
}

// The test creates none of these files: tracks are added by their paths alone. Messages add up
// over the whole test, which is why the count is still 1 after the drop.
TEST_F(SettingsPageTest, AddingRemovingAndDroppingTracks) {
    Open();
    Enter();
    Tab(3);
    MusicAnswers.push_back(QPaths({"/m/one.mp3", "/m/two.wav", "/m/three.mid"}));
    Click("btnAddMusic");
    EXPECT_EQ(Tracks(), (QStringList{"one.mp3", "two.wav", "three.mid"}));
    EXPECT_EQ(SelectedTrack(), 2);  // the last added
    // The player's file follows the selection, so Play would start the track added last.
    EXPECT_EQ(Window->ScrSetting()->MediaFileName(), "/m/three.mid");
    // The last of three: the new last one is selected.
    Click("btnRemoveMusic");
    EXPECT_EQ(Tracks(), (QStringList{"one.mp3", "two.wav"}));
    EXPECT_EQ(SelectedTrack(), 1);
    MusicAnswers.push_back(QPaths({"/m/four.wma"}));
    Click("btnAddMusic");
    // The middle one: the track that moved into its place is selected.
    W<QTreeWidget>("ListMusic")->setCurrentItem(W<QTreeWidget>("ListMusic")->topLevelItem(1));
    // Before this the list is one, two, four with index 1 current. Removing two moves four up to
    // index 1, where the selection stays.
    Click("btnRemoveMusic");
    EXPECT_EQ(Tracks(), (QStringList{"one.mp3", "four.wma"}));
    EXPECT_EQ(SelectedTrack(), 1);

    // A path holding ";" would come back as two tracks: refused.
    MusicAnswers.push_back(QPaths({"/m/a;b.mp3", "/m/five.mp3"}));
    Click("btnAddMusic");
    // The refused path does not end the adding: the file after it is still taken.
    EXPECT_EQ(Tracks(), (QStringList{"one.mp3", "four.wma", "five.mp3"}));
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_TRUE(Messages.Last().contains("/m/a;b.mp3"));

    // Drops take the music kinds only, silently.
    DropFiles(W<QTreeWidget>("ListMusic")->viewport(), {"/d/x.MP3", "/d/notes.txt", "/d/y.wav", "/d/z.mid"});
    // The ending is compared without regard to case, so x.MP3 is taken, while the text file is
    // left out.
    EXPECT_EQ(Tracks(), (QStringList{"one.mp3", "four.wma", "five.mp3", "x.MP3", "y.wav", "z.mid"}));
    EXPECT_EQ(Messages.Messages.size(), 1u);
    Leave();
    EXPECT_EQ(Setting().MusicFile, "/m/one.mp3;/m/four.wma;/m/five.mp3;/d/x.MP3;/d/y.wav;/d/z.mid;");
}

TEST_F(SettingsPageTest, SelectedEffectsKeepTheirFirstPlaceAndAnEmptyListKeepsTheStoredOne) {
    Open();
    Setting().TransitionEffects = "3,3,1";
    Enter();
    // The second 3 is dropped, and leaving the page then stores the shortened "3,1".
    EXPECT_EQ(Selected(), (QStringList{Name(3), Name(1)}));
    Leave();
    EXPECT_EQ(Setting().TransitionEffects, "3,1");

    Setting().TransitionEffects = "x,170,0,2";
    Enter();
    // "x" is no number, and 170 and 0 name no effect, so 2 alone remains.
    EXPECT_EQ(Selected(), QStringList{Name(2)});
    Tab(1);
    Click("SpeedButton9");  // "<<"
    EXPECT_TRUE(Selected().isEmpty());
    Leave();
    // With no effect selected, the stored text stays exactly as it was, unusable entries included,
    // instead of becoming empty.
    EXPECT_EQ(Setting().TransitionEffects, "x,170,0,2");
    EXPECT_EQ(SelectedEffectNumbers("5, 4 ,5"), (std::vector<int>{5, 4}));
    // Blanks separate entries too.
    Setting().TransitionEffects = "3 1";
    Enter();
    EXPECT_EQ(Selected(), (QStringList{Name(3), Name(1)}));
}

TEST_F(SettingsPageTest, AddingEffectsByHandAndAll) {
    Open();
    Setting().TransitionEffects = "12,4";
    Enter();
    Tab(1);
    auto* available = W<QListWidget>("lbTransitionEffect");
    ASSERT_EQ(available->count(), kTransitionCount);
    // Drops any selection the page made itself, so exactly the two items chosen next are added.
    available->clearSelection();
    available->item(3)->setSelected(true);  // effect 4, listed already
    available->item(6)->setSelected(true);  // effect 7
    Click("SpeedButton17");
    // Effect 4 keeps its place and is not listed twice; 7 goes to the end.
    EXPECT_EQ(Selected(), (QStringList{Name(12), Name(4), Name(7)}));
    W<QListWidget>("lbSelectedTrans")->item(0)->setSelected(true);
    Click("SpeedButton8");  // "<"
    EXPECT_EQ(Selected(), (QStringList{Name(4), Name(7)}));
    Click("SpeedButton5");  // ">>": the table's order
    ASSERT_EQ(Selected().size(), kTransitionCount);
    // Had ">>" only appended the missing effects, 4 would still be first.
    EXPECT_EQ(Selected().front(), Name(1));
    Leave();
    EXPECT_EQ(Setting().TransitionEffects, AllEffectNumbers());
}

// Two quick clicks on different effects play only the second; a sample
// ends on its target picture, and the next one goes back.
TEST_F(SettingsPageTest, TwoQuickClicksPlayOnlyTheSecondEffect) {
    Open();
    Setting().TransitionTime = 300;
    Enter();
    Tab(1);
    TTransitionSampler* sampler = Window->ScrSetting()->Sampler();
    // The spies must exist before the first click, or they would miss steps that are shown early.
    QSignalSpy steps(sampler, &TTransitionSampler::StepShown);
    QSignalSpy finished(sampler, &TTransitionSampler::Finished);
    auto* available = W<QListWidget>("lbTransitionEffect");
    QTest::mouseClick(available->viewport(), Qt::LeftButton, {},
                      available->visualItemRect(available->item(2)).center());
    QTest::mouseClick(available->viewport(), Qt::LeftButton, {},
                      available->visualItemRect(available->item(6)).center());
    // Item 6 counts from 0, so it is effect 7.
    EXPECT_EQ(sampler->Effect(), 7);
    ASSERT_TRUE(WaitUntil([&] { return finished.count() == 1; }, 5000));
    // A sample begins with step 0. Seeing that step once proves the effect clicked first never
    // started to play.
    int firstSteps = 0;
    for (const QList<QVariant>& s : steps) firstSteps += s[0].toInt() == 0;
    EXPECT_EQ(firstSteps, 1);
    EXPECT_GE(steps.count(), 2);
    EXPECT_EQ(steps.last()[1].toInt(), 100);
    const TBitmap32& frame = Window->ScrSetting()->SampleFrame();
    // Compares all 191 x 143 pixels exactly. The frame is held by reference, so the comparison
    // after the next sample sees the new content.
    EXPECT_TRUE(std::equal(frame.Bits(), frame.Bits() + 191 * 143, sampler->Sample(1).Bits()));

    // A click in "Selected Effects" picks the effect by its name.
    auto* selected = W<QListWidget>("lbSelectedTrans");
    QTest::mouseClick(selected->viewport(), Qt::LeftButton, {}, selected->visualItemRect(selected->item(4)).center());
    // A new project lists all effects in table order, so item 4 of the selected list is effect 5.
    EXPECT_EQ(sampler->Effect(), 5);
    ASSERT_TRUE(WaitUntil([&] { return finished.count() == 2; }, 5000));
    // The first sample ended on picture 1, so this one runs back and ends on picture 0.
    EXPECT_TRUE(std::equal(frame.Bits(), frame.Bits() + 191 * 143, sampler->Sample(0).Bits()));
}

// The creator closed while a sample runs, or freed while the sample waits
// for its start: the page goes with its sampler, and none of their timers is
// left to fire.
TEST_F(SettingsPageTest, ClosingTheWindowWhileASampleRunsOrWaits) {
    for (const bool running : {true, false}) {
        SCOPED_TRACE(running ? "running, closed" : "waiting for its start, freed");
        Open();
        // Six seconds are long enough that the running sample can't end by itself before the
        // window is closed.
        Setting().TransitionTime = 6000;
        Enter();
        Tab(1);
        // A QPointer turns null when its object is destroyed, so both can be asked about after the
        // window is gone.
        const QPointer<QWidget> page = Window->ScrSetting();
        const QPointer<TTransitionSampler> sampler = Window->ScrSetting()->Sampler();
        auto* available = W<QListWidget>("lbTransitionEffect");
        emit available->itemClicked(available->item(running ? 10 : 1));
        if (running) {
            // The click only schedules the start, so this case has to wait until the sample really
            // runs. The other case skips the wait and frees the window in that gap.
            ASSERT_TRUE(WaitUntil([&] { return sampler->Busy(); }, 3000));
            Window->close();
        }
        Window.reset();
        EXPECT_TRUE(page.isNull());
        EXPECT_TRUE(sampler.isNull());
        // A timer that outlived the page would fire here, on freed objects.
        ProcessPendingEvents();
    }
}

TEST_F(SettingsPageTest, ThePreviewPictureFollowsItsFileName) {
    const std::string picture = Jpeg("p.jpg", Color32(220, 30, 30), 160, 120);
    const std::string other = Jpeg("q.jpg", Color32(30, 30, 220), 160, 120);
    const std::string broken = Path("files/broken.jpg");
    // Starts with the two bytes that open a JPEG file but holds no picture, so it has to fail in
    // decoding.
    WriteWholeFile(broken, "\xFF\xD8 no");
    Open();
    Enter();
    Tab(2);
    auto* image = Window->ScrSetting()->findChild<QLabel*>("ImgPreview");  // not the user interface page's
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->isVisible());
    Type("txtPreviewImage", QString::fromStdString(picture));
    ASSERT_TRUE(image->isVisible());
    // JPEG does not keep colours exactly, hence the tolerance of 12.
    EXPECT_TRUE(ColorNear(image->pixmap().toImage().pixelColor(70, 50), QColor(220, 30, 30), 12));
    // A text naming no file, or a file that is no picture, keeps the picture.
    QTest::keyClicks(W<QLineEdit>("txtPreviewImage"), "x");
    EXPECT_TRUE(image->isVisible());
    EXPECT_TRUE(Messages.Messages.empty());
    PictureAnswers.push_back(QString::fromStdString(broken));
    Click("SpeedButton7");
    // A broken file picked in the dialog is reported, whereas the half-typed name above raised no
    // message: reporting at each key press would interrupt the typing.
    EXPECT_EQ(Messages.Messages.size(), 1u);
    EXPECT_TRUE(image->isVisible());
    EXPECT_TRUE(ColorNear(image->pixmap().toImage().pixelColor(70, 50), QColor(220, 30, 30), 12));
    PictureAnswers.push_back(QString::fromStdString(other));
    Click("SpeedButton7");
    EXPECT_TRUE(ColorNear(image->pixmap().toImage().pixelColor(70, 50), QColor(30, 30, 220), 12));
    Leave();
    EXPECT_EQ(Setting().PreviewFile, other);
    Enter();
    Type("txtPreviewImage", "");
    EXPECT_FALSE(image->isVisible());

    // A project opened whose preview picture is missing shows none, not the
    // picture of the project before.
    Type("txtPreviewImage", QString::fromStdString(picture));
    ASSERT_TRUE(image->isVisible());
    TOVCProject missing;
    missing.Setting.PreviewFile = Path("files/gone.jpg");
    missing.SaveToFile(Path("missing.ovc"));
    // Both answers are queued before the menu command, which takes them while it runs.
    Messages.Answers.push_back(QMessageBox::No);
    OpenAnswers.push_back(QString::fromStdString(Path("missing.ovc")));
    Menu("OpenProject");
    Enter();
    EXPECT_FALSE(image->isVisible());
    // The name of the missing file stays in the field, so the user can see which picture the
    // project expects.
    EXPECT_EQ(W<QLineEdit>("txtPreviewImage")->text().toStdString(), Path("files/gone.jpg"));
}

TEST_F(SettingsPageTest, PlayAndStopATrack) {
    const std::string wav = Path("files/tone.wav");
    audiotest::WriteWav(wav, 3000);
    const std::string bad = Path("files/bad.mp3");
    WriteWholeFile(bad, "not music");
    Open();
    Enter();
    Tab(3);
    Click("btnPlay");  // nothing selected yet: nothing happens
    // The player is created only when a track is first played, so it does not exist yet.
    EXPECT_EQ(Window->ScrSetting()->MediaPlayer(), nullptr);
    MusicAnswers.push_back(QPaths({bad}));
    Click("btnAddMusic");
    // Adding selected the new track, so Play takes the bad file without a click on the list.
    Click("btnPlay");
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_TRUE(Messages.Last().contains(QString::fromStdString(bad)));

    MusicAnswers.push_back(QPaths({wav}));
    Click("btnAddMusic");
    Click("btnPlay");
    ASSERT_NE(Window->ScrSetting()->MediaPlayer(), nullptr);
    // Without a sound device playing can't start, and none of the checks below would mean
    // anything.
    if (!Window->ScrSetting()->MediaPlayer()->IsPlaying()) GTEST_SKIP() << "no sound device";
    // The gauge counts in milliseconds and ends at the track's length, the 3000 the file was
    // written with.
    EXPECT_EQ(W<QProgressBar>("Gauge1")->maximum(), 3000);
    ASSERT_TRUE(WaitUntil([&] { return W<QProgressBar>("Gauge1")->value() > 0; }, 3000));
    // The music goes on on another page.
    GoToPage(2);
    EXPECT_TRUE(Window->ScrSetting()->MediaPlayer()->IsPlaying());
    GoToPage(3);
    Click("btnStop");
    EXPECT_FALSE(Window->ScrSetting()->MediaPlayer()->IsPlaying());
    // Stopping also puts the gauge back to the start, instead of leaving it where the music ended.
    EXPECT_EQ(W<QProgressBar>("Gauge1")->value(), 0);
}

}  // namespace
