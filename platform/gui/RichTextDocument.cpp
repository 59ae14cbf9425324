#include "RichTextDocument.h"

#include "BitmapImage.h"
#include "FileUtil.h"
#include "IniText.h"
#include "Rounding.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <algorithm>

namespace {

// Neighbouring bullet paragraphs share a list of at most this many. A list
// marks every paragraph it holds for a new layout whenever a paragraph
// joins it, so one list for a long run of bullets would be built in
// quadratic time (20,000 bullets took 25 s); lists of disc bullets look the
// same whether they are one or several.
constexpr int kBulletsPerList = 32;

Qt::Alignment ToQt(TParagraphAlign align) {
    switch (align) {
    case TParagraphAlign::Center:
        return Qt::AlignHCenter;
    case TParagraphAlign::Right:
        return Qt::AlignRight;
    case TParagraphAlign::Justify:
        return Qt::AlignJustify;
    case TParagraphAlign::Left:
        break;
    }
    return Qt::AlignLeft;
}

TParagraphAlign FromQt(Qt::Alignment align) {
    const Qt::Alignment h = align & Qt::AlignHorizontal_Mask;
    if (h & Qt::AlignHCenter) return TParagraphAlign::Center;
    if (h & Qt::AlignJustify) return TParagraphAlign::Justify;
    if (h & (Qt::AlignRight | Qt::AlignTrailing)) return TParagraphAlign::Right;
    return TParagraphAlign::Left;
}

QTextCharFormat ToQt(const TRichCharFormat& f) {
    QTextCharFormat format;
    if (!f.FontName.empty()) format.setFontFamilies(QStringList{QString::fromStdString(f.FontName)});
    format.setFontPointSize(f.SizeHalfPoints / 2.0);
    format.setFontWeight(f.Bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(f.Italic);
    format.setFontUnderline(f.Underline);
    return format;
}

TRichCharFormat FromQt(const QTextCharFormat& format, const QFont& defaultFont) {
    const QFont font = format.font().resolve(defaultFont);
    TRichCharFormat f;
    f.FontName = font.family().toStdString();
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 12.0;
    f.SizeHalfPoints = std::clamp(int(RoundHalfEven(points * 2)), kMinRichFontHalfPoints, kMaxRichFontHalfPoints);
    f.Bold = font.weight() >= QFont::DemiBold;
    f.Italic = font.italic();
    f.Underline = font.underline();
    return f;
}

}  // namespace

void RichToTextDocument(const TRichDocument& model, QTextDocument& document) {
    document.clear();
    QTextCursor cursor(&document);
    // One edit: the document is laid out once at its end, not once per run
    // (a paragraph of many runs would be laid out again at every insert).
    cursor.beginEditBlock();
    QTextList* list = nullptr;  // the list the previous paragraph belongs to
    int listed = 0;             // the paragraphs in it
    for (size_t k = 0; k < model.Paragraphs.size(); ++k) {
        const TRichParagraph& p = model.Paragraphs[k];
        QTextBlockFormat block;
        block.setAlignment(ToQt(p.Align));
        if (k == 0)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block, QTextCharFormat());
        if (!p.Bullet) {
            list = nullptr;
        } else if (list && listed < kBulletsPerList) {
            list->add(cursor.block());
            ++listed;
        } else {
            list = cursor.createList(QTextListFormat::ListDisc);
            listed = 1;
        }
        for (const TRichRun& r : p.Runs) cursor.insertText(QString::fromStdString(r.Text), ToQt(r.Format));
    }
    cursor.endEditBlock();
}

TRichDocument TextDocumentToRich(const QTextDocument& document) {
    TRichDocument model;
    // Objects (pictures) have no text: a single paragraph holding nothing
    // else holds nothing, as an empty document does.
    if (document.blockCount() <= 1 && document.begin().text().remove(QChar::ObjectReplacementCharacter).isEmpty())
        return model;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        TRichParagraph p;
        p.Align = FromQt(b.blockFormat().alignment());
        p.Bullet = b.textList() != nullptr;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QString text = fragment.text();
            text.remove(QChar::ObjectReplacementCharacter);  // pictures and other objects have no text
            AppendRichText(p, text.toStdString(), FromQt(fragment.charFormat(), document.defaultFont()));
        }
        model.Paragraphs.push_back(std::move(p));
    }
    return model;
}

std::string DocumentToRtf(const QTextDocument& document) { return WriteRtf(TextDocumentToRich(document)); }

void RtfToDocument(const std::string& rtf, QTextDocument& document) { RichToTextDocument(ReadRtf(rtf), document); }

void LoadRichTextFile(const std::string& path, QTextDocument& document) {
    const std::string bytes = ReadFileToString(path);
    if (initext::SameText(ExtractFileExt(path), ".txt"))
        document.setPlainText(FromStored(bytes));
    else
        RtfToDocument(bytes, document);
}
