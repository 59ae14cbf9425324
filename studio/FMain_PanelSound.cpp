// The sound page (up to eight sound slots, always slots 0 to n - 1, with
// Add, Edit and Delete) and the objects page (the project's overlay
// objects with Add, Edit, Delete and moves; its tab is hidden).
#include "FMain_Panel.h"

#include "BitmapImage.h"
#include "FAddEditSound.h"
#include "FMain.h"
#include "FObjectProps.h"
#include "FileUtil.h"
#include "MessageBoxes.h"
#include "uObject.h"

#include <QAction>
#include <QListWidget>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <cstring>

namespace {

// The row selected in a list, or -1.
int SelectedRow(const QListWidget* list) {
    // The selection is asked for, not the current row, since a Qt list can keep a current row
    // while nothing is selected. The lists allow a single selection, so the first item is the only
    // one.
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.front());
}

// Makes row both current and selected. A row outside the list, such as -1 for an emptied list,
// just leaves nothing selected, so callers need not check.
void SelectRow(QListWidget* list, int row) {
    list->clearSelection();
    if (row < 0 || row >= list->count()) return;
    list->setCurrentRow(row);
    list->item(row)->setSelected(true);
}

QString SlotCaption(const TSoundSlot& slot) { return FromStored(ExtractFileName(slot.FileName())); }

// Tells whether an edit changed anything. A field added to TSoundSlot has to be compared here too,
// or an edit of that field alone would not mark the project modified.
bool SameSlot(const TSoundSlot& a, const TSoundSlot& b) {
    return a.NameLength == b.NameLength && a.NameBytes == b.NameBytes && a.PlayMode == b.PlayMode &&
           a.MinDelay == b.MinDelay && a.MaxDelay == b.MaxDelay;
}

// An object of another class gets an empty caption but still a row, which keeps row numbers equal
// to object indexes.
QString ObjectCaption(const TAnimObject* object) {
    const auto* gif = dynamic_cast<const TGifObject*>(object);
    return gif ? FromStored(gif->Filename) : QString();
}

// The object's saved form serves as a snapshot: two equal texts mean that nothing which would be
// saved has changed.
std::string ObjectText(TAnimObject& object) {
    std::string text;
    object.SaveToText(text);
    return text;
}

// SelectedRow relies on the single selection, and since rows cannot be edited in place, captions
// change only through the handlers.
QListWidget* NewList(QWidget* parent, const char* name) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return list;
}

}  // namespace

// Builds the toolbar and the list. The three actions share one helper, which ties each of them to
// a member handler run through Guard.
QWidget* TLeftPanel::CreateSoundPage() {
    Panel1 = new QWidget;
    Panel1->setObjectName("Panel1");
    auto* layout = new QVBoxLayout(Panel1);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* bar = new QToolBar(Panel1);
    bar->setObjectName("tbSound");
    auto tool = [&](const char* name, const QString& text, void (TLeftPanel::*handler)()) {
        QAction* action = bar->addAction(text);
        action->setObjectName(name);
        // The member pointer is captured by value, because the helper's parameter is gone by the
        // time the action is triggered.
        connect(action, &QAction::triggered, this, [this, handler] { Guard([this, handler] { (this->*handler)(); }); });
        return action;
    };
    ToolButton5 = tool("ToolButton5", QStringLiteral("Add"), &TLeftPanel::ToolButton5Click);
    ToolButton6 = tool("ToolButton6", QStringLiteral("Edit"), &TLeftPanel::ToolButton6Click);
    ToolButton10 = tool("ToolButton10", QStringLiteral("Delete"), &TLeftPanel::ToolButton10Click);
    layout->addWidget(bar);
    lstSound = NewList(Panel1, "lstSound");
    layout->addWidget(lstSound);
    return Panel1;
}

// Same construction as the sound page, with two more actions for moving. Panel8 is created without
// a parent, so no widget deletes it; the class keeps it in FObjectsPage.
QWidget* TLeftPanel::CreateObjectsPage() {
    Panel8 = new QWidget;
    Panel8->setObjectName("Panel8");
    auto* layout = new QVBoxLayout(Panel8);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* bar = new QToolBar(Panel8);
    bar->setObjectName("tbObjects");
    auto tool = [&](const char* name, const QString& text, void (TLeftPanel::*handler)()) {
        QAction* action = bar->addAction(text);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, [this, handler] { Guard([this, handler] { (this->*handler)(); }); });
        return action;
    };
    TBXItem13 = tool("TBXItem13", QStringLiteral("Add"), &TLeftPanel::TBXItem13Click);
    TBXItem14 = tool("TBXItem14", QStringLiteral("Edit"), &TLeftPanel::TBXItem14Click);
    TBXItem15 = tool("TBXItem15", QStringLiteral("Delete"), &TLeftPanel::TBXItem15Click);
    // The two move actions have no text and are told apart by their arrow icons, set below.
    TBXItem17 = tool("TBXItem17", QString(), &TLeftPanel::TBXItem17Click);
    TBXItem16 = tool("TBXItem16", QString(), &TLeftPanel::TBXItem16Click);
    TBXItem17->setIcon(Panel8->style()->standardIcon(QStyle::SP_ArrowUp));
    TBXItem16->setIcon(Panel8->style()->standardIcon(QStyle::SP_ArrowDown));
    layout->addWidget(bar);
    lstObjects = NewList(Panel8, "lstObjects");
    layout->addWidget(lstObjects);
    return Panel8;
}

// ------------------------------------------------------------ sounds

void TLeftPanel::ShowSoundList() {
    // Row i stands for slot i from here on: the edit and delete handlers use the selected row
    // directly as the slot index.
    lstSound->clear();
    const int count = W.Project.GetSoundCount();
    for (int i = 0; i < count; ++i) lstSound->addItem(SlotCaption(W.Project.Sounds[size_t(i)]));
}

// Lets the dialog fill the first free slot in place, then adds a row for it at the end of the
// list, which is where that slot belongs.
void TLeftPanel::ToolButton5Click() {
    // The used slots have no gaps, so their count is also the index of the first free one: with
    // three sounds the new one goes into Sounds[3].
    const int n = W.Project.GetSoundCount();
    if (n >= kSoundSlotCount) {
        MessageDlg(QStringLiteral("You have reached maximum count of sound effects."), TDlgKind::Information,
                   QMessageBox::Ok, &W);
        return;
    }
    if (!W.AddEditSound) return;
    TSoundSlot& slot = W.Project.Sounds[size_t(n)];
    // A cancelled dialog, or a slot that is still empty after it, adds no row and does not mark
    // the project modified.
    if (!W.AddEditSound->Execute(slot, TfmAddEditSound::kAddMode) || slot.Empty()) return;
    W.SetModified(true);
    lstSound->addItem(SlotCaption(slot));
}

void TLeftPanel::ToolButton6Click() {
    const int i = SelectedRow(lstSound);
    // The row is checked against the project's count as well, so a list out of step with the
    // project cannot lead to an unused slot.
    if (i < 0 || i >= W.Project.GetSoundCount() || !W.AddEditSound) return;
    TSoundSlot& slot = W.Project.Sounds[size_t(i)];
    // The dialog works on the slot itself, so the old contents must be copied first for the
    // comparison below.
    const TSoundSlot before = slot;
    if (!W.AddEditSound->Execute(slot, TfmAddEditSound::kEditMode)) return;
    if (!SameSlot(before, slot)) W.SetModified(true);
    lstSound->item(i)->setText(SlotCaption(slot));
}

// The slots after the deleted one move down a place; the last used slot's
// name is emptied (its other fields stay).
void TLeftPanel::ToolButton10Click() {
    const int i = SelectedRow(lstSound);
    const int n = W.Project.GetSoundCount();
    if (i < 0 || i >= n) return;
    W.SetModified(true);
    auto& sounds = W.Project.Sounds;
    // With n = 4 and i = 1, slot 2 is copied to 1 and slot 3 to 2. Going upwards matters, as each
    // slot is read before it is overwritten. Slot 3 is then a duplicate, and emptying its name
    // ends the used slots at index 2.
    for (int j = i; j < n - 1; ++j) sounds[size_t(j)] = sounds[size_t(j + 1)];
    sounds[size_t(n - 1)].SetFileName(std::string());
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete lstSound->takeItem(i);
    // The selection goes to the row that moved into the gap, or to the new last row. An emptied
    // list gives -1, which selects nothing.
    SelectRow(lstSound, std::min(i, lstSound->count() - 1));
}

// ------------------------------------------------------------ objects

void TLeftPanel::ShowObjectList() {
    // Rows follow the order of Items, so a row number is an object index in the handlers below.
    lstObjects->clear();
    for (const auto& object : W.Project.Objects.Items) lstObjects->addItem(ObjectCaption(object.get()));
}

// The new object belongs to this method until the dialog is accepted; when it is cancelled, the
// object is destroyed on return and the project is untouched.
void TLeftPanel::TBXItem13Click() {
    auto object = std::make_unique<TGifObject>();
    if (ShowObjectProps(&W, *object, W.Project)) {
        W.Project.Objects.Add(std::move(object));
        W.SetModified(true);
        ShowObjectList();
    }
    lstObjects->setFocus();
}

void TLeftPanel::TBXItem14Click() {
    const int i = SelectedRow(lstObjects);
    auto& items = W.Project.Objects.Items;
    if (i < 0 || i >= int(items.size())) return;
    auto* gif = dynamic_cast<TGifObject*>(items[size_t(i)].get());
    if (!gif) return;  // only GIF objects have a dialog
    // Taken before the dialog edits the object in place; OK without a real change then leaves the
    // project unmarked.
    const std::string before = ObjectText(*gif);
    if (!ShowObjectProps(&W, *gif, W.Project)) return;
    if (ObjectText(*gif) != before) W.SetModified(true);
    ShowObjectList();
}

void TLeftPanel::TBXItem15Click() {
    int i = SelectedRow(lstObjects);
    if (i < 0 || i >= W.Project.Objects.Count()) return;
    // The object and its row are removed together, so that the rows keep matching the object
    // indexes.
    W.Project.Objects.Delete(i);
    W.SetModified(true);
    delete lstObjects->takeItem(i);
    i = std::min(i, lstObjects->count() - 1);
    if (i > 0)
        SelectRow(lstObjects, i);
    else
        lstObjects->clearSelection();
}

void TLeftPanel::TBXItem17Click() {
    const int i = SelectedRow(lstObjects);
    // Refuses both the first row, which has nowhere to go, and -1 for no selection.
    if (i < 1 || i >= W.Project.Objects.Count()) return;
    W.Project.Objects.Swap(i, i - 1);
    W.SetModified(true);
    // The row is taken out before the insertion happens, so the item from row 3 goes back in at 2,
    // ahead of its former neighbour.
    lstObjects->insertItem(i - 1, lstObjects->takeItem(i));
    // The moved object stays selected, so triggering the action again moves the same object
    // further.
    SelectRow(lstObjects, i - 1);
}

void TLeftPanel::TBXItem16Click() {
    const int i = SelectedRow(lstObjects);
    // The last row cannot move down. With an empty list the selected row is -1, which is refused
    // as well.
    if (i < 0 || i >= W.Project.Objects.Count() - 1) return;
    W.Project.Objects.Swap(i, i + 1);
    W.SetModified(true);
    // Taking out row 2 shifts the old row 3 up to 2, so inserting at 3 puts the item after it. For
    // the last position this appends.
    lstObjects->insertItem(i + 1, lstObjects->takeItem(i));
    SelectRow(lstObjects, i + 1);
}
