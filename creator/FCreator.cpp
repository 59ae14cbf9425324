#include "FCreator.h"

#include "BitmapImage.h"
#include "CreatorArt.h"
#include "CreatorGlyphs.h"
#include "DesignedWindowHost.h"
#include "FAbout.h"
#include "FBuild.h"
#include "FFileList.h"
#include "FGeneral.h"
#include "FPreview.h"
#include "FScrSetting.h"
#include "FUserInterface.h"
#include "FileUtil.h"
#include "MessageBoxes.h"
#include "NavLabel.h"
#include "WebLinks.h"
#include "uCreatorFiles.h"
#include "uCreatorProject.h"
#include "uTemplateFiles.h"
#include "ui_FCreator.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace {

const QColor kNavigationBlue(102, 123, 216);

void FillBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void SetTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

// What the window frees when it closes: the pages first (they borrow the
// project), then the project, then the temporary installer options (the
// installer window writes them when it ends).
class TClosedParts : public QObject {
public:
    explicit TClosedParts(QObject* owner) : QObject(owner) {}
    ~TClosedParts() override {
        for (QPointer<QWidget>& page : Pages) delete page.data();
        Project.reset();
        DeleteTemporaryInstallerOptions();
    }
    std::vector<QPointer<QWidget>> Pages;
    std::unique_ptr<TOVCProject> Project;
};

template <class TPage>
void TakePage(TPage*& page, TClosedParts& parts) {
    if (page) page->hide();
    parts.Pages.emplace_back(page);
    page = nullptr;
}

// Ends every modal window that runs (message boxes, dialogs, the installer
// window, designed windows, the full-screen slideshow) as its own Cancel or
// close does; true when there was one. Their event loops end once the
// event being handled now is done, and the code that opened them goes on.
bool EndModalWindows() {
    std::vector<QPointer<QWidget>> modal;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isModal()) modal.emplace_back(w);
    for (QPointer<QWidget>& w : modal) {
        if (!w) continue;
        if (auto* dialog = qobject_cast<QDialog*>(w.data()))
            dialog->reject();
        else
            w->close();
    }
    return !modal.empty();
}

}  // namespace

// ------------------------------------------------------------------ creation

TfmOVCreator::TfmOVCreator(TCreatorServices services, QWidget* parent, const std::string& creatorDir)
    : QWidget(parent),
      ui(std::make_unique<Ui::TfmOVCreator>()),
      FServices(std::move(services)),
      FCreatorDir(IncludeTrailingPathDelimiter(creatorDir)) {
    ui->setupUi(this);
    setObjectName("fmOVCreator");
    SetupControls();
    BuildFileMenu();
    // A designed window's "play this picture" plays through the creator's
    // own preview, whichever page opened the window.
    DesignedWindowHost().PreviewFile = [play = FServices.PreviewFile](TOVCProject& project, const std::string& file) {
        if (play) play(project, file);
    };
}

TfmOVCreator::~TfmOVCreator() {
    FormClose();
    delete FClosedParts.data();
    DesignedWindowHost().PreviewFile = nullptr;
}

void TfmOVCreator::SetupControls() {
    setFixedSize(658, 508);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    setWindowIcon(QIcon(QPixmap::fromImage(CreatorLogo(64))));

    // The cool bar: a soft gradient, the logo at its right.
    ui->CoolBar1->setAttribute(Qt::WA_StyledBackground);
    ui->CoolBar1->setStyleSheet(QStringLiteral(
        "#CoolBar1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fdfdff, stop:1 #dfe4f2);"
        " border-bottom: 1px solid #b4bcd6; }"));
    ui->imgLogo->setPixmap(QPixmap::fromImage(CreatorLogo(32)));
    QFont product = ui->lblProduct->font();
    product.setBold(true);
    product.setItalic(true);
    product.setPixelSize(14);
    ui->lblProduct->setFont(product);
    SetTextColour(ui->lblProduct, QColor(79, 99, 191));
    ui->btnFile->setIcon(QIcon(QPixmap::fromImage(SmallGlyph(TSmallGlyph::File))));
    ui->btnHelp->setIcon(QIcon(QPixmap::fromImage(SmallGlyph(TSmallGlyph::Help))));
    ui->SpeedButton1->setIcon(QIcon(QPixmap::fromImage(SmallGlyph(TSmallGlyph::About))));
    ui->btnHome->setIcon(QIcon(QPixmap::fromImage(SmallGlyph(TSmallGlyph::Home))));
    ui->btnFile->installEventFilter(this);

    // The navigation column.
    FillBackground(ui->pnlNav, kNavigationBlue);
    FNumberLabels = {ui->lbl1, ui->lbl2, ui->lbl3, ui->lbl4, ui->lbl5, ui->lbl6};
    FNameLabels = {ui->lblGeneral, ui->lblImagesList, ui->lblScrSettings,
                   ui->lblUserInterface, ui->lblPreviewScr, ui->lblBuildScr};
    QLabel* icons[kPageCount] = {ui->imgNav1, ui->imgNav2, ui->imgNav3, ui->imgNav4, ui->imgNav5, ui->imgNav6};
    for (int k = 0; k < kPageCount; ++k) {
        const int tag = k + 1;
        icons[k]->setPixmap(QPixmap::fromImage(NavigationIcon(tag, 24)));
        QLabel* name = FNameLabels[size_t(k)];
        TNavLabel* number = FNumberLabels[size_t(k)];
        name->setProperty("Tag", tag);
        number->setProperty("Tag", tag);
        SetTextColour(name, Qt::white);
        SetTextColour(number, QColor(255, 255, 255, 210));
        // The digit stands just left of the page's name; the label spans
        // icon, digit and name.
        number->setContentsMargins(0, 0, number->width() - (name->x() - number->x()) + 4, 0);
        name->setAttribute(Qt::WA_Hover);
        connect(number, &TNavLabel::clicked, this, [this, tag] { NavClick(tag); });
        connect(number, &TNavLabel::entered, this, [this, tag] { NavMouseEnter(tag); });
        connect(number, &TNavLabel::left, this, [this, tag] { NavMouseLeave(tag); });
        name->installEventFilter(this);
    }
    ui->shpHighlight->raise();
    FitNavigationNames();

    FillBackground(ui->pnlWork, Qt::white);
    // Clicks on the pages stay there: only the window's own surface moves it.
    ui->pnlWork->setAttribute(Qt::WA_NoMousePropagation);

    FillBackground(ui->pnlBottom, QColor(236, 238, 244));
    ui->btnBack->setIcon(QIcon(QPixmap::fromImage(SmallGlyph(TSmallGlyph::Back))));
    ui->btnNext->setIcon(QIcon(QPixmap::fromImage(SmallGlyph(TSmallGlyph::Next))));

    connect(ui->btnBack, &QPushButton::clicked, this, [this] { btnBackClick(); });
    connect(ui->btnNext, &QPushButton::clicked, this, [this] { btnNextClick(); });
    connect(ui->Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(ui->btnFile, &QToolButton::clicked, this, [this] { btnFileMouseUp(); });
    connect(ui->btnHelp, &QToolButton::clicked, this, [this] { btnHelpClick(); });
    connect(ui->btnHome, &QToolButton::clicked, this, [this] { btnHomeClick(); });
    connect(ui->SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
}

// The page names keep inside the highlight's frame, bold as the current
// one is: where the desktop's font is wider than the one the column was
// laid out for, all six get a smaller size.
void TfmOVCreator::FitNavigationNames() {
    constexpr int kInnerMargin = 3;  // the frame's line and a little air
    const int right = ui->shpHighlight->geometry().right() - kInnerMargin;
    QFont font = FNameLabels.front()->font();
    const auto widest = [this](QFont bold) {
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        int width = 0;
        for (const QLabel* name : FNameLabels) width = std::max(width, metrics.horizontalAdvance(name->text()));
        return width;
    };
    while (FNameLabels.front()->x() + widest(font) > right && font.pointSizeF() > 6)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    for (QLabel* name : FNameLabels) name->setFont(font);
}

void TfmOVCreator::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!FShown && !event->spontaneous()) {
        FShown = true;
        FormShow();
    }
}

// The project, the pages, a new project on page 1, the menus. What an
// earlier run handed to outside programs goes now.
void TfmOVCreator::FormShow() {
    RemoveHandedOverFiles(CreatorUserDir());
    FCreatorProject = std::make_unique<TOVCProject>();
    fmFileList = new TfmFileList(FServices, ui->pnlWork);
    fmFileList->SetCreatorProject(FCreatorProject.get());
    fmScrSetting = new TfmScrSetting(FServices, ui->pnlWork);
    fmGeneral = new TfmGeneral(ui->pnlWork);
    fmUserInterface = new TfmUserInterface(FServices, ui->pnlWork, FCreatorDir);
    fmPreview = new TfmPreview(FServices, ui->pnlWork);
    fmBuild = new TfmBuild(FServices, ui->pnlWork, FCreatorDir);
    for (QWidget* page : {static_cast<QWidget*>(fmFileList), static_cast<QWidget*>(fmScrSetting),
                          static_cast<QWidget*>(fmGeneral), static_cast<QWidget*>(fmUserInterface),
                          static_cast<QWidget*>(fmPreview), static_cast<QWidget*>(fmBuild)}) {
        page->setGeometry(ui->pnlWork->rect());
        page->hide();
    }
    NewProjectClick();
    NavClick(1);
    FillRecentMenu();
    FillTemplateMenu();
    FCurrentPageNo = 1;
}

// Unsaved changes are offered to be saved first; Cancel, or a save that
// wrote nothing, keeps the window open.
void TfmOVCreator::closeEvent(QCloseEvent* event) {
    if (!FEndingSession && !SaveChangesFirst()) {
        event->ignore();
        return;
    }
    FormClose();
    QWidget::closeEvent(event);
}

void TfmOVCreator::EndSession() {
    FEndingSession = true;
    close();
}

// The temporary installer options go; the pages and the project are freed
// without their own close handling (music and samples end with them).
//
// The window may close while a modal window runs over it (the session ends
// while a message box, the installer window or the slideshow shows): that
// window is ended first, and the pages and the project, which the code that
// opened it still uses when it returns, are freed once that code has
// returned to the event loop below the modal window's.
void TfmOVCreator::FormClose() {
    if (!FCreatorProject) return;
    auto* parts = new TClosedParts(this);
    FCurrentPage = nullptr;
    TakePage(fmGeneral, *parts);
    TakePage(fmFileList, *parts);
    TakePage(fmScrSetting, *parts);
    TakePage(fmUserInterface, *parts);
    TakePage(fmPreview, *parts);
    TakePage(fmBuild, *parts);
    parts->Project = std::move(FCreatorProject);
    if (EndModalWindows()) {
        FClosedParts = parts;
        parts->deleteLater();
    } else {
        delete parts;
    }
}

// ---------------------------------------------------------------- navigation

QWidget* TfmOVCreator::Page(int page) const {
    switch (page) {
        case 1: return fmGeneral;
        case 2: return fmFileList;
        case 3: return fmScrSetting;
        case 4: return fmUserInterface;
        case 5: return fmPreview;
        case 6: return fmBuild;
        default: return nullptr;
    }
}

void TfmOVCreator::NavClick(int page) {
    if (page < 1 || page > kPageCount || !FCreatorProject) return;
    ui->shpHighlight->move(ui->shpHighlight->x(), FNumberLabels[size_t(page - 1)]->y());
    ui->btnBack->setEnabled(page > 1);
    ui->btnNext->setEnabled(page < kPageCount);
    for (QLabel* name : FNameLabels) SetNavSelected(name, false);
    SetNavSelected(FNameLabels[size_t(page - 1)], true);
    ShowPage(Page(page));
    switch (page) {
        case 1: fmGeneral->LoadFromProject(); break;
        case 2: fmFileList->ShowSelectedRow(); break;
        case 3: fmScrSetting->LoadFromProject(); break;
        case 4: fmUserInterface->StartSmallPreview(); break;
        default: break;
    }
}

// The page left is stored, then the new page is shown in the work area.
void TfmOVCreator::ShowPage(QWidget* page) {
    if (FCurrentPage == fmFileList)
        fmFileList->StoreToProject();
    else if (FCurrentPage == fmScrSetting)
        fmScrSetting->StoreToProject();
    else if (FCurrentPage == fmGeneral)
        fmGeneral->StoreToProject();
    else if (FCurrentPage == fmUserInterface)
        fmUserInterface->StoreToProject();
    else if (FCurrentPage == fmPreview)
        fmPreview->SetCreatorProject(FCreatorProject.get());
    else if (FCurrentPage == fmBuild)
        fmBuild->StoreBuildSettings();
    if (FCurrentPage && FCurrentPage != page) FCurrentPage->hide();
    FCurrentPage = page;
    page->setGeometry(ui->pnlWork->rect());
    page->show();
    page->raise();
}

void TfmOVCreator::SetNavSelected(QLabel* label, bool bold) {
    FCurrentPageNo = label->property("Tag").toInt();
    QFont font = label->font();
    font.setBold(bold);
    font.setUnderline(false);
    label->setFont(font);
}

void TfmOVCreator::SetNavHover(QLabel* label, bool over) {
    const int tag = label->property("Tag").toInt();
    QFont font = label->font();
    font.setBold(tag == FCurrentPageNo);
    font.setUnderline(over);
    label->setFont(font);
}

void TfmOVCreator::NavMouseEnter(int tag) {
    if (tag >= 1 && tag <= kPageCount) SetNavHover(FNameLabels[size_t(tag - 1)], true);
}

void TfmOVCreator::NavMouseLeave(int tag) {
    if (tag >= 1 && tag <= kPageCount) SetNavHover(FNameLabels[size_t(tag - 1)], false);
}

void TfmOVCreator::btnNextClick() {
    if (FCurrentPageNo < kPageCount) ++FCurrentPageNo;
    NavClick(FCurrentPageNo);
}

void TfmOVCreator::btnBackClick() {
    if (FCurrentPageNo > 1) --FCurrentPageNo;
    NavClick(FCurrentPageNo);
}

void TfmOVCreator::Button1Click() { close(); }

bool TfmOVCreator::eventFilter(QObject* watched, QEvent* event) {
    // "&File" opens its menu on the release of any mouse button over it (the
    // left one, and Alt+F, come as its click).
    if (watched == ui->btnFile && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton && ui->btnFile->rect().contains(mouse->position().toPoint()))
            btnFileMouseUp();
        return false;
    }
    // The name labels light up like their number labels.
    if (auto* label = qobject_cast<QLabel*>(watched)) {
        const int tag = label->property("Tag").toInt();
        if (event->type() == QEvent::Enter) NavMouseEnter(tag);
        if (event->type() == QEvent::Leave) NavMouseLeave(tag);
    }
    return QWidget::eventFilter(watched, event);
}

// The window is moved by any part of its own surface that no control covers.
void TfmOVCreator::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && windowHandle()) {
        windowHandle()->startSystemMove();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

// ------------------------------------------------------ help, about, home

void TfmOVCreator::btnFileMouseUp() { PopupFile->popup(ui->btnFile->mapToGlobal(QPoint(0, 18))); }

void TfmOVCreator::btnHelpClick() {
    const std::string help = HelpFilePath(FCreatorDir);
    if (!FileExists(help)) {
        MessageDlg(QStringLiteral("The help file \"%1\" was not found.").arg(FromStored(help)), TDlgKind::Error,
                   QMessageBox::Ok, this);
        return;
    }
    if (!FServices.OpenDocument(FromStored(help)))
        MessageDlg(QStringLiteral("The help file \"%1\" could not be opened.").arg(FromStored(help)), TDlgKind::Error,
                   QMessageBox::Ok, this);
}

void TfmOVCreator::btnHomeClick() {
    const std::string address = ReadWebLinks(CreatorSettingFile(FCreatorDir, "Links", "HomePage")).HomePage;
    if (!FServices.OpenWebPage(address))
        MessageDlg(QStringLiteral("The home page \"%1\" could not be opened.").arg(FromStored(address)),
                   TDlgKind::Error, QMessageBox::Ok, this);
}

void TfmOVCreator::SpeedButton1Click() { ShowCreatorAbout(this); }
