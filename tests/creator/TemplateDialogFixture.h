// The template dialog shown on its own over a temporary creator folder
// whose "Templates" folder holds the templates; its controls by name. The
// creator is installed into the user's own data folder, so its folder is
// the user's folder for the creator.
#pragma once

#include "../gui/GuiTestKit.h"
#include "FTemplate.h"
#include "FileUtil.h"
#include "TestSupport.h"
#include "uCreatorFiles.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <map>
#include <memory>

namespace creatortest {

namespace fs = std::filesystem;

class TemplateDialogTest : public ::testing::Test {
protected:
    std::string Dir() const { return CreatorUserDir(); }
    std::string TemplatesPath(const std::string& file = "") const { return Dir() + "Templates/" + file; }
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
    TTempDir Temp{true};
    TMessageRecorder Messages;
    std::unique_ptr<TfmTemplate> Dialog;
};

}  // namespace creatortest
