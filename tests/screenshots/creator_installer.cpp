// Pictures of the installer builder: every tab and its preview of the
// installer's screens.
#include "../creator/InstallerBuilderFixture.h"
#include "Screenshots.h"

#include <QTextEdit>

using namespace creatortest;
using screenshots::Save;

namespace {

// Fills in the program's details first, so that the tabs grabbed afterwards have something to
// show, then pictures the tabs and the preview panel in several states.
class InstallerBuilder : public InstallerBuilderTest {};

TEST_F(InstallerBuilder, EveryTabAndThePreview) {
    Type("edtProgName", "Blue Lagoon");
    Type("edtProgVer", "1.0");
    Type("edtSaverFile", "/home/me/Screensavers/Blue Lagoon.scr");
    ShowTab("Readme");
    W<QTextEdit>("edtReadme")->setFocus();
    QTest::keyClicks(W<QTextEdit>("edtReadme"), "Thank you for installing Blue Lagoon.");
    auto* tabs = W<QTabWidget>("PageControl1");
    // The pictures are numbered by tab index from 0, so moving a tab changes which file shows it.
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        Save(Dialog->grab().toImage(), "installer-" + std::to_string(i));
    }
    tabs->setCurrentIndex(1);
    const auto preview = [&](const std::string& name) {  // the preview three times as large
        // The target size is fixed: 516 by 390 is three times 172 by 130, and a panel of another
        // shape would be stretched. Two colours are enough to pass.
        Save(W<QWidget>("pnlPreview")->grab().toImage().scaled(516, 390), name, 2);
    };
    preview("installer-preview-desktop");
    Click("cbFullScreen");
    Save(Dialog->grab().toImage(), "installer-fullscreen");
    QTest::mouseMove(W<QLineEdit>("edtSmallImage"));
    // Lets the effects of the mouse move be drawn before the grab.
    ProcessPendingEvents();
    preview("installer-preview-small");
}

}  // namespace
