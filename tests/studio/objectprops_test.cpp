// The object properties dialog as a user drives it: the object's settings
// shown in the controls, edited and stored by OK, untouched by Cancel; the
// enabling that follows each change; values no control can show; and GIF
// files that are damaged or too large.
#include "FObjectProps.h"

#include "ExportTestKit.h"
#include "GifBuilder.h"
#include "TestSupport.h"
#include "uObject.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace exporttest;

namespace {

// The object in its saved text form, so one comparison covers every setting that is written out.
std::string TextOf(TGifObject& o) {
    std::string text;
    o.SaveToText(text);
    return text;
}

// Every setting the dialog shows, away from its default.
void Edit(TGifObject& o) {
    // Only the name matters in most tests: the dialog shows and stores it as text, and nothing
    // here creates the file.
    o.Filename = "/pictures/bird.gif";
    o.AnimSpeed = 7;
    o.Opacity = 15;
    o.ObjFacing = 1;
    o.PosLeft = -20;
    o.PosTop = 30;
    o.InitialPos = 0;
    o.InitialDir = 3;
    o.DisplaySec = 5;
    // Type 1 selects the duration in cycles, yet the seconds below get a value too: the dialog has
    // to show both numbers, whichever one counts.
    o.DisplayDurationType = 1;
    o.DisplayDurationSec = 12;
    o.DisplayDurationCycle = 4;
    o.Motion = 2;
    o.MotionSpeed = 9;
    o.MotionAreaType = 1;
    // Left 10 lies beyond right 5 and top 20 beyond bottom 8. The four numbers must reach the
    // controls as they are, neither swapped nor sorted.
    o.BoundRect = {10, 20, 5, 8};  // not normalised
    o.DirFlip = true;
}

// Each test gets its own project, folder and message recorder. Tests fill an object, pass Run the
// user's actions, then look at the object once the dialog has closed.
class ObjectProps : public testing::Test {
protected:
    void SetUp() override {
        // Comes first because Qt widgets need an application object.
        EnsureApplication();
        MakeWaterProject(Project, 320, 240);
    }

    // Shows the dialog on the object; action runs inside it as the user.
    bool Run(TGifObject& o, std::function<void(TfmObjectProps*)> action) {
        // Arranged before the dialog opens, because ShowObjectProps returns only after it has
        // closed. The result is true after OK and false after Cancel.
        WhenModal<TfmObjectProps>([action](TfmObjectProps* d) {
            action(d);
            // An action that pressed no closing button would leave the dialog open and the test
            // hanging. After OK or Cancel the dialog is already hidden, so the result stands.
            if (d->isVisible()) d->reject();
        });
        return ShowObjectProps(nullptr, o, Project);
    }

    TTempDir Dir{true};
    // Collects the messages raised during a test, so that silence can be checked as well.
    TMessageRecorder Messages;
    TProject Project;
};

// Searches all descendants, so controls on a tab page that is not in front are found too. The name
// must exist: a miss is reported with the name, but null still goes back to callers that use the
// pointer at once.
template <class T>
T* Child(QWidget* d, const char* name) {
    T* w = d->findChild<T*>(name);
    EXPECT_TRUE(w) << name;
    return w;
}

int Value(QWidget* d, const char* name) { return Child<QSpinBox>(d, name)->value(); }

// Picks an item by keyboard, as a user would, instead of setting the index in code. Home goes to
// the first item and each Down moves on by one, so index 3 takes Home and three Downs. This suits
// lists without a text field, where Home would only move the cursor.
void Choose(QWidget* d, const char* combo, int index) {
    auto* box = Child<QComboBox>(d, combo);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < index; ++i) QTest::keyClick(box, Qt::Key_Down);
    // Fails if the list is shorter than expected. The assertion leaves this function only; the
    // calling test goes on.
    ASSERT_EQ(box->currentIndex(), index);
}

TEST_F(ObjectProps, ShowsTheObjectAndOKStoresTheEdits) {
    TGifObject o;
    Edit(o);
    EXPECT_TRUE(Run(o, [](TfmObjectProps* d) {
        EXPECT_EQ(d->windowTitle(), "Object Properties");
        // The dialog opens on this page, so the movement controls can be used without a page
        // change first.
        EXPECT_EQ(Child<QTabWidget>(d, "PageControl1")->currentWidget()->objectName(), "TabSheet2");  // Movement
        EXPECT_EQ(Child<QLineEdit>(d, "txtFilename")->text(), "/pictures/bird.gif");
        EXPECT_EQ(Child<QSlider>(d, "tbAnimSpeed")->value(), 7);
        EXPECT_EQ(Child<QSlider>(d, "tbOpacity")->value(), 15);
        EXPECT_TRUE(Child<QRadioButton>(d, "rbFaceRight")->isChecked());
        EXPECT_EQ(Value(d, "txtPosLeft"), -20);
        EXPECT_EQ(Value(d, "txtPosTop"), 30);
        // Position 0 is the first item, the one that lets the user enter left and top.
        EXPECT_EQ(Child<QComboBox>(d, "cbPosType")->currentText(), "Specify");
        EXPECT_EQ(Child<QComboBox>(d, "cbInitialDir")->currentText(), "Center");
        EXPECT_EQ(Value(d, "txtDisplayTime"), 5);
        EXPECT_TRUE(Child<QRadioButton>(d, "rbDurCycle")->isChecked());
        EXPECT_EQ(Value(d, "txtDurSecond"), 12);
        EXPECT_EQ(Value(d, "txtDurCycle"), 4);
        EXPECT_EQ(Child<QComboBox>(d, "cbMoveType")->currentIndex(), 2);
        EXPECT_EQ(Child<QComboBox>(d, "cbMoveType")->currentText(), "Horizontal Bounce");
        EXPECT_EQ(Child<QSlider>(d, "tbMoveSpeed")->value(), 9);
        EXPECT_TRUE(Child<QRadioButton>(d, "rbMoveAreaCustom")->isChecked());
        EXPECT_EQ(Value(d, "txtAreaLeft"), 10);
        EXPECT_EQ(Value(d, "txtAreaTop"), 20);
        EXPECT_EQ(Value(d, "txtAreaRight"), 5);
        EXPECT_EQ(Value(d, "txtAreaBottom"), 8);
        EXPECT_TRUE(Child<QCheckBox>(d, "cbFlip")->isChecked());
        EXPECT_FALSE(Child<QLabel>(d, "imgPreview")->pixmap().isNull());

        // The user's edits.
        Choose(d, "cbMoveType", 8);
        auto* moveSpeed = Child<QSlider>(d, "tbMoveSpeed");
        moveSpeed->setFocus();
        // End takes the slider from 9 to its maximum, which the check on MotionSpeed below puts at
        // 24.
        QTest::keyClick(moveSpeed, Qt::Key_End);
        Click(d, "rbMoveAreaBySize");
        TypeNumber(d, "txtAreaRight", 640);
        Click(d, "cbFlip");
        // The facing, position and duration controls are on the first page, which must be in front
        // before they can be clicked.
        Child<QTabWidget>(d, "PageControl1")->setCurrentIndex(0);
        Click(d, "rbFaceLeft");
        Choose(d, "cbPosType", 3);
        Click(d, "rbDurForever");
        TypeNumber(d, "txtDisplayTime", 42);
        TypeInto(d, "txtFilename", "/pictures/fish.gif");
        Click(d, "Button1");
    }));
    EXPECT_EQ(o.Filename, "/pictures/fish.gif");
    EXPECT_EQ(o.Motion, 8);
    EXPECT_EQ(o.MotionSpeed, 24);
    EXPECT_EQ(o.MotionAreaType, 0);
    // The right edge typed while the area goes by size is stored all the same, and the untouched
    // bottom keeps its 8, still smaller than the top.
    EXPECT_EQ(o.BoundRect.Right, 640);
    EXPECT_EQ(o.BoundRect.Bottom, 8);
    EXPECT_FALSE(o.DirFlip);
    EXPECT_EQ(o.ObjFacing, 0);
    EXPECT_EQ(o.InitialPos, 3);
    // Not edited, so it must come back from its control with the value it went in with, like
    // AnimSpeed below.
    EXPECT_EQ(o.InitialDir, 3);
    EXPECT_EQ(o.DisplayDurationType, 2);
    EXPECT_EQ(o.DisplaySec, 42);
    EXPECT_EQ(o.AnimSpeed, 7);
    const std::string text = TextOf(o);
    EXPECT_NE(text.find("Motion=8\r\n"), std::string::npos);
    // One search across three lines, which pins down their order and their CR LF ends as well as
    // the values.
    EXPECT_NE(text.find("ObjType=GIF\r\nFilename=/pictures/fish.gif\r\nAnimSpeed=7\r\n"), std::string::npos);
}

TEST_F(ObjectProps, CancelLeavesTheObjectUnchanged) {
    TGifObject o;
    Edit(o);
    // Taken before the dialog opens, so that any setting leaking through despite Cancel shows up
    // as a difference in the text.
    const std::string before = TextOf(o);
    EXPECT_FALSE(Run(o, [](TfmObjectProps* d) {
        Choose(d, "cbMoveType", 5);
        Click(d, "rbMoveAreaBySize");
        TypeNumber(d, "txtAreaLeft", 99);
        TypeInto(d, "txtFilename", "/elsewhere.gif");
        Click(d, "Button2");
    }));
    EXPECT_EQ(TextOf(o), before);
    EXPECT_EQ(o.Filename, "/pictures/bird.gif");
}

TEST_F(ObjectProps, EnablingFollowsEachChange) {
    TGifObject o;
    // The result is not looked at: the action presses neither OK nor Cancel, and Run rejects the
    // dialog itself.
    Run(o, [](TfmObjectProps* d) {
        Child<QTabWidget>(d, "PageControl1")->setCurrentIndex(0);
        auto* left = Child<QSpinBox>(d, "txtPosLeft");
        auto* top = Child<QSpinBox>(d, "txtPosTop");
        auto* seconds = Child<QSpinBox>(d, "txtDurSecond");
        auto* cycles = Child<QSpinBox>(d, "txtDurCycle");
        // A new object: "Specify" and a duration in seconds.
        EXPECT_TRUE(left->isEnabled() && top->isEnabled());
        EXPECT_TRUE(seconds->isEnabled());
        EXPECT_FALSE(cycles->isEnabled());
        // Checked at once after each change, no waiting.
        Choose(d, "cbPosType", 1);
        // With "or" inside the negative check, a single field left enabled is enough to fail; the
        // positive checks use "and" for the same reason.
        EXPECT_FALSE(left->isEnabled() || top->isEnabled());
        Choose(d, "cbPosType", 0);
        EXPECT_TRUE(left->isEnabled() && top->isEnabled());
        Click(d, "rbDurCycle");
        EXPECT_TRUE(cycles->isEnabled());
        EXPECT_FALSE(seconds->isEnabled());
        Click(d, "rbDurForever");
        EXPECT_FALSE(cycles->isEnabled() || seconds->isEnabled());
        Click(d, "rbDurTime");
        EXPECT_TRUE(seconds->isEnabled());
        EXPECT_FALSE(cycles->isEnabled());
    });
}

TEST_F(ObjectProps, ValuesNoControlShows) {
    TGifObject o;
    // The radio buttons stand for facing 0 and 1, duration 0 to 2 and area 0 and 1, so 7, 9 and 5
    // match none of them.
    o.ObjFacing = 7;
    o.DisplayDurationType = 9;
    o.MotionAreaType = 5;
    o.InitialPos = 255;
    o.Motion = 200;
    // A value the list does have, so the 255 expected at the end can only come from the text typed
    // below.
    o.InitialDir = 1;
    EXPECT_TRUE(Run(o, [](TfmObjectProps* d) {
        for (const char* name : {"rbFaceLeft", "rbFaceRight", "rbDurTime", "rbDurCycle", "rbDurForever",
                                 "rbMoveAreaBySize", "rbMoveAreaCustom"})
            EXPECT_FALSE(Child<QRadioButton>(d, name)->isChecked()) << name;
        EXPECT_EQ(Child<QComboBox>(d, "cbPosType")->currentIndex(), -1);
        EXPECT_EQ(Child<QComboBox>(d, "cbMoveType")->currentIndex(), -1);
        // A direction typed that is none of the list's.
        auto* dir = Child<QComboBox>(d, "cbInitialDir");
        dir->lineEdit()->setFocus();
        // Selects the present text, so the typing replaces it instead of adding to it.
        QTest::keyClick(dir->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(dir->lineEdit(), "Sideways");
        Click(d, "Button1");
    }));
    // Radio groups with none on keep their settings; no item is 255.
    EXPECT_EQ(o.ObjFacing, 7);
    EXPECT_EQ(o.DisplayDurationType, 9);
    EXPECT_EQ(o.MotionAreaType, 5);
    EXPECT_EQ(o.InitialPos, 255);
    // No selection is index -1, which in eight unsigned bits is 255. So the 200 is not kept, while
    // an InitialPos of 255 comes out the same.
    EXPECT_EQ(o.Motion, 255);
    EXPECT_EQ(o.InitialDir, 255);
}

TEST_F(ObjectProps, PicturesOfTheChosenFile) {
    TTempDir files;
    TGifBuilder good(4, 3, {{0, 0, 0}, {255, 0, 0}});
    // Twelve pixels for a 4 by 3 picture, all of colour 1, the red one.
    good.Image(0, 0, 4, 3, std::vector<uint8_t>(12, 1));
    const std::vector<uint8_t> bytes = good.Bytes();
    WriteWholeFile(files / "good.gif", std::string(bytes.begin(), bytes.end()));
    // Only the first half of the bytes: the file begins like the good one and breaks off.
    WriteWholeFile(files / "damaged.gif", std::string(bytes.begin(), bytes.begin() + long(bytes.size()) / 2));
    // 60000 by 60000 is 3.6 billion pixels, about 14 GB at four bytes each, though the file holds
    // a single 1 by 1 image and stays tiny. The declared size is what makes it too large, not the
    // file's length.
    TGifBuilder big(60000, 60000, {{0, 0, 0}, {255, 255, 255}});
    big.Image(0, 0, 1, 1, {1});
    const std::vector<uint8_t> bigBytes = big.Bytes();
    WriteWholeFile(files / "huge.gif", std::string(bigBytes.begin(), bigBytes.end()));

    for (const char* name : {"damaged.gif", "huge.gif"}) {
        SCOPED_TRACE(name);
        TGifObject o;
        const std::string path = files / name;
        EXPECT_TRUE(Run(o, [&](TfmObjectProps* d) {
            auto* image = Child<QLabel>(d, "Image1");
            // Browsed to a good file: its picture shows.
            WhenFileDialog(files / "good.gif");
            // The click opens the file dialog, so its answer has to be arranged beforehand.
            Click(d, "txtFilenameButton");
            EXPECT_EQ(Child<QLineEdit>(d, "txtFilename")->text().toStdString(), files / "good.gif");
            EXPECT_FALSE(image->pixmap().isNull());
            // A name that does not exist leaves it as it was.
            TypeInto(d, "txtFilename", QString::fromStdString(files / "none.gif"));
            EXPECT_FALSE(image->pixmap().isNull());
            // A file that is no intact GIF, or too large, shows no picture
            // and says so where the picture would be.
            WhenFileDialog(path);
            Click(d, "txtFilenameButton");
            EXPECT_TRUE(image->pixmap().isNull());
            EXPECT_EQ(image->text(), "This file cannot be shown.");
            Click(d, "Button1");
        }));
        // The notice stays inside the dialog; no message box appears for a bad file.
        EXPECT_TRUE(Messages.Texts.empty());
        // OK stores the chosen name even though its picture could not be shown.
        EXPECT_EQ(o.Filename, path);
        o.Restart();  // loads the file: nothing to show, nothing raised
        EXPECT_EQ(o.FrameBitmap, nullptr);
        // A failed load must not clear the name, or the object would lose its file.
        EXPECT_EQ(o.Filename, path);
    }
}

}  // namespace
