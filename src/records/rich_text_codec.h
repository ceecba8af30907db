// The rich-text editors' content as 8-bit RTF text (Windows-1252), and back.
#pragma once

#include <QByteArray>
#include <functional>

class QTextDocument;

namespace symptora {

// The whole document as RTF: fonts, sizes, colours, bold, italic, underline, strike-out,
// alignment, indents and lists. Characters outside Windows-1252 travel as \uN escapes.
QByteArray Save_RichEdit(const QTextDocument& RichEdit);

// The longest paragraph a document is given when read: a longer one goes on in further
// paragraphs of the same format. An editor lays out a paragraph as a whole, at a cost that
// grows faster than its length (a one-megabyte paragraph froze the window for minutes).
inline constexpr qsizetype kMostParagraphCharacters = 4000;

// Told now and then while RTF is read: bytes read so far, bytes in all.
using ReadProgress = std::function<void(qint64 done, qint64 total)>;

// Replaces the whole document with the content of rtfString, which may come from any word
// processor, be truncated or be hostile: what cannot be understood is skipped. Bytes that are
// not RTF at all are loaded as Windows-1252 plain text. Paragraphs are bounded as said
// above. The document's default font stands in
// for what the RTF leaves unsaid; the load cannot be undone. A document that an editor shows
// is laid out as it fills: a long text is best read into one that no editor shows yet.
void Open_RichEdit(QTextDocument& RichEdit, const QByteArray& rtfString,
                   const ReadProgress& progress = {});

} // namespace symptora
