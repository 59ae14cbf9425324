#include "FOVConfigWindow.h"

#include "BitmapImage.h"
#include "TControlAligner.h"
#include "TDesignedControl.h"
#include "TTabSheet.h"

TfmOVCOnfigWindow::TfmOVCOnfigWindow(QWidget* parent)
    : TfmOVFormParent(parent), FAligner(new TControlAligner(this)) {
    setWindowTitle(QStringLiteral("fmOVCOnfigWindow"));
    resize(kDefaultClientWidth, kDefaultClientHeight);
    DesignedClientSize = size();
    FAligner->Watch(this);
}

QWidget* TfmOVCOnfigWindow::FindControl(const std::string& name) const {
    const QString wanted = FromStored(name);
    for (QWidget* control : FComponents)
        if (control->objectName().compare(wanted, Qt::CaseInsensitive) == 0) return control;
    return nullptr;
}

void TfmOVCOnfigWindow::ApplyTagVisibility() {
    for (QWidget* control : FComponents) {
        if (qobject_cast<TTabSheet*>(control)) continue;
        if (TDesignedControl* c = DesignedControl(control)) control->setVisible(c->Tag & 1);
    }
    Realign();
}

void TfmOVCOnfigWindow::Realign() { TControlAligner::Realign(this); }
