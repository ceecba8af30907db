/*
 * Supplies the report's texts, putting a fallback wherever the source is empty.
 */
#include "records/report_sheet.h"

#include "records/rich_text_codec.h"

#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace symptora {

QByteArray reportRichText(const QTextDocument& document) {
    // Spaces and line breaks alone count as empty and bring in the placeholder.
    if (!document.toPlainText().trimmed().isEmpty()) {
        return Save_RichEdit(document);
    }
    QTextDocument placeholder;
    // Keeps the placeholder in the same default font as the document it replaces.
    placeholder.setDefaultFont(document.defaultFont());
    placeholder.setPlainText(QString::fromUtf16(kReportPlaceholder));
    return Save_RichEdit(placeholder);
}

QString reportAnalysisLine(const QString& analysisName) {
    return analysisName.isEmpty() ? u"Analyse linéaire"_s : analysisName;
}

QString reportRetainedLine(const QString& retained) {
    return retained.isEmpty() ? u"?"_s : retained;
}

QString reportPageLine(int page, int pages) {
    // page counts from 1.
    return u"- Page %1 sur %2 -"_s.arg(page).arg(pages);
}

} // namespace symptora
