/*
 * Builds a row of formatting controls and ties them to one QTextEdit in both directions. A click
 * or choice goes to a handler that changes the editor's text format or paragraphs, and the
 * editor's cursor and format signals come back to MirrorSelection, which sets the controls to
 * match. FEditor links the two: it is null until Bind, and until then no handler changes anything.
 * Mirroring must not fire the handlers again, so it relies on setChecked and setEditText not
 * emitting the signals connected here, and blocks those of the font boxes.
 */
#include "TRichTextToolBar.h"

#include "BitmapImage.h"
#include "MessageBoxes.h"
#include "RichTextDocument.h"
#include "Rounding.h"
#include "uCreatorTools.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QFontComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextList>
#include <QToolButton>
#include <functional>

namespace {

constexpr int kGlyph = 16;
const QColor kInk(40, 48, 64);

// The pixmap starts transparent, so the button's own background shows wherever draw paints
// nothing.
QIcon DrawnIcon(const std::function<void(QPainter&)>& draw) {
    QPixmap pixmap(kGlyph, kGlyph);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    draw(p);
    return QIcon(pixmap);
}

// An open folder.
QIcon OpenIcon() {
    return DrawnIcon([](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QColor(150, 110, 20));
        p.setBrush(QColor(240, 200, 90));
        // The half-pixel coordinates centre the one-pixel pen on whole pixels, which keeps the
        // edges sharp under antialiasing.
        p.drawRect(QRectF(1.5, 4.5, 12, 9));
        p.drawRect(QRectF(1.5, 3.5, 5, 2));
        p.setBrush(QColor(252, 226, 130));
        const QPointF flap[] = {{3.5, 7.5}, {15.5, 7.5}, {13.5, 13.5}, {1.5, 13.5}};
        p.drawPolygon(flap, 4);
    });
}

// Four lines of text set left (0), centred (1) or right (2).
QIcon AlignIcon(int tag) {
    return DrawnIcon([tag](QPainter& p) {
        const int lengths[] = {12, 8, 12, 6};
        for (int k = 0; k < 4; ++k) {
            const int len = lengths[k];
            // The lines lie between x = 2 and x = 14. A line of length 8 starts at 2 when set
            // left, at 2 + (12 - 8) / 2 = 4 when centred and at 14 - 8 = 6 when set right.
            const int x = tag == 0 ? 2 : tag == 1 ? 2 + (12 - len) / 2 : 14 - len;
            p.fillRect(x, 3 + 3 * k, len, 2, kInk);
        }
    });
}

// Three bulleted lines.
QIcon BulletsIcon() {
    return DrawnIcon([](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        for (int k = 0; k < 3; ++k) {
            p.setBrush(kInk);
            p.drawEllipse(QRectF(2, 3 + 4 * k, 3, 3));
            // One pixel below the top of its three-pixel dot, so the line runs through the dot's
            // middle.
            p.fillRect(7, 4 + 4 * k, 8, 1, kInk);
        }
    });
}

// The button never takes the keyboard focus, so a click leaves the editor's cursor and selection
// active and typing goes on there.
QToolButton* MakeButton(QWidget* parent, const QString& name, const QString& hint, bool checkable) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setStatusTip(hint);
    button->setAutoRaise(true);
    button->setCheckable(checkable);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(24, 24);
    button->setIconSize(QSize(kGlyph, kGlyph));
    return button;
}

QFrame* Separator(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedHeight(20);
    return line;
}

}  // namespace

// Control values are set before the font boxes are connected at the end, so filling them in calls
// no handler.
TRichTextToolBar::TRichTextToolBar(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);

    FOpen = MakeButton(this, QStringLiteral("OpenButton"), QStringLiteral("Open"), false);
    FOpen->setIcon(OpenIcon());
    row->addWidget(FOpen);
    row->addWidget(Separator(this));

    FFontName = new QFontComboBox(this);
    FFontName->setObjectName(QStringLiteral("FontName"));
    FFontName->setToolTip(QStringLiteral("Font Name"));
    FFontName->setStatusTip(QStringLiteral("Select font name"));
    FFontName->setFontFilters(QFontComboBox::ScalableFonts | QFontComboBox::NonScalableFonts);
    FFontName->setEditText(QStringLiteral("MS Sans Serif"));
    FFontName->setMinimumWidth(130);
    FFontName->setMaximumWidth(150);
    row->addWidget(FFontName);

    FFontSize = new QSpinBox(this);
    FFontSize->setObjectName(QStringLiteral("FontSize"));
    FFontSize->setToolTip(QStringLiteral("Font Size"));
    FFontSize->setStatusTip(QStringLiteral("Select font size"));
    // The limit is kept in half points, while the box counts whole points.
    FFontSize->setRange(1, kMaxRichFontHalfPoints / 2);
    FFontSize->setValue(8);
    FFontSize->setMaximumWidth(52);
    row->addWidget(FFontSize);
    row->addWidget(Separator(this));

    const char* styleNames[] = {"BoldButton", "ItalicButton", "UnderlineButton"};
    const char* styleHints[] = {"Bold", "Italic", "Underline"};
    const char* styleLetters[] = {"B", "I", "U"};
    for (int tag = 0; tag < 3; ++tag) {
        FStyle[tag] = MakeButton(this, QLatin1String(styleNames[tag]), QLatin1String(styleHints[tag]), true);
        FStyle[tag]->setProperty("Tag", tag);
        FStyle[tag]->setText(QLatin1String(styleLetters[tag]));
        QFont font = FStyle[tag]->font();
        font.setFamily(QStringLiteral("DejaVu Serif"));
        font.setPointSize(10);
        font.setBold(tag == 0);
        font.setItalic(tag == 1);
        font.setUnderline(tag == 2);
        FStyle[tag]->setFont(font);
        // tag is captured by value because the loop variable is gone when the click comes. clicked
        // passes the state after the click, so down is true when the style is being switched on.
        connect(FStyle[tag], &QToolButton::clicked, this, [this, tag](bool down) { StyleButtonClick(tag, down); });
        row->addWidget(FStyle[tag]);
    }
    row->addWidget(Separator(this));

    const char* alignNames[] = {"LeftAlign", "CenterAlign", "RightAlign"};
    const char* alignHints[] = {"Align Left", "Center", "Align Right"};
    // The group is exclusive by default: checking one alignment unchecks the others, and clicking
    // the checked one leaves it checked.
    FAlignGroup = new QButtonGroup(this);
    for (int tag = 0; tag < 3; ++tag) {
        FAlign[tag] = MakeButton(this, QLatin1String(alignNames[tag]), QLatin1String(alignHints[tag]), true);
        FAlign[tag]->setProperty("Tag", tag);
        FAlign[tag]->setIcon(AlignIcon(tag));
        FAlignGroup->addButton(FAlign[tag], tag);
        connect(FAlign[tag], &QToolButton::clicked, this, [this, tag] { AlignButtonClick(tag); });
        row->addWidget(FAlign[tag]);
    }
    FAlign[0]->setChecked(true);
    row->addWidget(Separator(this));

    FBullets = MakeButton(this, QStringLiteral("BulletsButton"), QStringLiteral("Bullets"), true);
    FBullets->setStatusTip(QStringLiteral("Enter bullet mode"));
    FBullets->setIcon(BulletsIcon());
    connect(FBullets, &QToolButton::clicked, this, &TRichTextToolBar::BulletsClick);
    row->addWidget(FBullets);
    row->addStretch(1);

    connect(FOpen, &QToolButton::clicked, this, &TRichTextToolBar::OpenClick);
    // textActivated comes only from a choice by the user, whereas valueChanged also follows
    // setValue in code.
    connect(FFontName, &QFontComboBox::textActivated, this, &TRichTextToolBar::FontNameChange);
    connect(FFontSize, &QSpinBox::valueChanged, this, &TRichTextToolBar::FontSizeChange);
}

// The bar keeps its starting values until the editor's first signal, as nothing is mirrored here.
void TRichTextToolBar::Bind(QTextEdit* editor, const QString& openName, const QString& fontNameName,
                            const QString& fontSizeName) {
    FEditor = editor;
    FOpen->setObjectName(openName);
    FFontName->setObjectName(fontNameName);
    FFontSize->setObjectName(fontSizeName);
    connect(editor, &QTextEdit::currentCharFormatChanged, this, &TRichTextToolBar::MirrorSelection);
    connect(editor, &QTextEdit::cursorPositionChanged, this, &TRichTextToolBar::MirrorSelection);
}

// Returns false without a message when no editor is bound. A failed load is shown to the user
// first, then also returns false.
bool TRichTextToolBar::LoadFile(const QString& path) {
    if (!FEditor) return false;
    try {
        LoadRichTextFile(PathFromQt(path), *FEditor->document());
    } catch (const EOrvaneError& e) {
        MessageDlg(QStringLiteral("The file cannot be opened.\n") + FromStored(e.what()), TDlgKind::Error,
                   QMessageBox::Ok, this);
        return false;
    }
    // Mirrored directly, so the bar is right whether or not the load made the editor emit a bound
    // signal.
    MirrorSelection();
    return true;
}

void TRichTextToolBar::MirrorSelection() {
    if (!FEditor) return;
    const QTextCursor cursor = FEditor->textCursor();
    // Attributes the character format leaves unset are taken from the document's default font, so
    // unformatted text still shows a family and size.
    const QFont font = FEditor->currentCharFormat().font().resolve(FEditor->document()->defaultFont());
    {
        // Without the blockers, setValue would call FontSizeChange and write the rounded size back
        // into the text merely because the cursor moved.
        const QSignalBlocker nameBlock(FFontName), sizeBlock(FFontSize);
        FFontName->setEditText(font.family());
        // A font sized in pixels reports -1 points; the box then keeps the value it has.
        const double points = font.pointSizeF() > 0 ? font.pointSizeF() : FFontSize->value();
        FFontSize->setValue(int(RoundHalfEven(points)));
    }
    // Weights from DemiBold up count as bold, so semi-bold text also shows the button pressed.
    FStyle[0]->setChecked(font.weight() >= QFont::DemiBold);
    FStyle[1]->setChecked(font.italic());
    FStyle[2]->setChecked(font.underline());
    FBullets->setChecked(cursor.currentList() != nullptr);

    const Qt::Alignment align = FEditor->alignment() & Qt::AlignHorizontal_Mask;
    int tag = 0;
    if (align & Qt::AlignHCenter)
        tag = 1;
    else if (align & (Qt::AlignRight | Qt::AlignTrailing))
        tag = 2;
    else if (align & Qt::AlignJustify)
        tag = -1;  // justified: no button of the bar stands for it
    // An exclusive group refuses to uncheck its checked button, so it is lifted while all three
    // are set. With tag -1 none stays checked.
    FAlignGroup->setExclusive(false);
    for (int k = 0; k < 3; ++k) FAlign[k]->setChecked(k == tag);
    FAlignGroup->setExclusive(true);
}

void TRichTextToolBar::OpenClick() {
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Open"), QString(),
                                                      QStringLiteral("Text Files (*.txt *.rtf)"));
    if (!path.isEmpty()) LoadFile(path);
}

// Merging changes only the family and keeps size and style. It applies to the selection, or
// without one to the text typed next.
void TRichTextToolBar::FontNameChange(const QString& family) {
    if (!FEditor || family.isEmpty()) return;
    QTextCharFormat format;
    format.setFontFamilies(QStringList{family});
    FEditor->mergeCurrentCharFormat(format);
    // The choice left the focus in the font box; typing should continue in the editor.
    FEditor->setFocus();
}

// The focus stays in the spin box: valueChanged can come after each typed digit, and moving the
// focus would cut off an entry such as 12 after the 1.
void TRichTextToolBar::FontSizeChange(int points) {
    if (!FEditor) return;
    QTextCharFormat format;
    format.setFontPointSize(points);
    FEditor->mergeCurrentCharFormat(format);
}

void TRichTextToolBar::StyleButtonClick(int tag, bool down) {
    if (!FEditor) return;
    QTextCharFormat format;
    if (tag == 0)
        format.setFontWeight(down ? QFont::Bold : QFont::Normal);
    else if (tag == 1)
        format.setFontItalic(down);
    else
        format.setFontUnderline(down);
    // Only the one property set above is merged, so bold, italic and underline can be combined.
    FEditor->mergeCurrentCharFormat(format);
}

// setAlignment acts on every paragraph the selection touches, or on the cursor's own paragraph.
void TRichTextToolBar::AlignButtonClick(int tag) {
    if (!FEditor) return;
    FEditor->setAlignment(tag == 1 ? Qt::AlignHCenter : tag == 2 ? Qt::AlignRight : Qt::AlignLeft);
}

void TRichTextToolBar::BulletsClick(bool down) {
    if (!FEditor) return;
    QTextCursor cursor = FEditor->textCursor();
    if (down) {
        // A cursor already in a list keeps that list and its marker style; otherwise the selected
        // paragraphs become one new list.
        if (!cursor.currentList()) cursor.createList(QTextListFormat::ListDisc);
        return;
    }
    // Every paragraph of the selection leaves its list.
    QTextDocument* document = FEditor->document();
    // Without a selection both ends equal the cursor position, so the loop handles just that
    // paragraph.
    QTextBlock block = document->findBlock(cursor.selectionStart());
    const QTextBlock last = document->findBlock(cursor.selectionEnd());
    // Groups the changes to all paragraphs into a single undo step.
    cursor.beginEditBlock();
    while (block.isValid()) {
        if (QTextList* list = block.textList()) {
            list->remove(block);
            QTextCursor at(block);
            // Read after the removal, since setBlockFormat replaces the whole format: a copy taken
            // earlier would still name the list and put the paragraph back in it. Removal can
            // leave the list's indent behind, hence the reset to 0, while alignment and the rest
            // are kept.
            QTextBlockFormat format = block.blockFormat();
            format.setIndent(0);
            at.setBlockFormat(format);
        }
        // Tested after the work, so the last paragraph is included.
        if (block == last) break;
        block = block.next();
    }
    cursor.endEditBlock();
}
