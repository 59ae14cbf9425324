// Pages with tabs; each page is a TTabSheet. The tabs are drawn by the
// control itself in the style's look of a tab widget: only the tabs that
// fit are laid out and drawn, and a tab's size is measured once, so that a
// page control of many thousands of pages is built and shown in time
// proportional to their number (a tab bar that lays out every tab again
// whenever one is added takes minutes for a few thousand). When the tabs
// do not fit, two arrow buttons at the end of the strip scroll them.
#pragma once

#include "TDesignedControl.h"

#include <QPointer>
#include <QTabWidget>
#include <QWidget>
#include <vector>

class QTabBar;
class QStyleOptionTab;
class QStyleOptionTabWidgetFrame;
class QToolButton;

class TPageControl : public QWidget, public TDesignedControl {
    Q_OBJECT
public:
    explicit TPageControl(QWidget* parent = nullptr);
    QWidget* Widget() override { return this; }

    // Appends a page with its tab; the first page becomes the current one.
    int addTab(QWidget* page, const QString& text);
    int count() const { return int(FTabs.size()); }
    QWidget* widget(int index) const;
    int indexOf(const QWidget* page) const;
    QString tabText(int index) const;
    void setTabText(int index, const QString& text);
    bool isTabVisible(int index) const;
    // A hidden tab takes no room; when it was the current one, the next
    // shown tab (else the one before) becomes current.
    void setTabVisible(int index, bool visible);
    int currentIndex() const { return FCurrent; }
    QWidget* currentWidget() const { return widget(FCurrent); }
    void setCurrentIndex(int index);
    QTabWidget::TabPosition tabPosition() const { return FPosition; }
    void setTabPosition(QTabWidget::TabPosition position);
    // Where the tab is drawn now; empty when it is hidden or scrolled away.
    QRect tabRect(int index);

signals:
    void currentChanged(int index);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct TTab {
        QPointer<QWidget> Page;
        QString Text;
        bool Visible = true;
        int Length = -1;  // along the strip; -1 until measured
        int Shortcut = 0;  // the mnemonic's shortcut id
    };
    struct TShownTab {
        int Index;
        QRect Rect;
    };

    bool Vertical() const;
    void InitTabOption(QStyleOptionTab& option, int index) const;
    void InitFrameOption(QStyleOptionTabWidgetFrame& option) const;
    QSize TabSize(int index) const;
    int TabLength(int index);
    int TabThickness();
    int TotalLength();
    // The strip, the pages' place and the arrows for the current size; the
    // tabs that fit from the first one shown.
    void Relayout();
    void LayoutLater();
    void PlaceTabs();
    void MakeVisible(int index);
    int NextShown(int from, int step) const;
    void Scroll(int step);
    void TabsChanged();
    void FitPages();

    std::vector<TTab> FTabs;
    // The pages' parent, inside the frame; the current page alone shows.
    // (A stacked layout moves each page it takes to the front of its
    // siblings, which makes adding pages quadratic.)
    QWidget* FPages;
    // A tab bar without tabs, never shown: the style measures and draws the
    // tabs as it does a tab bar's (its palette and font are this control's).
    QTabBar* FLook;
    QToolButton* FBack;
    QToolButton* FForward;
    QTabWidget::TabPosition FPosition = QTabWidget::North;
    int FCurrent = -1;
    int FFirstShown = 0;
    int FThickness = -1;
    int FTotal = -1;  // the length of every shown tab together; -1 until counted
    QRect FStrip;     // where the tabs go (without the arrows)
    QRect FPane;      // the frame around the pages
    std::vector<TShownTab> FShown;
    bool FLayoutPending = false;
};
