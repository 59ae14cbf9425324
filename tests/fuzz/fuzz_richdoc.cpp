// Rich text into the document a rich editor shows: whatever RTF reads,
// it reaches a text document, and what the document holds comes back the
// same after one more pass through a document and through RTF bytes.
#include "FuzzQt.h"
#include "RichText.h"
#include "RichTextDocument.h"

#include <QTextDocument>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzQtApplication();
    TRichDocument model;
    try {
        model = ReadRtf(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const ERichTextError&) {
        return 0;
    }
    QTextDocument document;
    RichToTextDocument(model, document);
    const TRichDocument shown = TextDocumentToRich(document);
    QTextDocument second;
    RtfToDocument(WriteRtf(shown), second);
    if (!(TextDocumentToRich(second) == shown)) std::abort();
    return 0;
}
