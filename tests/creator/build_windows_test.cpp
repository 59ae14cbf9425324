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
#include <functional>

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
    bool Opens = true;  // false: no program takes the file

protected:
    bool OpenDocument(const QString& localFile) override {
        Opened << localFile;
        return Opens;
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
    ASSERT_EQ(paints.size(), 15u);  // 12 fixed steps and one per entry
    // Painted at every step, before the next one.
    for (size_t i = 0; i < paints.size(); ++i) EXPECT_GT(paints[i], i == 0 ? 0 : paints[i - 1]) << "step " << i;
    EXPECT_EQ(window.Progress()->value(), 2 + 15);
    QCoreApplication::processEvents();
    EXPECT_TRUE(otherHandlerRan);
}

// What the result window showed, shown modally and closed by close.
struct TShown {
    QString Text;
    bool WarningsButton = false;
    int Result = -1;
};

TShown ShowModally(TfmBuildDone& window, const std::function<void(TfmBuildDone*)>& close) {
    TShown shown;
    WhenModal<TfmBuildDone>([&](TfmBuildDone* dlg) {
        shown.Text = dlg->lblInfo()->text();
        shown.WarningsButton = dlg->btnWarnings()->isVisible();
        close(dlg);
    });
    shown.Result = window.exec();
    return shown;
}

// The count is that of the build's warnings; "Warnings" opens the file
// they were written to.
TEST(BuildDoneWindow, CountsTheWarningsAndOpensThem) {
    EnsureApplication();
    TTempDir dir(true);
    TSaverBuildReport report;
    report.Warnings = {"Images : File 'a' not found.", "Music : File 'b' not found."};
    report.WarningsFile = dir / "Warnings.txt";
    WriteWholeFile(report.WarningsFile, "Images : File 'a' not found.\r\nMusic : File 'b' not found.\r\n");

    TBuildDoneProbe window;
    window.SetBuilt(QStringLiteral("My%dSea.scr"), report);
    const TShown shown = ShowModally(window, [](TfmBuildDone* dlg) {
        QTest::mouseClick(dlg->btnWarnings(), Qt::LeftButton);
        QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    });
    EXPECT_EQ(shown.Result, QDialog::Accepted);
    EXPECT_EQ(shown.Text, QStringLiteral("File My%dSea.scr succesfully created with 2 warnings."));
    EXPECT_TRUE(shown.WarningsButton);
    EXPECT_EQ(window.Opened, QStringList{QString::fromStdString(report.WarningsFile)});
}

// Warnings that could not be written: counted and said, no button.
TEST(BuildDoneWindow, WarningsThatCouldNotBeWrittenAreSaid) {
    EnsureApplication();
    TTempDir dir(true);
    TSaverBuildReport report;
    report.Warnings = {"Images : File 'a' not found."};
    report.WarningsError = "Cannot create the folder \"/somewhere\": Not a directory";
    TBuildDoneProbe window;
    window.SetBuilt(QStringLiteral("/out/Sea.scr"), report);
    const TShown shown = ShowModally(window, [](TfmBuildDone* dlg) { QTest::keyClick(dlg, Qt::Key_Return); });
    EXPECT_EQ(shown.Text, QStringLiteral("File /out/Sea.scr succesfully created with 1 warnings.\nThe warnings could "
                                         "not be written down: Cannot create the folder \"/somewhere\": Not a "
                                         "directory"));
    EXPECT_FALSE(shown.WarningsButton);
}

TEST(BuildDoneWindow, WithoutWarningsThereIsNoWarningsButton) {
    EnsureApplication();
    TTempDir dir(true);
    const struct {
        std::function<void(TfmBuildDone&)> Set;
        QString Shows;
    } cases[] = {
        {[](TfmBuildDone& w) { w.SetBuilt(QStringLiteral("Sea.scr")); },
         QStringLiteral("File Sea.scr succesfully created with 0 warnings.")},
        // A failure is shown as it stands.
        {[](TfmBuildDone& w) {
             w.SetFailed(QStringLiteral("Build Sea%d.scr failed.\r\nFile OVCreatorPro.dat not found."));
         },
         QStringLiteral("Build Sea%d.scr failed.\nFile OVCreatorPro.dat not found.")},
    };
    for (const auto& c : cases) {
        TBuildDoneProbe window;
        c.Set(window);
        const TShown shown = ShowModally(window, [](TfmBuildDone* dlg) { QTest::keyClick(dlg, Qt::Key_Return); });
        EXPECT_EQ(shown.Result, QDialog::Accepted);
        EXPECT_EQ(shown.Text, c.Shows);
        EXPECT_FALSE(shown.WarningsButton);
        EXPECT_TRUE(window.Opened.isEmpty());
        EXPECT_EQ(window.size(), QSize(339, 98));
    }
}

// A long result is shown whole: the window grows to hold every line and the
// longest file name, and its buttons stay below the text.
TEST(BuildDoneWindow, ALongResultIsShownWhole) {
    EnsureApplication();
    TTempDir dir(true);
    const QString longName = QStringLiteral("/home/someone/Screensavers/Seaside/") + QString(60, QLatin1Char('x')) +
                             QStringLiteral("/Seaside Dreams at Dusk.scr");
    const QString message = QStringLiteral("Build Seaside Dreams at Dusk.scr failed.\r\nThe file \"") + longName +
                            QStringLiteral("\" cannot be written: the disk is full, or the folder cannot be "
                                           "written to by you; choose another folder and build again.");
    TBuildDoneProbe window;
    window.SetFailed(message);
    ShowModally(window, [](TfmBuildDone* dlg) {
        QLabel* info = dlg->lblInfo();
        const QFontMetrics metrics(info->font());
        EXPECT_LE(metrics.horizontalAdvance(QStringLiteral("/home/someone/Screensavers/Seaside/") +
                                            QString(60, QLatin1Char('x')) + QStringLiteral("/Seaside")),
                  info->width());
        EXPECT_GE(info->height(), info->heightForWidth(info->width()));
        EXPECT_TRUE(dlg->rect().contains(info->geometry()));
        EXPECT_GE(dlg->btnWarnings()->y(), info->geometry().bottom());
        EXPECT_TRUE(dlg->rect().contains(dlg->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->geometry()));
        QTest::keyClick(dlg, Qt::Key_Return);
    });
}

// "Warnings" says so when no program opens the file.
TEST(BuildDoneWindow, WarningsThatCannotBeOpenedSaySo) {
    EnsureApplication();
    TTempDir dir(true);
    TMessageRecorder messages;
    TSaverBuildReport report;
    report.Warnings = {"Images : File 'a' not found."};
    report.WarningsFile = dir / "Warnings.txt";
    WriteWholeFile(report.WarningsFile, "Images : File 'a' not found.\r\n");
    TBuildDoneProbe window;
    window.Opens = false;
    window.SetBuilt(QStringLiteral("Sea.scr"), report);
    ShowModally(window, [](TfmBuildDone* dlg) {
        QTest::mouseClick(dlg->btnWarnings(), Qt::LeftButton);
        QTest::keyClick(dlg, Qt::Key_Return);
    });
    ASSERT_EQ(messages.Messages.size(), 1u);
    EXPECT_TRUE(messages.Last().contains(QString::fromStdString(report.WarningsFile)));
    EXPECT_EQ(messages.LastKind(), TDlgKind::Error);
}

}  // namespace
