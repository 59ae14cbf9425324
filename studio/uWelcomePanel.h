// The studio's welcome panel, shown while no project is open: links to
// create or open a project, the four sample projects, the recent projects
// and the help. The main window connects the links to its commands and
// places the panel in the middle of the window.
#pragma once

#include <QWidget>

#include <array>
#include <string>
#include <vector>

class QLabel;
class TLinkLabel;

class TWelcomePanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int RecentLabelCount = 5;
    static constexpr int RecentRowHeight = 16;

    explicit TWelcomePanel(QWidget* parent = nullptr);

    // The recent-project labels on pnlRecent: left 40, top 20 + 16 i,
    // Tahoma, blue, underlined, hand pointer, placeholder text. Made once.
    void CreateRecentLabels();
    // pnlRecent shows the paths (newest first) when there are any, with
    // height 16 x count + 20, else it is hidden with height 0; pnlHelp sits
    // right below it. Label i shows the file-name part of path i and has the
    // full path as its hint and its data; labels beyond the count keep their
    // text and are clipped by the panel. The panel's height follows.
    void ShowRecentFiles(const std::vector<std::string>& paths);
    // The full path a recent label stands for (its data, byte for byte).
    static std::string RecentPath(const QLabel* label);

    TLinkLabel* Label14 = nullptr;  // "Create a new project..."
    TLinkLabel* Label22 = nullptr;  // "Open an existing project..."
    // The sample links, in the order of the sample files.
    TLinkLabel* Label25 = nullptr;  // "Cascading Waterfall"
    TLinkLabel* Label26 = nullptr;  // "Waterfall Pond"
    TLinkLabel* Label32 = nullptr;  // "Sunset Lake"
    TLinkLabel* Label33 = nullptr;  // "Snowy lake"
    QWidget* pnlRecent = nullptr;
    std::array<TLinkLabel*, RecentLabelCount> RecentLabels{};
    QWidget* pnlHelp = nullptr;
    TLinkLabel* Label34 = nullptr;  // "Open Help content"

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void FitHeight();
};
