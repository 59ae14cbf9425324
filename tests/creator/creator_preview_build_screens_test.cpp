// Pictures of the creator's preview and build pages and of the
// display-settings mock as a user sees them, written as PNG files to
// "screenshots" in the build folder for people to look at. The test checks
// that each is drawn whole.
#include "CreatorWindowFixture.h"

#include "FBuildDone.h"
#include "FPreviewDisplay.h"
#include "Jpeg.h"
#include "SceneArt.h"
#include "uBuildSaver.h"

#include <QImage>
#include <QPainter>
#include <set>

using namespace creatortest;

namespace {

using CreatorPreviewBuildScreensTest = CreatorWindowTest;

TEST_F(CreatorPreviewBuildScreensTest, PreviewAndBuildPagesAndTheMock) {
    // The icon the creator ships, where the build made it.
    const std::string icon = BinaryDir() + "/creator/creator_files/images/Default.ico";
    if (FileExists(icon)) {
        fs::create_directories(CreatorDir() + "images");
        fs::copy_file(icon, CreatorDir() + "images/Default.ico");
    }
    TBitmap32 scene;
    PaintScene(TSampleScene::SunsetLake, 480, 360, scene);
    const std::vector<uint8_t> jpeg = EncodeJpeg(scene, 90);
    WriteWholeFile(Path("files/preview.jpg"), std::string(jpeg.begin(), jpeg.end()));
    Open();
    Window->Project().Setting.PreviewFile = Path("files/preview.jpg");

    GoToPage(5);
    const QImage page5 = Shot("creator_page5_preview");
    EXPECT_GT(Colours(page5), 200);

    QImage mock;
    WhenModal<TfmDPPreview>([&](TfmDPPreview* d) {
        mock = d->grab().toImage();
        d->reject();
    });
    Click("Button1");
    Save(mock, "creator_preview_display_mock");
    ASSERT_EQ(mock.size(), QSize(400, 422));
    EXPECT_GT(Colours(mock), 200);

    GoToPage(6);
    fs::create_directories(Path("Screensavers"));
    Type("txtFileName", QString::fromStdString(Path("Screensavers/Seaside Dreams.scr")));
    const QImage page6 = Shot("creator_page6_build");
    EXPECT_GT(Colours(page6), 100);

    // The result of a build that found no program template.
    QImage result;
    WhenModal<TfmBuildDone>([&](TfmBuildDone* d) {
        QImage whole = Window->grab().toImage();
        QPainter p(&whole);
        p.drawImage(Window->mapFromGlobal(d->pos()), d->grab().toImage());
        p.end();
        result = whole;
        d->accept();
    });
    Click("BitBtn2");
    Save(result, "creator_page6_build_failed");
    EXPECT_FALSE(result.isNull());
}

}  // namespace
