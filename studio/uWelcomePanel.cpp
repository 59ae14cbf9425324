/*
 * Lays out the start page by hand, with child labels at fixed pixel positions instead of a Qt
 * layout. The constructor builds everything but the recent-project labels, which
 * CreateRecentLabels adds and ShowRecentFiles fills. Since the recent list varies in height,
 * ShowRecentFiles also moves the help strip below it, and FitHeight then derives the panel's
 * height from that strip. A recent label carries its path as a Qt property, which RecentPath reads
 * back.
 */
#include "uWelcomePanel.h"

#include "BitmapImage.h"
#include "FileUtil.h"
#include "PlayerArt.h"
#include "LinkLabel.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace {

constexpr int kWidth = 520;
constexpr int kBannerHeight = 96;
constexpr int kRecentTop = 322;   // pnlRecent's top
constexpr int kHelpHeight = 34;   // pnlHelp's height
constexpr int kBottomMargin = 8;
// Key under which ShowRecentFiles stores a path and RecentPath looks it up.
constexpr const char* kPathProperty = "path";

// The size is adjusted last because it depends on the font set before it.
QLabel* Heading(const QString& text, int x, int y, QWidget* parent, int pixelSize = 13) {
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setPixelSize(pixelSize);
    f.setBold(true);
    label->setFont(f);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, QColor(0x1d, 0x4f, 0x7a));
    label->setPalette(pal);
    label->move(x, y);
    label->adjustSize();
    return label;
}

TLinkLabel* Link(const char* name, const QString& text, int x, int y, QWidget* parent) {
    auto* link = new TLinkLabel(text, parent);
    link->setObjectName(name);
    link->move(x, y);
    link->adjustSize();
    return link;
}

}  // namespace

TWelcomePanel::TWelcomePanel(QWidget* parent) : QWidget(parent) {
    setObjectName("pnlWelcome");
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(12);
    setFont(f);

    auto* banner = new QLabel(this);
    banner->setObjectName("imgWelcome");
    // Inset by one pixel at the left, top and right so that the border drawn in paintEvent stays
    // visible.
    banner->setGeometry(1, 1, kWidth - 2, kBannerHeight);
    banner->setPixmap(QPixmap::fromImage(MakeBanner(kWidth - 2, kBannerHeight, QStringLiteral("Galdrin Studio"),
                                                    QStringLiteral("Bring your photos to life"))));

    Heading(QStringLiteral("Welcome to Galdrin Studio"), 24, 110, this, 17);
    auto* question = new QLabel(QStringLiteral("What do you want to do?"), this);
    question->move(24, 140);
    question->adjustSize();
    Label14 = Link("Label14", QStringLiteral("Create a new project..."), 40, 164, this);
    Label22 = Link("Label22", QStringLiteral("Open an existing project..."), 40, 184, this);

    Heading(QStringLiteral("Open sample projects"), 24, 216, this);
    Label25 = Link("Label25", QStringLiteral("Cascading Waterfall"), 40, 238, this);
    Label26 = Link("Label26", QStringLiteral("Waterfall Pond"), 40, 256, this);
    Label32 = Link("Label32", QStringLiteral("Sunset Lake"), 40, 274, this);
    Label33 = Link("Label33", QStringLiteral("Snowy lake"), 40, 292, this);

    pnlRecent = new QWidget(this);
    pnlRecent->setObjectName("pnlRecent");
    pnlRecent->setGeometry(0, kRecentTop, kWidth, 0);
    Heading(QStringLiteral("Open recent projects"), 24, 0, pnlRecent);
    pnlRecent->hide();

    pnlHelp = new QWidget(this);
    pnlHelp->setObjectName("pnlHelp");
    // Starts at the same top as the empty recent list; ShowRecentFiles moves it down.
    pnlHelp->setGeometry(0, kRecentTop, kWidth, kHelpHeight);
    Label34 = Link("Label34", QStringLiteral("Open Help content"), 24, 12, pnlHelp);

    FitHeight();
}

void TWelcomePanel::CreateRecentLabels() {
    // The labels are made together, so the first one stands for all of them.
    if (RecentLabels[0]) return;
    for (int i = 0; i < RecentLabelCount; ++i) {
        auto* label = new TLinkLabel(QStringLiteral("Label"), pnlRecent);
        label->setObjectName(QStringLiteral("RecentLabel%1").arg(i));
        label->setGeometry(40, 20 + RecentRowHeight * i, kWidth - 60, RecentRowHeight);
        // Qt keeps a child added to an already visible parent hidden until it is shown explicitly.
        label->show();
        RecentLabels[size_t(i)] = label;
    }
}

void TWelcomePanel::ShowRecentFiles(const std::vector<std::string>& paths) {
    const int count = int(paths.size());
    pnlRecent->setVisible(count > 0);
    // The 20 pixels hold the heading. Three paths give 16 * 3 + 20 = 68, so the help moves to 322
    // + 68 = 390 and the panel becomes 390 + 34 + 8 = 432 high.
    pnlRecent->resize(pnlRecent->width(), count > 0 ? RecentRowHeight * count + 20 : 0);
    pnlHelp->move(pnlHelp->x(), pnlRecent->y() + pnlRecent->height());
    for (int i = 0; i < RecentLabelCount; ++i) {
        TLinkLabel* label = RecentLabels[size_t(i)];
        // Null until CreateRecentLabels has run; the list's size and the help's position are set
        // all the same.
        if (!label) break;
        // A label beyond the list keeps its text, but is hidden rather than
        // only clipped, so that neither the keyboard nor a screen reader
        // finds it.
        label->setVisible(i < count);
        if (i >= count) continue;
        const std::string& path = paths[size_t(i)];
        label->setText(FromStored(ExtractFileName(path)));
        label->setToolTip(FromStored(path));
        // Kept as raw bytes, apart from the converted display text, so that the path comes back
        // unchanged.
        label->setProperty(kPathProperty, QByteArray::fromStdString(path));
    }
    FitHeight();
}

std::string TWelcomePanel::RecentPath(const QLabel* label) {
    // A label without the property yields an empty string.
    return label->property(kPathProperty).toByteArray().toStdString();
}

// White, with a thin blue-grey border.
void TWelcomePanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(QColor(0x9f, 0xb3, 0xc8));
    // A one-pixel pen draws the right and bottom edges just outside the given rectangle, hence the
    // shrinking by one.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TWelcomePanel::FitHeight() { resize(kWidth, pnlHelp->y() + pnlHelp->height() + kBottomMargin); }
