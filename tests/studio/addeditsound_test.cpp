// The sound slot dialog as a user drives it: the list of the common sounds
// folder, names picked or typed, the occurrence modes and numbers, OK's
// checks, the test load and the test sound.
#include "FAddEditSound.h"

#include "../gui/GuiTestKit.h"
#include "FileUtil.h"
#include "Folders.h"
#include "SimpleSound.h"
#include "TestSupport.h"
#include "WavFile.h"
#include "uCommonConst.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace {

const QString kCauses = "\r\nCauses: Either the format is not supported or the wave file is corrupted.";

void WriteWave(const std::string& path, int ms) {
    std::vector<int16_t> samples(size_t(22050) * size_t(ms) / 1000, 3000);
    WriteWholeFile(path, EncodeWav16(samples, 1, 22050));
}

TSoundSlot SlotNamed(const std::string& name, int32_t mode, int32_t minDelay, int32_t maxDelay) {
    TSoundSlot s;
    s.SetFileName(name);
    s.PlayMode = mode;
    s.MinDelay = minDelay;
    s.MaxDelay = maxDelay;
    return s;
}

bool SameSlot(const TSoundSlot& a, const TSoundSlot& b) {
    return a.FileName() == b.FileName() && a.PlayMode == b.PlayMode && a.MinDelay == b.MinDelay &&
           a.MaxDelay == b.MaxDelay;
}

QComboBox* NameBox(QWidget* d) { return d->findChild<QComboBox*>("cbFileName"); }
QSpinBox* Number(QWidget* d, const char* name) { return d->findChild<QSpinBox*>(name); }
void Click(QWidget* d, const char* name) { QTest::mouseClick(d->findChild<QAbstractButton*>(name), Qt::LeftButton); }

// Types text into the name box key by key, after emptying it.
void TypeName(QWidget* d, const QString& text) {
    QLineEdit* edit = NameBox(d)->lineEdit();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Types a number into a spin box over what it held.
void TypeNumber(QWidget* d, const char* name, const QString& digits) {
    QSpinBox* box = Number(d, name);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, digits);
}

// Opens the name box's list and clicks the entry.
void PickFromList(QWidget* d, const QString& text) {
    QComboBox* box = NameBox(d);
    QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);  // opens the list
    QAbstractItemView* view = box->view();
    ASSERT_TRUE(view->isVisible());
    const int row = box->findText(text);
    ASSERT_GE(row, 0) << text.toStdString();
    const QRect r = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_FALSE(view->isVisible());
}

class AddEditSound : public testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        Sounds = GetCommonDir() + "Sounds/";
        std::filesystem::create_directories(Sounds);
        WriteWave(Sounds + "Creek.wav", 1500);
        WriteWave(Sounds + "birds.wav", 100);
        WriteWave(Sounds + "rain.WAV", 100);
        WriteWholeFile(Sounds + "Broken.wav", "this is no sound at all");
        WriteWholeFile(Sounds + "notes.txt", "not listed");
        std::filesystem::create_directories(Sounds + "folder.wav");  // a folder is not a sound
        Dlg = std::make_unique<TfmAddEditSound>();
    }

    // Shows the dialog on slot; action runs inside it, as the user. A dialog
    // that an action failing half-way left open is cancelled.
    bool Run(TSoundSlot& slot, int tag, std::function<void(TfmAddEditSound*)> action) {
        WhenModal<TfmAddEditSound>([action](TfmAddEditSound* d) {
            action(d);
            if (d->isVisible()) d->reject();
        });
        return Dlg->Execute(slot, tag);
    }

    TTempDir Dir{true};
    std::string Sounds;
    TMessageRecorder Messages;
    std::unique_ptr<TfmAddEditSound> Dlg;
};

TEST_F(AddEditSound, ListsTheCommonWaveFilesByName) {
    ASSERT_TRUE(Dlg->HasSoundDevice());  // the dummy driver is a device
    TSoundSlot slot;
    EXPECT_FALSE(Run(slot, TfmAddEditSound::kAddMode, [](TfmAddEditSound* d) {
        EXPECT_EQ(d->windowTitle(), "Add/Edit Sound Effect");
        QComboBox* box = NameBox(d);
        QStringList items;
        for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
        EXPECT_EQ(items, (QStringList{"birds.wav", "Broken.wav", "Creek.wav", "rain.WAV"}));
        EXPECT_TRUE(box->currentText().isEmpty());
        Click(d, "BitBtn2");
    }));
    EXPECT_TRUE(Messages.Messages.empty());  // nothing was test-loaded
    EXPECT_TRUE(slot.Empty());
}

TEST_F(AddEditSound, OkWritesTheModeAndItsNumbers) {
    const struct {
        const char* button;
        const char* min;    // typed into "Min" (or "Every" for the fixed mode)
        const char* max;    // typed into "Max"
        int32_t mode, minDelay, maxDelay;
    } cases[] = {
        {"rbRandom", "3", "45", spmRandom, 3, 45},
        {"rbDelay", "9", nullptr, spmFixed, 9, 222},  // Max untouched
        {"rbLoops", nullptr, nullptr, spmLoop, 111, 222},
    };
    for (const auto& c : cases) {
        TSoundSlot slot = SlotNamed("", spmLoop, 111, 222);
        EXPECT_TRUE(Run(slot, TfmAddEditSound::kAddMode, [&c](TfmAddEditSound* d) {
            PickFromList(d, "Creek.wav");
            Click(d, c.button);
            if (std::string(c.button) == "rbRandom") {
                TypeNumber(d, "txtMinDelay", c.min);
                TypeNumber(d, "txtMaxDelay", c.max);
            } else if (c.min) {
                TypeNumber(d, "txtDelay", c.min);
            }
            Click(d, "BitBtn1");
        })) << c.button;
        EXPECT_EQ(slot.FileName(), "Creek.wav") << c.button;  // a name from the list stays bare
        EXPECT_EQ(slot.PlayMode, c.mode) << c.button;
        EXPECT_EQ(slot.MinDelay, c.minDelay) << c.button;
        EXPECT_EQ(slot.MaxDelay, c.maxDelay) << c.button;
    }
    EXPECT_TRUE(Messages.Messages.empty());
}

TEST_F(AddEditSound, ANameLongerThan255BytesIsRefused) {
    // An existing wave file whose full path is exactly 300 bytes.
    std::string folder = Dir.Path().string() + "/";
    while (folder.size() < 300 - 60) folder += std::string(50, 'd') + "/";
    std::filesystem::create_directories(folder);
    const std::string path = folder + std::string(300 - folder.size() - 4, 'w') + ".wav";
    ASSERT_EQ(path.size(), 300u);
    WriteWave(path, 100);

    TSoundSlot slot = SlotNamed("birds.wav", spmRandom, 2, 4);
    const TSoundSlot before = slot;
    EXPECT_FALSE(Run(slot, TfmAddEditSound::kEditMode, [&](TfmAddEditSound* d) {
        TypeName(d, QString::fromStdString(path));
        EXPECT_TRUE(Messages.Messages.empty());  // a readable wave: no complaint while typing
        Click(d, "BitBtn1");
        ASSERT_EQ(Messages.Messages.size(), 1u);
        EXPECT_EQ(Messages.LastKind(), TDlgKind::Information);
        EXPECT_TRUE(Messages.Last().contains("255")) << Messages.Last().toStdString();
        EXPECT_TRUE(d->isVisible());  // the dialog stays open
        Click(d, "BitBtn2");
    }));
    EXPECT_TRUE(SameSlot(slot, before));
}

TEST_F(AddEditSound, TypedNamesAreCheckedAsTheyChange) {
    TSoundSlot slot;
    EXPECT_TRUE(Run(slot, TfmAddEditSound::kAddMode, [&](TfmAddEditSound* d) {
        TypeName(d, "Nope.wav");
        EXPECT_TRUE(Messages.Messages.empty());  // no file of that name: nothing to load
        Click(d, "BitBtn1");
        EXPECT_EQ(Messages.Texts, std::vector<std::string>{"Sound file doesn't exist."});
        EXPECT_TRUE(d->isVisible());

        TypeName(d, "Broken.wav");  // the error shows at the last letter, once
        ASSERT_EQ(Messages.Messages.size(), 2u);
        EXPECT_EQ(Messages.LastKind(), TDlgKind::Error);
        EXPECT_TRUE(Messages.Last().endsWith(kCauses)) << Messages.Last().toStdString();
        EXPECT_TRUE(Messages.Last().contains("Broken.wav"));
        Click(d, "BitBtn1");  // OK asks only that the file exists
    }));
    EXPECT_EQ(slot.FileName(), "Broken.wav");
    EXPECT_EQ(Messages.Messages.size(), 2u);

    // A typed full path is stored as typed; letters outside ASCII as UTF-8.
    const std::string path = Dir.Path().string() + "/Ba\xC3\xB1o.wav";
    WriteWave(path, 100);
    EXPECT_TRUE(Run(slot, TfmAddEditSound::kAddMode, [&](TfmAddEditSound* d) {
        TypeName(d, QString::fromStdString(Dir.Path().string() + "/Ba"));
        QTest::sendKeyEvent(QTest::Click, NameBox(d)->lineEdit(), Qt::Key_unknown, QString::fromUtf8("\xC3\xB1"),
                            Qt::NoModifier);
        QTest::keyClicks(NameBox(d)->lineEdit(), "o.wav");
        Click(d, "BitBtn1");
    }));
    EXPECT_EQ(slot.FileName(), path);
}

TEST_F(AddEditSound, EditShowsTheSlotAndAddKeepsTheLastOccurrence) {
    // A name made on Windows (Windows-1252 bytes) names a file of those bytes.
    const std::string stored = "Vogel\xE9.wav";
    WriteWave(Sounds + stored, 100);

    TSoundSlot first;
    ASSERT_TRUE(Run(first, TfmAddEditSound::kAddMode, [](TfmAddEditSound* d) {
        PickFromList(d, "birds.wav");
        Click(d, "rbRandom");
        TypeNumber(d, "txtMinDelay", "4");
        TypeNumber(d, "txtMaxDelay", "8");
        Click(d, "BitBtn1");
    }));

    TSoundSlot slot = SlotNamed(stored, spmFixed, 30, 77);
    EXPECT_TRUE(Run(slot, TfmAddEditSound::kEditMode, [](TfmAddEditSound* d) {
        EXPECT_EQ(NameBox(d)->currentText(), QString::fromUtf8("Vogel\xC3\xA9.wav"));
        EXPECT_TRUE(d->findChild<QRadioButton*>("rbDelay")->isChecked());
        EXPECT_EQ(Number(d, "txtDelay")->value(), 30);
        EXPECT_EQ(Number(d, "txtMinDelay")->value(), 4);  // as the last use left them
        EXPECT_EQ(Number(d, "txtMaxDelay")->value(), 8);
        Click(d, "BitBtn1");
    }));
    EXPECT_EQ(slot.FileName(), stored);  // the stored bytes, not their UTF-8 form
    EXPECT_EQ(slot.PlayMode, spmFixed);
    EXPECT_EQ(slot.MinDelay, 30);
    EXPECT_EQ(slot.MaxDelay, 77);

    TSoundSlot added;
    EXPECT_FALSE(Run(added, TfmAddEditSound::kAddMode, [](TfmAddEditSound* d) {
        EXPECT_TRUE(NameBox(d)->currentText().isEmpty());
        EXPECT_TRUE(d->findChild<QRadioButton*>("rbDelay")->isChecked());
        EXPECT_EQ(Number(d, "txtDelay")->value(), 30);
        QTest::keyClick(d, Qt::Key_Escape);
    }));
    EXPECT_TRUE(Messages.Messages.empty());
}

TEST_F(AddEditSound, MaxStepsUpFrom999To1000) {
    TSoundSlot slot;
    EXPECT_TRUE(Run(slot, TfmAddEditSound::kAddMode, [](TfmAddEditSound* d) {
        PickFromList(d, "rain.WAV");
        Click(d, "rbRandom");
        TypeNumber(d, "txtMaxDelay", "999");
        QTest::keyClick(Number(d, "txtMaxDelay"), Qt::Key_Up);
        EXPECT_EQ(Number(d, "txtMaxDelay")->text(), "1000");  // no digit grouping
        Click(d, "BitBtn1");
    }));
    EXPECT_EQ(slot.MaxDelay, 1000);
    EXPECT_EQ(slot.FileName(), "rain.WAV");
}

TEST_F(AddEditSound, ClosingStopsTheTestSound) {
    TSoundSlot slot;
    EXPECT_FALSE(Run(slot, TfmAddEditSound::kAddMode, [](TfmAddEditSound* d) {
        PickFromList(d, "Creek.wav");
        Click(d, "BitBtn3");
        EXPECT_TRUE(d->TestSoundPlaying());
        Click(d, "BitBtn2");
    }));
    EXPECT_FALSE(Dlg->TestSoundPlaying());
    EXPECT_TRUE(Messages.Messages.empty());
}

TEST_F(AddEditSound, WithoutADeviceNothingIsTestLoadedAndPlayUsesTheSimplePlayer) {
    Dlg = std::make_unique<TfmAddEditSound>(nullptr, false);
    ASSERT_FALSE(Dlg->HasSoundDevice());
    TSoundSlot slot;
    EXPECT_FALSE(Run(slot, TfmAddEditSound::kAddMode, [](TfmAddEditSound* d) {
        TypeName(d, "Broken.wav");
        TypeName(d, "Creek.wav");
        Click(d, "BitBtn3");
        EXPECT_TRUE(SimpleSoundPlaying());
        QTest::keyClick(d, Qt::Key_Escape);
    }));
    EXPECT_FALSE(SimpleSoundPlaying());
    EXPECT_TRUE(Messages.Messages.empty());
}

}  // namespace
