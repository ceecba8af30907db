#include "markup_rtf.h"

#include "core/windows1252.h"

namespace symptora::kbtool {

namespace {

void appendEscaped(QByteArray& rtf, const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            rtf.append('\\').append(static_cast<char>(u));
        } else if (u >= 0x20 && u < 0x80) {
            rtf.append(static_cast<char>(u));
        } else if (const auto byte = toWindows1252(c); byte && u >= 0x80) {
            rtf.append(QByteArrayLiteral("\\'"))
                .append(QByteArray::number(static_cast<unsigned char>(*byte), 16)
                            .rightJustified(2, '0'));
        } else {
            rtf.append(QByteArrayLiteral("\\u"))
                .append(QByteArray::number(static_cast<qint16>(u)))
                .append('?');
        }
    }
}

void appendInline(QByteArray& rtf, const QString& text) {
    const QStringList parts = text.split(QStringLiteral("**"));
    for (int i = 0; i < parts.size(); ++i) {
        if (i % 2 == 1) {
            rtf.append(QByteArrayLiteral("\\b "));
            appendEscaped(rtf, parts.at(i));
            rtf.append(QByteArrayLiteral("\\b0 "));
        } else {
            appendEscaped(rtf, parts.at(i));
        }
    }
}

} // namespace

QByteArray markupToRtf(const QStringList& lines) {
    QByteArray rtf = QByteArrayLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Tahoma;}"
        "{\\f1\\fnil\\fcharset2 Symbol;}}\r\n\\viewkind4\\uc1\\pard\\f0\\fs20 ");
    QString paragraph;
    auto flush = [&] {
        if (!paragraph.isEmpty()) {
            appendInline(rtf, paragraph);
            rtf.append(QByteArrayLiteral("\\par\r\n"));
            paragraph.clear();
        }
    };
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty()) {
            flush();
        } else if (line.startsWith(QStringLiteral("- "))) {
            flush();
            rtf.append(
                QByteArrayLiteral("{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0"
                                  "{\\pntxtb\\'B7}}\\fi-283\\li283 "));
            appendInline(rtf, line.mid(2));
            rtf.append(QByteArrayLiteral("\\par\r\n\\pard\\f0\\fs20 "));
        } else {
            if (!paragraph.isEmpty()) {
                paragraph.append(u' ');
            }
            paragraph.append(line);
        }
    }
    flush();
    rtf.append(QByteArrayLiteral("}\r\n"));
    return rtf;
}

} // namespace symptora::kbtool
