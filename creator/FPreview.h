// Page 5 of the creator's wizard: what the users of the built screensaver
// will see, shown inside the creator with the project as it is now.
#pragma once

#include <QWidget>
#include <memory>

class TOVCProject;

namespace Ui {
class TfmPreview;
}

class TfmPreview : public QWidget {
    Q_OBJECT
public:
    explicit TfmPreview(QWidget* parent = nullptr);
    ~TfmPreview() override;

    // The project the previews play (borrowed).
    void SetCreatorProject(TOVCProject* project) { CreatorProject = project; }

private:
    std::unique_ptr<Ui::TfmPreview> ui;
    TOVCProject* CreatorProject = nullptr;
};
