// Pictures of the creator's dialogs: the template dialog, the about box and
// the designed windows the creator ships, as a screensaver shows them.
#include "../creator/DesignedWindowHostFixture.h"
#include "../creator/TemplateDialogFixture.h"
#include "Screenshots.h"

#include "FAbout.h"
#include "FSettingWindow.h"

#include <QPushButton>

using namespace creatortest;
using screenshots::Save;

namespace {

// Each test in this group brings up a real window, grabs it as an image and passes that to Save,
// which checks the number of colours and writes the PNG. The class is empty; deriving it gives the
// suite a name of its own while the fixture's helpers stay available.
class TemplateDialog : public TemplateDialogTest {};

TEST_F(TemplateDialog, SaveAndManage) {
    for (const char* name : {"Beach.ovt", "Snowy Mountains.ovt", "Sunset Lake.ovt"}) AddTemplate(name, "x");
    Open(TTemplateMode::Save);
    TypeName("Blue Lagoon");
    Save(Dialog->grab().toImage(), "template-save");
    Open(TTemplateMode::Manage);
    Select("Snowy Mountains");
    Save(Dialog->grab().toImage(), "template-manage");
}

TEST(CreatorAbout, TheAboutBox) {
    EnsureApplication();
    TfmAbout about;
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    // The minimum is lowered to 3 colours because the default of 20 is meant for fuller windows.
    Save(about.grab().toImage(), "about", 3);
}

class CoolBlue : public THostTest {};

TEST_F(CoolBlue, TheWindowsAndTheirThumbnail) {
    TOVForms coolBlue;
    coolBlue.LoadFromFile(SourceDir() + "/creator-runtime/GUI/CoolBlue.oui");
    Project.Setting.Publisher = "Velmora";
    Show(coolBlue, "MainWindow", [&](TfmOVCOnfigWindow& w) {
        Click(w, "btnNext");
        Save(w.grab().toImage(), "coolblue-main");
        // The handler is set before the click that opens the window: a modal window holds its
        // opener until it is closed, so the handler has to take the picture and dismiss the window
        // itself.
        WhenModal<TfmOVCOnfigWindow>([](TfmOVCOnfigWindow* about) {
            Save(about->grab().toImage(), "coolblue-about");
            Click(*about, "lblOK");
        });
        Click(w, "btnAbout");
        WhenModal<TfmSettingWindow>([](TfmSettingWindow* d) {
            Save(d->grab().toImage(), "coolblue-settings");
            QTest::mouseClick(d->Button2, Qt::LeftButton);
        });
        Click(w, "lblSettings");
        QTest::mouseClick(qobject_cast<QPushButton*>(w.FindControl("btnClose")), Qt::LeftButton);
    });
    QImage thumbnail;
    int width = 0, height = 0;
    // Save also checks that a thumbnail was made: an image left null has no pixels, so it counts 0
    // colours and misses the minimum of 20.
    ShowDesignedWindow(coolBlue, Project, "MainWindow", true, thumbnail, width, height);
    Save(thumbnail, "coolblue-thumbnail");
}

}  // namespace
