/*
 * Cuts sign and exam lines into name, result and weight by looking for the first ":" or the last
 * "| ".
 */
#include "search/kb_lines.h"

#include "core/listed_sign.h"

namespace symptora {

namespace {

QString withoutMarks(QString text) {
    text.remove(u'*');
    text.remove(u'+');
    return text;
}

} // namespace

QString GetSC(const QString& line) {
    return signNameOfLine(line);
}

QString GetEC(const QString& line) {
    const qsizetype colon = line.indexOf(u':');
    if (colon < 0) {
        return withoutMarks(line);
    }
    // "ECG* : normal" gives "ECG" here and "normal" in GetECResult. A colon at position 0 would
    // ask for -1 characters, which Qt answers with the whole line, hence the floor of 0.
    return withoutMarks(line.left(qMax<qsizetype>(colon - 1, 0)));
}

QString GetECResult(const QString& line) {
    const qsizetype colon = line.indexOf(u':');
    return colon < 0 ? QString() : line.mid(colon + 2);
}

std::optional<int> Get_P(const QString& line) {
    const qsizetype bar = line.lastIndexOf(QStringLiteral("| "));
    if (bar < 0) {
        return 0;
    }
    // The weight is written after the blank; leading blanks are tolerated, nothing else.
    const QString text = line.mid(bar + 2);
    qsizetype start = 0;
    while (start < text.size() && text.at(start) == u' ') {
        ++start;
    }
    // Only blanks after the bar count as no weight, not as an unreadable one.
    if (start == text.size()) {
        return 0;
    }
    bool ok = false;
    const int value = text.mid(start).toInt(&ok);
    if (!ok) {
        return std::nullopt;
    }
    return value;
}

} // namespace symptora
