// The studio's left panel: the "Water Mask" block (region buttons, pen and
// fill, pen size with its sample), the effect pages above their tab bar
// (water, weather, sound; the objects page is kept outside the window) and
// the navigator. Its controls keep the form's names and its handlers the
// form's; it belongs to the main window, whose project, engine and
// worksheet it edits and shows.
//
// Every handler writes its control's value into the project's record and
// marks the project modified only when that changes the record, so showing
// a project, selecting a region or refreshing a page never counts as an
// edit. Refreshes set the controls with their signals blocked and then run
// each handler once; user changes run the handlers from the controls'
// signals (sliders and spin boxes on every change of value, check boxes,
// radio buttons and the weather list on the user's click only).
//
// Sources: FMain_Panel.cpp (layout, the mask block, the refresh of a shown
// project), FMain_PanelWater.cpp, FMain_PanelWeather.cpp,
// FMain_PanelSound.cpp (sounds and objects), FMain_PanelNavigator.cpp.
#pragma once

#include <QObject>
#include <QPoint>

#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QMenu;
class QRadioButton;
class QScrollArea;
class QSlider;
class QSpinBox;
class QStackedWidget;
class QTabBar;
class QTimer;
class QToolButton;
class QWidget;
class TBitmap32;
class TMarkedSlider;
class TNavigatorImage;
class TPenSizeSample;
class TUpDown;
class TfmStudio;
struct TWaveParam;

class TLeftPanel : public QObject {
    Q_OBJECT
public:
    // Builds the controls into host (the main window's pnlLeft).
    TLeftPanel(TfmStudio& owner, QWidget* host);
    ~TLeftPanel() override;

    // ---- Refreshes ----
    // ShowProject's order: ShowNavigatorPicture, the region (the main
    // window's btnMaskClick runs ShowWaveParam), ShowWeatherParam,
    // ShowSoundList, ShowObjectList.
    void ShowNavigatorPicture(const TBitmap32& picture);
    void ShowWaveParam(TWaveParam wave);
    void ShowWeatherParam();
    void ShowSoundList();
    void ShowObjectList();
    // The region buttons follow the selected region (1 to 4), the tool
    // buttons the tool.
    void CheckRegion(int region);
    void CheckTool(bool pen);

    QScrollArea* ScrollBox = nullptr;  // holds every block below

    // ---- The "Water Mask" block ----
    QToolButton* btnMask[4] = {};  // btnMask1 to btnMask4, Tag 1 to 4
    QButtonGroup* MaskButtons = nullptr;
    QToolButton* btnPen = nullptr;
    QToolButton* btnFill = nullptr;
    QSlider* tbPenSize = nullptr;          // 1 to 24, 12 at start
    TPenSizeSample* pnlViewPenSize = nullptr;  // over the worksheet
    QTimer* Timer1 = nullptr;                // hides the sample 2 s after the last change
    void tbPenSize1Change();
    void Timer1Timer();

    // ---- The effect pages ----
    QStackedWidget* Pages = nullptr;
    QTabBar* tabEffect = nullptr;  // "Water", "Weather", "Sound"; Tag as tab data
    QWidget* Panel9 = nullptr;     // water
    QWidget* Panel10 = nullptr;    // weather
    QWidget* Panel1 = nullptr;     // sound
    QWidget* Panel8 = nullptr;     // objects: not in the window, no tab
    void tabEffectTabSelected(int index);

    // Water page.
    QSlider* tbAmplitude = nullptr;     // 1 to 100
    QSlider* tbFrequency = nullptr;     // 0 to 100
    QSlider* tbRipple = nullptr;        // 180 to 360
    QSlider* tbDistortion = nullptr;    // 0 to 50
    QSlider* tbSpeed = nullptr;         // 1 to 100
    TUpDown* UpDown[5] = {};            // UpDown1 to UpDown5: Amplitude, Frequency, Ripple, Distortion, Speed
    QRadioButton* rbUp = nullptr;       // Tag 0
    QRadioButton* rbDown = nullptr;     // Tag 1
    QButtonGroup* DirectionGroup = nullptr;
    QCheckBox* cbVertical = nullptr;
    QCheckBox* cbHorizontal = nullptr;
    QCheckBox* cbPerspective = nullptr;
    QCheckBox* cbMirror = nullptr;      // "Reflection"
    QToolButton* btnSet = nullptr;      // "Preset"
    void tbAmplitude1Change();
    void tbFrequency2Change();
    void tbRipple1Change();
    void tbDistortion1Change();
    void tbSpeed1Change();
    void DirectionClick();
    void cbVerticalClick();
    void cbHorizontalClick();
    void cbPerspectiveClick();
    void cbMirrorClick();
    void btnSetClick();
    // The preset menu hangs off "Preset" too, as the menu of its arrow
    // part: assistive technology finds it as the button's menu.
    void SetPresetMenu(QMenu* menu);
    // Where btnSetClick pops the preset menu up (screen coordinates).
    QPoint PresetMenuPoint() const;
    // A preset was loaded into the selected region's record: it is shown,
    // and the controls' handlers write it as a user's change would.
    void PresetLoaded(const TWaveParam& loaded);

    // Weather page.
    QComboBox* cbWeatherType = nullptr;      // "None", "Snow", "Rain"
    QSpinBox* txtParam1 = nullptr;           // particle count, 1 to 1000
    TMarkedSlider* tbSnowSpeed = nullptr;    // 1 to 19, marked at 10
    QSlider* tbWeatherParam5 = nullptr;      // opacity, 2 to 10
    TMarkedSlider* tbWeatherParam3 = nullptr;  // wind, 0 to 180, marked at 90
    QSlider* tbWeatherParam4 = nullptr;      // length, 5 to 30
    QLabel* lblParticleCount = nullptr;
    QLabel* lblSnowSpeed = nullptr;
    QLabel* lblOpacity = nullptr;
    QLabel* lblWind = nullptr;
    QLabel* lblLength = nullptr;
    void cbWeatherTypeChange();
    void txtParam5Change();
    void tbSnowSpeedChange();
    void tbWeatherParam3Change();
    void tbWeatherParam4Change();
    void tbWeatherParam5Change();

    // Sound page.
    QListWidget* lstSound = nullptr;
    QAction* ToolButton5 = nullptr;   // "Add"
    QAction* ToolButton6 = nullptr;   // "Edit"
    QAction* ToolButton10 = nullptr;  // "Delete"
    void ToolButton5Click();
    void ToolButton6Click();
    void ToolButton10Click();

    // Objects page (out of the user's reach: the handlers run from code).
    QListWidget* lstObjects = nullptr;
    QAction* TBXItem13 = nullptr;  // "Add"
    QAction* TBXItem14 = nullptr;  // "Edit"
    QAction* TBXItem15 = nullptr;  // "Delete"
    QAction* TBXItem17 = nullptr;  // move up
    QAction* TBXItem16 = nullptr;  // move down
    void TBXItem13Click();
    void TBXItem14Click();
    void TBXItem15Click();
    void TBXItem17Click();
    void TBXItem16Click();

    // ---- The navigator ----
    QFrame* shpNav = nullptr;  // the frame
    QWidget* pnlNav = nullptr;
    TNavigatorImage* imgNav = nullptr;  // draws shpArea, the area rectangle
    QToolButton* btnZoomOut = nullptr;
    QToolButton* btnZoomSize = nullptr;
    QToolButton* btnZoomIn = nullptr;
    void UpdateNavigatorArea();
    void MoveNavigatorArea(int x, int y);
    void shpAreaMouseDown(QPoint p);
    void shpAreaMouseMove(QPoint p);
    void shpAreaMouseUp(QPoint p);
    // A drag of the area rectangle: whether one runs, the rectangle's
    // top-left and the mouse point when it began.
    bool NavDragging = false;
    QPoint NavAreaOrigin;
    QPoint NavDragStart;

private:
    QWidget* CreateMaskBlock(QWidget* parent);
    QWidget* CreateWaterPage();
    QWidget* CreateWeatherPage();
    QWidget* CreateSoundPage();
    QWidget* CreateObjectsPage();
    QWidget* CreateNavigator(QWidget* parent);

    // Runs a handler guarded: an error becomes a message box.
    void Guard(const std::function<void()>& handler);
    // Writes value into field; true (and the project modified) when that
    // changed the record.
    bool Write(int32_t& field, int value);
    // A Boolean byte: any non-zero byte is on, so only a change of state
    // counts (and stores 0 or 1).
    bool WriteFlag(uint8_t& field, bool on);
    TWaveParam& SelectedWave();
    // The focus goes to the status bar after a click on a wave switch.
    void FocusStatusBar();
    // The record of the selected region as the water page's controls show
    // it (fields no control shows are taken from base).
    TWaveParam WaveFromControls(const TWaveParam& base) const;
    // Sets the weather controls from values, the handlers run once each.
    void ShowWeatherValues(int particles, int speed, int opacity, int wind, int length);
    void UpdateWeatherVisibility(int index);
    // The auto preview stops and starts again, so that the engine builds
    // the new weather overlay.
    void RestartAutoPreview();
    bool AutoViewOn() const;

    TfmStudio& W;
    std::unique_ptr<QWidget> FObjectsPage;  // Panel8, owned here, never in the window
};
