// The template dialog driven as a user drives it: typing a name, clicking
// the list and the buttons, answering the questions. Templates are files in
// a "Templates" folder of a temporary creator folder.
#include "../gui/GuiTestKit.h"
#include "FTemplate.h"
#include "FileUtil.h"
#include "TestSupport.h"

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class TemplateDialogTest : public ::testing::Test {
protected:
    std::string Dir() const { return Temp.Path().string() + "/"; }
    std::string TemplatesPath(const std::string& file = "") const { return (Temp.Path() / "Templates" / file).string(); }
    void AddTemplate(const std::string& file, const std::string& content) {
        fs::create_directories(TemplatesPath());
        WriteWholeFile(TemplatesPath(file), content);
    }
    // The files in the templates folder, sorted, with their content.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(TemplatesPath()))
            files[entry.path().filename().string()] = ReadWholeFile(entry.path().string());
        return files;
    }

    void Open(TTemplateMode mode) {
        Dialog = std::make_unique<TfmTemplate>(mode, nullptr, Dir());
        Dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Dialog.get()));
    }
    template <class T>
    T* W(const char* name) const {
        auto* w = Dialog->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QStringList Listed() const {
        QStringList names;
        auto* list = W<QListWidget>("ListBox1");
        for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
        return names;
    }
    void TypeName(const QString& name) {
        auto* edit = W<QLineEdit>("Edit1");
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, name);
    }
    void Click(const char* name) { QTest::mouseClick(W<QPushButton>(name), Qt::LeftButton); }
    void Select(const QString& name) {
        auto* list = W<QListWidget>("ListBox1");
        const auto found = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found[0]).center());
    }
    // Answers the rename input box by typing text (or cancels it).
    static void AnswerRename(const QString& text, bool cancel = false) {
        WhenModal<QInputDialog>([text, cancel](QInputDialog* box) {
            EXPECT_EQ(box->windowTitle(), "Rename Template");
            EXPECT_EQ(box->labelText(), "New Template Name");
            if (cancel) {
                box->reject();
                return;
            }
            auto* edit = box->findChild<QLineEdit*>();
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, text);
            QTest::keyClick(edit, Qt::Key_Return);
        });
    }
    void Rename(const QString& from, const QString& to, bool cancel = false) {
        Select(from);
        AnswerRename(to, cancel);
        Click("btnRename");
    }

    bool FApplication = (EnsureApplication(), true);  // before the first widget
    TTempDir Temp;
    TMessageRecorder Messages;
    std::unique_ptr<TfmTemplate> Dialog;
};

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
    if (access(TemplatesPath().c_str(), W_OK) == 0) {  // running as root: permissions do not hold
        chmod(TemplatesPath().c_str(), 0755);
        GTEST_SKIP() << "the folder stays writable";
    }
    Select("Beach");
    Click("btnRemove");
    chmod(TemplatesPath().c_str(), 0755);
    ASSERT_EQ(Messages.Messages.size(), 2u);
    EXPECT_NE(Messages.Texts[1].find("could not be deleted"), std::string::npos);
    EXPECT_EQ(Listed(), QStringList{"Beach"});
}

TEST(TemplateEntries, AskTemplateFileAndManageTemplates) {
    EnsureApplication();
    TTempDir temp;
    const std::string dir = temp.Path().string() + "/";
    WhenModal<TfmTemplate>([](TfmTemplate* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>("Edit1");
        QTest::keyClicks(edit, "Winter Lake");
        QTest::keyClick(edit, Qt::Key_Return);
    });
    std::string file;
    ASSERT_TRUE(AskTemplateFile(nullptr, file, dir));
    EXPECT_EQ(file, dir + "Templates/Winter Lake.ovt");

    WhenModal<TfmTemplate>([](TfmTemplate* dialog) {
        EXPECT_EQ(dialog->Mode(), TTemplateMode::Manage);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    ManageTemplates(nullptr, dir);

    WhenModal<TfmTemplate>([](TfmTemplate* dialog) { dialog->reject(); });
    EXPECT_FALSE(AskTemplateFile(nullptr, file, dir));
}

TEST_F(TemplateDialogTest, Screenshots) {
    const char* folder = std::getenv("ORVANE_SCREENSHOTS");
    if (!folder) GTEST_SKIP() << "set ORVANE_SCREENSHOTS to a folder to get the pictures";
    for (const char* name : {"Beach.ovt", "Snowy Mountains.ovt", "Sunset Lake.ovt"}) AddTemplate(name, "x");
    Open(TTemplateMode::Save);
    TypeName("Blue Lagoon");
    Dialog->grab().save(QString::fromUtf8(folder) + "/template-save.png");
    Open(TTemplateMode::Manage);
    Select("Snowy Mountains");
    Dialog->grab().save(QString::fromUtf8(folder) + "/template-manage.png");
}

}  // namespace
