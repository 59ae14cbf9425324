#include "FPreview.h"

#include "CreatorPage.h"
#include "ui_FPreview.h"

TfmPreview::TfmPreview(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TfmPreview>()) {
    ui->setupUi(this);
    MakeWhitePage(this);
}

TfmPreview::~TfmPreview() = default;
