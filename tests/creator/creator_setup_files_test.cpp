// The files the creator's folder gets at install: the default icon and the
// desktop icon, drawn by the program, and the templates, which open as whole
// projects.
#include "CreatorGuiTestKit.h"
#include "TestSupport.h"
#include "uCreatorFiles.h"
#include "uCreatorProject.h"
#include "uCreatorSetupFiles.h"
#include "uTemplateFiles.h"

#include <QImageReader>

namespace {

TEST(CreatorSetupFiles, TheIconsHoldTheLogo) {
    TCreatorApplication app;
    TTempDir dir;
    const std::string folder = dir.Path().string() + "/";
    WriteDefaultIcon(folder);
    QImageReader reader(QString::fromStdString(DefaultIconFile(folder)));
    ASSERT_EQ(reader.format(), "ico");
    std::vector<int> sizes;
    do {
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull());
        sizes.push_back(image.width());
        EXPECT_EQ(image.width(), image.height());
        EXPECT_EQ(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 255);
    } while (reader.jumpToNextImage());
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<int>{16, 32, 48}));

    // The creator's own icon on the desktop: the logo as a PNG picture.
    WriteDesktopIcon(folder);
    QImageReader png(QString::fromStdString(DesktopIconFile(folder)));
    EXPECT_EQ(png.format(), "png");
    const QImage desktop = png.read();
    EXPECT_EQ(desktop.size(), QSize(128, 128));
}

TEST(CreatorSetupFiles, BuiltInTemplatesAreWholeProjects) {
    TCreatorApplication app;
    TTempDir dir(true);
    const std::string folder = dir.Path().string() + "/";
    const std::vector<std::string> files = WriteBuiltInTemplates(folder);
    const std::vector<TTemplateFile> listed = ListTemplateFiles(TemplatesDir(folder));
    ASSERT_EQ(listed.size(), files.size());
    ASSERT_GE(listed.size(), 1u);
    for (const TTemplateFile& t : listed) {
        TOVCProject project;
        EXPECT_TRUE(project.LoadFromFile(t.Path)) << t.Name;
        EXPECT_TRUE(project.FileList.Files.empty()) << t.Name;
        EXPECT_EQ(project.UISetting.UIFile, "CoolBlue.oui") << t.Name;
    }
    EXPECT_EQ(listed.front().Name, "Classic Slideshow");
}

}  // namespace
