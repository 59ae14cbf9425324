// The pop-up menu behind the water page's "Preset" button: "Load" with one
// item per preset, "Add", and "Delete" with one item per preset. It works on
// the selected region's wave settings, which the main window hands in, and
// rebuilds its submenus from the file after every change.
#pragma once

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <string>

class TWaveSettingManager;
struct TWaveParam;

class TWavePresetMenu : public QObject {
    Q_OBJECT
public:
    // settings must outlive the menu; parent hosts the input and message boxes.
    TWavePresetMenu(TWaveSettingManager& settings, QWidget* parent);
    ~TWavePresetMenu() override;

    // The selected region's record (null while no project is shown).
    std::function<TWaveParam*()> SelectedWave;
    // Called after a preset was loaded into that record, to show it.
    std::function<void(const TWaveParam&)> OnWaveLoaded;

    // The whole menu ("mnuWaveSetting") and its two submenus ("Select1" for
    // "Load", "Delete1" for "Delete"). Each preset item carries the preset's
    // stored name as its data (a QByteArray); its text is only for showing.
    QMenu* Menu() const { return mnuWaveSetting.data(); }
    QMenu* LoadMenu() const { return Select1; }
    QMenu* DeleteMenu() const { return Delete1; }

    // Empties both submenus and fills them from the file, in file order.
    void BuildPresetMenus();

    // "Add": asks for a name ("Water Setting", "Name :"); Cancel or an empty
    // answer ends it without a word.
    void Add1Click();
    // Stores the selected region's settings under name, after asking when a
    // preset of that name (in any letter case) exists; refuses a name that
    // cannot name a preset.
    void AddPreset(const QString& name);
    // Loads the preset (its stored name) into the selected region.
    void LoadPresetClick(const std::string& name);
    // Deletes the preset after asking.
    void DeletePresetClick(const std::string& name);

private:
    QWidget* ParentWidget() const;

    TWaveSettingManager& FSettings;
    // A pop-up window, but a child of parent: assistive technology finds it
    // in the window the user works in. Freed with this object or the parent.
    QPointer<QMenu> mnuWaveSetting;
    QMenu* Select1;
    QMenu* Delete1;
};
