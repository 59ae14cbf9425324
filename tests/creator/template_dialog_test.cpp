// The template dialog driven as a user drives it: typing a name, clicking
// the list and the buttons, answering the questions. Templates are files in
// a "Templates" folder of a temporary creator folder.
#include "TemplateDialogFixture.h"

#include "KeepToPermissions.h"
#include "FileUtil.h"
#include "TestSupport.h"

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;

using namespace creatortest;

namespace {

TEST_F(TemplateDialogTest, SaveModeWithoutAFolderMakesIt) {
    Open(TTemplateMode::Save);
    EXPECT_TRUE(fs::is_directory(TemplatesPath()));
    EXPECT_EQ(Dialog->windowTitle(), "Save as Template");
    EXPECT_TRUE(Listed().isEmpty());
    EXPECT_TRUE(W<QWidget>("Panel1")->isVisible());
    EXPECT_TRUE(W<QPushButton>("btnSave")->isVisible());
    EXPECT_FALSE(W<QPushButton>("btnRename")->isVisible());
    EXPECT_FALSE(W<QPushButton>("btnRemove")->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), W<QLineEdit>("Edit1"));

    TypeName("Beach");
    QTest::keyClick(W<QLineEdit>("Edit1"), Qt::Key_Return);  // "Save" is the default button
    EXPECT_EQ(Dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Dialog->TemplateName(), "Beach");
    EXPECT_EQ(Dialog->TemplateFile(), TemplatesPath("Beach.ovt"));
    EXPECT_TRUE(Messages.Messages.empty());
}

TEST_F(TemplateDialogTest, ListingTakesOvtFilesInAnyLetterCase) {
    AddTemplate("Sunset.ovt", "s");
    AddTemplate("beach.OVT", "b");
    AddTemplate("My.ovt.ovt", "m");
    AddTemplate("notes.txt", "-");
    AddTemplate(".ovt", "-");
    fs::create_directories(TemplatesPath("Folder.ovt"));
    Open(TTemplateMode::Manage);
    EXPECT_EQ(Listed(), (QStringList{"beach", "My.ovt", "Sunset"}));
    Select("My.ovt");
    EXPECT_EQ(W<QLineEdit>("Edit1")->text(), "My.ovt");  // a click names the template in both modes
    Select("beach");
    Click("btnRemove");  // the file of the listed name goes, whatever the case of its extension
    EXPECT_EQ(Listed(), (QStringList{"My.ovt", "Sunset"}));
    EXPECT_FALSE(fs::exists(TemplatesPath("beach.OVT")));
}

TEST_F(TemplateDialogTest, SavingOverAnExistingTemplateAsksFirst) {
    AddTemplate("Beach.ovt", "old beach");
    Open(TTemplateMode::Save);
    TypeName("BEACH");
    QTest::keyClick(W<QLineEdit>("Edit1"), Qt::Key_Tab);  // through the list: focus alone names nothing
    EXPECT_EQ(QApplication::focusWidget(), W<QListWidget>("ListBox1"));
    EXPECT_EQ(W<QLineEdit>("Edit1")->text(), "BEACH");
    Messages.Answers = {QMessageBox::No};
    Click("btnSave");
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_EQ(Messages.Last(), "Template named 'BEACH' has already exists.\r\nDo you want to overwrite it?");
    EXPECT_EQ(Messages.LastKind(), TDlgKind::Confirmation);
    EXPECT_TRUE(Dialog->isVisible());  // No: the dialog stays open
    EXPECT_EQ(Dialog->result(), QDialog::Rejected);

    Messages.Answers = {QMessageBox::Yes};
    Click("btnSave");
    EXPECT_EQ(Dialog->result(), QDialog::Accepted);
    // The template is written over the existing file, not beside it.
    EXPECT_EQ(Dialog->TemplateFile(), TemplatesPath("Beach.ovt"));
    EXPECT_EQ(Files(), (std::map<std::string, std::string>{{"Beach.ovt", "old beach"}}));
}

// Names that cannot be a template's are refused with a message; nothing is
// written and the dialog stays open.
TEST_F(TemplateDialogTest, RefusedNames) {
    Open(TTemplateMode::Save);
    const std::vector<std::pair<QString, std::string>> cases = {
        {"", "type a name"},
        {".", "dot"},
        {"..", "dot"},
        {".hidden", "dot"},
        {"../Escape", "dot"},
        {"a/b", "/ or \\"},
        {"a\\b", "/ or \\"},
        {"x/../../y", "/ or \\"},
    };
    for (const auto& [name, why] : cases) {
        SCOPED_TRACE(name.toStdString());
        Messages.Messages.clear();
        Messages.Texts.clear();
        TypeName(name);
        Click("btnSave");
        ASSERT_EQ(Messages.Messages.size(), 1u);
        EXPECT_NE(Messages.Texts[0].find(why), std::string::npos) << Messages.Texts[0];
        EXPECT_TRUE(Dialog->isVisible());
    }
    // A control character cannot be typed; pasted, it is refused too.
    Messages.Messages.clear();
    Messages.Texts.clear();
    W<QLineEdit>("Edit1")->setText(QStringLiteral("Tab\there"));
    Click("btnSave");
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_NE(Messages.Texts[0].find("control characters"), std::string::npos);
    EXPECT_TRUE(Dialog->isVisible());
    EXPECT_TRUE(Files().empty());
}

TEST_F(TemplateDialogTest, ManageModeShowsTheListAndItsButtons) {
    AddTemplate("Beach.ovt", "b");
    Open(TTemplateMode::Manage);
    EXPECT_EQ(Dialog->windowTitle(), "Manage Template");
    EXPECT_FALSE(W<QWidget>("Panel1")->isVisible());
    EXPECT_FALSE(W<QPushButton>("btnSave")->isVisible());
    EXPECT_TRUE(W<QPushButton>("btnRename")->isVisible());
    EXPECT_TRUE(W<QPushButton>("btnRemove")->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), W<QListWidget>("ListBox1"));
    Click("Button3");
    EXPECT_EQ(Dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(Dialog->isVisible());
}

TEST_F(TemplateDialogTest, DeleteAndRenameNeedASelection) {
    AddTemplate("Beach.ovt", "b");
    Open(TTemplateMode::Manage);
    Click("btnRemove");
    Click("btnRename");
    ASSERT_EQ(Messages.Messages.size(), 2u);
    EXPECT_EQ(Messages.Texts[0], "List index out of bounds (-1)");
    EXPECT_EQ(Messages.Texts[1], "List index out of bounds (-1)");
    EXPECT_EQ(Files(), (std::map<std::string, std::string>{{"Beach.ovt", "b"}}));
}

TEST_F(TemplateDialogTest, RenameOverAnotherTemplateAsksThenReplacesIt) {
    AddTemplate("Beach.ovt", "beach");
    AddTemplate("Sea.ovt", "sea");
    Open(TTemplateMode::Manage);

    Messages.Answers = {QMessageBox::No};
    Rename("Beach", "Sea");
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_EQ(Messages.Last(), "Template named 'Sea' has already exists.\r\nDo you want to overwrite it?");
    EXPECT_EQ(Files(), (std::map<std::string, std::string>{{"Beach.ovt", "beach"}, {"Sea.ovt", "sea"}}));

    Messages.Answers = {QMessageBox::Yes};
    Rename("Beach", "sea");  // the other template in another letter case
    EXPECT_EQ(Messages.Messages.size(), 2u);
    EXPECT_EQ(Files(), (std::map<std::string, std::string>{{"Sea.ovt", "beach"}}));
    EXPECT_EQ(Listed(), QStringList{"Sea"});
}

TEST_F(TemplateDialogTest, RenameCases) {
    AddTemplate("Beach.ovt", "beach");
    Open(TTemplateMode::Manage);

    Rename("Beach", "Lagoon");
    EXPECT_EQ(Files(), (std::map<std::string, std::string>{{"Lagoon.ovt", "beach"}}));
    EXPECT_EQ(Listed(), QStringList{"Lagoon"});

    // In letter case only: no question, and the template is kept.
    Rename("Lagoon", "LAGOON");
    EXPECT_EQ(Files(), (std::map<std::string, std::string>{{"LAGOON.ovt", "beach"}}));

    // Cancelled, unchanged or empty: nothing happens.
    Rename("LAGOON", "Other", true);
    Rename("LAGOON", "LAGOON");
    Rename("LAGOON", "");
    EXPECT_EQ(Files(), (std::map<std::string, std::string>{{"LAGOON.ovt", "beach"}}));
    EXPECT_TRUE(Messages.Messages.empty());

    // Refused names are said and change nothing.
    for (const QString& name : {QStringLiteral(".."), QStringLiteral("../up"), QStringLiteral("a/b")}) {
        Rename("LAGOON", name);
        EXPECT_EQ(Files(), (std::map<std::string, std::string>{{"LAGOON.ovt", "beach"}}));
    }
    EXPECT_EQ(Messages.Messages.size(), 3u);
    EXPECT_FALSE(fs::exists(Temp.Path() / "up.ovt"));
}

TEST_F(TemplateDialogTest, AFailedRenameOrDeleteIsSaid) {
    AddTemplate("Beach.ovt", "beach");
    fs::create_directories(TemplatesPath("Sea.ovt/inside"));  // a folder is no template, and no rename target
    Open(TTemplateMode::Manage);
    Rename("Beach", "Sea");
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_NE(Messages.Texts[0].find("could not be renamed"), std::string::npos);
    EXPECT_EQ(Listed(), QStringList{"Beach"});
    EXPECT_EQ(ReadWholeFile(TemplatesPath("Beach.ovt")), "beach");

    chmod(TemplatesPath().c_str(), 0555);
    {
        TKeepToPermissions user;
        EXPECT_NE(faccessat(AT_FDCWD, TemplatesPath().c_str(), W_OK, AT_EACCESS), 0) << "the folder stays writable";
        Select("Beach");
        Click("btnRemove");
    }
    chmod(TemplatesPath().c_str(), 0755);
    ASSERT_EQ(Messages.Messages.size(), 2u);
    EXPECT_NE(Messages.Texts[1].find("could not be deleted"), std::string::npos);
    EXPECT_EQ(Listed(), QStringList{"Beach"});
}

// The creator installed where its own folder is not the user's: the
// templates that came with it are listed beside the user's, a user's
// template stands in for one of the same name, new ones and replacements
// go to the user's folder, and a rename keeps a template in its folder.
TEST_F(TemplateDialogTest, TheCreatorsTemplatesAreDefaultsBesideTheUsers) {
    const std::string program = Temp / "program/";
    fs::create_directories(program + "Templates");
    WriteWholeFile(program + "Templates/Beach.ovt", "shipped beach");
    WriteWholeFile(program + "Templates/Lake.ovt", "shipped lake");
    AddTemplate("beach.ovt", "my beach");
    Dialog = std::make_unique<TfmTemplate>(TTemplateMode::Save, nullptr, program);
    Dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Dialog.get()));
    EXPECT_EQ(Listed(), (QStringList{"beach", "Lake"}));
    TypeName("LAKE");
    Messages.Answers = {QMessageBox::Yes};
    Click("btnSave");
    ASSERT_EQ(Messages.Messages.size(), 1u);  // the overwrite question
    EXPECT_EQ(Dialog->TemplateFile(), TemplatesPath("LAKE.ovt"));

    Dialog = std::make_unique<TfmTemplate>(TTemplateMode::Manage, nullptr, program);
    Dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Dialog.get()));
    Rename("beach", "Sand");
    EXPECT_EQ(Files(), (std::map<std::string, std::string>{{"Sand.ovt", "my beach"}}));
    EXPECT_EQ(Listed(), (QStringList{"Beach", "Lake", "Sand"}));  // the creator's own shows again
    Rename("Lake", "River");
    EXPECT_TRUE(fs::exists(program + "Templates/River.ovt"));
    EXPECT_EQ(Files(), (std::map<std::string, std::string>{{"Sand.ovt", "my beach"}}));
}

TEST(TemplateEntries, AskTemplateFileAndManageTemplates) {
    EnsureApplication();
    TTempDir temp(true);
    const std::string dir = temp.Path().string() + "/";
    WhenModal<TfmTemplate>([](TfmTemplate* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>("Edit1");
        QTest::keyClicks(edit, "Winter Lake");
        QTest::keyClick(edit, Qt::Key_Return);
    });
    std::string file;
    ASSERT_TRUE(AskTemplateFile(nullptr, file, dir));
    EXPECT_EQ(file, UserTemplatesDir() + "Winter Lake.ovt");

    WhenModal<TfmTemplate>([](TfmTemplate* dialog) {
        EXPECT_EQ(dialog->Mode(), TTemplateMode::Manage);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    ManageTemplates(nullptr, dir);

    WhenModal<TfmTemplate>([](TfmTemplate* dialog) { dialog->reject(); });
    EXPECT_FALSE(AskTemplateFile(nullptr, file, dir));
}


}  // namespace
