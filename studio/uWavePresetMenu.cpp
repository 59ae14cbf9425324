/*
 * Builds a menu of stored presets and runs its commands against the wave record that SelectedWave
 * returns. Menu items reach the Click methods through queued connections; those call the settings
 * manager, show any error in a message box and rebuild both submenus from the file. No list of
 * presets is kept here, so the file decides what the menu offers. SelectedWave is asked again for
 * every add and load, and without a record these commands do nothing.
 */
#include "uWavePresetMenu.h"

#include "BitmapImage.h"
#include "Errors.h"
#include "MessageBoxes.h"
#include "uWaveSettingManager.h"

#include <QInputDialog>
#include <QMenu>

TWavePresetMenu::TWavePresetMenu(TWaveSettingManager& settings, QWidget* parent)
    : QObject(parent), FSettings(settings), mnuWaveSetting(new QMenu(parent)) {
    mnuWaveSetting->setObjectName("mnuWaveSetting");
    mnuWaveSetting->setAccessibleName(QStringLiteral("Preset"));
    Select1 = mnuWaveSetting->addMenu(QStringLiteral("Load"));
    Select1->setObjectName("Select1");
    mnuWaveSetting->addSeparator();
    QAction* add = mnuWaveSetting->addAction(QStringLiteral("Add"));
    add->setObjectName("Add");
    // Queued: the command runs once the menu has closed.
    connect(add, &QAction::triggered, this, [this] { Add1Click(); }, Qt::QueuedConnection);
    Delete1 = mnuWaveSetting->addMenu(QStringLiteral("Delete"));
    Delete1->setObjectName("Delete1");
    BuildPresetMenus();
}

// If the parent has already deleted the menu, the QPointer is null and the delete does nothing.
TWavePresetMenu::~TWavePresetMenu() { delete mnuWaveSetting.data(); }

QWidget* TWavePresetMenu::ParentWidget() const { return qobject_cast<QWidget*>(parent()); }

// Clearing a submenu deletes the actions it owns. When reading fails, names stays empty and both
// submenus are left without items.
void TWavePresetMenu::BuildPresetMenus() {
    Select1->clear();
    Delete1->clear();
    std::vector<std::string> names;
    try {
        names = FSettings.GetPresetNames();
    } catch (const std::exception&) {
        // An unreadable file lists no presets; a write says why it fails.
    }
    for (const std::string& name : names) {
        // The data keeps the stored bytes while the text is altered for display: "A&B" is shown
        // through "A&&B", but its data remains "A&B".
        const QByteArray key = QByteArray::fromStdString(name);
        // "&" would mark a shortcut letter; "&&" shows one "&".
        const QString shown = FromStored(name).replace(QLatin1Char('&'), QStringLiteral("&&"));
        for (QMenu* menu : {Select1, Delete1}) {
            QAction* item = menu->addAction(shown);
            item->setData(key);
            item->setFont(QFont(QStringLiteral("Tahoma")));
            // Queued, because every command rebuilds the menu and so deletes
            // the item whose signal is running.
            const bool load = menu == Select1;
            // The name is captured by value, since the list it comes from is gone by the time the
            // command runs.
            connect(item, &QAction::triggered, this,
                    [this, name, load] { load ? LoadPresetClick(name) : DeletePresetClick(name); },
                    Qt::QueuedConnection);
        }
    }
}

void TWavePresetMenu::Add1Click() {
    bool ok = false;
    const QString name = QInputDialog::getText(ParentWidget(), QStringLiteral("Water Setting"),
                                               QStringLiteral("Name :"), QLineEdit::Normal, QString(), &ok);
    if (ok && !name.isEmpty()) AddPreset(name);
}

void TWavePresetMenu::AddPreset(const QString& name) {
    TWaveParam* wave = SelectedWave ? SelectedWave() : nullptr;
    if (!wave) return;
    const std::string stored = ToStored(name);
    // SavePreset makes the same check and throws; testing here first shows the problem as
    // information rather than as an error, and before any question about overwriting.
    if (const std::string problem = TWaveSettingManager::NameProblem(stored); !problem.empty()) {
        MessageDlg(FromStored(problem), TDlgKind::Information, QMessageBox::Ok, ParentWidget());
        return;
    }
    try {
        // FindPreset reads the file and can throw too, so it stands inside the try block. Any
        // answer but Yes leaves file and menu as they are.
        if (FSettings.FindPreset(stored) &&
            MessageDlg(QStringLiteral("Water setting with name of '") + name +
                           QStringLiteral("' already exists.\rDo you want to overwrite ?"),
                       TDlgKind::Warning, QMessageBox::Yes | QMessageBox::No, ParentWidget()) != QMessageBox::Yes)
            return;
        FSettings.SavePreset(stored, *wave);
    } catch (const std::exception& e) {
        MessageDlg(FromStored(e.what()), TDlgKind::Error, QMessageBox::Ok, ParentWidget());
    }
    // Runs after a failed save as well, so that the menu shows what the file really holds.
    BuildPresetMenus();
}

void TWavePresetMenu::LoadPresetClick(const std::string& name) {
    TWaveParam* wave = SelectedWave ? SelectedWave() : nullptr;
    if (!wave) return;
    // Set only once LoadPreset has returned, so a failed load does not announce a change. The
    // callback comes last, outside the try block: an error in showing the record is not reported
    // as a failed load.
    bool loaded = false;
    try {
        FSettings.LoadPreset(name, *wave);
        loaded = true;
    } catch (const std::exception& e) {
        MessageDlg(FromStored(e.what()), TDlgKind::Error, QMessageBox::Ok, ParentWidget());
    }
    BuildPresetMenus();
    if (loaded && OnWaveLoaded) OnWaveLoaded(*wave);
}

void TWavePresetMenu::DeletePresetClick(const std::string& name) {
    if (Confirmed(QStringLiteral("Are you sure you want to delete '") + FromStored(name) + QStringLiteral("' ?"),
                  ParentWidget())) {
        try {
            FSettings.DeletePreset(name);
        } catch (const std::exception& e) {
            MessageDlg(FromStored(e.what()), TDlgKind::Error, QMessageBox::Ok, ParentWidget());
        }
    }
    // Rebuilds even when the user declines, which picks up changes made to the file elsewhere.
    BuildPresetMenus();
}
