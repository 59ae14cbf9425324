// Pictures of the creator's pages as a user fills them, from the general
// page to the build page, and of the windows they open.
#include "../creator/UIPageFixture.h"
#include "Screenshots.h"

#include "FBuildDone.h"
#include "FPreviewDisplay.h"
#include "Jpeg.h"
#include "SceneArt.h"

#include <QPainter>

using namespace creatortest;
using screenshots::Save;

namespace {

// Adds two helpers to the creator's window fixture: one makes sample pictures on disk, the other
// grabs the window. The tests go through the pages in order and keep a picture at each stop.
class CreatorPages : public CreatorWindowTest {
protected:
    // Paints the scene, encodes it as a JPEG and writes it under the test's own files folder, so
    // the tests need no stored photographs. The returned path can be given to the pages as a
    // user's choice.
    std::string Scene(const std::string& name, TSampleScene scene) {
        TBitmap32 picture;
        PaintScene(scene, 480, 360, picture);
        const std::vector<uint8_t> bytes = EncodeJpeg(picture, 90);
        const std::string path = Path("files/" + name);
        WriteWholeFile(path, std::string(bytes.begin(), bytes.end()));
        return path;
    }
    // The whole window as drawn now, kept under name.
    void Shot(const std::string& name, int leastColours = 60) {
        // Pending repaints and layout changes are handled first, or the grab could show the state
        // before the last click.
        ProcessPendingEvents();
        const QImage image = Window->grab().toImage();
        // A wrong size fails the test but does not stop it, so the picture is still saved and can
        // be looked at.
        EXPECT_EQ(image.size(), QSize(658, 508)) << name;
        Save(image, name, leastColours);
    }
};

TEST_F(CreatorPages, GeneralImagesListAndSettings) {
    std::vector<std::string> files = {Scene("Sunset Lake.jpg", TSampleScene::SunsetLake),
                                      Scene("Waterfall.jpg", TSampleScene::CascadingWaterfall),
                                      Scene("White Beach.jpg", TSampleScene::WhiteSandyBeach),
                                      Scene("Mountain Lake.jpg", TSampleScene::SnowyMountainLake),
                                      Scene("Garden.jpg", TSampleScene::TranquilGarden)};
    // The list mixes five pictures with a project file, so the images page is shown with both
    // kinds of entry.
    files.push_back(Project("winter.ovp", "Winter Lake at Dusk"));
    const std::string preview = Scene("preview.jpg", TSampleScene::WinterLake);
    Open();
    Type("txtProductName", "Seaside Dreams");
    Type("txtPublisher", "Velmora Pictures");
    Type("txtWebsite", "https://www.velmora.example/");
    Shot("creator_page1_general");

    GoToPage(2);
    // The answer is queued before the click because the button asks for files at once and takes
    // its reply from this queue.
    ImageAnswers.push_back(QPaths(files));
    Click("MyButton21");
    ClickRow(2);
    Shot("creator_page2_images");
    Click("btnThumb");
    Shot("creator_page2_thumbnails");
    Click("btnList");

    GoToPage(3);
    Shot("creator_page3_settings");
    auto* tabs = W<QTabWidget>("PageControl1");
    tabs->setCurrentIndex(1);
    auto* available = W<QListWidget>("lbTransitionEffect");
    // The signal is emitted directly, so the row need not be scrolled into view. Index 12 is the
    // thirteenth entry; with a shorter list item() would return null.
    emit available->itemClicked(available->item(12));
    // qWait keeps the event loop running, so the sample's animation moves on; a plain sleep would
    // hold it still.
    QTest::qWait(450);  // the sample about half way
    Shot("creator_page3_transitions");
    tabs->setCurrentIndex(2);
    Type("txtPreviewImage", QString::fromStdString(preview));
    Shot("creator_page3_preview");
    tabs->setCurrentIndex(3);
    // One byte is enough, since the page is pictured with the files' names and nothing here plays
    // them.
    WriteWholeFile(Path("files/Ocean Waves.mp3"), "x");
    WriteWholeFile(Path("files/Morning Birds.wav"), "x");
    MusicAnswers.push_back(QPaths({Path("files/Ocean Waves.mp3"), Path("files/Morning Birds.wav")}));
    Click("btnAddMusic");
    Shot("creator_page3_music");
    // Checked at the end, so it covers every step above: none of them may have brought up a
    // message.
    EXPECT_TRUE(Messages.Messages.empty());
}

// Works with the page that previews the designed windows. Such a preview is waited for before the
// grab, and the test stops if it is not drawn, so an empty preview is not kept as a picture.
class UserInterfacePage : public UIPageTest {};

TEST_F(UserInterfacePage, TheDesignedWindowsPreviewed) {
    Open();
    Type("txtProductName", "Sea Dreams");
    GoToPage(2);
    ImageAnswers.push_back(QPaths({Jpeg("a.jpg"), Jpeg("b.jpg", Color32(220, 140, 40)),
                                   Jpeg("c.jpg", Color32(60, 170, 90))}));
    Click("MyButton21");
    GoToPage(4);
    ASSERT_TRUE(PreviewDrawn("MainWindow"));
    Save(Window->grab().toImage(), "creator_page4_user_interface");
    ClickWindow(1);
    ASSERT_TRUE(PreviewDrawn("About"));
    Save(Window->grab().toImage(), "creator_page4_user_interface_about");
}

TEST_F(CreatorPages, PreviewAndBuildPagesAndTheirWindows) {
    // The icon the creator ships, where the build made it.
    const std::string icon = BinaryDir() + "/creator/creator_files/images/Default.ico";
    // Without a built icon the test goes on and the pages are pictured without it. copy_file
    // throws if the target exists, so the creator's folder must start without this icon.
    if (FileExists(icon)) {
        fs::create_directories(CreatorDir() + "images");
        fs::copy_file(icon, CreatorDir() + "images/Default.ico");
    }
    const std::string preview = Scene("preview.jpg", TSampleScene::SunsetLake);
    Open();
    // Set straight in the project, before page 5 is opened, so that the page finds it when it is
    // shown.
    Window->Project().Setting.PreviewFile = preview;

    GoToPage(5);
    // The minimum is raised from 60 to 200, which a page with a photograph in it reaches and plain
    // controls hardly would.
    Shot("creator_page5_preview", 200);

    // Registered before Button1 is clicked, because the click returns when the modal window has
    // gone; reject() is what closes it.
    WhenModal<TfmDPPreview>([](TfmDPPreview* d) {
        Save(d->grab().toImage(), "creator_preview_display_mock", 200);
        d->reject();
    });
    Click("Button1");

    GoToPage(6);
    fs::create_directories(Path("Screensavers"));
    Type("txtFileName", QString::fromStdString(Path("Screensavers/Seaside Dreams.scr")));
    Shot("creator_page6_build", 100);

    // The result of a build that found no program template, over the window.
    WhenModal<TfmBuildDone>([this](TfmBuildDone* d) {
        // A grab of the main window leaves out other top-level windows, so the dialog is painted
        // onto it by hand.
        QImage whole = Window->grab().toImage();
        QPainter p(&whole);
        // Turns the dialog's screen position into one inside the window: with the window at (100,
        // 80) and the dialog at (250, 200), it is drawn at (150, 120).
        p.drawImage(Window->mapFromGlobal(d->pos()), d->grab().toImage());
        // The painter must let go of the image before it is read and saved.
        p.end();
        Save(whole, "creator_page6_build_failed");
        d->accept();
    });
    Click("BitBtn2");
}

}  // namespace
