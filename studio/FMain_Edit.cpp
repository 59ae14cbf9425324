// The Edit commands: undo and redo of the mask, the water region painted,
// the pen and the fill, clearing the mask; and the View menu's mask colour.
#include "FMain.h"

#include "FMain_Panel.h"
#include "FWorkSheet.h"

#include <QAction>

// Undo, Redo and Clear Mask change the mask as a stroke does: the project
// is modified and a running preview takes the restored regions.
void TfmStudio::Undo1Click() {
    if (!fmWorksheet->History().CanUndo()) return;
    fmWorksheet->Undo();
    WorksheetMaskEdited();
}

void TfmStudio::Redo1Click() {
    if (!fmWorksheet->History().CanRedo()) return;
    fmWorksheet->Redo();
    WorksheetMaskEdited();
}

void TfmStudio::ClearAll1Click() {
    fmWorksheet->ClearMask();
    fmWorksheet->SaveSnapshot();
    fmWorksheet->Redraw();
    WorksheetMaskEdited();
}

// The region painted from now on, 1 to 4: its button and menu item are
// checked and the water page shows its wave settings.
void TfmStudio::btnMaskClick(int region) {
    if (region < 1 || region > 4) return;
    mnuMask[region - 1]->setChecked(true);
    Panel->CheckRegion(region);
    fmWorksheet->SetMaskIndex(region - 1);
    Panel->ShowWaveParam(Project.GetWaveParam(region - 1));
}

void TfmStudio::btnPenClick() {
    fmWorksheet->SetTool(ToolPen, 2 * PenSize);
    mnuPen->setChecked(true);
    Panel->CheckTool(true);
}

void TfmStudio::btnFillClick() {
    fmWorksheet->SetTool(ToolFill, 2 * PenSize);
    mnuFill->setChecked(true);
    Panel->CheckTool(false);
}

void TfmStudio::InvertMaskColor1Click() {
    fmWorksheet->SetInvertMask(!fmWorksheet->InvertMask());
    fmWorksheet->Redraw();
    InvertMaskColor1->setChecked(fmWorksheet->InvertMask());
}
