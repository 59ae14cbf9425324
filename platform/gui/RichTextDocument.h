// The rich-text model (RichText.h) in and out of a QTextDocument, the
// document a QTextEdit shows: what the installer's readme and licence
// editors load, edit and save as RTF.
#pragma once

#include "RichText.h"

#include <QTextDocument>
#include <string>

// Replaces the document's content by the model: one block per paragraph
// with its alignment, neighbouring bullet paragraphs in disc-bulleted lists
// (of 32 paragraphs at most, so that a long run is built in linear time),
// each run with its font name (when it has one), size and styles. The text
// goes in as one edit: laid out once, one step to undo.
void RichToTextDocument(const TRichDocument& model, QTextDocument& document);
// The model of the document's content. Fonts are the ones the text shows
// (the document's default font where a fragment sets none); objects such as
// pictures are left out, and a document holding nothing else gives a model
// without paragraphs.
TRichDocument TextDocumentToRich(const QTextDocument& document);

// The document as RTF bytes.
std::string DocumentToRtf(const QTextDocument& document);
// RTF bytes into the document (ERichTextError when they are no rich text;
// the document is then unchanged).
void RtfToDocument(const std::string& rtf, QTextDocument& document);

// Loads a file chosen in an editor's Open dialog: a ".txt" file (any letter
// case) as plain text (UTF-8, else Windows-1252), anything else as RTF.
// EInOutError when it cannot be read, ERichTextError when it is no rich
// text; the document is unchanged then.
void LoadRichTextFile(const std::string& path, QTextDocument& document);
