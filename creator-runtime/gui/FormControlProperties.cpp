/*
 * Applies the properties read from a form to the widgets built for it. ReadOwnProperty picks a
 * reader by the widget's class, and the reader either applies the property and returns true or
 * returns false for a name it does not handle. Values that depend on other properties, which may
 * come in any order, are collected in TControlRead, so FinishOwnProperties has to run after the
 * control's last property. Pictures go through FormPictureImage, which charges each one to a pixel
 * budget shared by the caller's controls.
 */
#include "FormControlProperties.h"

#include "BitmapImage.h"
#include "FormPicture.h"
#include "FormValues.h"
#include "IniText.h"
#include "MyMemo.h"
#include "FormReader.h"
#include "PictureLimits.h"
#include "PictureLoader.h"
#include "TBevel.h"
#include "TBitBtn.h"
#include "TCheckBox.h"
#include "TEdit.h"
#include "TFormBuilder.h"
#include "TImage.h"
#include "TLabel.h"
#include "TPageControl.h"
#include "TPanel.h"
#include "TShape.h"
#include "TTabSheet.h"
#include "TextCodec.h"
#include "uMyButton.h"
#include "uOVThumbnail2.h"

#include <QApplication>
#include <QStyle>
#include <exception>
#include <new>

namespace {

using initext::SameText;

bool Is(const TFormProperty& p, const char* name) { return SameText(p.Name, name); }

// FormEnum gives the position of the value in the list of names, and that position indexes the
// table. Both lists must therefore keep the same order: taRightJustify is 1 and picks AlignRight.
Qt::Alignment HorizontalAlignment(const TFormProperty& p) {
    static const Qt::Alignment kinds[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    return kinds[FormEnum(p, {"taLeftJustify", "taRightJustify", "taCenter"})];
}

// The layout is cast straight from its position in the name list, so the names must follow the
// order of TTextLayout. The label's bounds are adjusted later, in FinishOwnProperties, when
// caption, wrapping and the rest are known.
bool ReadLabel(TLabel& w, const TFormProperty& p) {
    if (Is(p, "Caption")) w.SetCaption(FormMarkedText(p));
    else if (Is(p, "Alignment")) w.SetAlignment(HorizontalAlignment(p));
    else if (Is(p, "Layout")) w.SetLayout(TLabel::TTextLayout(FormEnum(p, {"tlTop", "tlCenter", "tlBottom"})));
    else if (Is(p, "AutoSize")) w.SetAutoSize(FormBoolean(p));
    else if (Is(p, "WordWrap")) w.SetWordWrap(FormBoolean(p));
    else if (Is(p, "Transparent")) w.SetTransparent(FormBoolean(p));
    else if (Is(p, "ShowAccelChar")) w.SetShowAccelChar(FormBoolean(p));
    else return false;
    return true;
}

bool ReadPanel(TPanel& w, const TFormProperty& p) {
    // A lambda, so that the value is read as a bevel name only once a bevel property has matched.
    const auto cut = [&] { return TPanel::TBevelCut(FormEnum(p, {"bvNone", "bvLowered", "bvRaised", "bvSpace"})); };
    if (Is(p, "Caption")) w.SetCaption(FormCaption(p));
    else if (Is(p, "Alignment"))
        w.SetAlignment(HorizontalAlignment(p) | (w.Alignment() & Qt::AlignVertical_Mask));
    else if (Is(p, "VerticalAlignment")) {
        static const Qt::Alignment kinds[] = {Qt::AlignTop, Qt::AlignBottom, Qt::AlignVCenter};
        // Both alignments live in one Qt value, so each branch masks out its own half and keeps
        // the other. A panel centred horizontally that reads taAlignBottom ends as AlignHCenter
        // with AlignBottom, whichever of the two properties came first.
        w.SetAlignment((w.Alignment() & Qt::AlignHorizontal_Mask) |
                       kinds[FormEnum(p, {"taAlignTop", "taAlignBottom", "taVerticalCenter"})]);
    } else if (Is(p, "BevelInner")) w.SetBevelInner(cut());
    else if (Is(p, "BevelOuter")) w.SetBevelOuter(cut());
    else if (Is(p, "BevelWidth")) w.SetBevelWidth(int(FormSize(p)));
    else if (Is(p, "BorderWidth")) w.SetBorderWidth(int(FormSize(p)));
    else return false;
    return true;
}

bool ReadShape(TShape& w, const TFormProperty& p) {
    if (Is(p, "Shape")) {
        w.SetShape(TShape::TShapeType(
            FormEnum(p, {"stRectangle", "stSquare", "stRoundRect", "stRoundSquare", "stEllipse", "stCircle"})));
    } else if (Is(p, "Brush.Color")) {
        // Brush and pen are set as a whole, so each branch takes a copy, changes one member and
        // hands it back. Building a new one instead would lose the colour, style or width read
        // earlier.
        TShape::TBrush b = w.Brush();
        b.Color = FormColor(p);
        w.SetBrush(b);
    } else if (Is(p, "Brush.Style")) {
        static const Qt::BrushStyle kinds[] = {Qt::SolidPattern, Qt::NoBrush,     Qt::HorPattern,  Qt::VerPattern,
                                               Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        TShape::TBrush b = w.Brush();
        b.Style = kinds[FormEnum(p, {"bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal", "bsBDiagonal",
                                     "bsCross", "bsDiagCross"})];
        w.SetBrush(b);
    } else if (Is(p, "Pen.Color")) {
        TShape::TPen pen = w.Pen();
        pen.Color = FormColor(p);
        w.SetPen(pen);
    } else if (Is(p, "Pen.Width")) {
        TShape::TPen pen = w.Pen();
        pen.Width = FormSize(p);
        w.SetPen(pen);
    } else if (Is(p, "Pen.Style")) {
        // Qt has no pen style for psInsideFrame, so the last entry draws it as a solid line. The
        // order follows the names below, not Qt's own numbering.
        static const Qt::PenStyle kinds[] = {Qt::SolidLine,      Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                             Qt::DashDotDotLine, Qt::NoPen,    Qt::SolidLine};
        TShape::TPen pen = w.Pen();
        pen.Style =
            kinds[FormEnum(p, {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame"})];
        w.SetPen(pen);
    } else {
        return false;
    }
    return true;
}

bool ReadBevel(TBevel& w, const TFormProperty& p) {
    if (Is(p, "Shape"))
        w.SetShape(TBevel::TBevelShape(
            FormEnum(p, {"bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine", "bsRightLine", "bsSpacer"})));
    else if (Is(p, "Style")) w.SetStyle(TBevel::TBevelStyle(FormEnum(p, {"bsLowered", "bsRaised"})));
    else return false;
    return true;
}

// A picture that is empty or cannot be read leaves the image control as it was. The property still
// counts as handled, so the result is true.
bool ReadImage(TImage& w, const TFormProperty& p, TPictureBudget& budget) {
    if (Is(p, "Picture.Data")) {
        QImage image;
        bool bitmap = false;
        if (FormPictureImage(p, w, budget, image, bitmap)) w.SetPicture(image, bitmap);
    } else if (Is(p, "Stretch")) w.SetStretch(FormBoolean(p));
    else if (Is(p, "Center")) w.SetCenter(FormBoolean(p));
    else if (Is(p, "Proportional")) w.SetProportional(FormBoolean(p));
    else if (Is(p, "Transparent")) w.SetTransparent(FormBoolean(p));
    else if (Is(p, "AutoSize")) w.SetAutoSize(FormBoolean(p));
    else return false;
    return true;
}

bool ReadMyButton(TMyButton& w, const TFormProperty& p, TControlRead& read, TPictureBudget& budget) {
    QImage image;
    bool bitmap = false;
    // Unlike an image control, the button's setter is called even when there is no usable picture,
    // and then gets a null image. The reference returned is to the local image above, so it is
    // valid only until this function returns.
    const auto picture = [&]() -> const QImage& {
        if (!FormPictureImage(p, w, budget, image, bitmap)) image = QImage();
        return image;
    };
    if (Is(p, "ButtonUp.Data")) w.SetButtonUp(picture());
    else if (Is(p, "ButtonDown.Data")) w.SetButtonDown(picture());
    else if (Is(p, "ButtonOver.Data")) w.SetButtonOver(picture());
    else if (Is(p, "ButtonDisable.Data")) w.SetButtonDisable(picture());
    else if (Is(p, "AutoSize")) w.SetAutoSize(FormBoolean(p));
    else if (Is(p, "Down")) read.Down = FormBoolean(p);
    else if (Is(p, "AllowDown")) w.SetAllowDown(FormBoolean(p));
    else if (Is(p, "ShowCaption")) w.SetShowCaption(FormBoolean(p));
    else if (Is(p, "Transparent")) w.SetTransparent(FormBoolean(p));
    else if (Is(p, "Caption")) w.SetCaption(FormCaption(p));
    else return false;
    return true;
}

// Each branch translates one form property into its QLineEdit counterpart.
bool ReadEdit(TEdit& w, const TFormProperty& p) {
    if (Is(p, "Text")) w.setText(FormText(p));
    else if (Is(p, "ReadOnly")) w.setReadOnly(FormBoolean(p));
    else if (Is(p, "MaxLength")) {
        // Zero, negative and too large lengths all become 32767, the line edit's usual limit: 50
        // stays 50, while 0 and 40000 give 32767. The comparison is made in 64 bits, before the
        // value is narrowed to int.
        const int64_t n = FormInteger(p);
        w.setMaxLength(n > 0 && n < 32767 ? int(n) : 32767);
    } else if (Is(p, "PasswordChar")) {
        // A form can write "no password character" as an empty string or as a single NUL, and both
        // show plain text. With other values the field is masked, but with the mask character of
        // the widget style, not the one in the form.
        const std::string c = FormString(p);
        w.setEchoMode(c.empty() || c == std::string(1, '\0') ? QLineEdit::Normal : QLineEdit::Password);
    } else if (Is(p, "BorderStyle")) w.setFrame(FormEnum(p, {"bsNone", "bsSingle"}) == 1);
    else if (Is(p, "Alignment")) w.setAlignment(HorizontalAlignment(p) | Qt::AlignVCenter);
    else return false;
    return true;
}

// WantTabs is the reverse of Qt's setting: a memo that wants tabs must not let the Tab key change
// the focus.
bool ReadMemo(TMyMemo& w, const TFormProperty& p) {
    if (Is(p, "Text")) w.SetText(FormString(p));
    else if (Is(p, "Lines.Strings")) w.SetLines(FormStringList(p));
    else if (Is(p, "ReadOnly")) w.setReadOnly(FormBoolean(p));
    else if (Is(p, "ScrollBars")) {
        // The position doubles as a pair of bits: ssHorizontal is 1, ssVertical is 2 and ssBoth is
        // 3, which sets both. Reordering the names would break the tests below.
        const int bars = FormEnum(p, {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"});
        w.setHorizontalScrollBarPolicy(bars & 1 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        w.setVerticalScrollBarPolicy(bars & 2 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        // Wrapped lines never run past the right edge, so a horizontal bar needs wrapping off.
        // WordWrap sets the same mode, so the later of the two properties decides.
        if (bars & 1) w.setLineWrapMode(QPlainTextEdit::NoWrap);
    } else if (Is(p, "WordWrap")) w.setLineWrapMode(FormBoolean(p) ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    else if (Is(p, "WantTabs")) w.setTabChangesFocus(!FormBoolean(p));
    else if (Is(p, "BorderStyle")) w.setFrameStyle(FormEnum(p, {"bsNone", "bsSingle"}) == 1 ? QFrame::StyledPanel | QFrame::Sunken : QFrame::NoFrame);
    else return false;
    return true;
}

// The two flags record that the form gave a caption or a modal result itself, even an empty or
// zero one, so that ApplyBitBtnKind does not replace it. ReadBitBtn ends here too for the
// properties it shares with plain buttons.
bool ReadButton(TButton& w, const TFormProperty& p, TControlRead& read) {
    if (Is(p, "Caption")) w.setText(FormCaption(p)), read.HasCaption = true;
    else if (Is(p, "Default")) w.setDefault(FormBoolean(p));
    else if (Is(p, "Cancel")) w.Cancel = FormBoolean(p);
    else if (Is(p, "ModalResult")) w.ModalResult = FormInt32(p), read.HasModalResult = true;
    else return false;
    return true;
}

// Kind is only noted, because a caption, modal result or glyph may still follow it and must win
// over the standard ones. NumGlyphs is held to 1 to 4 before it is narrowed to int, so 0 becomes 1
// and 9 becomes 4.
bool ReadBitBtn(TBitBtn& w, const TFormProperty& p, TControlRead& read, TPictureBudget& budget) {
    if (Is(p, "Glyph.Data")) {
        QImage image;
        bool bitmap = false;
        if (FormPictureImage(p, w, budget, image, bitmap)) w.SetGlyph(image);
    } else if (Is(p, "NumGlyphs")) w.SetNumGlyphs(int(std::clamp<int64_t>(FormInteger(p), 1, 4)));
    else if (Is(p, "Kind"))
        read.BitBtnKind = FormEnum(p, {"bkCustom", "bkOK", "bkCancel", "bkHelp", "bkYes", "bkNo", "bkClose", "bkAbort",
                                       "bkRetry", "bkIgnore", "bkAll"});
    else return ReadButton(w, p, read);
    return true;
}

// The caption, modal result and picture a standard kind of bit button has.
void ApplyBitBtnKind(TBitBtn& w, int kind, const TControlRead& read) {
    struct TKind {
        const char* Caption;
        int32_t Result;
        QStyle::StandardPixmap Icon;
    };
    // Indexed by the position of the name in ReadBitBtn's Kind list, so both must change together.
    // bkYes is 4, which gives the caption "&Yes" and the result 6.
    static const TKind kinds[] = {
        {"", 0, QStyle::SP_CustomBase},
        {"OK", 1, QStyle::SP_DialogOkButton},
        {"Cancel", 2, QStyle::SP_DialogCancelButton},
        {"&Help", 0, QStyle::SP_DialogHelpButton},
        {"&Yes", 6, QStyle::SP_DialogYesButton},
        {"&No", 7, QStyle::SP_DialogNoButton},
        {"&Close", 2, QStyle::SP_DialogCloseButton},
        {"Abort", 3, QStyle::SP_DialogAbortButton},
        {"&Retry", 4, QStyle::SP_DialogRetryButton},
        {"&Ignore", 5, QStyle::SP_DialogIgnoreButton},
        {"&All", 8, QStyle::SP_DialogYesToAllButton},
    };
    // bkCustom, at 0, has no standard looks, and the button stays as the form described it.
    if (kind <= 0 || kind >= int(std::size(kinds))) return;
    const TKind& k = kinds[kind];
    if (!read.HasCaption) w.setText(QString::fromLatin1(k.Caption));
    if (!read.HasModalResult) w.ModalResult = k.Result;
    // OK and Yes become the default button; Cancel and No, in the line below, become the cancel
    // button.
    if (kind == 1 || kind == 4) w.setDefault(true);
    if (kind == 2 || kind == 5) w.Cancel = true;
    // A glyph loaded from the form takes precedence over the standard icon.
    if (w.Glyph().isNull()) w.setIcon(w.style()->standardIcon(k.Icon, nullptr, &w));
}

bool ReadCheckBox(TCheckBox& w, const TFormProperty& p) {
    if (Is(p, "Caption")) w.setText(FormCaption(p));
    else if (Is(p, "Checked")) w.setChecked(FormBoolean(p));
    else if (Is(p, "AllowGrayed")) w.setTristate(FormBoolean(p));
    else if (Is(p, "State")) {
        // A table and not a cast, because Qt numbers the partly checked state 1 and the checked
        // one 2, while the form's names have them the other way round.
        static const Qt::CheckState kinds[] = {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked};
        const Qt::CheckState state = kinds[FormEnum(p, {"cbUnchecked", "cbChecked", "cbGrayed"})];
        // A grayed box gets its third state even when the form has no AllowGrayed.
        if (state == Qt::PartiallyChecked) w.setTristate(true);
        w.setCheckState(state);
    } else if (Is(p, "Alignment")) {
        // The caption on the left of the box or (as usual) on its right.
        w.setLayoutDirection(FormEnum(p, {"taLeftJustify", "taRightJustify"}) == 0 ? Qt::RightToLeft : Qt::LeftToRight);
    } else return false;
    return true;
}

// The active page is kept in read as a name and nothing is selected here: in a form, the pages
// come after the page control's own properties.
bool ReadPageControl(TPageControl& w, const TFormProperty& p, TControlRead& read) {
    if (Is(p, "ActivePage")) read.ActivePage = FormString(p);
    else if (Is(p, "TabPosition")) {
        static const QTabWidget::TabPosition kinds[] = {QTabWidget::North, QTabWidget::South, QTabWidget::West,
                                                        QTabWidget::East};
        w.setTabPosition(kinds[FormEnum(p, {"tpTop", "tpBottom", "tpLeft", "tpRight"})]);
    } else return false;
    return true;
}

bool ReadTabSheet(TTabSheet& w, const TFormProperty& p) {
    // A page lies in its page control's stack of pages.
    auto* pages = qobject_cast<TPageControl*>(w.parentWidget() ? w.parentWidget()->parentWidget() : nullptr);
    // The index is -1 while the sheet is not in a page control. Caption and visibility are then
    // still stored on the sheet, and only the tab itself is left alone.
    const int index = pages ? pages->indexOf(&w) : -1;
    if (Is(p, "Caption")) {
        w.Caption = FormCaption(p);
        if (index >= 0) pages->setTabText(index, w.Caption);
    } else if (Is(p, "TabVisible")) {
        w.TabVisible = FormBoolean(p);
        if (index >= 0) pages->setTabVisible(index, w.TabVisible);
    } else return false;
    return true;
}

// The border style and Ctl3D are gathered in read because SetBorder takes them together, which
// FinishOwnProperties does once both have had their chance to appear.
bool ReadThumbnail(TOVThumbnail2& w, const TFormProperty& p, TControlRead& read) {
    // Clamped in 64 bits before the narrowing, so a huge number cannot wrap round to a small or
    // negative side. A width of 0 becomes 1.
    if (Is(p, "PictureWidth")) w.SetPictureWidth(int(std::clamp<int64_t>(FormInteger(p), 1, TOVThumbnail2::kMaxPictureSide)));
    else if (Is(p, "PictureHeight")) w.SetPictureHeight(int(std::clamp<int64_t>(FormInteger(p), 1, TOVThumbnail2::kMaxPictureSide)));
    else if (Is(p, "ShowCheckBox")) w.SetShowCheckBox(FormBoolean(p));
    else if (Is(p, "ShowTitle")) w.SetShowTitle(FormBoolean(p));
    else if (Is(p, "MultiRows")) w.SetMultiRows(FormBoolean(p));
    else if (Is(p, "DefaultColWidth")) w.SetDefaultColWidth(FormSize(p));
    else if (Is(p, "DefaultRowHeight")) w.SetDefaultRowHeight(FormSize(p));
    else if (Is(p, "BorderStyle")) read.GridBorder = FormEnum(p, {"bsNone", "bsSingle"}) == 1;
    else if (Is(p, "Ctl3D")) read.GridCtl3D = FormBoolean(p);
    else return false;
    return true;
}

}  // namespace

// There are three outcomes. True means that image holds the picture and the budget has been
// charged; false means no usable picture, with image null and the budget untouched. A picture that
// is too large or does not fit in memory raises EFormReadError with the property's line, which
// ends the read instead of skipping the picture.
bool FormPictureImage(const TFormProperty& p, const QWidget& control, TPictureBudget& budget, QImage& image,
                      bool& bitmap) {
    if (p.Value.Kind != TFormValue::Binary) RaiseInvalidValue(p);
    // Emptied before the first return, so that a false result does not leave the caller with an
    // earlier picture.
    image = QImage();
    if (p.Value.Bytes.empty()) return false;
    const std::string name = ShownText(control.objectName().toStdString());
    // Shared by the two places where memory can run out: the load, which throws, and the copy,
    // which gives a null image.
    const auto noMemory = [&] {
        return EFormReadError(p.Line, "There is not enough memory for the picture of \"" + name + "\"");
    };
    TBitmap32 picture;
    try {
        // The pixels still left are handed in as the limit, so the pictures loaded earlier reduce
        // what this one may take.
        LoadFormPicture(p.Value.Bytes, picture, budget.PixelsLeft, &bitmap);
    } catch (const EPictureTooLarge& e) {
        // Refused before anything of its size was made.
        const bool alone = e.Width() > kMaxPictureSide || e.Height() > kMaxPictureSide ||
                           e.Width() * e.Height() > kMaxDesignedWindowPixels;
        // The wording depends on whether the picture breaks a limit by itself. If it would fit
        // alone, the message names the window's other pictures as part of the cause, since they
        // have used up the budget.
        throw EFormReadError(p.Line, "The picture of \"" + name + "\" is " + std::to_string(e.Width()) + " x " +
                                         std::to_string(e.Height()) + " pixels: " +
                                         (alone ? "more than a designed window can show"
                                                : "with the window's other pictures, more than a designed window can show"));
    } catch (const std::bad_alloc&) {
        throw noMemory();
    } catch (const EOrvaneError&) {
        return false;  // damaged or of a kind this system does not read
    }
    // The bitmap is local and is gone when this function returns, so the image needs pixels of its
    // own.
    image = WrapBitmap(picture).copy();
    // QImage reports a failed allocation as a null image and not as an exception, so the handlers
    // above would not notice it.
    if (image.isNull()) throw noMemory();
    // Charged only after everything has succeeded. An 800 x 600 picture takes 480,000 pixels; the
    // cast makes the product 64 bits wide.
    budget.PixelsLeft -= int64_t(picture.Width()) * picture.Height();
    return true;
}

// The widget's class alone decides the reader: once a cast succeeds, that reader's answer is final
// and no later class is tried.
bool ReadOwnProperty(QWidget* widget, const TFormProperty& p, TControlRead& read, TPictureBudget& budget) {
    if (auto* w = qobject_cast<TLabel*>(widget)) return ReadLabel(*w, p);
    if (auto* w = qobject_cast<TPanel*>(widget)) return ReadPanel(*w, p);
    if (auto* w = qobject_cast<TShape*>(widget)) return ReadShape(*w, p);
    if (auto* w = qobject_cast<TBevel*>(widget)) return ReadBevel(*w, p);
    if (auto* w = qobject_cast<TImage*>(widget)) return ReadImage(*w, p, budget);
    if (auto* w = qobject_cast<TMyButton*>(widget)) return ReadMyButton(*w, p, read, budget);
    if (auto* w = qobject_cast<TEdit*>(widget)) return ReadEdit(*w, p);
    if (auto* w = qobject_cast<TMyMemo*>(widget)) return ReadMemo(*w, p);
    // Must stand before TButton: a bit button is also a TButton, and the plain reader would turn
    // down its glyph, glyph count and kind.
    if (auto* w = qobject_cast<TBitBtn*>(widget)) return ReadBitBtn(*w, p, read, budget);
    if (auto* w = qobject_cast<TButton*>(widget)) return ReadButton(*w, p, read);
    if (auto* w = qobject_cast<TCheckBox*>(widget)) return ReadCheckBox(*w, p);
    if (auto* w = qobject_cast<TPageControl*>(widget)) return ReadPageControl(*w, p, read);
    if (auto* w = qobject_cast<TTabSheet*>(widget)) return ReadTabSheet(*w, p);
    if (auto* w = qobject_cast<TOVThumbnail2*>(widget)) return ReadThumbnail(*w, p, read);
    // A class without a reader here gives the same answer as a property that a reader does not
    // know.
    return false;
}

// Works from the finished state of the widget, so calling it before the last property could size
// or label the control from incomplete values.
void FinishOwnProperties(QWidget* widget, const TControlRead& read) {
    if (auto* w = qobject_cast<TLabel*>(widget)) w->AdjustBounds();
    // A picture's size wins over the bounds read.
    if (auto* w = qobject_cast<TImage*>(widget)) w->SetAutoSize(w->AutoSize());
    // Setting AutoSize to the value it already has looks idle, but applies it again now that all
    // the button's pictures are known.
    if (auto* w = qobject_cast<TMyButton*>(widget)) w->SetAutoSize(w->AutoSize());
    // Down is optional: without it in the form, the button's state is not touched.
    if (auto* w = qobject_cast<TMyButton*>(widget); w && read.Down) w->SetDown(*read.Down);
    // The flags in read are complete only now, so the kind fills in just what the form left out.
    if (auto* w = qobject_cast<TBitBtn*>(widget); w && read.BitBtnKind) ApplyBitBtnKind(*w, *read.BitBtnKind, read);
    if (auto* w = qobject_cast<TOVThumbnail2*>(widget)) w->SetBorder(read.GridBorder, read.GridCtl3D);
}
