// The template dialog: names a new template when the current project is
// saved as one (save mode), or lists, renames and deletes the templates
// (manage mode). The main window writes the template itself after a
// save-mode OK, to TemplateFile().
#pragma once

#include "uCreatorTools.h"
#include "uTemplateFiles.h"

#include <QDialog>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace Ui {
class TfmTemplate;
}

enum class TTemplateMode { Save = 0, Manage = 1 };

class TfmTemplate : public QDialog {
    Q_OBJECT
public:
    // creatorDir: the creator's folder, whose "Templates" come with it; the
    // user's templates are in UserTemplatesDir(), where new ones go.
    explicit TfmTemplate(TTemplateMode mode, QWidget* parent = nullptr, const std::string& creatorDir = CreatorDir());
    ~TfmTemplate() override;

    TTemplateMode Mode() const { return FMode; }
    // After a save-mode OK: the name typed, and the file to write the
    // template to, in the user's templates folder (the existing template's
    // own file there when the user agreed to overwrite one whose name
    // differs only in letter case).
    std::string TemplateName() const;
    std::string TemplateFile() const { return FTemplateFile; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void ListTemplates();
    void ListBox1Click();
    void btnSaveClick();
    void btnRenameClick();
    void btnRemoveClick();

    // The selected template; EListError when none is.
    const TTemplateFile& SelectedTemplate() const;
    // The same, or nullptr after showing that error.
    const TTemplateFile* SelectedOrSay();
    void SayFailure(const QString& verb, const std::string& name, const std::error_code& error);
    // Refuses a name that cannot be a template's with a message.
    bool AcceptableName(const std::string& name);
    bool ConfirmOverwrite(const std::string& name);

    std::unique_ptr<Ui::TfmTemplate> ui;
    TTemplateMode FMode;
    std::string FCreatorDir;
    std::vector<TTemplateFile> FTemplates;  // in ListBox1's order
    std::string FTemplateFile;
};

// The main window's two template commands. AskTemplateFile shows the dialog
// in save mode: true with the file to write the template to when the user
// confirmed a name. ManageTemplates shows it in manage mode.
bool AskTemplateFile(QWidget* parent, std::string& templateFile, const std::string& creatorDir = CreatorDir());
void ManageTemplates(QWidget* parent, const std::string& creatorDir = CreatorDir());
