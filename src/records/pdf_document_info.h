// The document properties of a PDF file (its Info dictionary), set on a finished document.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace symptora {

struct PdfDocumentInfo {
    QString title;
    QString author;
    QString creator;
    QString producer;
};

// pdf with the four fields of its Info dictionary replaced (the dictionary made when missing),
// everything else kept; nothing, with error set, when pdf cannot be read.
std::optional<QByteArray> withDocumentInfo(const QByteArray& pdf, const PdfDocumentInfo& info,
                                           QString* error = nullptr);

} // namespace symptora
