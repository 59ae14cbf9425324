// The left panel's layout, the "Water Mask" block with the pen-size sample,
// the tab bar of the effect pages and the helpers the pages share.
#include "FMain_Panel.h"

#include "FMain.h"
#include "FWorkSheet.h"
#include "uPanelWidgets.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QSlider>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A square of a region's mask colour with the region's number in it.
QIcon RegionIcon(int region) {
    QPixmap pixmap(16, 16);
    const QColor colour = QColor::fromRgb(RegionColors[size_t(region)] & 0xFFFFFFu);
    pixmap.fill(colour);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, 15, 15);
    painter.setPen(colour.lightness() > 100 ? Qt::black : Qt::white);
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::number(region + 1));
    return QIcon(pixmap);
}

QToolButton* CheckButton(QWidget* parent, const char* name, const QString& text, const QString& hint) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(hint);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return button;
}

}  // namespace

TLeftPanel::TLeftPanel(TfmStudio& owner, QWidget* host) : QObject(host), W(owner) {
    setObjectName("LeftPanel");
    auto* hostLayout = qobject_cast<QBoxLayout*>(host->layout());
    if (!hostLayout) hostLayout = new QVBoxLayout(host);
    // On a small screen the panel scrolls.
    ScrollBox = new QScrollArea(host);
    ScrollBox->setObjectName("sbLeft");
    ScrollBox->setFrameShape(QFrame::NoFrame);
    ScrollBox->setWidgetResizable(true);
    ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    hostLayout->addWidget(ScrollBox);
    host = new QWidget(ScrollBox);
    host->setObjectName("pnlLeftContent");
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(CreateMaskBlock(host));

    auto* effects = new QGroupBox(QStringLiteral("Effects"), host);
    effects->setObjectName("grpEffects");
    auto* effectsLayout = new QVBoxLayout(effects);
    effectsLayout->setContentsMargins(4, 4, 4, 4);
    Pages = new QStackedWidget(effects);
    Pages->setObjectName("pnlPages");
    Pages->addWidget(CreateWaterPage());
    Pages->addWidget(CreateWeatherPage());
    Pages->addWidget(CreateSoundPage());
    // The objects page is made, and kept up to date with the project, but
    // never placed in the window: no tab leads to it, and nothing of it is
    // shown, reached with the keyboard or announced by a screen reader. A
    // tab that is only hidden would still be in the tab list that assistive
    // technology reads and presses.
    FObjectsPage.reset(CreateObjectsPage());
    tabEffect = new QTabBar(effects);
    tabEffect->setObjectName("tabEffect");
    tabEffect->setShape(QTabBar::RoundedSouth);
    tabEffect->setExpanding(false);
    const QString captions[3] = {QStringLiteral("Water"), QStringLiteral("Weather"), QStringLiteral("Sound")};
    for (int tag = 0; tag < 3; ++tag) tabEffect->setTabData(tabEffect->addTab(captions[tag]), tag);
    effectsLayout->addWidget(Pages);
    effectsLayout->addWidget(tabEffect);
    layout->addWidget(effects);
    connect(tabEffect, &QTabBar::currentChanged, this, [this](int index) { Guard([&] { tabEffectTabSelected(index); }); });

    layout->addWidget(CreateNavigator(host));
    layout->addStretch(1);
    ScrollBox->setWidget(host);

    // The pen-size sample lies over the worksheet's top-left corner.
    pnlViewPenSize = new TPenSizeSample(W.fmWorksheet);
    pnlViewPenSize->setObjectName("pnlViewPenSize");
    pnlViewPenSize->move(8, 8);
    pnlViewPenSize->hide();
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(2000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

    tabEffect->setCurrentIndex(0);  // the water page in front
    Pages->setCurrentIndex(0);
}

TLeftPanel::~TLeftPanel() = default;

QWidget* TLeftPanel::CreateMaskBlock(QWidget* parent) {
    auto* block = new QGroupBox(QStringLiteral("Water Mask"), parent);
    block->setObjectName("grpWaterMask");
    auto* grid = new QVBoxLayout(block);
    grid->setContentsMargins(4, 4, 4, 4);

    auto* masks = new QHBoxLayout;
    masks->addWidget(new QLabel(QStringLiteral("Mask #"), block));
    MaskButtons = new QButtonGroup(this);
    MaskButtons->setExclusive(true);
    for (int i = 0; i < 4; ++i) {
        const QByteArray name = "btnMask" + QByteArray::number(i + 1);
        btnMask[i] = CheckButton(block, name.constData(), QString::number(i + 1),
                                 QStringLiteral("Activate Mask %1").arg(i + 1));
        btnMask[i]->setIcon(RegionIcon(i));
        btnMask[i]->setToolButtonStyle(Qt::ToolButtonIconOnly);
        MaskButtons->addButton(btnMask[i], i + 1);  // the button's Tag
        masks->addWidget(btnMask[i]);
    }
    btnMask[0]->setChecked(true);
    masks->addStretch(1);
    connect(MaskButtons, &QButtonGroup::idClicked, this, [this](int tag) { Guard([&] { W.btnMaskClick(tag); }); });
    grid->addLayout(masks);

    auto* tools = new QHBoxLayout;
    tools->addWidget(new QLabel(QStringLiteral("Tools"), block));
    btnPen = CheckButton(block, "btnPen", QStringLiteral("Pen"),
                         QStringLiteral("Select Pen Tool\n- Left Button : Draw\n- Right Button : Erase"));
    btnFill = CheckButton(block, "btnFill", QStringLiteral("Fill"),
                          QStringLiteral("Select Fill Tool\n- Left Button : Fill\n- Right Button : Erase"));
    auto* toolGroup = new QButtonGroup(this);
    toolGroup->addButton(btnPen);
    toolGroup->addButton(btnFill);
    btnPen->setChecked(true);
    connect(btnPen, &QToolButton::clicked, this, [this] { Guard([&] { W.btnPenClick(); }); });
    connect(btnFill, &QToolButton::clicked, this, [this] { Guard([&] { W.btnFillClick(); }); });
    tools->addWidget(btnPen);
    tools->addWidget(btnFill);
    tools->addStretch(1);
    grid->addLayout(tools);

    auto* pen = new QHBoxLayout;
    auto* penLabel = new QLabel(QStringLiteral("Pen\nSize"), block);
    pen->addWidget(penLabel);
    tbPenSize = new QSlider(Qt::Horizontal, block);
    tbPenSize->setObjectName("tbPenSize");
    NameAfterLabel(penLabel, tbPenSize);
    tbPenSize->setRange(1, 24);
    tbPenSize->setValue(TfmStudio::InitialPenSize);
    connect(tbPenSize, &QSlider::valueChanged, this, [this] { Guard([&] { tbPenSize1Change(); }); });
    pen->addWidget(tbPenSize);
    grid->addLayout(pen);
    return block;
}

void TLeftPanel::CheckRegion(int region) {
    if (region >= 1 && region <= 4) btnMask[region - 1]->setChecked(true);
}

void TLeftPanel::CheckTool(bool pen) { (pen ? btnPen : btnFill)->setChecked(true); }

// Each change shows the sample for two seconds more and takes the pen.
void TLeftPanel::tbPenSize1Change() {
    W.PenSize = tbPenSize->value();
    pnlViewPenSize->SetPenSize(W.PenSize);
    pnlViewPenSize->show();
    pnlViewPenSize->raise();
    Timer1->start();
    W.btnPenClick();
}

void TLeftPanel::Timer1Timer() {
    Timer1->stop();
    pnlViewPenSize->hide();
}

void TLeftPanel::tabEffectTabSelected(int index) {
    const int tag = tabEffect->tabData(index).toInt();
    Pages->setCurrentIndex(tag);
    if (tag == 1) {
        tbSnowSpeed->SetMark(10);
        tbWeatherParam3->SetMark(90);
    }
}

// ------------------------------------------------------------ shared helpers

void TLeftPanel::Guard(const std::function<void()>& handler) { W.RunGuarded(handler); }

bool TLeftPanel::Write(int32_t& field, int value) {
    if (field == value) return false;
    field = value;
    W.SetModified(true);
    return true;
}

bool TLeftPanel::WriteFlag(uint8_t& field, bool on) {
    if ((field != 0) == on) return false;
    field = on ? 1 : 0;
    W.SetModified(true);
    return true;
}

TWaveParam& TLeftPanel::SelectedWave() { return W.Project.GetWaveParam(W.fmWorksheet->MaskIndex()); }

void TLeftPanel::FocusStatusBar() { W.statusBar()->setFocus(Qt::OtherFocusReason); }

bool TLeftPanel::AutoViewOn() const { return W.tbAuto->isChecked(); }

// The auto preview's own command starts it again once this handler is
// done, so that no preview loop runs inside another.
void TLeftPanel::RestartAutoPreview() {
    W.StopAutoPreview();
    QTimer::singleShot(0, &W, [this] {
        if (W.ProjectShown() && W.tbAuto->isEnabled() && !W.tbAuto->isChecked()) W.tbAuto->trigger();
    });
}
