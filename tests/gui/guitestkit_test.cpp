// The GUI tests' own helpers: WhenModal acts on a dialog that shows up and
// fails a test whose awaited dialog never came.
#include "GuiTestKit.h"

#include <QDialog>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest-spi.h>

namespace {

// Set in the environment of the test program started by the test below: there
// the test plays the faulty test whose dialog never comes.
const char* const kNoDialogChild = "ORVANE_GUITESTKIT_NO_DIALOG";

}  // namespace

TEST(WhenModal, RunsTheActionOnTheDialogThatShows) {
    EnsureApplication();
    QDialog dialog;
    dialog.setObjectName("awaited");
    QString seen;
    const TAwaitedDialog awaited = WhenModal<QDialog>([&seen](QDialog* d) {
        seen = d->objectName();
        d->accept();
    });
    EXPECT_FALSE(awaited.Shown());
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(awaited.Shown());
    EXPECT_EQ(seen, "awaited");
    EXPECT_TRUE(TAwaitedDialogs::Instance().Empty());
}

TEST(WhenModal, FailsWhenNoDialogComesInTime) {
    EnsureApplication();
    bool ran = false;
    TAwaitedDialog awaited;
    EXPECT_NONFATAL_FAILURE(
        {
            awaited = WhenModal<QDialog>([&ran](QDialog*) { ran = true; }, 50);
            WaitUntil([] { return TAwaitedDialogs::Instance().Empty(); });
        },
        "never appeared");
    EXPECT_FALSE(ran);
    EXPECT_FALSE(awaited.Shown());
}

// A test that awaits a dialog and ends before the dialog's time is up fails at
// its end: run as its own test program, it reports the failure and fails.
TEST(WhenModal, FailsATestThatEndsWithoutItsDialog) {
    EnsureApplication();
    if (qEnvironmentVariableIsSet(kNoDialogChild)) {
        WhenModal<QDialog>([](QDialog* d) { d->accept(); });
        return;  // the command under test opened nothing
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kNoDialogChild, "1");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    child.start(QStringLiteral("/proc/self/exe"),
                {QStringLiteral("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_NE(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("an awaited modal dialog (QDialog) never appeared")) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  FAILED  ] %1.%2").arg(test->test_suite_name(), test->name())))
        << output.toStdString();
}
