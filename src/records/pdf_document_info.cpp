/*
 * Rewrites the Info dictionary of a PDF held in memory and returns the result as new bytes. The
 * input is parsed by qpdf, the dictionary is found or made through the trailer, and a writer then
 * serialises the whole document to memory. Exceptions thrown on the way end in an empty result.
 */
#include "records/pdf_document_info.h"

#include <exception>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

namespace symptora {

namespace {

// toStdString yields UTF-8, the encoding newUnicodeString expects, so accented text survives.
QPDFObjectHandle pdfText(const QString& text) {
    return QPDFObjectHandle::newUnicodeString(text.toStdString());
}

} // namespace

std::optional<QByteArray> withDocumentInfo(const QByteArray& pdf, const PdfDocumentInfo& info,
                                           QString* error) {
    try {
        QPDF document;
        // Warnings about a damaged file stay inside: a file qpdf cannot read throws.
        document.setSuppressWarnings(true);
        // qpdf reads from these bytes without copying them, so pdf must stay unchanged while
        // document is in use.
        document.processMemoryFile("report", pdf.constData(), static_cast<size_t>(pdf.size()));
        QPDFObjectHandle trailer = document.getTrailer();
        QPDFObjectHandle dictionary = trailer.getKey("/Info");
        if (!dictionary.isDictionary()) {
            // The handle and the trailer refer to the same object, so the keys set below reach the
            // document.
            dictionary = document.makeIndirectObject(QPDFObjectHandle::newDictionary());
            trailer.replaceKey("/Info", dictionary);
        }
        dictionary.replaceKey("/Title", pdfText(info.title));
        dictionary.replaceKey("/Author", pdfText(info.author));
        dictionary.replaceKey("/Creator", pdfText(info.creator));
        dictionary.replaceKey("/Producer", pdfText(info.producer));

        QPDFWriter writer(document);
        writer.setOutputMemory();
        writer.write();
        const std::shared_ptr<Buffer> written = writer.getBufferSharedPointer();
        // Copies the bytes out, since the buffer is released on return.
        return QByteArray(reinterpret_cast<const char*>(written->getBuffer()),
                          static_cast<qsizetype>(written->getSize()));
    } catch (const std::exception& failure) {
        if (error != nullptr) {
            *error = QString::fromLocal8Bit(failure.what());
        }
        return std::nullopt;
    }
}

} // namespace symptora
