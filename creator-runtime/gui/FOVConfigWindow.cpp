/*
 * Holds the run-time side of a designed window: its list of controls, the current picture and the
 * wiring between them. FormShow reads the saved picture index, connects clicks to ExecuteAction
 * and grid selections to SelectPicture, and fills grids and previews; FormClose saves the index
 * and the favourites. A new selection, from a grid or an action, goes through SelectPicture, which
 * limits it and reloads the previews. The picture list is the host's current project's, so the
 * host must have set that project before FormShow runs.
 */
#include "FOVConfigWindow.h"

#include "BitmapImage.h"
#include "DesignedWindowHost.h"
#include "MessageBoxes.h"
#include "MyBevel.h"
#include "MyShape.h"
#include "TBitBtn.h"
#include "TControlAligner.h"
#include "TDesignedControl.h"
#include "TEdit.h"
#include "TLabel.h"
#include "TPageControl.h"
#include "TPanel.h"
#include "TTabSheet.h"
#include "uCreatorProject.h"
#include "uMyButton.h"
#include "uOVPreview.h"
#include "uOVThumbnail2.h"

#include <algorithm>
#include <exception>

namespace {

const std::vector<std::string>& ProjectFiles() {
    // A lasting empty list lets this return a reference even when no project is current.
    static const std::vector<std::string> none;
    const TOVCProject* project = DesignedWindowHost().Project;
    return project ? project->FileList.Files : none;
}

// The controls whose clicks run actions. A plain push button is not one of
// them (a button with a picture is).
bool IsClickable(QWidget* w) {
    // FormShow uses the result of DesignedControl() for these classes without a null check, so a
    // class added here must be one that DesignedControl() recognises.
    return qobject_cast<TLabel*>(w) || qobject_cast<TMyShape*>(w) || qobject_cast<TPanel*>(w) ||
           qobject_cast<TMyBevel*>(w) || qobject_cast<TImage*>(w) || qobject_cast<TBitBtn*>(w) ||
           qobject_cast<TMyButton*>(w);
}

}  // namespace

TfmOVCOnfigWindow::TfmOVCOnfigWindow(QWidget* parent)
    : TfmOVFormParent(parent), FAligner(new TControlAligner(this)) {
    setWindowTitle(QStringLiteral("fmOVCOnfigWindow"));
    resize(kDefaultClientWidth, kDefaultClientHeight);
    DesignedClientSize = size();
    FAligner->Watch(this);
}

QWidget* TfmOVCOnfigWindow::FindControl(const std::string& name) const {
    const QString wanted = FromStored(name);
    // Searches in creation order, so the first of several controls with the same name wins.
    for (QWidget* control : FComponents)
        if (control->objectName().compare(wanted, Qt::CaseInsensitive) == 0) return control;
    return nullptr;
}

void TfmOVCOnfigWindow::ApplyTagVisibility() {
    for (QWidget* control : FComponents) {
        if (qobject_cast<TTabSheet*>(control)) continue;
        // Only bit 0 counts: Tag 3 shows the control, Tag 2 hides it. A widget that is no designed
        // control keeps its visibility.
        if (TDesignedControl* c = DesignedControl(control)) control->setVisible(c->Tag & 1);
    }
    Realign();
}

void TfmOVCOnfigWindow::Realign() { TControlAligner::Realign(this); }

void TfmOVCOnfigWindow::FormShow() {
    // Comes first because the grids and previews below are set from PictureIndex.
    ReadPictureIndex();
    const std::vector<std::string>& files = ProjectFiles();
    for (QWidget* control : FComponents) {
        if (auto* edit = qobject_cast<TEdit*>(control)) edit->setReadOnly(false);
        if (IsClickable(control)) DesignedControl(control)->OnClick = [this](QWidget* sender) { ExecuteAction(sender); };
        if (auto* pages = qobject_cast<TPageControl*>(control)) {
            if (QWidget* page = pages->currentWidget()) page->update();
        } else if (auto* grid = qobject_cast<TOVThumbnail2*>(control)) {
            // Passes the address of the project's own list, so files must stay a reference and not
            // become a local copy.
            grid->SetItems(&files);
            LoadFavourites(*grid);
            grid->OnSelectItem = [this](QObject*, int index) { SelectPicture(index); };
            grid->viewport()->update();
            grid->SetItemIndex(PictureIndex);
        } else if (auto* preview = qobject_cast<TOVPreview*>(control)) {
            if (!files.empty()) preview->LoadPreview(files.front());
        }
    }
    ApplyTagVisibility();
    // Replaces the first file loaded above by the current picture; an index outside the list
    // leaves the first file showing.
    ShowInPreviews(PictureIndex);
    ApplyTagVisibility();
}

void TfmOVCOnfigWindow::FormClose() {
    try {
        // Index and favourites share one try block: when the index cannot be written, the
        // favourites are not attempted and the user sees a single message.
        WritePictureIndex();
        for (QWidget* control : FComponents)
            if (auto* grid = qobject_cast<TOVThumbnail2*>(control)) SaveFavourites(*grid);
    } catch (const std::exception& e) {
        MessageDlg(QStringLiteral("Your choices could not be saved. %1").arg(FromStored(e.what())), TDlgKind::Warning,
                   QMessageBox::Ok, this);
    }
}

void TfmOVCOnfigWindow::SelectPicture(int index) {
    const int count = int(ProjectFiles().size());
    // Stops at the ends instead of wrapping: with 5 files, 5 becomes 4 and -1 becomes 0. With no
    // files the upper limit is -1, and the outer max still gives 0.
    PictureIndex = std::max(0, std::min(index, count - 1));
    ShowInPreviews(PictureIndex);
}

void TfmOVCOnfigWindow::ShowInPreviews(int index) {
    const std::vector<std::string>& files = ProjectFiles();
    // Also covers an empty list, for which SelectPicture passes 0.
    if (index < 0 || size_t(index) >= files.size()) return;
    for (QWidget* control : FComponents)
        if (auto* preview = qobject_cast<TOVPreview*>(control)) preview->LoadPreview(files[size_t(index)]);
}
