// The two windows of a screensaver build: the progress window a build
// drives step by step, and the result window with its warnings count.
#include "../gui/GuiTestKit.h"
#include "FBuildDone.h"
#include "FBuildProgress.h"
#include "SaverBuildFixture.h"
#include "uBuildSaver.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <filesystem>

namespace {

// Counts the paint events a widget gets.
class TPaintCounter : public QObject {
public:
    int Paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++Paints;
        return false;
    }
};

// The result window with the desktop's "open" replaced by a record.
class TBuildDoneProbe : public TfmBuildDone {
public:
    QStringList Opened;

protected:
    bool OpenDocument(const QString& localFile) override {
        Opened << localFile;
        return true;
    }
};

TEST(BuildProgressWindow, EachStepRepaintsWithoutRunningOtherHandlers) {
    EnsureApplication();
    TSaverBuildFixture f;
    TfmBuildProgress window;
    EXPECT_EQ(window.size(), QSize(339, 98));
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    window.lblInfo()->setText(QStringLiteral("Building Sea.scr"));
    window.Progress()->setMaximum(int(f.Project.FileList.Files.size()) + 15);
    window.Progress()->setValue(2);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();

    TPaintCounter counter;
    window.Progress()->installEventFilter(&counter);
    bool otherHandlerRan = false;
    QTimer::singleShot(0, [&] { otherHandlerRan = true; });
    const TBuildProgress step = window.ProgressCallback();
    std::vector<int> paints;
    bool ranInside = false;
    BuildSaverFile(
        [&] {
            step();
            paints.push_back(counter.Paints);
            ranInside = ranInside || otherHandlerRan;
        },
        f.Dir / "Sea.scr", "", f.Project);

    EXPECT_FALSE(ranInside);
    ASSERT_EQ(paints.size(), size_t(BuildSaverStepCount(3)));
    // Painted at every step, before the next one.
    for (size_t i = 0; i < paints.size(); ++i) EXPECT_GT(paints[i], i == 0 ? 0 : paints[i - 1]) << "step " << i;
    EXPECT_EQ(window.Progress()->value(), 2 + BuildSaverStepCount(3));
    QCoreApplication::processEvents();
    EXPECT_TRUE(otherHandlerRan);
}

TEST(BuildDoneWindow, CountsTheWarningsAndOpensThem) {
    EnsureApplication();
    TTempDir dir(true);
    std::filesystem::create_directories(GetCreatorDir());
    WriteWholeFile(SaverWarningsPath(), "Images : File 'a' not found.\r\nMusic : File 'b' not found.\r\n");

    TBuildDoneProbe window;
    window.SetBuilt(QStringLiteral("My%dSea.scr"));
    QString shown;
    bool warningsShown = false;
    WhenModal<TfmBuildDone>([&](TfmBuildDone* dlg) {
        shown = dlg->lblInfo()->text();
        warningsShown = dlg->btnWarnings()->isVisible();
        QTest::mouseClick(dlg->btnWarnings(), Qt::LeftButton);
        QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    });
    EXPECT_EQ(window.exec(), QDialog::Accepted);
    EXPECT_EQ(shown, QStringLiteral("File My%dSea.scr succesfully created with 2 warnings."));
    EXPECT_TRUE(warningsShown);
    EXPECT_EQ(window.Opened, QStringList{QString::fromStdString(SaverWarningsPath())});
}

TEST(BuildDoneWindow, WithoutWarningsThereIsNoWarningsButton) {
    EnsureApplication();
    TTempDir dir(true);
    TBuildDoneProbe window;
    window.SetBuilt(QStringLiteral("Sea.scr"));
    QString shown;
    bool warningsShown = true;
    WhenModal<TfmBuildDone>([&](TfmBuildDone* dlg) {
        shown = dlg->lblInfo()->text();
        warningsShown = dlg->btnWarnings()->isVisible();
        QTest::keyClick(dlg, Qt::Key_Return);
    });
    EXPECT_EQ(window.exec(), QDialog::Accepted);
    EXPECT_EQ(shown, QStringLiteral("File Sea.scr succesfully created with 0 warnings."));
    EXPECT_FALSE(warningsShown);
    EXPECT_TRUE(window.Opened.isEmpty());
}

TEST(BuildDoneWindow, AFailureIsShownAsItStands) {
    EnsureApplication();
    TTempDir dir(true);
    TBuildDoneProbe window;
    window.SetFailed(QStringLiteral("Build Sea%d.scr failed.\r\nFile OVCreatorPro.dat not found."));
    QString shown;
    WhenModal<TfmBuildDone>([&](TfmBuildDone* dlg) {
        shown = dlg->lblInfo()->text();
        QTest::keyClick(dlg, Qt::Key_Return);
    });
    window.exec();
    EXPECT_EQ(shown, QStringLiteral("Build Sea%d.scr failed.\nFile OVCreatorPro.dat not found."));
    EXPECT_EQ(window.size(), QSize(339, 98));
}

}  // namespace
