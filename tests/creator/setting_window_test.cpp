// The settings dialog of designed windows as a user drives it: the speed's
// Reset link, the duration's up-down arrows and keys, and a duration that
// is no number.
#include "CreatorGuiTestKit.h"
#include "FSettingWindow.h"
#include "LinkLabel.h"
#include "TUpDown.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTest>
#include <QToolButton>

namespace {

// Each test gets its own application, message recorder and open dialog, then feeds the dialog
// synthetic mouse and key events and reads the state back from its widgets, from Values() or from
// result(). The members are built in declaration order, so the application exists before the first
// widget and outlives the dialog on the way down. The constructor waits until the window is
// exposed, so that focus and clicks reach a window really on screen.
struct TSettingWindowTest : ::testing::Test {
    TSettingWindowTest() {
        Dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Dialog));
    }
    TCreatorApplication App;
    TMessageRecorder Messages;
    TfmSettingWindow Dialog;
};

TEST_F(TSettingWindowTest, ListsAndRangesAreTheDialogsOwn) {
    const auto items = [](QComboBox* box) {
        std::vector<std::string> texts;
        for (int i = 0; i < box->count(); ++i) texts.push_back(box->itemText(i).toStdString());
        return texts;
    };
    EXPECT_EQ(items(Dialog.cbImageSize), (std::vector<std::string>{"Original Size", "Stretch-Full", "Stretch-Proportional"}));
    EXPECT_EQ(items(Dialog.cbShowImageMode),
              (std::vector<std::string>{"All images - Random", "All images - Sequential",
                                        "User's favorite (checked images) - Random", "Single - Selected Image"}));
    // The blank after "Normal" is part of the expected text.
    EXPECT_EQ(items(Dialog.cbImageQuality), (std::vector<std::string>{"Highest (Slower)", "Normal ", "Low (Faster)"}));
    EXPECT_EQ(Dialog.tbSpeed->minimum(), 0);
    EXPECT_EQ(Dialog.tbSpeed->maximum(), 20);
    EXPECT_EQ(Dialog.tbSpeed->value(), 10);
    EXPECT_EQ(Dialog.txtDuration->text(), "10");
    EXPECT_EQ(Dialog.txtDuration->maxLength(), 3);
    EXPECT_EQ(Dialog.windowTitle(), "Settings");
    const QPoint offCentre = Dialog.geometry().center() - Dialog.screen()->availableGeometry().center();
    // The length is |dx| + |dy|, so an offset of 2 pixels on both axes still passes.
    EXPECT_LE(offCentre.manhattanLength(), 4);  // QRect centres round down

    // Values outside the lists show their first item; a speed outside the
    // table shows the slow end.
    TUserSettings values;
    values.ImageSize = 7;
    values.ImageMode = -1;
    values.Speed = -1;
    // The list has three items, indexes 0 to 2, so 3 is just past its end.
    values.DirectXQuality = 3;
    // Cut to the largest duration, 999, which is also the most that three characters can hold.
    values.Duration = 5000;
    Dialog.SetValues(values);
    EXPECT_EQ(Dialog.cbImageSize->currentIndex(), 0);
    EXPECT_EQ(Dialog.cbShowImageMode->currentIndex(), 0);
    EXPECT_EQ(Dialog.tbSpeed->value(), 0);
    EXPECT_EQ(Dialog.cbImageQuality->currentIndex(), 0);
    EXPECT_EQ(Dialog.txtDuration->text(), "999");
}

TEST_F(TSettingWindowTest, ResetSetsTheNormalSpeed) {
    Dialog.tbSpeed->setFocus();
    // End moves the slider to its maximum first; from the initial 10 a reset would change nothing
    // and prove nothing.
    QTest::keyClick(Dialog.tbSpeed, Qt::Key_End);
    EXPECT_EQ(Dialog.tbSpeed->value(), 20);
    QTest::mouseClick(Dialog.Label3, Qt::LeftButton, {}, QPoint(8, Dialog.Label3->height() / 2));
    EXPECT_EQ(Dialog.tbSpeed->value(), 10);
    // A link to assistive technology too, whose press resets the speed.
    QTest::keyClick(Dialog.tbSpeed, Qt::Key_End);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(Dialog.Label3);
    EXPECT_EQ(a->role(), QAccessible::Link);
    EXPECT_EQ(a->text(QAccessible::Name), "Reset");
    a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Polls while events are processed, so the press may take effect after doAction has returned.
    QTRY_COMPARE(Dialog.tbSpeed->value(), 10);
}

TEST_F(TSettingWindowTest, TheDurationStepsWithinItsRange) {
    // The duration starts at its lower limit of 10, so a step down leaves it there.
    QTest::mouseClick(Dialog.UpDown1->DownButton(), Qt::LeftButton);
    EXPECT_EQ(Dialog.txtDuration->text(), "10");
    QTest::mouseClick(Dialog.UpDown1->UpButton(), Qt::LeftButton);
    EXPECT_EQ(Dialog.txtDuration->text(), "11");
    // Typed text is where the next step starts; only digits can be typed.
    Dialog.txtDuration->setFocus();
    Dialog.txtDuration->selectAll();
    // The x is refused and 998 remains; of the two steps up that follow, the first gives 999 and
    // the second stays at that limit.
    QTest::keyClicks(Dialog.txtDuration, "99x8");
    EXPECT_EQ(Dialog.txtDuration->text(), "998");
    QTest::keyClick(Dialog.txtDuration, Qt::Key_Up);
    QTest::keyClick(Dialog.txtDuration, Qt::Key_Up);
    EXPECT_EQ(Dialog.txtDuration->text(), "999");
    Dialog.txtDuration->selectAll();
    // Typing can leave a value below the range: 3 stays in the field until the step down brings it
    // to 10, not 2.
    QTest::keyClicks(Dialog.txtDuration, "3");
    QTest::keyClick(Dialog.txtDuration, Qt::Key_Down);
    EXPECT_EQ(Dialog.txtDuration->text(), "10");
    EXPECT_EQ(Dialog.Values().Duration, 10);
}

TEST_F(TSettingWindowTest, OkWithoutADurationSaysSoAndStaysOpen) {
    Dialog.txtDuration->setFocus();
    Dialog.txtDuration->selectAll();
    QTest::keyClick(Dialog.txtDuration, Qt::Key_Delete);
    QTest::mouseClick(Dialog.Button1, Qt::LeftButton);
    EXPECT_TRUE(Dialog.isVisible());
    // 0 is also the result of a dialog nobody has answered, so the visibility check above is what
    // shows it stayed open.
    EXPECT_EQ(Dialog.result(), 0);
    // Stops the test here if nothing was recorded, before Last() is read.
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_EQ(Messages.Last(), "Please enter how many seconds each picture is shown.");
    // The field is still empty, so the typed digits make up the whole value.
    QTest::keyClicks(Dialog.txtDuration, "25");
    QTest::mouseClick(Dialog.Button1, Qt::LeftButton);
    EXPECT_FALSE(Dialog.isVisible());
    EXPECT_EQ(Dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Dialog.Values().Duration, 25);
}

}  // namespace
