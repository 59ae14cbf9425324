// The weather page: none, snow or rain over the whole picture, with the
// particle count, speed, opacity and, for rain, wind and length.
#include "FMain_Panel.h"

#include "FMain.h"
#include "uPanelWidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

#include <algorithm>

// Builds the page and returns it with every control below the weather type hidden. Each starting
// range and value is set before its signal is connected, so building the page writes nothing into
// the project.
QWidget* TLeftPanel::CreateWeatherPage() {
    Panel10 = new QWidget;
    Panel10->setObjectName("Panel10");
    auto* grid = new QGridLayout(Panel10);
    grid->setContentsMargins(2, 2, 2, 2);
    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, Panel10);
        l->setObjectName(name);
        return l;
    };
    QLabel* lblWeatherType = label("lblWeatherType", QStringLiteral("Weather type"));
    grid->addWidget(lblWeatherType, 0, 0);
    cbWeatherType = new QComboBox(Panel10);
    cbWeatherType->setObjectName("cbWeatherType");
    NameAfterLabel(lblWeatherType, cbWeatherType);
    cbWeatherType->addItems({QStringLiteral("None"), QStringLiteral("Snow"), QStringLiteral("Rain")});
    grid->addWidget(cbWeatherType, 0, 1);
    // A user's choice only; refreshes run the handler themselves.
    connect(cbWeatherType, &QComboBox::activated, this, [this] { Guard([&] { cbWeatherTypeChange(); }); });

    lblParticleCount = label("lblParticleCount", QStringLiteral("Particle Count"));
    txtParam1 = new QSpinBox(Panel10);
    txtParam1->setObjectName("txtParam1");
    // The range comes first, because a spin box starts at 0 to 99 and would cut 300 down to 99.
    txtParam1->setRange(1, 1000);
    txtParam1->setValue(300);
    connect(txtParam1, &QSpinBox::valueChanged, this, [this] { Guard([&] { txtParam5Change(); }); });

    // Names a slider, sets its range and ties it to a handler. A new slider stands at 0, so
    // setRange(5, 30) already moves it to 5. With the connection made first, that move would run
    // the handler and write 5 to the project.
    auto slider = [this](QSlider* s, const char* name, int min, int max, void (TLeftPanel::*handler)()) {
        s->setObjectName(name);
        s->setRange(min, max);
        connect(s, &QSlider::valueChanged, this, [this, handler] { Guard([this, handler] { (this->*handler)(); }); });
        return s;
    };
    lblSnowSpeed = label("lblSnowSpeed", QStringLiteral("Speed"));
    // The helper returns a plain QSlider pointer. The cast back holds because the object passed in
    // was created as a TMarkedSlider on the same line.
    tbSnowSpeed = static_cast<TMarkedSlider*>(
        slider(new TMarkedSlider(Panel10), "tbSnowSpeed", 1, 19, &TLeftPanel::tbSnowSpeedChange));
    lblOpacity = label("lblOpacity", QStringLiteral("Opacity"));
    tbWeatherParam5 = slider(new QSlider(Qt::Horizontal, Panel10), "tbWeatherParam5", 2, 10,
                             &TLeftPanel::tbWeatherParam5Change);
    lblWind = label("lblWind", QStringLiteral("Wind"));
    tbWeatherParam3 = static_cast<TMarkedSlider*>(
        slider(new TMarkedSlider(Panel10), "tbWeatherParam3", 0, 180, &TLeftPanel::tbWeatherParam3Change));
    lblLength = label("lblLength", QStringLiteral("Length"));
    tbWeatherParam4 = slider(new QSlider(Qt::Horizontal, Panel10), "tbWeatherParam4", 5, 30,
                             &TLeftPanel::tbWeatherParam4Change);

    // Row 0 holds the weather type. The five pairs take rows 1 to 5, which leaves line at 6, an
    // empty row that takes all the spare height and keeps the controls together at the top.
    int line = 1;
    for (const auto& [caption, control] : {std::pair<QLabel*, QWidget*>{lblParticleCount, txtParam1},
                                           {lblSnowSpeed, tbSnowSpeed},
                                           {lblWind, tbWeatherParam3},
                                           {lblLength, tbWeatherParam4},
                                           {lblOpacity, tbWeatherParam5}}) {
        NameAfterLabel(caption, control);
        grid->addWidget(caption, line, 0);
        grid->addWidget(control, line++, 1);
    }
    grid->setRowStretch(line, 1);
    UpdateWeatherVisibility(0);
    return Panel10;
}

// Index 0 hides both groups, 1 shows only the first, and 2 shows both.
void TLeftPanel::UpdateWeatherVisibility(int index) {
    for (QWidget* w : std::initializer_list<QWidget*>{lblParticleCount, txtParam1, lblSnowSpeed, tbSnowSpeed, lblOpacity,
                                                       tbWeatherParam5})
        w->setVisible(index > 0);
    for (QWidget* w : std::initializer_list<QWidget*>{lblWind, tbWeatherParam3, lblLength, tbWeatherParam4})
        w->setVisible(index == 2);
}

// The controls show the values, then each handler writes its control once.
void TLeftPanel::ShowWeatherValues(int particles, int speed, int opacity, int wind, int length) {
    {
        // Without the blockers each setValue that changes a control would run its handler at once,
        // and the calls below would run it again. The controls also limit what they take: a
        // particle count of 5000 shows as 1000, and 1000 is what its handler then passes on.
        const QSignalBlocker b1(txtParam1), b2(tbSnowSpeed), b3(tbWeatherParam3), b4(tbWeatherParam4), b5(tbWeatherParam5);
        txtParam1->setValue(particles);
        tbSnowSpeed->setValue(speed);
        tbWeatherParam3->setValue(wind);
        tbWeatherParam4->setValue(length);
        tbWeatherParam5->setValue(opacity);
    }
    txtParam5Change();
    tbSnowSpeedChange();
    tbWeatherParam3Change();
    tbWeatherParam4Change();
    tbWeatherParam5Change();
}

void TLeftPanel::ShowWeatherParam() {
    // A copy, since the type handler below may write default values over the project's own before
    // they are shown.
    const TWeatherParam stored = W.Project.WeatherParam;
    {
        const QSignalBlocker block(cbWeatherType);
        // A type outside the list shows as its nearest item. A stored 7 selects Rain, the handler
        // finds 7 different from 2 and brings the rain defaults, and the stored count, speed,
        // opacity, wind and length then replace them.
        cbWeatherType->setCurrentIndex(std::clamp(stored.WeatherType, 0, 2));
    }
    cbWeatherTypeChange();
    // The stored values, not any defaults a type outside the list brought.
    ShowWeatherValues(stored.ParticleCount, stored.Speed, stored.Opacity, stored.Wind, stored.Length);
}

// A new type brings its default values; "None" keeps every value, and the
// type already set changes nothing.
void TLeftPanel::cbWeatherTypeChange() {
    // A reference, so the tests below still see the old type. The new one is therefore written
    // last.
    TWeatherParam& weather = W.Project.WeatherParam;
    const int index = cbWeatherType->currentIndex();
    // The combo box gives -1 when nothing is selected; the project then stays as it is.
    if (index < 0) return;
    UpdateWeatherVisibility(index);
    // Snow sets the count, speed and opacity. Wind and length are handed back from their own
    // hidden sliders, so those two keep their positions.
    if (index == 1 && weather.WeatherType != 1)
        ShowWeatherValues(300, 10, 9, tbWeatherParam3->value(), tbWeatherParam4->value());
    if (index == 2 && weather.WeatherType != 2) {
        ShowWeatherValues(200, 10, 6, 70, 10);
        Write(weather.Wind, 70);
        Write(weather.Length, 10);
    }
    // The auto preview picks the weather bitmap or the engine's plain output when it starts, so a
    // changed type needs a restart and not just another frame.
    if (Write(weather.WeatherType, index) && AutoViewOn()) RestartAutoPreview();
}

// A running snow or rain is seeded again with the new count.
void TLeftPanel::txtParam5Change() {
    // Write stands first in the condition, so the count is stored also while the auto preview is
    // off; only the reseeding depends on it.
    if (Write(W.Project.WeatherParam.ParticleCount, txtParam1->value()) && AutoViewOn()) W.Engine.ReseedWeather();
}

void TLeftPanel::tbSnowSpeedChange() { Write(W.Project.WeatherParam.Speed, tbSnowSpeed->value()); }

void TLeftPanel::tbWeatherParam3Change() { Write(W.Project.WeatherParam.Wind, tbWeatherParam3->value()); }

void TLeftPanel::tbWeatherParam4Change() { Write(W.Project.WeatherParam.Length, tbWeatherParam4->value()); }

void TLeftPanel::tbWeatherParam5Change() { Write(W.Project.WeatherParam.Opacity, tbWeatherParam5->value()); }
