/*
 * Converts the lists and notes of a working state to column text and back.
 */
#include "records/working_state.h"

#include "core/windows1252.h"
#include "search/text_lines.h"

using namespace Qt::StringLiterals;

namespace symptora {

QString listText(const QStringList& items) {
    QString text;
    for (const QString& item : items) {
        // The last item is ended too: two items give two CR LF pairs, an empty list an empty text.
        text += item + u"\r\n"_s;
    }
    return text;
}

QStringList listFromText(const QString& text) {
    return splitLines(text);
}

QString notesColumn(const QByteArray& rtf) {
    return fromWindows1252(rtf);
}

QByteArray notesFromColumn(const QString& column) {
    return toWindows1252(column);
}

} // namespace symptora
