// The designed-window file is checked before a page uses it: the build
// page's "Build Screensaver" and the preview page's "Settings" and "Run" say
// when none is chosen or the chosen one does not exist (a question), and
// nothing opens, plays or is built. The build page looks for a name without
// a folder in the creator's "GUI" folder; the preview page takes the name as
// it stands.
#include "CreatorWindowFixture.h"

#include "FBuildProgress.h"
#include "Folders.h"
#include "uBuildSaver.h"

using namespace creatortest;

namespace {

QString GuiNotFound(const std::string& name) {
    return QStringLiteral("GUI file '%1' not found.\r\nPlease configure it in User Interface page!")
        .arg(QString::fromStdString(name));
}

TEST_F(CreatorWindowTest, BuildAndPreviewPagesSayAMissingDesignedWindowFile) {
    const QString noGui =
        QStringLiteral("You have not selected a GUI file.\r\nYou can select a GUI file in User Interface page!");
    const std::string missing = Path("files/Missing.oui");
    const std::string target = Path("Sea.scr");
    Open();
    fs::create_directories(GetCreatorDir());
    WriteWholeFile(SaverTemplatePath(), "#!/bin/sh\n");  // the build would have its program
    GoToPage(6);
    Type("txtFileName", QString::fromStdString(target));
    const struct {
        int Page;
        const char* Button;
        std::string UIFile;
        QString Message;
    } cases[] = {
        {6, "BitBtn2", "", noGui},
        {6, "BitBtn2", "Missing.oui", GuiNotFound("Missing.oui")},
        {6, "BitBtn2", missing, GuiNotFound(missing)},
        {5, "Button2", "", noGui},
        {5, "Button2", missing, GuiNotFound(missing)},
        {5, "Button2", "CoolBlue.oui", GuiNotFound("CoolBlue.oui")},  // in "GUI", but not looked for there
        {5, "Button3", "", noGui},  // the slideshow refuses though it would not use the file
        {5, "Button3", missing, GuiNotFound(missing)},
        {5, "Button3", "CoolBlue.oui", GuiNotFound("CoolBlue.oui")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Button) + " on page " + std::to_string(c.Page) + " with \"" + c.UIFile + "\"");
        GoToPage(c.Page);
        Window->Project().UISetting.UIFile = c.UIFile;
        Messages.Messages.clear();
        Click(c.Button);
        ProcessPendingEvents();
        ASSERT_EQ(Messages.Messages.size(), 1u);
        EXPECT_EQ(Messages.Last(), c.Message);
        EXPECT_EQ(Messages.LastKind(), TDlgKind::Confirmation);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(Window->findChild<TfmBuildProgress*>(), nullptr);
        EXPECT_FALSE(fs::exists(target));
        EXPECT_TRUE(SlideShows.empty());
        if (c.Page == 6) EXPECT_TRUE(W<QPushButton>("BitBtn2")->isEnabled());
    }
}

}  // namespace
