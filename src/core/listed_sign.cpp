/*
 * Tests whether a block of sign lines holds a given sign name. listsSign cuts the block into
 * lines, and signNameOfLine reduces each non-empty one to its bare name before the two are
 * compared whole.
 */
#include "core/listed_sign.h"

namespace symptora {

QString signNameOfLine(QStringView line) {
    // The first " |" ends the name, so "Toux+ |a |b" gives "Toux"; other spaces are kept and count
    // in the comparison.
    const qsizetype bar = line.indexOf(QStringLiteral(" |"));
    QString name = (bar < 0 ? line : line.left(bar)).toString();
    name.remove(u'*');
    name.remove(u'+');
    return name;
}

bool listsSign(QStringView signLines, QStringView name) {
    qsizetype start = 0;
    while (start <= signLines.size()) {
        qsizetype end = start;
        while (end < signLines.size() && signLines.at(end) != u'\r' && signLines.at(end) != u'\n') {
            ++end;
        }
        const QStringView line = signLines.mid(start, end - start);
        if (!line.isEmpty() && signNameOfLine(line).compare(name, Qt::CaseInsensitive) == 0) {
            return true;
        }
        // CR LF is stepped over as one break: in "a\r\nb" the second line starts at 3.
        if (end < signLines.size() && signLines.at(end) == u'\r' && end + 1 < signLines.size() &&
            signLines.at(end + 1) == u'\n') {
            ++end;
        }
        start = end + 1;
    }
    return false;
}

} // namespace symptora
