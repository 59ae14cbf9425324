// Rich text between RTF bytes and the QTextDocument of an editor: what the
// user types and formats is saved and loaded back as it was.
#include "GuiTestKit.h"
#include "RichTextCases.h"
#include "RichTextDocument.h"
#include "TestSupport.h"

#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextList>

namespace {

class RichTextDocumentTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureApplication(); }
};

TEST_F(RichTextDocumentTest, ModelSurvivesTheDocument) {
    const TRichCharFormat sans{"DejaVu Sans", 16, false, false, false};
    const TRichCharFormat serifBold{"DejaVu Serif", 28, true, false, false};
    const TRichCharFormat styled{"DejaVu Sans", 21, false, true, true};
    const std::vector<TRichDocument> cases = {
        {},
        {{Para({{"one line", sans}})}},
        {{Para({{"plain ", sans}, {"bold", serifBold}, {" styled", styled}}), Para({}), Para({{"after empty", sans}})}},
        {{Para({{"centre", sans}}, TParagraphAlign::Center), Para({{"right", sans}}, TParagraphAlign::Right),
          Para({{"justified", sans}}, TParagraphAlign::Justify)}},
        {{Para({{"bullet 1", sans}}, TParagraphAlign::Left, true), Para({{"bullet 2", sans}}, TParagraphAlign::Right, true),
          Para({{"between", sans}}), Para({{"new list", sans}}, TParagraphAlign::Left, true)}},
        {{Para({{"tab\there line\u2028break \u00e9\u20ac\u0416", sans}})}},
    };
    for (size_t k = 0; k < cases.size(); ++k) {
        QTextDocument document;
        RichToTextDocument(cases[k], document);
        EXPECT_EQ(TextDocumentToRich(document), cases[k]) << "case " << k;
        // And through RTF bytes into a second document.
        QTextDocument second;
        RtfToDocument(DocumentToRtf(document), second);
        EXPECT_EQ(TextDocumentToRich(second), cases[k]) << "case " << k;
    }
}

// A long paragraph of many runs reaches an editor's document in as many
// changes as a short one: a change per run lays the growing paragraph out
// again at every run, which takes minutes for a licence of a few hundred
// kilobytes. The load is one step to undo, as a paste is.
TEST_F(RichTextDocumentTest, ManyRunsReachTheDocumentAsOneChange) {
    const TRichCharFormat plain{"DejaVu Sans", 20, false, false, false};
    TRichCharFormat bold = plain;
    bold.Bold = true;
    const auto model = [&](int runs) {
        TRichParagraph paragraph;
        for (int i = 0; i < runs; ++i) paragraph.Runs.push_back({i % 2 ? "plain" : "bold ", i % 2 ? plain : bold});
        return TRichDocument{{paragraph, Para({{"after", plain}})}};
    };
    QTextEdit editor;
    int changes = 0;
    QObject::connect(editor.document(), &QTextDocument::contentsChange, [&] { ++changes; });
    const auto changesToLoad = [&](const TRichDocument& document) {
        editor.setPlainText(QStringLiteral("before"));
        changes = 0;
        RichToTextDocument(document, *editor.document());
        EXPECT_EQ(TextDocumentToRich(*editor.document()), document);
        return changes;
    };
    EXPECT_EQ(changesToLoad(model(2000)), changesToLoad(model(2)));
    editor.undo();
    EXPECT_TRUE(editor.document()->isEmpty());
}

// Objects have no text: a paragraph holding only an object (U+FFFC, from
// RTF or a pasted picture) holds nothing, and reads back as nothing after
// a save.
TEST_F(RichTextDocumentTest, AnObjectAloneIsNoText) {
    QTextDocument document;
    RtfToDocument("{\\rtf1\\u-4n}", document);
    EXPECT_FALSE(document.isEmpty());
    EXPECT_EQ(TextDocumentToRich(document), TRichDocument{});
    const TRichCharFormat f{"DejaVu Sans", 20, false, false, false};
    RichToTextDocument({{Para({{"a\uFFFC", f}}), Para({{"\uFFFC", f}})}}, document);
    EXPECT_EQ(TextDocumentToRich(document), (TRichDocument{{Para({{"a", f}}), Para({})}}));
}

// A long run of bullets from RTF: every paragraph of it is a disc bullet in
// the document, the plain paragraph after it none, the run after that a
// list of its own; and the bullets are saved as such.
TEST_F(RichTextDocumentTest, ALongRunOfBulletsComesOutAsBullets) {
    const int count = 20000;
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Symbol;}}\\f0\\fs20 ";
    for (int i = 0; i < count; ++i)
        rtf += "{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'b7}}item " + std::to_string(i) + "\\par ";
    rtf += "\\pard plain\\par {\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'b7}}again}";
    QTextEdit editor;
    RtfToDocument(rtf, *editor.document());
    ASSERT_EQ(editor.document()->blockCount(), count + 2);

    QTextBlock block = editor.document()->begin();
    for (int i = 0; i < count; ++i, block = block.next()) {
        ASSERT_NE(block.textList(), nullptr) << i;
        ASSERT_EQ(block.textList()->format().style(), QTextListFormat::ListDisc) << i;
        ASSERT_EQ(block.text().toStdString(), "item " + std::to_string(i));
    }
    QTextList* last = block.previous().textList();
    EXPECT_EQ(block.text(), "plain");
    EXPECT_EQ(block.textList(), nullptr);
    block = block.next();
    EXPECT_EQ(block.text(), "again");
    ASSERT_NE(block.textList(), nullptr);
    EXPECT_NE(block.textList(), last);

    const TRichDocument saved = ReadRtf(DocumentToRtf(*editor.document()));
    ASSERT_EQ(saved.Paragraphs.size(), size_t(count + 2));
    for (int i = 0; i < count; ++i) ASSERT_TRUE(saved.Paragraphs[size_t(i)].Bullet) << i;
    EXPECT_FALSE(saved.Paragraphs[size_t(count)].Bullet);
    EXPECT_TRUE(saved.Paragraphs.back().Bullet);
}

TEST_F(RichTextDocumentTest, NeighbouringBulletsShareOneList) {
    const TRichCharFormat f{"DejaVu Sans", 20, false, false, false};
    QTextDocument document;
    RichToTextDocument({{Para({{"a", f}}, TParagraphAlign::Left, true), Para({{"b", f}}, TParagraphAlign::Left, true),
                         Para({{"c", f}}), Para({{"d", f}}, TParagraphAlign::Left, true)}},
                       document);
    const QTextBlock a = document.begin(), b = a.next(), c = b.next(), d = c.next();
    ASSERT_TRUE(a.textList() && d.textList());
    EXPECT_EQ(a.textList(), b.textList());
    EXPECT_EQ(c.textList(), nullptr);
    EXPECT_NE(d.textList(), a.textList());
    EXPECT_EQ(a.textList()->format().style(), QTextListFormat::ListDisc);
}

TEST_F(RichTextDocumentTest, TypedAndFormattedTextIsSavedAndLoaded) {
    QTextEdit editor;
    editor.document()->setDefaultFont(QFont("DejaVu Sans", 8));
    editor.show();
    QTest::keyClicks(&editor, "Licence");
    QTest::keyClick(&editor, Qt::Key_Return);
    QTest::keyClicks(&editor, "Do not copy.");
    // Select the first word of the second line and make it bold and underlined,
    // as the tool bar does with the selection.
    QTest::keyClick(&editor, Qt::Key_Home);
    for (int k = 0; k < 2; ++k) QTest::keyClick(&editor, Qt::Key_Right, Qt::ShiftModifier);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setFontUnderline(true);
    editor.mergeCurrentCharFormat(bold);
    QTextBlockFormat centre;
    centre.setAlignment(Qt::AlignHCenter);
    editor.textCursor().mergeBlockFormat(centre);

    const std::string rtf = DocumentToRtf(*editor.document());
    QTextEdit reopened;
    RtfToDocument(rtf, *reopened.document());
    EXPECT_EQ(reopened.toPlainText(), "Licence\nDo not copy.");
    const TRichDocument model = TextDocumentToRich(*reopened.document());
    ASSERT_EQ(model.Paragraphs.size(), 2u);
    EXPECT_EQ(model.Paragraphs[1].Align, TParagraphAlign::Center);
    ASSERT_EQ(model.Paragraphs[1].Runs.size(), 2u);
    EXPECT_EQ(model.Paragraphs[1].Runs[0].Text, "Do");
    EXPECT_TRUE(model.Paragraphs[1].Runs[0].Format.Bold);
    EXPECT_TRUE(model.Paragraphs[1].Runs[0].Format.Underline);
    EXPECT_FALSE(model.Paragraphs[1].Runs[1].Format.Bold);
    EXPECT_EQ(model.Paragraphs[1].Runs[1].Format.FontName, "DejaVu Sans");
    EXPECT_EQ(model.Paragraphs[1].Runs[1].Format.SizeHalfPoints, 16);
}

TEST_F(RichTextDocumentTest, OpenedFilesByTheirKind) {
    TTempDir dir;
    WriteWholeFile(dir / "a.txt", "caf\xe9 {\\rtf1 not read}\r\nline 2");
    WriteWholeFile(dir / "b.TXT", "utf-8 \xc3\xa9");
    WriteWholeFile(dir / "c.rtf", "{\\rtf1 {\\b bold} text}");
    WriteWholeFile(dir / "d.rtf", "plain words");
    QTextDocument document;
    LoadRichTextFile(dir / "a.txt", document);
    EXPECT_EQ(document.toPlainText(), QString::fromUtf8("caf\u00e9 {\\rtf1 not read}\nline 2"));
    LoadRichTextFile(dir / "b.TXT", document);
    EXPECT_EQ(document.toPlainText(), QString::fromUtf8("utf-8 \u00e9"));
    LoadRichTextFile(dir / "c.rtf", document);
    EXPECT_EQ(document.toPlainText(), "bold text");
    EXPECT_THROW(LoadRichTextFile(dir / "d.rtf", document), ERichTextError);
    EXPECT_THROW(LoadRichTextFile(dir / "missing.rtf", document), EInOutError);
    EXPECT_EQ(document.toPlainText(), "bold text");  // unchanged by the failures
}

}  // namespace
