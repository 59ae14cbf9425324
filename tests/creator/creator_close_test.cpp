// The creator closed (the session ends) while one of its modal windows runs:
// a message box, the display-settings picture, the installer window, the
// build's result, the full-screen slideshow of the preview page or of the
// images list. That window ends, the code that
// opened it returns without touching anything freed, and the pages and the
// project go once it has.
#include "CreatorWindowFixture.h"

#include "FBuildDone.h"
#include "FInstaller.h"
#include "FPreviewDisplay.h"
#include "FOVScrSvr.h"
#include "uCreatorFiles.h"
#include "uSoundEffect.h"

#include <QPointer>
#include <QTimer>

#include <functional>

using namespace creatortest;

namespace {

class CreatorCloseTest : public CreatorWindowTest {
protected:
    // The creator with the real slideshow (silent, without per-user
    // settings) in place of the fake.
    void OpenWithSlideShow() {
        TCreatorServices s = Services();
        const TSlideShowOptions options = SlideShowOptions();
        s.RunSlideShow = [options](TOVCProject& project) { RunSlideShow(project, options); };
        s.PreviewFile = [options](const TOVCProject& project, const std::string& file) {
            RunSlideShowOnFile(project, file, options);
        };
        Window = std::make_unique<TfmOVCreator>(s, nullptr, CreatorDir());
        Window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
        ProcessPendingEvents();
        TOVCSetting& setting = Window->Project().Setting;
        setting.Music = false;
        setting.Sound = false;
        setting.Transition = false;
    }
    TSlideShowOptions SlideShowOptions() const {
        TSlideShowOptions o;
        o.ProgramPath = Path("Show");
        o.Services.MakeSounds = [] { return std::make_unique<TSoundEffect>(false); };
        return o;
    }
    void AddPictures(const std::vector<std::string>& files) {
        GoToPage(2);
        ImageAnswers.push_back(QPaths(files));
        Click("MyButton21");
        ProcessPendingEvents();
    }

    // Closes the creator from inside the event loop of the first modal
    // window of class T, then runs open (the user's click that opens it).
    template <class T>
    void CloseOver(const std::function<void()>& open) {
        for (int page = 1; page <= TfmOVCreator::kPageCount; ++page) Pages.emplace_back(Window->Page(page));
        // Should the modal window outlive the creator, the test fails and
        // ends it, so that it does not play on for ever.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] {
            if (auto* left = qobject_cast<T*>(QApplication::activeModalWidget())) {
                ADD_FAILURE() << "the modal window still runs after the creator closed";
                left->close();
            }
        });
        const TAwaitedDialog modal = WhenModal<T>([this, &guard](T*) {
            Window->EndSession();
            guard.start(2000);
        });
        open();
        guard.stop();
        ProcessPendingEvents();
        EXPECT_TRUE(modal.Shown());
    }
    // The window is closed, no modal window is left, every page is freed.
    void ExpectClosed() {
        EXPECT_FALSE(Window->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        for (int page = 1; page <= TfmOVCreator::kPageCount; ++page) {
            EXPECT_EQ(Window->Page(page), nullptr) << page;
            EXPECT_TRUE(Pages[size_t(page - 1)].isNull()) << page;
        }
        // A click on the closed window's navigation does nothing.
        Window->NavClick(2);
        EXPECT_EQ(Window->CurrentPage(), nullptr);
    }

    std::vector<QPointer<QWidget>> Pages;
};

// The creator closed over each of its modal windows, opened as a user
// opens it: the real message box of a page (the preview page without a
// preview picture), the display-settings picture of the preview page, the
// installer window and the result window of the build page, and the
// full-screen slideshow of the preview page ("Preview Run Screensaver", the
// creator's own project) and of the images list (its preview picture plays
// the selected file).
TEST_F(CreatorCloseTest, OverEachModalWindow) {
    const std::string saver = Path("Sea.scr");
    const struct {
        const char* Window;
        std::function<void()> OpenAndClose;
    } cases[] = {
        {"message box of a page",
         [this] {
             Open();
             GoToPage(5);
             TMessageBoxHandler recorder = SetMessageBoxHandler({});
             CloseOver<QMessageBox>([this] { Click("Button1"); });
             SetMessageBoxHandler(std::move(recorder));
         }},
        {"display settings of the preview page",
         [this] {
             Open();
             GoToPage(5);
             Window->Project().Setting.PreviewFile = Jpeg("preview.jpg");
             CloseOver<TfmDPPreview>([this] { Click("Button1"); });
         }},
        {"installer window",
         [this, saver] {
             Open();
             GoToPage(6);
             WriteWholeFile(saver, "built");
             Type("txtFileName", QString::fromStdString(saver));
             CloseOver<TfmBuildInstaller>([this] { Click("BitBtn1"); });
             // The options it writes as it ends go with its temporary files.
             EXPECT_FALSE(FileExists(TemporaryInstallerOptionsFile()));
         }},
        {"build result",
         [this, saver] {
             Open();
             GoToPage(6);
             Type("txtFileName", QString::fromStdString(saver));
             CloseOver<TfmBuildDone>([this] { Click("BitBtn2"); });  // no program template: a failed build
         }},
        {"slideshow of the preview page",
         [this] {
             OpenWithSlideShow();
             AddPictures({Jpeg("a.jpg"), Jpeg("b.jpg", Color32(220, 140, 40))});
             GoToPage(5);
             CloseOver<TOVfmScrSvr>([this] { Click("Button3"); });
         }},
        {"slideshow of the images list",
         [this] {
             OpenWithSlideShow();
             AddPictures({Jpeg("a.jpg")});
             ClickRow(1);
             CloseOver<TOVfmScrSvr>([this] { QTest::mouseClick(W<QWidget>("ImgThumb"), Qt::LeftButton); });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Window);
        Pages.clear();
        c.OpenAndClose();
        ExpectClosed();
        Window.reset();
    }
}

}  // namespace
