// The rich-text editors' content as 8-bit RTF text (Windows-1252), and back.
#pragma once

#include <QByteArray>
#include <functional>

class QTextDocument;

namespace symptora {

// The whole document as RTF: fonts, sizes, colours, bold, italic, underline, strike-out,
// alignment, indents and lists. Characters outside Windows-1252 travel as \uN escapes.
QByteArray Save_RichEdit(const QTextDocument& RichEdit);

// Told now and then while RTF is read: bytes read so far, bytes in all.
using ReadProgress = std::function<void(qint64 done, qint64 total)>;

// Replaces the whole document with the content of rtfString, which may come from any word
// processor, be truncated or be hostile: what cannot be understood is skipped. Bytes that are
// not RTF at all are loaded as Windows-1252 plain text. The document's default font stands in
// for what the RTF leaves unsaid; the load cannot be undone. A document that an editor shows
// is laid out as it fills: a long text is best read into one that no editor shows yet.
void Open_RichEdit(QTextDocument& RichEdit, const QByteArray& rtfString,
                   const ReadProgress& progress = {});

} // namespace symptora
