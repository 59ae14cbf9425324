// Wave presets: the file "WaveSetting.ini" as Add writes it, loading into a
// region, refused names and files, and the pop-up menu as a user drives it.
#include "uWavePresetMenu.h"
#include "uWaveSettingManager.h"

#include "../gui/GuiTestKit.h"
#include "Errors.h"
#include "FileUtil.h"
#include "TestSupport.h"

#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <memory>

namespace {

TWaveParam SampleWave() {
    TWaveParam w;
    w.Vertical = 1;
    w.Perspective = 0;
    w.Horizontal = 1;
    w.Ripple = 270;
    w.Speed = 40;
    w.Frequency = 33;
    w.Amplitude = 12;
    w.Direction = 0;
    w.Distortion = 7;
    w.Reflection = 1;
    return w;
}

// Types text key by key; letters outside ASCII come as key events that
// carry their text, as an input method sends them.
void TypeText(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(w, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Waits up to two seconds for a pop-up to show.
bool WaitVisible(const QWidget* w) {
    for (int i = 0; i < 200 && !w->isVisible(); ++i) QTest::qWait(10);
    return w->isVisible();
}

bool SameWave(const TWaveParam& a, const TWaveParam& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

QStringList Texts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* a : menu->actions()) texts << a->text();
    return texts;
}

// While it lives, no file of this process may grow past a few bytes, so
// every write of a whole INI file fails, as on a full disk.
class TFileSizeLimit {
public:
    TFileSizeLimit() {
        getrlimit(RLIMIT_FSIZE, &FOld);
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = FOld;
        small.rlim_cur = 16;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~TFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldHandler);
    }

private:
    rlimit FOld{};
    void (*FOldHandler)(int) = nullptr;
};

class WavePresets : public testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        Host = std::make_unique<QWidget>();
        Settings = std::make_unique<TWaveSettingManager>(TUserFile(FileName));
        Menu = std::make_unique<TWavePresetMenu>(*Settings, Host.get());
        Menu->SelectedWave = [this] { return &Region; };
        Menu->OnWaveLoaded = [this](const TWaveParam& w) { Shown.push_back(w); };
    }

    // Opens the pop-up menu, then the submenu with a click, and clicks the
    // item; the command runs from the event loop once the menu has closed.
    void Pick(QMenu* submenu, const QString& text) {
        QMenu* top = Menu->Menu();
        top->popup(QPoint(40, 40));
        QAction* item = nullptr;
        if (submenu) {
            QTest::mouseClick(top, Qt::LeftButton, {}, top->actionGeometry(submenu->menuAction()).center());
            ASSERT_TRUE(WaitVisible(submenu));
            for (QAction* a : submenu->actions())
                if (a->text() == text) item = a;
            ASSERT_NE(item, nullptr) << text.toStdString();
            QTest::mouseClick(submenu, Qt::LeftButton, {}, submenu->actionGeometry(item).center());
        } else {
            item = top->findChild<QAction*>(text);
            ASSERT_NE(item, nullptr);
            QTest::mouseClick(top, Qt::LeftButton, {}, top->actionGeometry(item).center());
        }
        EXPECT_FALSE(top->isVisible());
        QCoreApplication::processEvents();
    }

    // "Add", the name typed into the input box, OK.
    void AddByTyping(const QString& name) {
        WhenModal<QInputDialog>([name](QInputDialog* box) {
            EXPECT_EQ(box->windowTitle(), "Water Setting");
            EXPECT_EQ(box->labelText(), "Name :");
            auto* edit = box->findChild<QLineEdit*>();
            EXPECT_TRUE(edit->text().isEmpty());
            TypeText(edit, name);
            QTest::mouseClick(box->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        Pick(nullptr, "Add");
    }

    TTempDir Dir;
    const std::string FileName = Dir / "WaveSetting.ini";
    TWaveParam Region = SampleWave();
    std::vector<TWaveParam> Shown;
    TMessageRecorder Messages;
    std::unique_ptr<QWidget> Host;
    std::unique_ptr<TWaveSettingManager> Settings;
    std::unique_ptr<TWavePresetMenu> Menu;
};

TEST_F(WavePresets, AddWritesTheNineKeysInOrder) {
    EXPECT_TRUE(Menu->LoadMenu()->actions().isEmpty());  // no file yet
    EXPECT_TRUE(Menu->DeleteMenu()->actions().isEmpty());
    AddByTyping("Calm Sea");
    EXPECT_TRUE(Messages.Messages.empty());
    EXPECT_EQ(ReadWholeFile(FileName),
              "[Calm Sea]\r\nParam1=TRUE\r\nParam2=FALSE\r\nParam3=TRUE\r\nParam4=270\r\nParam5=40\r\n"
              "Param6=33\r\nParam7=12\r\nParam8=0\r\nParam9=7\r\n");
    // The submenus were rebuilt: the preset shows in both.
    EXPECT_EQ(Texts(Menu->LoadMenu()), QStringList{"Calm Sea"});
    EXPECT_EQ(Texts(Menu->DeleteMenu()), QStringList{"Calm Sea"});

    // A second preset goes after the first, set off by an empty line.
    Region.Vertical = 0;
    AddByTyping("Storm");
    EXPECT_NE(ReadWholeFile(FileName).find("Param9=7\r\n\r\n[Storm]\r\nParam1=FALSE\r\n"), std::string::npos);
    EXPECT_EQ(Texts(Menu->LoadMenu()), (QStringList{"Calm Sea", "Storm"}));
}

TEST_F(WavePresets, LoadingKeepsTheRegionsReflection) {
    Settings->SavePreset("Lake", SampleWave());  // saved with Reflection on
    Menu->BuildPresetMenus();
    Region = TWaveParam{};
    Region.Reflection = 0;
    Region.Reserved = 0x5A;  // bytes no preset holds stay too
    Pick(Menu->LoadMenu(), "Lake");
    TWaveParam expected = SampleWave();
    expected.Reflection = 0;
    expected.Reserved = 0x5A;
    EXPECT_TRUE(SameWave(Region, expected));
    ASSERT_EQ(Shown.size(), 1u);  // the panel was asked to show it
    EXPECT_TRUE(SameWave(Shown[0], expected));
    EXPECT_TRUE(Messages.Messages.empty());
}

TEST_F(WavePresets, BooleanKeysReadTrueOnlyForTrueInAnyCase) {
    const struct {
        const char* value;
        bool expected;
    } cases[] = {{"TRUE", true}, {"true", true}, {"TrUe", true}, {"1", false}, {"FALSE", false}, {"yes", false}};
    for (const auto& c : cases) {
        WriteWholeFile(FileName, std::string("[P]\r\nParam1=") + c.value +
                                     "\r\nParam4=1\r\nParam5=2\r\nParam6=3\r\nParam7=4\r\nParam8=1\r\nParam9=5\r\n");
        TWaveParam w = SampleWave();
        Settings->LoadPreset("P", w);
        EXPECT_EQ(w.Vertical != 0, c.expected) << c.value;
        EXPECT_EQ(w.Perspective, 0) << "a missing Boolean key reads false";
        EXPECT_EQ(w.Distortion, 5);
    }
}

TEST_F(WavePresets, ABadIntegerKeyLeavesTheRegionAsItWas) {
    const struct {
        const char* file;
        const char* key;
    } cases[] = {
        {"[Bad]\r\nParam1=FALSE\r\nParam2=TRUE\r\nParam3=FALSE\r\nParam4=200\r\nParam5=abc\r\nParam6=1\r\n"
         "Param7=1\r\nParam8=1\r\nParam9=1\r\n",
         "Param5"},
        {"[Bad]\r\nParam1=FALSE\r\nParam4=200\r\nParam5=3\r\nParam6=1\r\nParam7=1\r\nParam8=1\r\n", "Param9"},
        {"[Bad]\r\nParam4=\r\n", "Param4"},
    };
    for (const auto& c : cases) {
        WriteWholeFile(FileName, c.file);
        Menu->BuildPresetMenus();
        Messages.Messages.clear();
        Region = SampleWave();
        Pick(Menu->LoadMenu(), "Bad");
        EXPECT_TRUE(SameWave(Region, SampleWave())) << c.key;  // nothing applied, not even Param1
        EXPECT_TRUE(Shown.empty());
        ASSERT_EQ(Messages.Messages.size(), 1u);
        const QString text = Messages.Last();
        EXPECT_TRUE(text.contains("'Bad'")) << text.toStdString();
        EXPECT_TRUE(text.contains(QString("\"%1\"").arg(c.key))) << text.toStdString();
    }
    // A preset that another studio deleted in between.
    TWaveParam w = SampleWave();
    EXPECT_THROW(Settings->LoadPreset("Gone", w), EOrvaneError);
    EXPECT_TRUE(SameWave(w, SampleWave()));
}

TEST_F(WavePresets, ANameDifferingOnlyInCaseAsksAndIsListedOnce) {
    AddByTyping("Calm");
    const std::string before = ReadWholeFile(FileName);

    Messages.Answers = {QMessageBox::No};
    Region.Amplitude = 99;
    AddByTyping("CALM");
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_EQ(Messages.Last(), "Water setting with name of 'CALM' already exists.\rDo you want to overwrite ?");
    EXPECT_EQ(Messages.LastKind(), TDlgKind::Warning);
    EXPECT_EQ(ReadWholeFile(FileName), before);  // No: the file is not touched

    Messages.Answers = {QMessageBox::Yes};
    AddByTyping("calm");
    EXPECT_EQ(Messages.Messages.size(), 2u);
    const std::string after = ReadWholeFile(FileName);
    EXPECT_EQ(after.find("[calm]"), std::string::npos);
    EXPECT_NE(after.find("[Calm]\r\nParam1=TRUE"), std::string::npos);
    EXPECT_NE(after.find("Param7=99"), std::string::npos);
    EXPECT_EQ(Settings->GetPresetNames(), std::vector<std::string>{"Calm"});
    EXPECT_EQ(Texts(Menu->LoadMenu()), QStringList{"Calm"});
    EXPECT_EQ(Texts(Menu->DeleteMenu()), QStringList{"Calm"});
}

TEST_F(WavePresets, RefusedNamesWriteNothing) {
    const char* names[] = {"", "   ", "a[b", "x]", "a=b", "line\nbreak", "cr\rname", " lead", "trail ", "tab\t"};
    for (const char* name : names) {
        Messages.Messages.clear();
        Menu->AddPreset(QString::fromUtf8(name));
        ASSERT_EQ(Messages.Messages.size(), 1u) << name;
        EXPECT_FALSE(FileExists(FileName)) << name;
        EXPECT_THROW(Settings->SavePreset(name, Region), EOrvaneError) << name;
        EXPECT_FALSE(FileExists(FileName)) << name;
    }
    // Cancel in the input box, and OK on an empty answer, end the command
    // without a word.
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "Cancel" : "OK on nothing");
        Messages.Messages.clear();
        WhenModal<QInputDialog>([cancel](QInputDialog* box) {
            if (cancel) QTest::keyClicks(box->findChild<QLineEdit*>(), "Never");
            const auto button = cancel ? QDialogButtonBox::Cancel : QDialogButtonBox::Ok;
            QTest::mouseClick(box->findChild<QDialogButtonBox*>()->button(button), Qt::LeftButton);
        });
        Pick(nullptr, "Add");
        EXPECT_TRUE(Messages.Messages.empty());
        EXPECT_FALSE(FileExists(FileName));
    }
}

TEST_F(WavePresets, ItemsCarryTheNameNotTheirText) {
    // "&" marks a shortcut in a Qt item's text; the item still names its preset.
    AddByTyping(QString::fromUtf8("Rock & Roll \xC3\xA9t\xC3\xA9"));
    ASSERT_EQ(Settings->GetPresetNames(), std::vector<std::string>{"Rock & Roll \xC3\xA9t\xC3\xA9"});  // typed: UTF-8
    const QAction* item = Menu->LoadMenu()->actions().value(0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->data().toByteArray().toStdString(), "Rock & Roll \xC3\xA9t\xC3\xA9");
    EXPECT_EQ(item->font().family(), "Tahoma");
    const QString shown = item->text();  // every command rebuilds the items
    EXPECT_EQ(shown, QString::fromUtf8("Rock && Roll \xC3\xA9t\xC3\xA9"));  // shows one "&"

    Region = TWaveParam{};
    Pick(Menu->LoadMenu(), shown);
    EXPECT_EQ(Region.Distortion, 7);
    EXPECT_TRUE(Messages.Messages.empty());

    // Delete asks; No keeps the preset, Yes removes it and the menus follow.
    Messages.Answers = {QMessageBox::No};
    Pick(Menu->DeleteMenu(), shown);
    EXPECT_EQ(Messages.Last(), QString::fromUtf8("Are you sure you want to delete 'Rock & Roll \xC3\xA9t\xC3\xA9' ?"));
    EXPECT_EQ(Settings->GetPresetNames().size(), 1u);
    Messages.Answers = {QMessageBox::Yes};
    Pick(Menu->DeleteMenu(), shown);
    EXPECT_TRUE(Settings->GetPresetNames().empty());
    EXPECT_TRUE(Menu->LoadMenu()->actions().isEmpty());
    EXPECT_TRUE(Menu->DeleteMenu()->actions().isEmpty());
}

TEST_F(WavePresets, AFileThatCannotBeWrittenKeepsItsOldContent) {
    Settings->SavePreset("Calm", SampleWave());
    const std::string before = ReadWholeFile(FileName);
    Messages.Messages.clear();
    {
        const TFileSizeLimit full;
        Menu->AddPreset("Storm");
    }
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_EQ(Messages.LastKind(), TDlgKind::Error);
    EXPECT_TRUE(Messages.Last().contains("'Storm' cannot be saved")) << Messages.Last().toStdString();
    EXPECT_EQ(ReadWholeFile(FileName), before);
    EXPECT_EQ(Texts(Menu->LoadMenu()), QStringList{"Calm"});
}

TEST(WaveSettingDefaults, SetDefaultsLeavesReflection) {
    TWaveParam w = SampleWave();
    TWaveSettingManager::SetDefaults(w);
    TWaveParam expected{};
    expected.Vertical = 1;
    expected.Perspective = 1;
    expected.Ripple = 360;
    expected.Speed = 15;
    expected.Frequency = 17;
    expected.Amplitude = 6;
    expected.Direction = 1;
    expected.Reflection = 1;  // as it was
    EXPECT_TRUE(SameWave(w, expected));
}

}  // namespace
