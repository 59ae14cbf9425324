// Pictures of the creator's first three pages as a user fills them, written
// as PNG files to "screenshots" in the build folder for people to look at.
// The test checks that each page draws a whole window of its own.
#include "CreatorWindowFixture.h"

#include "Jpeg.h"
#include "SceneArt.h"
#include "TransitionSampler.h"

#include <set>

#include <QImage>

using namespace creatortest;

namespace {

class CreatorScreensTest : public CreatorWindowTest {
protected:
    // Paints a sample scene, stores it as a JPEG file under "files" and returns the path, so the
    // pages show real pictures with many colours.
    std::string Scene(const std::string& name, TSampleScene scene) {
        TBitmap32 picture;
        PaintScene(scene, 480, 360, picture);
        const std::vector<uint8_t> bytes = EncodeJpeg(picture, 90);
        const std::string path = Path("files/" + name);
        // Built from the iterator pair because the JPEG bytes may contain zeros, at which a C
        // string would end.
        WriteWholeFile(path, std::string(bytes.begin(), bytes.end()));
        return path;
    }
};

TEST_F(CreatorScreensTest, PagesOneToThree) {
    std::vector<std::string> files = {Scene("Sunset Lake.jpg", TSampleScene::SunsetLake),
                                      Scene("Waterfall.jpg", TSampleScene::CascadingWaterfall),
                                      Scene("White Beach.jpg", TSampleScene::WhiteSandyBeach),
                                      Scene("Mountain Lake.jpg", TSampleScene::SnowyMountainLake),
                                      Scene("Garden.jpg", TSampleScene::TranquilGarden)};
    // A show project joins the pictures, so the images page lists both kinds.
    files.push_back(Project("winter.ovp", "Winter Lake at Dusk"));
    const std::string preview = Scene("preview.jpg", TSampleScene::WinterLake);
    Open();
    Type("txtProductName", "Seaside Dreams");
    Type("txtPublisher", "Velmora Pictures");
    Type("txtWebsite", "https://www.velmora.example/");
    const QImage page1 = Shot("creator_page1_general");

    GoToPage(2);
    ImageAnswers.push_back(QPaths(files));
    Click("MyButton21");
    ClickRow(2);
    const QImage page2 = Shot("creator_page2_images");
    Click("btnThumb");
    const QImage page2b = Shot("creator_page2_thumbnails");
    Click("btnList");

    GoToPage(3);
    const QImage page3 = Shot("creator_page3_settings");
    auto* tabs = W<QTabWidget>("PageControl1");
    tabs->setCurrentIndex(1);
    auto* available = W<QListWidget>("lbTransitionEffect");
    // Sends the list's signal directly, so the sample starts without the item having to be
    // scrolled into view.
    emit available->itemClicked(available->item(12));
    // qWait keeps the event loop running. A plain sleep would stop the timers and the sample would
    // not advance.
    QTest::qWait(450);  // the sample is half way
    const QImage page3b = Shot("creator_page3_transitions");
    tabs->setCurrentIndex(2);
    Type("txtPreviewImage", QString::fromStdString(preview));
    const QImage page3c = Shot("creator_page3_preview");
    tabs->setCurrentIndex(3);
    // One byte is enough: the tracks are listed here but not played.
    WriteWholeFile(Path("files/Ocean Waves.mp3"), "x");
    WriteWholeFile(Path("files/Morning Birds.wav"), "x");
    MusicAnswers.push_back(QPaths({Path("files/Ocean Waves.mp3"), Path("files/Morning Birds.wav")}));
    Click("btnAddMusic");
    const QImage page3d = Shot("creator_page3_music");

    // The pictures are checked together at the end, so all of them are written even if one is
    // wrong. A blank or barely drawn page would not reach more than 60 colours.
    for (const QImage* image : {&page1, &page2, &page2b, &page3, &page3b, &page3c, &page3d}) {
        EXPECT_EQ(image->size(), QSize(658, 508));
        EXPECT_GT(Colours(*image), 60);
    }
    EXPECT_TRUE(Messages.Messages.empty());
}

}  // namespace
