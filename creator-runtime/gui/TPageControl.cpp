/*
 * Shows one page at a time under a strip of tabs that it measures, places and paints itself
 * through the widget style. Changes to the tabs drop the cached lengths and ask for a layout,
 * which is done once for many changes, or earlier when a resize, a paint or tabRect needs it.
 * Relayout finds the strip and the pane, MakeVisible picks the first tab to show, and PlaceTabs
 * fills FShown, from which both painting and mouse clicks work. FFirstShown, FStrip and FShown
 * therefore have to be updated in that order.
 */
#include "TPageControl.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>

namespace {

QTabBar::Shape ShapeOf(QTabWidget::TabPosition position) {
    switch (position) {
    case QTabWidget::South:
        return QTabBar::RoundedSouth;
    case QTabWidget::West:
        return QTabBar::RoundedWest;
    case QTabWidget::East:
        return QTabBar::RoundedEast;
    case QTabWidget::North:
        break;
    }
    return QTabBar::RoundedNorth;
}

}  // namespace

TPageControl::TPageControl(QWidget* parent)
    : QWidget(parent),
      FPages(new QWidget(this)),
      FLook(new QTabBar(this)),
      FBack(new QToolButton(this)),
      FForward(new QToolButton(this)) {
    // The control is reached with the Tab key and not by a click; the arrow buttons take no focus
    // at all.
    setFocusPolicy(Qt::TabFocus);
    // This tab bar stays hidden and holds no tabs. It lends its font and its widget type to the
    // style for measuring and drawing.
    FLook->hide();
    for (QToolButton* arrow : {FBack, FForward}) {
        arrow->setAutoRepeat(true);
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->hide();
    }
    connect(FBack, &QToolButton::clicked, this, [this] { Scroll(-1); });
    connect(FForward, &QToolButton::clicked, this, [this] { Scroll(1); });
}

// ----------------------------------------------------------------- the pages

int TPageControl::addTab(QWidget* page, const QString& text) {
    const int index = count();
    TTab tab;
    tab.Page = page;
    FTabs.push_back(tab);
    // The page becomes a child of the inner widget and is destroyed with it.
    page->setParent(FPages);
    page->setGeometry(FPages->rect());
    page->hide();  // until it is the current page
    setTabText(index, text);
    // The first page added becomes the current one, so a control with tabs has a page to show even
    // if the text names none.
    if (FCurrent < 0) setCurrentIndex(index);
    TabsChanged();
    return index;
}

QWidget* TPageControl::widget(int index) const {
    return index >= 0 && index < count() ? FTabs[size_t(index)].Page.data() : nullptr;
}

int TPageControl::indexOf(const QWidget* page) const {
    if (!page) return -1;
    // The page just added is the one asked for while it is read.
    for (int i = count() - 1; i >= 0; --i)
        if (FTabs[size_t(i)].Page == page) return i;
    return -1;
}

QString TPageControl::tabText(int index) const {
    return index >= 0 && index < count() ? FTabs[size_t(index)].Text : QString();
}

void TPageControl::setTabText(int index, const QString& text) {
    if (index < 0 || index >= count()) return;
    TTab& tab = FTabs[size_t(index)];
    tab.Text = text;
    // -1 marks the length as unknown; TabLength measures it when next asked.
    tab.Length = -1;
    // A marked letter ("&Pictures") selects the page with Alt.
    if (tab.Shortcut != 0) releaseShortcut(tab.Shortcut);
    // The old shortcut is released before this, or the former letter would go on selecting the
    // page. A hidden tab keeps its shortcut, but switched off, until setTabVisible shows it again.
    const QKeySequence mnemonic = QKeySequence::mnemonic(text);
    tab.Shortcut = mnemonic.isEmpty() ? 0 : grabShortcut(mnemonic);
    if (tab.Shortcut != 0) setShortcutEnabled(tab.Shortcut, tab.Visible);
    TabsChanged();
}

bool TPageControl::isTabVisible(int index) const { return index >= 0 && index < count() && FTabs[size_t(index)].Visible; }

void TPageControl::setTabVisible(int index, bool visible) {
    if (index < 0 || index >= count() || FTabs[size_t(index)].Visible == visible) return;
    TTab& tab = FTabs[size_t(index)];
    tab.Visible = visible;
    if (tab.Shortcut != 0) setShortcutEnabled(tab.Shortcut, visible);
    if (!visible && index == FCurrent) {
        // When the current tab is hidden, the next one to the right takes over, or else the
        // nearest to the left. With tabs 0, 1 and 2, hiding 2 selects 1. If no other is shown,
        // FCurrent stays as it is.
        int next = NextShown(index, 1);
        if (next < 0) next = NextShown(index, -1);
        if (next >= 0) setCurrentIndex(next);
    }
    TabsChanged();
}

void TPageControl::setCurrentIndex(int index) {
    // Choosing the page that is already current does nothing and sends no signal.
    if (index < 0 || index >= count() || index == FCurrent) return;
    if (QWidget* old = widget(FCurrent)) old->hide();
    FCurrent = index;
    if (QWidget* page = FTabs[size_t(index)].Page) page->show();
    // MakeVisible may move FFirstShown, which PlaceTabs starts from, so it goes first. The signal
    // is sent last, when a handler already finds the new page shown.
    MakeVisible(index);
    PlaceTabs();
    update();
    emit currentChanged(index);
}

void TPageControl::setTabPosition(QTabWidget::TabPosition position) {
    if (position == FPosition) return;
    FPosition = position;
    // Lengths and thickness change when the strip turns from horizontal to vertical, so every
    // cached measure is dropped.
    for (TTab& tab : FTabs) tab.Length = -1;
    FThickness = -1;
    TabsChanged();
}

QRect TPageControl::tabRect(int index) {
    // Carries out a waiting layout first, so the answer fits the present tabs. A tab scrolled out
    // of the strip gives an empty rectangle.
    if (FLayoutPending) Relayout();
    for (const TShownTab& shown : FShown)
        if (shown.Index == index) return shown.Rect;
    return {};
}

// ---------------------------------------------------------------- measuring

bool TPageControl::Vertical() const { return FPosition == QTabWidget::West || FPosition == QTabWidget::East; }

void TPageControl::InitTabOption(QStyleOptionTab& option, int index) const {
    option.initFrom(FLook);
    if (isEnabled()) option.state |= QStyle::State_Enabled;
    // The focus taken from the hidden bar says nothing here. It is set again below for the
    // selected tab alone, from this control's own focus.
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    option.shape = ShapeOf(FPosition);
    // The tabs of a frame, as a tab widget's are.
    option.features |= QStyleOptionTab::HasFrame;
    if (index >= 0 && index < count()) option.text = FTabs[size_t(index)].Text;
    if (index == FCurrent && index >= 0) {
        option.state |= QStyle::State_Selected;
        if (hasFocus()) option.state |= QStyle::State_HasFocus;
    }
}

void TPageControl::InitFrameOption(QStyleOptionTabWidgetFrame& option) const {
    option.initFrom(this);
    option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    option.shape = ShapeOf(FPosition);
}

// A tab's size as a tab bar measures it: its text (the marked letter
// shown) with the style's spacing; index -1 for a tab without text.
QSize TPageControl::TabSize(int index) const {
    QStyleOptionTab option;
    InitTabOption(option, index);
    const int hspace = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, FLook);
    const int vspace = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, FLook);
    const QFontMetrics metrics = FLook->fontMetrics();
    QSize content(metrics.size(Qt::TextShowMnemonic, option.text).width() + hspace, metrics.height() + vspace);
    // On the left and right sides the text runs along the strip, so 60 x 20 becomes 20 x 60.
    if (Vertical()) content.transpose();
    return style()->sizeFromContents(QStyle::CT_TabBarTab, &option, content, FLook);
}

int TPageControl::TabLength(int index) {
    TTab& tab = FTabs[size_t(index)];
    if (tab.Length < 0) {
        const QSize size = TabSize(index);
        tab.Length = Vertical() ? size.height() : size.width();
    }
    return tab.Length;
}

int TPageControl::TabThickness() {
    if (FThickness < 0) {
        // One thickness serves all tabs, as it comes from the height of the font and not from any
        // text.
        const QSize size = TabSize(-1);
        FThickness = Vertical() ? size.width() : size.height();
    }
    return FThickness;
}

int TPageControl::TotalLength() {
    if (FTotal >= 0) return FTotal;
    int64_t total = 0;
    for (int i = 0; i < count(); ++i)
        if (FTabs[size_t(i)].Visible && FTabs[size_t(i)].Page) total += TabLength(i);
    // Added up in 64 bits and capped, so that very long tab texts cannot overflow the int.
    FTotal = int(std::min<int64_t>(total, 1 << 30));
    return FTotal;
}

// ------------------------------------------------------------------ layout

void TPageControl::TabsChanged() {
    FTotal = -1;
    LayoutLater();
    updateGeometry();
}

// Changes while the pages are read are laid out once, after them.
void TPageControl::LayoutLater() {
    // One queued call stands for any number of changes until it has run.
    if (FLayoutPending) return;
    FLayoutPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // A resize, a paint or tabRect may have done the layout in the meantime; the flag is
            // then clear and nothing is left to do.
            if (!FLayoutPending) return;
            Relayout();
            update();
        },
        Qt::QueuedConnection);
}

void TPageControl::Relayout() {
    // Cleared first, so a change made while laying out can ask for a new layout.
    FLayoutPending = false;
    QStyleOptionTabWidgetFrame option;
    InitFrameOption(option);
    const bool anyTab = NextShown(-1, 1) >= 0;
    const int available = Vertical() ? height() : width();
    const int total = anyTab ? TotalLength() : 0;
    const int thickness = anyTab ? TabThickness() : 0;
    // The style is asked for a strip no longer than the control. With no tab shown both measures
    // are 0, and the pages get the room.
    const int length = std::min(total, available);
    option.tabBarSize = Vertical() ? QSize(thickness, length) : QSize(length, thickness);
    const QRect bar = style()->subElementRect(QStyle::SE_TabWidgetTabBar, &option, this);
    FPane = style()->subElementRect(QStyle::SE_TabWidgetTabPane, &option, this);
    FPages->setGeometry(style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this));
    FitPages();

    // Tabs that do not fit scroll with two arrows at the strip's end.
    FStrip = bar;
    const bool overflow = total > available;
    FBack->setVisible(overflow);
    FForward->setVisible(overflow);
    if (overflow) {
        // The arrows are as long as the strip is thick and are cut from its end. For a strip 200
        // wide and 20 thick, forward starts at 180, back at 160, and the tabs keep 0 to 159.
        const int side = thickness;
        FBack->setArrowType(Vertical() ? Qt::UpArrow : Qt::LeftArrow);
        FForward->setArrowType(Vertical() ? Qt::DownArrow : Qt::RightArrow);
        if (Vertical()) {
            FForward->setGeometry(bar.left(), bar.bottom() + 1 - side, bar.width(), side);
            FBack->setGeometry(bar.left(), bar.bottom() + 1 - 2 * side, bar.width(), side);
            FStrip.setBottom(bar.bottom() - 2 * side);
        } else {
            FForward->setGeometry(bar.right() + 1 - side, bar.top(), side, bar.height());
            FBack->setGeometry(bar.right() + 1 - 2 * side, bar.top(), side, bar.height());
            FStrip.setRight(bar.right() - 2 * side);
        }
    } else {
        // All tabs fit, so any earlier scrolling is undone.
        FFirstShown = 0;
    }
    MakeVisible(FCurrent);
    PlaceTabs();
}

// Every page fills the place of the pages.
void TPageControl::FitPages() {
    const QRect place = FPages->rect();
    for (const TTab& tab : FTabs)
        if (tab.Page && tab.Page->geometry() != place) tab.Page->setGeometry(place);
}

// The tabs that fit the strip from the first one shown.
void TPageControl::PlaceTabs() {
    FShown.clear();
    if (FStrip.width() <= 0 || FStrip.height() <= 0) return;
    int at = Vertical() ? FStrip.top() : FStrip.left();
    // QRect's right and bottom are the last pixel inside, hence the 1 added to get the end.
    const int end = Vertical() ? FStrip.bottom() + 1 : FStrip.right() + 1;
    int i = FFirstShown;
    // A tab that starts inside the strip is taken even if its end is cut off. Hidden tabs and
    // those without a page use no room.
    for (; i < count() && at < end; ++i) {
        if (!FTabs[size_t(i)].Visible || !FTabs[size_t(i)].Page) continue;
        const int length = TabLength(i);
        const QRect r = Vertical() ? QRect(FStrip.left(), at, FStrip.width(), length)
                                   : QRect(at, FStrip.top(), length, FStrip.height());
        FShown.push_back({i, r});
        at += length;
    }
    FBack->setEnabled(NextShown(FFirstShown, -1) >= 0);
    // Forward works while the last tab is cut off or more follow: two tabs of 60 in a strip of 100
    // end at 120, past the end. The loop leaves i at the first tab not looked at, so the search
    // from i - 1 begins with that one.
    FForward->setEnabled(at > end || NextShown(i - 1, 1) >= 0);
}

// Scrolls the strip so that the tab is shown whole (when it can be).
void TPageControl::MakeVisible(int index) {
    if (index < 0 || index >= count()) return;
    // A tab before the first one shown becomes the first itself; no measuring is needed.
    if (index < FFirstShown) {
        FFirstShown = index;
        return;
    }
    const int room = Vertical() ? FStrip.height() : FStrip.width();
    if (room <= 0) return;
    int64_t span = 0;
    for (int i = FFirstShown; i <= index; ++i)
        if (FTabs[size_t(i)].Visible && FTabs[size_t(i)].Page) span += TabLength(i);
    // Drops tabs from the front until the wanted one fits. Three tabs of 60 in a room of 100,
    // wanting the third: 180, then 120, then 60, with the third in front. The second condition
    // stops at the wanted tab, even when it alone is longer than the room.
    while (span > room && FFirstShown < index) {
        if (FTabs[size_t(FFirstShown)].Visible && FTabs[size_t(FFirstShown)].Page) span -= TabLength(FFirstShown);
        ++FFirstShown;
    }
}

// The next shown tab from `from` in the direction of step; -1 when none.
int TPageControl::NextShown(int from, int step) const {
    // The start itself is not tested and may lie just outside: -1 going forward finds the first
    // shown tab, count() going back finds the last.
    for (int i = from + step; i >= 0 && i < count(); i += step)
        if (FTabs[size_t(i)].Visible && FTabs[size_t(i)].Page) return i;
    return -1;
}

void TPageControl::Scroll(int step) {
    const int next = NextShown(FFirstShown, step);
    if (next < 0) return;
    // Once the last tab is whole, forward is disabled and the strip must not move on, although
    // NextShown may still find a tab.
    if (step > 0 && !FForward->isEnabled()) return;
    FFirstShown = next;
    PlaceTabs();
    update();
}

// ------------------------------------------------------------------ events

void TPageControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Done at once and not queued, so the pages have their new size as soon as the control has.
    Relayout();
}

void TPageControl::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (FLayoutPending || FShown.empty()) Relayout();
}

void TPageControl::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        for (TTab& tab : FTabs) tab.Length = -1;
        FThickness = -1;
        TabsChanged();
    }
    QWidget::changeEvent(event);
}

void TPageControl::paintEvent(QPaintEvent*) {
    // FShown and FPane must match the tabs before anything is drawn from them.
    if (FLayoutPending) Relayout();
    if (count() == 0) return;
    QPainter painter(this);
    QStyleOptionTabWidgetFrame frame;
    InitFrameOption(frame);
    frame.rect = FPane;
    frame.tabBarRect = FStrip;
    frame.tabBarSize = FStrip.size();
    frame.selectedTabRect = tabRect(FCurrent);
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
    // In the strip's own coordinates, as a tab bar draws them (the style
    // turns the tabs of the other sides about the strip's origin).
    painter.translate(FStrip.topLeft());
    // The current tab last: it overlaps its neighbours.
    const auto draw = [&](size_t k) {
        QStyleOptionTab option;
        InitTabOption(option, FShown[k].Index);
        option.rect = FShown[k].Rect.translated(-FStrip.topLeft());
        // First and last among the tabs now in the strip, not among all of them, so a scrolled
        // strip is drawn with proper ends.
        const bool first = k == 0, last = k + 1 == FShown.size();
        option.position = first && last ? QStyleOptionTab::OnlyOneTab
                          : first       ? QStyleOptionTab::Beginning
                          : last        ? QStyleOptionTab::End
                                        : QStyleOptionTab::Middle;
        if (!last && FShown[k + 1].Index == FCurrent)
            option.selectedPosition = QStyleOptionTab::NextIsSelected;
        else if (!first && FShown[k - 1].Index == FCurrent)
            option.selectedPosition = QStyleOptionTab::PreviousIsSelected;
        style()->drawControl(QStyle::CE_TabBarTab, &option, &painter, FLook);
    };
    // Stays at the size of FShown when the current tab is scrolled out; nothing is then drawn for
    // it.
    size_t current = FShown.size();
    for (size_t k = 0; k < FShown.size(); ++k) {
        if (FShown[k].Index == FCurrent)
            current = k;
        else
            draw(k);
    }
    if (current < FShown.size()) draw(current);
}

void TPageControl::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    for (const TShownTab& shown : FShown)
        if (shown.Rect.contains(event->position().toPoint())) {
            // This rebuilds FShown while the loop is walking it, so the method has to return
            // straight after.
            setCurrentIndex(shown.Index);
            return;
        }
    QWidget::mousePressEvent(event);
}

// Ctrl+Tab and Ctrl+Page Down go to the next page, Ctrl+Shift+Tab and
// Ctrl+Page Up to the one before, round the end; the arrows move between
// the tabs while the tabs have the focus.
void TPageControl::keyPressEvent(QKeyEvent* event) {
    const bool control = event->modifiers() & Qt::ControlModifier;
    int step = 0;
    bool round = false;
    if (control && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_PageDown)) {
        step = 1;
        round = true;
    } else if (control && (event->key() == Qt::Key_Backtab || event->key() == Qt::Key_PageUp)) {
        step = -1;
        round = true;
    } else if (hasFocus() && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Up)) {
        step = -1;
    } else if (hasFocus() && (event->key() == Qt::Key_Right || event->key() == Qt::Key_Down)) {
        step = 1;
    }
    if (step == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    int next = NextShown(FCurrent, step);
    // Starts again from outside the other end: from the last of three tabs, going forward finds
    // nothing, and the search from -1 gives the first. The plain arrow keys do not go round.
    if (next < 0 && round) next = NextShown(step > 0 ? -1 : count(), step);
    if (next >= 0) setCurrentIndex(next);
}

bool TPageControl::event(QEvent* event) {
    if (event->type() == QEvent::Shortcut) {
        // Qt delivers a grabbed key as an event with the number that grabShortcut returned, which
        // setTabText stored with its tab. Tabs without a marked letter hold 0 and do not match.
        const int id = static_cast<QShortcutEvent*>(event)->shortcutId();
        for (int i = 0; i < count(); ++i)
            if (FTabs[size_t(i)].Shortcut == id) {
                setCurrentIndex(i);
                return true;
            }
    }
    return QWidget::event(event);
}
