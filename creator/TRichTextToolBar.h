// The tool bar of a rich-text editor of the installer builder: open a file,
// font name and size, bold, italic, underline, paragraph alignment and
// bullets. It acts on the editor it is bound to and mirrors the format at
// the editor's cursor.
#pragma once

#include <QString>
#include <QWidget>

class QButtonGroup;
class QFontComboBox;
class QSpinBox;
class QTextEdit;
class QToolButton;

class TRichTextToolBar : public QWidget {
    Q_OBJECT
public:
    explicit TRichTextToolBar(QWidget* parent = nullptr);

    // Binds the bar to editor and names the open button, the font-name box
    // and the font-size edit.
    void Bind(QTextEdit* editor, const QString& openName, const QString& fontNameName, const QString& fontSizeName);
    QTextEdit* Editor() const { return FEditor; }

    // Loads a ".txt" (plain text) or rich-text file into the editor; a file
    // that cannot be read or is no rich text is reported and changes nothing.
    bool LoadFile(const QString& path);

    // Sets the bar's controls from the format and paragraph at the cursor.
    void MirrorSelection();

    QToolButton* OpenButton() const { return FOpen; }
    QFontComboBox* FontNameBox() const { return FFontName; }
    QSpinBox* FontSizeBox() const { return FFontSize; }
    // Tag 0 bold, 1 italic, 2 underline.
    QToolButton* StyleButton(int tag) const { return FStyle[tag]; }
    // Tag 0 left, 1 centre, 2 right.
    QToolButton* AlignButton(int tag) const { return FAlign[tag]; }
    QToolButton* BulletsButton() const { return FBullets; }

private:
    void OpenClick();
    void FontNameChange(const QString& family);
    void FontSizeChange(int points);
    void StyleButtonClick(int tag, bool down);
    void AlignButtonClick(int tag);
    void BulletsClick(bool down);

    QTextEdit* FEditor = nullptr;
    QToolButton* FOpen = nullptr;
    QFontComboBox* FFontName = nullptr;
    QSpinBox* FFontSize = nullptr;
    QToolButton* FStyle[3] = {};
    QToolButton* FAlign[3] = {};
    QButtonGroup* FAlignGroup = nullptr;
    QToolButton* FBullets = nullptr;
};
