// The installer builder shown on its own, with its controls by name, in a
// temporary folder that stands for the creator's folder and holds the
// system's folders (the user's folder for the creator among them).
#pragma once

#include "../gui/GuiTestKit.h"
#include "FInstaller.h"
#include "FileUtil.h"
#include "TestSupport.h"
#include "uCommonUtil.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <memory>

namespace creatortest {

class InstallerBuilderTest : public ::testing::Test {
protected:
    InstallerBuilderTest() {
        Dialog = std::make_unique<TfmBuildInstaller>(nullptr, Temp.Path().string() + "/");
        Dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Dialog.get()));
    }

    template <class T>
    T* W(const char* name) const {
        auto* w = Dialog->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void ShowTab(const char* title) {
        auto* tabs = W<QTabWidget>("PageControl1");
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == QLatin1String(title))
                QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
        ASSERT_EQ(tabs->tabText(tabs->currentIndex()), QLatin1String(title));
    }
    // Replaces an edit's text by typing.
    void Type(const char* name, const QString& text) { TypeInto(W<QLineEdit>(name), text); }
    // Clicks a button (a check box on its box, which may be narrower than the widget).
    void Click(const char* name) {
        auto* button = W<QAbstractButton>(name);
        const QPoint at = qobject_cast<QCheckBox*>(button) ? QPoint(7, button->height() / 2) : button->rect().center();
        QTest::mouseClick(button, Qt::LeftButton, {}, at);
    }
    std::string Text(const char* name) const { return W<QLineEdit>(name)->text().toStdString(); }
    void WriteTools(const std::string& lines) { WriteWholeFile(Temp / "OVCreatorPro.ini", "[Tools]\r\n" + lines); }

    bool FApplication = (EnsureApplication(), true);  // before the first widget
    TTempDir Temp{true};
    TMessageRecorder Messages;
    std::unique_ptr<TfmBuildInstaller> Dialog;
};

}  // namespace creatortest
