/*
 * Turns the tree of form objects into a window with its controls. Build makes the window and reads
 * its own properties, then BuildChildren and CreateControl call each other down the tree, so a
 * parent has its size before its children are made. The values of one object are gathered in a
 * TControlRead and applied together, because some depend on others. What needs other controls,
 * such as tab order and active pages, waits in lists until Finish. These lists and the picture
 * budget belong to the builder and are not reset, so each window needs a new builder.
 */
#include "TFormBuilder.h"

#include "BitmapImage.h"
#include "ComponentFromText.h"
#include "FormControlProperties.h"
#include "FormReader.h"
#include "FormValues.h"
#include "IniText.h"
#include "MyBevel.h"
#include "MyMemo.h"
#include "MyShape.h"
#include "TBitBtn.h"
#include "TCheckBox.h"
#include "TControlAligner.h"
#include "TEdit.h"
#include "TImage.h"
#include "TLabel.h"
#include "TPageControl.h"
#include "TPanel.h"
#include "TTabSheet.h"
#include "uMyButton.h"
#include "uOVPreview.h"
#include "uOVThumbnail2.h"
#include "WindowCaption.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace {

using initext::SameText;

// The classes a designed window may contain, with the size a new one has.
struct TControlClass {
    const char* Name;
    QSize DefaultSize;
    std::function<QWidget*(QWidget* parent)> Create;
    bool Container;  // may hold other controls
    bool Graphic;    // drawn on its parent, under the windowed controls
};

template <class T>
QWidget* Make(QWidget* parent) {
    return new T(parent);
}

const std::vector<TControlClass>& ControlClasses() {
    // Built once, on the first call, and kept for the life of the program, so the pointers
    // FindClass hands out into it stay valid. CreateControl needs each class here to derive from
    // TDesignedControl as well as from QWidget.
    static const std::vector<TControlClass> classes = {
        {"TLabel", {65, 13}, Make<TLabel>, false, true},
        {"TEdit", {121, 21}, Make<TEdit>, false, false},
        {"TMyShape", {65, 65}, Make<TMyShape>, false, true},
        {"TShape", {65, 65}, Make<TShape>, false, true},
        {"TButton", {75, 25}, Make<TButton>, false, false},
        {"TBitBtn", {75, 25}, Make<TBitBtn>, false, false},
        {"TMyButton", {75, 25}, Make<TMyButton>, false, true},
        {"TPanel", {185, 41}, Make<TPanel>, true, false},
        {"TMyBevel", {50, 50}, Make<TMyBevel>, false, true},
        {"TPageControl", {289, 193}, Make<TPageControl>, true, false},
        {"TImage", {105, 105}, Make<TImage>, false, true},
        {"TOVPreview", {105, 105}, Make<TOVPreview>, false, true},
        {"TOVThumbnail2", {350, 250}, Make<TOVThumbnail2>, false, false},
        {"TMyMemo", {185, 89}, Make<TMyMemo>, false, false},
        {"TCheckBox", {97, 17}, Make<TCheckBox>, false, false},
        {"TTabSheet", {281, 165}, Make<TTabSheet>, true, false},
    };
    return classes;
}

const TControlClass* FindClass(const std::string& name) {
    for (const TControlClass& c : ControlClasses())
        if (SameText(name, c.Name)) return &c;
    return nullptr;
}

// The casts follow inheritance, so a class derived from one of these counts as well. The Graphic
// column of the class table is not consulted: a new class drawn on its parent must be covered here
// to lie under the windowed controls.
bool IsGraphic(QWidget* w) {
    return qobject_cast<TLabel*>(w) || qobject_cast<TShape*>(w) || qobject_cast<TBevel*>(w) ||
           qobject_cast<TImage*>(w) || qobject_cast<TMyButton*>(w);
}

bool IsWindowClass(const std::string& name) { return SameText(name, "TForm") || SameText(name, "TfmOVCOnfigWindow"); }

// The font of a form text: MS Sans Serif, 11 pixels.
QFont DefaultFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    return font;
}

// Points to pixels at 96 dots per inch: 8 points are 10.67, rounded to 11 pixels. The sign is
// dropped, and 0 becomes 1 because Qt wants a pixel size above zero.
int FontPixelsFromSize(int64_t points) { return int(std::clamp(std::nearbyint(std::fabs(double(points)) * 96 / 72), 1.0, 1000.0)); }

int FontPixelsFromHeight(int64_t height) {
    // A negative height is the characters' own height; a positive one
    // includes the space above them (about a fifth).
    const double pixels = height < 0 ? double(-height) : std::nearbyint(double(height) / 1.2);
    // A height of -11 gives 11 pixels, and so does 13, as 13 / 1.2 is 10.83. Zero ends up as 1.
    return int(std::clamp(pixels, 1.0, 1000.0));
}

// Hints shown where ShowHint is on, or inherited from the parent.
void ApplyHints(QWidget* widget, bool parentShows) {
    // A widget that is no designed control, such as the plain one a page control keeps its pages
    // in, hands its parent's setting on unchanged.
    bool shows = parentShows;
    if (TDesignedControl* c = DesignedControl(widget)) {
        // The result also goes down to the children: a panel with its own ShowHint off silences
        // those children that follow their parent, even when the window shows hints.
        shows = c->ParentShowHint ? parentShows : c->ShowHint;
        if (shows && !c->Hint.isEmpty()) widget->setToolTip(ShortHint(c->Hint));
    }
    for (QObject* o : widget->children())
        if (o->isWidgetType() && !static_cast<QWidget*>(o)->isWindow()) ApplyHints(static_cast<QWidget*>(o), shows);
}

}  // namespace

// The window is held by the unique_ptr while it is filled, so an error thrown on the way destroys
// it together with the controls already placed in it. FWindow only borrows it, and must be set
// before the children are built because CreateControl counts and registers controls through it.
std::unique_ptr<TfmOVCOnfigWindow> TFormBuilder::Build(const TFormObject& root) {
    if (!IsWindowClass(root.ClassName))
        throw EFormReadError(root.Line, "The first object must be a window, not " + root.ClassName);
    auto window = std::make_unique<TfmOVCOnfigWindow>(FParent);
    FWindow = window.get();
    window->setObjectName(FromStored(root.Name));
    ReadWindow(root, *window);
    BuildChildren(root, window.get());
    Finish(*window);
    return window;
}

void TFormBuilder::ReadWindow(const TFormObject& root, TfmOVCOnfigWindow& window) {
    // Comes before the properties, since ApplyStyle starts from the widget's present font and
    // changes only what the text gave. The controls inherit the result.
    window.setFont(DefaultFont());
    TControlRead read;
    read.Bounds = QRect(QPoint(0, 0), window.size());
    // ReadStyle's answer is ignored here, so a window property that nobody knows is passed over
    // without an error. ShowHint is only noted, as the controls it affects do not exist yet.
    for (const TFormProperty& p : root.Properties) {
        const std::string& n = p.Name;
        if (SameText(n, "Caption")) SetWindowCaption(window, FormText(p));
        else if (SameText(n, "ClientWidth")) read.ClientWidth = FormSize(p);
        else if (SameText(n, "ClientHeight")) read.ClientHeight = FormSize(p);
        else if (SameText(n, "Width")) read.Bounds.setWidth(FormSize(p)), read.HasWidth = true;
        else if (SameText(n, "Height")) read.Bounds.setHeight(FormSize(p)), read.HasHeight = true;
        else if (SameText(n, "NoFrame")) window.NoFrame = FormBoolean(p);
        else if (SameText(n, "Sizeable")) window.Sizeable = FormBoolean(p);
        else if (SameText(n, "ShowButtons")) window.ShowButtons = FormBoolean(p);
        else if (SameText(n, "MaximizeButton")) window.MaximizeButton = FormBoolean(p);
        else if (SameText(n, "MinimizeButton")) window.MinimizeButton = FormBoolean(p);
        else if (SameText(n, "MaximizeOnShow")) window.MaximizeOnShow = FormBoolean(p);
        else if (SameText(n, "ShowHint")) FWindowShowHint = FormBoolean(p);
        else ReadStyle(p, read);
    }
    // A text without a client size gives the outer size: the frame of a
    // classic window (4 pixels each side, a 19-pixel caption) comes off.
    const bool frame = !window.NoFrame;
    // ClientWidth wins over Width, and each direction is decided by itself. With a frame, an outer
    // 408 x 327 becomes 400 x 300: 8 off the width, and 4 + 19 + 4 off the height. A size smaller
    // than the frame gives 0.
    const int clientWidth = read.ClientWidth.value_or(
        read.HasWidth ? std::max(0, read.Bounds.width() - (frame ? 8 : 0)) : TfmOVCOnfigWindow::kDefaultClientWidth);
    const int clientHeight = read.ClientHeight.value_or(
        read.HasHeight ? std::max(0, read.Bounds.height() - (frame ? 27 : 0)) : TfmOVCOnfigWindow::kDefaultClientHeight);
    // Every window is drawn whole (shown, or rendered as a thumbnail): one
    // larger than a screen can be is refused before anything of its size is.
    if (int64_t(clientWidth) * clientHeight > kMaxDesignedWindowPixels)
        throw EFormReadError(root.Line, "The window \"" + root.Name + "\" is " + std::to_string(clientWidth) + " x " +
                                            std::to_string(clientHeight) + " pixels: larger than a screen can be");
    window.resize(clientWidth, clientHeight);
    window.DesignedClientSize = QSize(clientWidth, clientHeight);
    // Filled in after reading, so that a colour from the text has precedence. A ParentColor left
    // on still makes ApplyStyle ignore it.
    if (!read.Color) read.Color = clBtnFace;
    ApplyStyle(&window, read, true);
}

// Makes the children in the order of the text, each with everything below it before the next.
// Every raise puts a control on top, so the windowed ones keep their order among themselves: edit
// A, label, panel B end up, from the bottom, as label, A, B. Tab sheets are left out because the
// page control shows one of them at a time.
void TFormBuilder::BuildChildren(const TFormObject& object, QWidget* container) {
    std::vector<QWidget*> made;
    for (const auto& child : object.Children) made.push_back(CreateControl(*child, container));
    // Controls drawn on their parent lie under the ones with windows of
    // their own, whatever their order.
    for (QWidget* w : made)
        if (!IsGraphic(w) && !qobject_cast<TTabSheet*>(w)) w->raise();
}

QWidget* TFormBuilder::CreateControl(const TFormObject& object, QWidget* container) {
    if (IsWindowClass(object.ClassName))
        throw EFormReadError(object.Line, "A window cannot lie inside another: " + object.Name);
    // The count is the window's and not the container's, so nesting controls does not get round
    // the limit. It is checked before the widget is made.
    if (FWindow->Components().size() >= kMaxDesignedControls)
        throw EFormReadError(object.Line, "A window may hold at most " + std::to_string(kMaxDesignedControls) + " controls");
    const TControlClass* cls = FindClass(object.ClassName);
    if (!cls) throw EFormReadError(object.Line, "Class " + object.ClassName + " not found");
    auto* pages = qobject_cast<TPageControl*>(container);
    const bool isSheet = SameText(object.ClassName, "TTabSheet");
    if (isSheet && !pages) throw EFormReadError(object.Line, "The tab sheet " + object.Name + " is not inside a page control");
    if (pages && !isSheet)
        throw EFormReadError(object.Line, "A page control holds tab sheets only, not " + object.ClassName);
    // A sheet starts without a parent because addTab puts it under the page control's inner
    // widget. The others belong to their container from the start.
    QWidget* widget = cls->Create(isSheet ? nullptr : container);
    // The tab exists before the sheet's properties are read, so that what belongs to the tab has a
    // place to go. Its text starts empty.
    if (isSheet) pages->addTab(widget, QString());
    widget->setObjectName(FromStored(object.Name));
    // Must precede ReadControl, which starts from the widget's geometry: a TEdit without a Height
    // stays 21 pixels high.
    widget->resize(cls->DefaultSize);
    FWindow->AddComponent(widget);
    ReadControl(object, widget);
    if (!object.Children.empty() && !cls->Container)
        throw EFormReadError(object.Children.front()->Line, object.ClassName + " cannot hold other controls");
    if (cls->Container) FWindow->Aligner().Watch(widget);
    // Runs after ReadControl has settled this control's bounds, because each child records the
    // size of its parent as its designed parent size.
    BuildChildren(object, widget);
    return widget;
}

void TFormBuilder::ReadControl(const TFormObject& object, QWidget* widget) {
    // The cast gives nullptr for a widget that is no designed control, so this line relies on the
    // class table holding designed controls only.
    TDesignedControl& control = *DesignedControl(widget);
    TControlRead read;
    read.Bounds = widget->geometry();
    // ReadCommon has the first say; the class's own reader sees only the names it refuses. The
    // picture budget is shared by all controls of the window.
    for (const TFormProperty& p : object.Properties)
        if (!ReadCommon(p, widget, control, read)) ReadOwnProperty(widget, p, read, FPictures);
    // The style goes on before the bounds: a new font makes an auto-sized label change its own
    // geometry, and the bounds from the text then replace that. A sheet gets no bounds, since its
    // page control fits it to the place of the pages.
    ApplyStyle(widget, read, false);
    if (!qobject_cast<TTabSheet*>(widget)) widget->setGeometry(read.Bounds);
    FinishOwnProperties(widget, read);
    // Both are put off to Finish: the order needs the sibling controls, and the active page needs
    // sheets that are made only after this method returns.
    if (read.TabOrder) FTabOrders.emplace_back(widget, *read.TabOrder);
    if (!read.ActivePage.empty()) FActivePages.emplace_back(widget, read.ActivePage);
    QWidget* parent = widget->parentWidget();
    // Taken from the widget and not from read.Bounds, because the steps above may have given it
    // another size.
    control.DesignedBounds = widget->geometry();
    // The parent of a tab sheet is the page control's plain inner widget, which is no designed
    // control, so there the whole size counts.
    if (TDesignedControl* p = parent ? DesignedControl(parent) : nullptr)
        control.DesignedParentSize = p->ChildArea().size();
    else if (parent)
        control.DesignedParentSize = parent->size();
}

// Takes one property and returns true when the name was known. Simple values go straight to the
// widget or control, while those that depend on others wait in read. The name lists for Align and
// Anchors must keep the order of TAlign and of the TAnchor bits, as the results are cast: alRight,
// at position 4, is TAlign::Right. ShowHint switches ParentShowHint off, so the later of the two
// in the text decides.
bool TFormBuilder::ReadCommon(const TFormProperty& p, QWidget* widget, TDesignedControl& control, TControlRead& read) {
    if (ReadStyle(p, read)) return true;
    const std::string& n = p.Name;
    // moveLeft and moveTop keep the size, and setWidth and setHeight keep the corner, so the four
    // may come in any order.
    if (SameText(n, "Left")) read.Bounds.moveLeft(FormCoordinate(p));
    else if (SameText(n, "Top")) read.Bounds.moveTop(FormCoordinate(p));
    else if (SameText(n, "Width")) read.Bounds.setWidth(FormSize(p));
    else if (SameText(n, "Height")) read.Bounds.setHeight(FormSize(p));
    else if (SameText(n, "Align"))
        control.Align = TAlign(FormEnum(p, {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"}));
    else if (SameText(n, "Anchors")) control.Anchors = TAnchors(FormSetBits(p, {"akLeft", "akTop", "akRight", "akBottom"}));
    else if (SameText(n, "Visible")) widget->setVisible(FormBoolean(p));
    else if (SameText(n, "Enabled")) widget->setEnabled(FormBoolean(p));
    else if (SameText(n, "Tag")) control.Tag = FormInt32(p);
    else if (SameText(n, "Hint")) control.Hint = FormText(p);
    else if (SameText(n, "ShowHint")) control.ShowHint = FormBoolean(p), control.ParentShowHint = false;
    else if (SameText(n, "ParentShowHint")) control.ParentShowHint = FormBoolean(p);
    else if (SameText(n, "Cursor")) {
        Qt::CursorShape shape = Qt::ArrowCursor;
        if (FormCursor(p, shape)) widget->setCursor(shape);
    } else if (SameText(n, "TabOrder")) read.TabOrder = int(std::clamp<int64_t>(FormInteger(p), -1, 1 << 20));
    else if (SameText(n, "TabStop")) {
        // Only a TabStop that is off has an effect; one that is on leaves the class's own focus
        // policy, and so does not make a label focusable.
        if (!FormBoolean(p)) widget->setFocusPolicy(Qt::NoFocus);
    } else
        return false;
    return true;
}

// The order in the text matters: a colour or font value switches the parent's one off, but a
// ParentColor or ParentFont that follows can switch it on again, and ApplyStyle then leaves the
// value out.
bool TFormBuilder::ReadStyle(const TFormProperty& p, TControlRead& read) {
    const std::string& n = p.Name;
    if (SameText(n, "Color")) read.Color = FormColor(p), read.ParentColor = false;
    else if (SameText(n, "ParentColor")) read.ParentColor = FormBoolean(p);
    else if (SameText(n, "ParentFont")) read.ParentFont = FormBoolean(p);
    else if (SameText(n, "Font.Name")) read.FontName = FormString(p), read.ParentFont = false;
    else if (SameText(n, "Font.Height")) read.FontPixels = FontPixelsFromHeight(FormInteger(p)), read.ParentFont = false;
    else if (SameText(n, "Font.Size")) read.FontPixels = FontPixelsFromSize(FormInteger(p)), read.ParentFont = false;
    else if (SameText(n, "Font.Style"))
        read.FontStyle = FormSetBits(p, {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}), read.ParentFont = false;
    else if (SameText(n, "Font.Color")) read.FontColor = FormColor(p), read.ParentFont = false;
    else
        return false;
    return true;
}

void TFormBuilder::ApplyStyle(QWidget* widget, const TControlRead& read, bool isWindow) {
    // ParentFont starts as true, so a window without font properties would be skipped but for
    // isWindow. Parts of the font that were not read stay as inherited.
    if (!read.ParentFont || isWindow) {
        QFont font = widget->font();
        if (read.FontName) font.setFamily(FromStored(*read.FontName));
        if (read.FontPixels) font.setPixelSize(*read.FontPixels);
        if (read.FontStyle) {
            // The bits follow the order of names in ReadStyle: bold with underline is 1 + 4 = 5.
            // An empty set is still a value and turns all four off.
            font.setBold(*read.FontStyle & 1);
            font.setItalic(*read.FontStyle & 2);
            font.setUnderline(*read.FontStyle & 4);
            font.setStrikeOut(*read.FontStyle & 8);
        }
        widget->setFont(font);
    }
    // Only the roles set here are the widget's own; the others still come
    // from its parent.
    QPalette palette;
    bool paletteSet = false;
    if (read.FontColor && (!read.ParentFont || isWindow)) {
        const QColor c = ToQColor(*read.FontColor);
        // The disabled group is left out, so a disabled control keeps the text colours it would
        // have had anyway.
        if (c.isValid())
            for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
                for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                    palette.setColor(group, role, c);
        paletteSet = true;
    }
    // Colour: the class decides where it goes (a background, a text box's
    // base, the grid's own); without one the class's default or the
    // parent's colour shows.
    std::optional<TColor> color = read.ParentColor ? std::nullopt : read.Color;
    // A panel that says nothing about colour gets the button face; otherwise it would inherit the
    // colour of a coloured window.
    if (!color && !read.ParentColor && qobject_cast<TPanel*>(widget)) color = clBtnFace;
    if (color) {
        const QColor c = ToQColor(*color);
        if (auto* grid = qobject_cast<TOVThumbnail2*>(widget)) {
            grid->SetColor(*color);
        } else if (c.isValid() && (qobject_cast<TEdit*>(widget) || qobject_cast<TMyMemo*>(widget))) {
            palette.setColor(QPalette::Base, c);
            paletteSet = true;
        } else if (c.isValid() && (isWindow || qobject_cast<TPanel*>(widget) || qobject_cast<TLabel*>(widget) ||
                                   qobject_cast<TCheckBox*>(widget))) {
            palette.setColor(QPalette::Window, c);
            paletteSet = true;
            // Qt fills these from the palette. A label needs no such help, as it fills its
            // rectangle itself when it is not transparent.
            if (isWindow || qobject_cast<TCheckBox*>(widget)) widget->setAutoFillBackground(true);
        }
    }
    if (paletteSet) widget->setPalette(palette);
}

void TFormBuilder::Finish(TfmOVCOnfigWindow& window) {
    for (const auto& [widget, name] : FActivePages) {
        // The cast is unchecked, so ActivePage may be set for page controls only. A name that
        // matches no sheet leaves the current page alone.
        auto* pages = static_cast<TPageControl*>(widget);
        for (int i = 0; i < pages->count(); ++i)
            if (pages->widget(i)->objectName().compare(FromStored(name), Qt::CaseInsensitive) == 0)
                pages->setCurrentIndex(i);
    }
    // Tab order: per parent, by TabOrder.
    std::stable_sort(FTabOrders.begin(), FTabOrders.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    // Remembers the last control chained under each parent, so one sorted list serves them all.
    // Window controls A (0) and B (1) and panel controls C (0) and D (1), sorted as A, C, B, D,
    // give the chains A to B and C to D. Equal numbers keep their reading order, and negative ones
    // are left out.
    std::map<QWidget*, QWidget*> lastOfParent;
    for (const auto& [widget, order] : FTabOrders) {
        if (order < 0) continue;
        QWidget*& last = lastOfParent[widget->parentWidget()];
        if (last) QWidget::setTabOrder(last, widget);
        last = widget;
    }
    ApplyHints(&window, FWindowShowHint);
    // Comes last, when every control exists and has its designed bounds and anchors.
    window.Realign();
}
