/*
 * Lets the user name, rename or delete template files through one dialog whose controls depend on
 * the mode. When the dialog is shown, the templates are read into FTemplates and ListBox1 in step,
 * and the handlers turn the selected row back into an entry by its index. Saving settles a name
 * and a target path and then accepts, writing no file. Rename and delete act on the disk at once
 * and list again, which ends the life of every pointer into FTemplates.
 */
#include "FTemplate.h"

#include "BitmapImage.h"
#include "FileUtil.h"
#include "MessageBoxes.h"
#include "uCommonUtil.h"
#include "ui_FTemplate.h"

#include <QInputDialog>
#include <QShowEvent>
#include <filesystem>

TfmTemplate::TfmTemplate(TTemplateMode mode, QWidget* parent, const std::string& creatorDir)
    : QDialog(parent), ui(std::make_unique<Ui::TfmTemplate>()), FMode(mode), FCreatorDir(creatorDir) {
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(278, 268);
    // A click or a key that selects a template; focus alone selects nothing.
    connect(ui->ListBox1, &QListWidget::itemSelectionChanged, this, &TfmTemplate::ListBox1Click);
    connect(ui->btnSave, &QPushButton::clicked, this, &TfmTemplate::btnSaveClick);
    connect(ui->btnRename, &QPushButton::clicked, this, &TfmTemplate::btnRenameClick);
    connect(ui->btnRemove, &QPushButton::clicked, this, &TfmTemplate::btnRemoveClick);
    connect(ui->Button3, &QPushButton::clicked, this, &QDialog::reject);
}

TfmTemplate::~TfmTemplate() = default;

std::string TfmTemplate::TemplateName() const { return ToStored(ui->Edit1->text()); }

void TfmTemplate::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore after minimizing;
    // listing again then would drop the user's selection.
    if (!event->spontaneous()) FormShow();
}

void TfmTemplate::FormShow() {
    ListTemplates();
    const bool saving = FMode == TTemplateMode::Save;
    ui->btnSave->setVisible(saving);
    // As the default button, it lets Enter in the name field save.
    ui->btnSave->setDefault(saving);
    ui->btnRename->setVisible(!saving);
    ui->btnRemove->setVisible(!saving);
    ui->Panel1->setVisible(saving);
    if (saving) {
        setWindowTitle(QStringLiteral("Save as Template"));
        ui->Edit1->setFocus();
    } else {
        setWindowTitle(QStringLiteral("Manage Template"));
        ui->ListBox1->setFocus();
    }
}

void TfmTemplate::ListTemplates() {
    // Both containers are emptied together, so a failure below leaves no rows that point at
    // missing entries.
    ui->ListBox1->clear();
    FTemplates.clear();
    try {
        ForceTemplatesDir(UserTemplatesDir());
    } catch (const EOrvaneError& e) {
        MessageDlg(QStringLiteral("The templates folder cannot be made.\n") + FromStored(e.what()), TDlgKind::Error,
                   QMessageBox::Ok, this);
        return;
    }
    FTemplates = ListCreatorTemplates(FCreatorDir);
    // Row i must stay entry i: ListBox1Click and SelectedTemplate use the row as an index into
    // FTemplates.
    for (const TTemplateFile& t : FTemplates) ui->ListBox1->addItem(FromStored(t.Name));
}

void TfmTemplate::ListBox1Click() {
    const QList<QListWidgetItem*> selected = ui->ListBox1->selectedItems();
    // A cleared selection also arrives here and leaves the name in Edit1 as it is.
    if (selected.isEmpty()) return;
    const int row = ui->ListBox1->row(selected.first());
    if (row >= 0 && size_t(row) < FTemplates.size()) ui->Edit1->setText(FromStored(FTemplates[size_t(row)].Name));
}

// The reference points into FTemplates and is valid only until the next ListTemplates.
const TTemplateFile& TfmTemplate::SelectedTemplate() const {
    const QList<QListWidgetItem*> selected = ui->ListBox1->selectedItems();
    const int row = selected.isEmpty() ? -1 : ui->ListBox1->row(selected.first());
    if (row < 0 || size_t(row) >= FTemplates.size()) RaiseListIndexError(-1);
    return FTemplates[size_t(row)];
}

bool TfmTemplate::AcceptableName(const std::string& name) {
    const std::string problem = TemplateNameProblem(name);
    if (problem.empty()) return true;
    MessageDlg(FromStored(problem), TDlgKind::Warning, QMessageBox::Ok, this);
    return false;
}

bool TfmTemplate::ConfirmOverwrite(const std::string& name) {
    const QString question = QStringLiteral("Template named '") + FromStored(name) +
                             QStringLiteral("' has already exists.\r\nDo you want to overwrite it?");
    return Confirmed(question, this);
}

void TfmTemplate::btnSaveClick() {
    const std::string name = TemplateName();
    if (!AcceptableName(name)) return;
    const TTemplateFile* existing = FindTemplate(FTemplates, name);
    if (existing && !ConfirmOverwrite(name)) return;
    // Written to the user's folder: over the user's template of that name,
    // or in place of one that came with the creator.
    const std::string folder = UserTemplatesDir();
    // The test groups as (existing && same folder), so a null existing is not dereferenced. With
    // "Blue" in the user's folder and "blue" found to match it, Blue's own path is kept. The
    // folders are compared as plain text, so both must be spelled alike, including the final
    // separator.
    FTemplateFile = existing && ExtractFilePath(existing->Path) == folder ? existing->Path
                                                                           : TemplateFilePath(folder, name);
    accept();
}

const TTemplateFile* TfmTemplate::SelectedOrSay() {
    try {
        return &SelectedTemplate();
    } catch (const EListError& e) {
        MessageDlg(FromStored(e.what()), TDlgKind::Error, QMessageBox::Ok, this);
        return nullptr;
    }
}

void TfmTemplate::SayFailure(const QString& verb, const std::string& name, const std::error_code& error) {
    // The three texts are filled in by one arg call, so a "%2" inside a template's name is not
    // taken for a place to fill.
    MessageDlg(QStringLiteral("The template '%1' could not be %2.\n%3")
                   .arg(FromStored(name), verb, QString::fromLocal8Bit(error.message())),
               TDlgKind::Error, QMessageBox::Ok, this);
}

void TfmTemplate::btnRemoveClick() {
    const TTemplateFile* selected = SelectedOrSay();
    if (!selected) return;
    std::error_code ec;
    std::filesystem::remove(selected->Path, ec);
    // A file that is already gone sets no error, so it just disappears from the list. The message
    // must come before ListTemplates, which destroys the entry that selected points to.
    if (ec) SayFailure(QStringLiteral("deleted"), selected->Name, ec);
    ListTemplates();
}

void TfmTemplate::btnRenameClick() {
    const TTemplateFile* selected = SelectedOrSay();
    if (!selected) return;
    bool ok = false;
    const QString answer =
        QInputDialog::getText(this, QStringLiteral("Rename Template"), QStringLiteral("New Template Name"),
                              QLineEdit::Normal, FromStored(selected->Name), &ok);
    const std::string name = ToStored(answer);
    if (!ok || name.empty() || name == selected->Name) return;
    if (!AcceptableName(name)) return;
    // Another template of that name (also one differing only in letter case)
    // is replaced by the renamed one; the template itself, renamed in letter
    // case only, is no other template.
    const TTemplateFile* other = FindTemplate(FTemplates, name, selected);
    if (other && !ConfirmOverwrite(name)) return;
    // The template stays in its own folder.
    const std::string folder = ExtractFilePath(selected->Path);
    // Renaming "Red" to "blue" beside a matching "Blue" in the same folder reuses Blue's path. A
    // match in another folder keeps its file, and the target is built from this folder and the new
    // name.
    const std::string target =
        other && ExtractFilePath(other->Path) == folder ? other->Path : TemplateFilePath(folder, name);
    // One rename: the old file becomes the new one (an existing target is
    // replaced in the same step), so no state in between loses a template.
    std::error_code ec;
    std::filesystem::rename(selected->Path, target, ec);
    if (ec) SayFailure(QStringLiteral("renamed"), selected->Name, ec);
    // Runs after a failure too, so the list shows what is on disk.
    ListTemplates();
}

bool AskTemplateFile(QWidget* parent, std::string& templateFile, const std::string& creatorDir) {
    TfmTemplate dialog(TTemplateMode::Save, parent, creatorDir);
    // On cancel, templateFile keeps the caller's value.
    if (dialog.exec() != QDialog::Accepted) return false;
    templateFile = dialog.TemplateFile();
    return true;
}

void ManageTemplates(QWidget* parent, const std::string& creatorDir) {
    TfmTemplate dialog(TTemplateMode::Manage, parent, creatorDir);
    // The result is not needed: renames and deletions are already done, and closing undoes none of
    // them.
    dialog.exec();
}
