// The water page: the wave settings of the selected region, with the
// preset menu behind "Preset".
#include "FMain_Panel.h"

#include "FMain.h"
#include "FWorkSheet.h"
#include "uPanelWidgets.h"
#include "uWavePresetMenu.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

// Builds the page from two tables, one for the five sliders and one for the four check boxes, with
// the direction buttons between them and the preset button last. Each table row names the member
// to fill and the handler to connect, so a new control needs a table row, a member and a handler,
// and also its place in ShowWaveParam and WaveFromControls.
QWidget* TLeftPanel::CreateWaterPage() {
    Panel9 = new QWidget;
    Panel9->setObjectName("Panel9");
    auto* page = new QVBoxLayout(Panel9);
    page->setContentsMargins(2, 2, 2, 2);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(2);
    struct TRow {
        QSlider** Slider;
        const char* Name;
        const char* UpDownName;
        const char* Caption;
        int Min, Max;
        void (TLeftPanel::*Handler)();
    };
    const TRow rows[] = {
        {&tbAmplitude, "tbAmplitude", "UpDown1", "Amplitude", 1, 100, &TLeftPanel::tbAmplitude1Change},
        {&tbFrequency, "tbFrequency", "UpDown2", "Frequency", 0, 100, &TLeftPanel::tbFrequency2Change},
        {&tbRipple, "tbRipple", "UpDown3", "Ripple Effect", 180, 360, &TLeftPanel::tbRipple1Change},
        {&tbDistortion, "tbDistortion", "UpDown4", "Distortion", 0, 50, &TLeftPanel::tbDistortion1Change},
        {&tbSpeed, "tbSpeed", "UpDown5", "Speed", 1, 100, &TLeftPanel::tbSpeed1Change},
    };
    // Counts the grid rows and also indexes UpDown, which has five places: the table's order
    // decides which slider each UpDown belongs to.
    int line = 0;
    for (const TRow& row : rows) {
        auto* caption = new QLabel(QString::fromLatin1(row.Caption), Panel9);
        grid->addWidget(caption, line, 0);
        auto* slider = new QSlider(Qt::Horizontal, Panel9);
        slider->setObjectName(row.Name);
        // The range is set before the signal is connected. A new slider stands at 0, so a range of
        // 180 to 360 moves it to 180, and that must not run a handler while the page is still
        // being built.
        slider->setRange(row.Min, row.Max);
        NameAfterLabel(caption, slider);
        *row.Slider = slider;
        auto* upDown = new TUpDown(slider, Panel9);
        upDown->setObjectName(row.UpDownName);
        upDown->NameAfter(caption->text());
        UpDown[line] = upDown;
        grid->addWidget(slider, line, 1);
        grid->addWidget(upDown, line, 2);
        // Copied out of the table, since the table is local and gone when the slider moves.
        const auto handler = row.Handler;
        connect(slider, &QSlider::valueChanged, this, [this, handler] { Guard([this, handler] { (this->*handler)(); }); });
        ++line;
    }
    page->addLayout(grid);

    auto* direction = new QHBoxLayout;
    direction->addWidget(new QLabel(QStringLiteral("Direction"), Panel9));
    direction->addSpacing(8);
    rbUp = new QRadioButton(QStringLiteral("Up"), Panel9);
    rbUp->setObjectName("rbUp");
    rbDown = new QRadioButton(QStringLiteral("Down"), Panel9);
    rbDown->setObjectName("rbDown");
    DirectionGroup = new QButtonGroup(this);
    // The ids are the values DirectionClick writes into the record, so they must stay 0 for up and
    // 1 for down.
    DirectionGroup->addButton(rbUp, 0);  // the buttons' Tag
    DirectionGroup->addButton(rbDown, 1);
    direction->addWidget(rbUp);
    direction->addWidget(rbDown);
    direction->addStretch(1);
    page->addLayout(direction);
    // idClicked comes from the user's click only, not from setChecked, so a refresh does not move
    // the focus to the status bar.
    connect(DirectionGroup, &QButtonGroup::idClicked, this, [this] {
        Guard([&] { DirectionClick(); });
        FocusStatusBar();
    });

    const struct {
        QCheckBox** Box;
        const char* Name;
        const char* Caption;
        void (TLeftPanel::*Handler)();
    } switches[] = {
        {&cbVertical, "cbVertical", "Vertical Wave", &TLeftPanel::cbVerticalClick},
        {&cbHorizontal, "cbHorizontal", "Horizontal Wave", &TLeftPanel::cbHorizontalClick},
        {&cbPerspective, "cbPerspective", "Perspective Wave", &TLeftPanel::cbPerspectiveClick},
        {&cbMirror, "cbMirror", "Reflection", &TLeftPanel::cbMirrorClick},
    };
    for (const auto& s : switches) {
        auto* box = new QCheckBox(QString::fromLatin1(s.Caption), Panel9);
        box->setObjectName(s.Name);
        *s.Box = box;
        page->addWidget(box);
        const auto handler = s.Handler;
        // The reflection box is the one that keeps the focus after a click.
        const bool waveSwitch = box != cbMirror;
        // clicked, unlike toggled, is not sent by setChecked, so ShowWaveParam can set the boxes
        // without blocking their signals.
        connect(box, &QCheckBox::clicked, this, [this, handler, waveSwitch] {
            Guard([this, handler] { (this->*handler)(); });
            if (waveSwitch) FocusStatusBar();
        });
    }

    btnSet = new QToolButton(Panel9);
    btnSet->setObjectName("btnSet");
    btnSet->setText(QStringLiteral("Preset"));
    btnSet->setToolTip(QStringLiteral("Preset Wave Settings"));
    connect(btnSet, &QToolButton::clicked, this, [this] { Guard([&] { btnSetClick(); }); });
    page->addWidget(btnSet, 0, Qt::AlignRight);
    page->addStretch(1);
    return Panel9;
}

// ------------------------------------------------------------ refresh

void TLeftPanel::ShowWaveParam(TWaveParam wave) {
    {
        // Only the sliders need blocking, as their valueChanged also fires when code sets them.
        // The blockers end with this block, before the handlers are called, so each handler runs
        // once for a refresh.
        const QSignalBlocker b1(tbAmplitude), b2(tbFrequency), b3(tbSpeed), b4(tbRipple), b5(tbDistortion);
        tbAmplitude->setValue(wave.Amplitude);
        tbFrequency->setValue(wave.Frequency);
        tbSpeed->setValue(wave.Speed);
        (wave.Direction != 0 ? rbDown : rbUp)->setChecked(true);
        cbVertical->setChecked(wave.Vertical != 0);
        cbHorizontal->setChecked(wave.Horizontal != 0);
        cbPerspective->setChecked(wave.Perspective != 0);
        // A stored ripple of 400 stops at 360 here, and tbRipple1Change then writes 360.
        tbRipple->setValue(wave.Ripple);
        tbDistortion->setValue(wave.Distortion);
        cbMirror->setChecked(wave.Reflection != 0);
    }
    // The handlers write what the controls show (a value outside a range
    // shows, and is written, as the range's end).
    tbAmplitude1Change();
    // From here each handler compares its control with the selected region's record and writes
    // only a difference. The record must therefore already be the region being shown.
    tbFrequency2Change();
    tbSpeed1Change();
    DirectionClick();
    cbVerticalClick();
    cbHorizontalClick();
    cbPerspectiveClick();
    tbRipple1Change();
    tbDistortion1Change();
    cbMirrorClick();
}

// Reads the controls in the same terms as the handlers write them: direction as 0 or 1 and the
// switches as on or off. Starting from base keeps the fields that have no control.
TWaveParam TLeftPanel::WaveFromControls(const TWaveParam& base) const {
    TWaveParam wave = base;
    wave.Amplitude = tbAmplitude->value();
    wave.Frequency = tbFrequency->value();
    wave.Speed = tbSpeed->value();
    wave.Direction = rbDown->isChecked() ? 1 : 0;
    wave.Vertical = cbVertical->isChecked();
    wave.Horizontal = cbHorizontal->isChecked();
    wave.Perspective = cbPerspective->isChecked();
    wave.Ripple = tbRipple->value();
    wave.Distortion = tbDistortion->value();
    wave.Reflection = cbMirror->isChecked();
    return wave;
}

// The record goes back to what the controls showed, then the loaded values
// are shown: their handlers write them, mark the project modified where
// they differ and let the engine take a new distortion.
void TLeftPanel::PresetLoaded(const TWaveParam& loaded) {
    // The next assignment overwrites the record, so without this copy the loaded values would be
    // lost when loaded refers to it.
    const TWaveParam preset = loaded;  // loaded may be the record itself
    TWaveParam& wave = SelectedWave();
    // Say the amplitude slider shows 20 and the preset holds 35: the record gets 20 back, and
    // tbAmplitude1Change then sees 35 as a change. If the record kept 35, the handlers would find
    // nothing to write, the project would stay unmarked and the engine would not hear of a new
    // distortion. Fields without a control take the preset's values directly here.
    wave = WaveFromControls(preset);
    ShowWaveParam(preset);
}

// ------------------------------------------------------------ handlers

void TLeftPanel::tbAmplitude1Change() { Write(SelectedWave().Amplitude, tbAmplitude->value()); }

// The slider handlers follow one pattern: Write compares the slider's value with the record,
// stores it if it differs and marks the project modified.
void TLeftPanel::tbFrequency2Change() { Write(SelectedWave().Frequency, tbFrequency->value()); }

void TLeftPanel::tbRipple1Change() { Write(SelectedWave().Ripple, tbRipple->value()); }

void TLeftPanel::tbDistortion1Change() {
    // The engine is told only when the stored value really changed, so showing a region with the
    // same distortion costs it nothing.
    if (Write(SelectedWave().Distortion, tbDistortion->value())) W.Engine.UpdateDistortion();
}

void TLeftPanel::tbSpeed1Change() { Write(SelectedWave().Speed, tbSpeed->value()); }

// Direction: the checked button's Tag (0 up, 1 down); any non-zero value
// already means down.
void TLeftPanel::DirectionClick() {
    // checkedId gives -1 when neither button is checked; the record is then left alone.
    const int tag = DirectionGroup->checkedId();
    if (tag < 0) return;
    TWaveParam& wave = SelectedWave();
    // The states are compared, not the numbers. A stored 5 already means down, so with the down
    // button's tag 1 nothing is written, where Write alone would see 5 and 1 as a change.
    if ((wave.Direction != 0) != (tag != 0)) Write(wave.Direction, tag);
}

// The switches go through WriteFlag, which compares on and off, so a stored byte such as 255
// counts as checked and is not rewritten as 1.
void TLeftPanel::cbVerticalClick() { WriteFlag(SelectedWave().Vertical, cbVertical->isChecked()); }

void TLeftPanel::cbHorizontalClick() { WriteFlag(SelectedWave().Horizontal, cbHorizontal->isChecked()); }

void TLeftPanel::cbPerspectiveClick() { WriteFlag(SelectedWave().Perspective, cbPerspective->isChecked()); }

// A running preview starts afresh, so that the reflection is built or dropped.
void TLeftPanel::cbMirrorClick() {
    // WriteFlag has to stand first: the record is then written whether or not a preview runs, and
    // the engine starts again only for a real change during a preview.
    if (WriteFlag(SelectedWave().Reflection, cbMirror->isChecked()) && W.fmWorksheet->PreviewMode()) W.Engine.Start();
}

QPoint TLeftPanel::PresetMenuPoint() const {
    // geometry() is in the parent's coordinates, so the parent does the mapping. A button at (100,
    // 200) and 60 wide gives the point (160, 225) before mapping: its right edge, 25 below its top
    // whatever its height.
    const QRect r = btnSet->geometry();
    return btnSet->parentWidget()->mapToGlobal(QPoint(r.x() + r.width(), r.y() + 25));
}

// In this popup mode the arrow part opens the menu by itself, while the main part still sends
// clicked and so reaches btnSetClick. setMenu does not take ownership, so the menu's owner must
// keep it alive as long as the button can use it.
void TLeftPanel::SetPresetMenu(QMenu* menu) {
    btnSet->setMenu(menu);
    btnSet->setPopupMode(QToolButton::MenuButtonPopup);
}

void TLeftPanel::btnSetClick() {
    // Does nothing until the main window has its preset menu. popup returns at once instead of
    // waiting for a choice, so a chosen preset arrives later through its own call.
    if (W.mnuWaveSetting) W.mnuWaveSetting->Menu()->popup(PresetMenuPoint());
}
