/*
 * Reads a folder of text files into one KbSources value. readKbSources finds the files in a fixed
 * order, readLines decodes them, and a reader for each kind turns the lines into records; the
 * measures file alone goes through its own reader. Problems are added to the shared error list and
 * reading goes on with the next line or file, so the result may be partial when that list is not
 * empty.
 */
#include "kb_source.h"

#include "kb_measures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>

namespace symptora::kbtool {

QString SourceError::toString() const {
    return QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(message);
}

namespace {

// QDirIterator gives no fixed order, so the paths are sorted to make records and messages come out
// alike on each run. A missing folder gives an empty list and no error.
QStringList sortedFiles(const QString& dir, const QString& filter, bool recursive) {
    QStringList files;
    QDirIterator it(dir, {filter}, QDir::Files,
                    recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) {
        files.append(it.next());
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool readLines(const QString& path, QStringList& lines, QList<SourceError>& errors) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        errors.append({path, 0, QStringLiteral("cannot read: ") + file.errorString()});
        return false;
    }
    const QByteArray bytes = file.readAll();
    const QString text = QString::fromUtf8(bytes);
    // fromUtf8 puts U+FFFD in place of bytes it cannot decode, so its presence marks a bad file. A
    // file that really holds that character is refused as well.
    if (text.contains(QChar::ReplacementCharacter)) {
        errors.append({path, 0, QStringLiteral("not valid UTF-8")});
        return false;
    }
    lines = text.split(u'\n');
    for (QString& line : lines) {
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
    }
    return true;
}

bool isComment(const QString& line) {
    return line.startsWith(u'#');
}

QString trimmedRight(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace()) {
        --end;
    }
    return text.left(end);
}

// Goes through the file with one piece of state, current: the letter of the open block, or null
// outside any. A block heading opens a block, a recognized one-line field closes it, and other
// lines belong to the open block. A repeated field replaces the earlier value, while a repeated
// block adds to it.
PathologySource readPathology(const QString& path, const QStringList& lines,
                              QList<SourceError>& errors) {
    static const QRegularExpression field(QStringLiteral("^(P|F|I|RP|urgence):\\s*(.*)$"));
    static const QRegularExpression block(QStringLiteral("^(S|E|D|T):\\s*$"));
    PathologySource pathology;
    pathology.file = path;
    QChar current;
    for (int i = 0; i < lines.size(); ++i) {
        const int number = i + 1;
        const QString line = trimmedRight(lines.at(i));
        // Comments are dropped inside D and T as well, but only with "#" in the first column.
        if (isComment(line)) {
            continue;
        }
        if (const auto m = block.match(line); m.hasMatch()) {
            current = m.captured(1).at(0);
            continue;
        }
        // Inside D and T a line such as "F: 3" is text and not a field, so fields placed after
        // those blocks are read only once S or E has been opened.
        if (const auto m = field.match(line); m.hasMatch() && current != u'D' && current != u'T') {
            const QString key = m.captured(1);
            const SourceLine value{m.captured(2).trimmed(), number};
            if (key == u"P") {
                pathology.name = value;
            } else if (key == u"F") {
                pathology.frequency = value;
            } else if (key == u"I") {
                pathology.terrain = {QString(value.text).remove(u' '), number};
            } else if (key == u"urgence") {
                pathology.urgency = value;
            } else {
                pathology.searchWords = value;
            }
            current = QChar();
            continue;
        }
        if (current == u'S' || current == u'E') {
            const QString text = line.trimmed();
            if (!text.isEmpty()) {
                (current == u'S' ? pathology.signs : pathology.exams).append({text, number});
            }
        } else if (current == u'D') {
            // Blank lines and indentation are kept in D and T, unlike in S and E, where lines are
            // trimmed and empty ones dropped.
            pathology.definition.append(line);
        } else if (current == u'T') {
            pathology.treatment.append(line);
        } else if (!line.trimmed().isEmpty()) {
            errors.append({path, number, QStringLiteral("line outside any field")});
        }
    }
    return pathology;
}

void readVocabulary(const QString& path, const QStringList& lines, QList<VocabularyRow>& rows,
                    QList<SourceError>& errors) {
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || isComment(line)) {
            continue;
        }
        QStringList columns = line.split(u'|');
        for (QString& column : columns) {
            column = column.trimmed();
        }
        if (columns.size() > 7) {
            errors.append({path, i + 1, QStringLiteral("more than seven columns")});
            continue;
        }
        // Short rows are filled with empty columns, so trailing ones can be left out: "Toux | | |
        // toux" becomes seven columns, the last three empty.
        while (columns.size() < 7) {
            columns.append(QString());
        }
        rows.append({path, i + 1, columns[0], columns[1], columns[2], columns[3], columns[4],
                     columns[5], columns[6]});
    }
}

} // namespace

void readCases(const QString& path, const QStringList& lines, QList<TypicalCase>& cases,
               QList<SourceError>& errors) {
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || isComment(line)) {
            continue;
        }
        const QStringList columns = line.split(u'|');
        // The count is exact, so an unstated band is still written as an empty column: "h | |
        // Fièvre ; Toux | Grippe".
        if (columns.size() != 4) {
            errors.append({path, i + 1,
                           QStringLiteral("a case needs four columns: sex | band | "
                                          "signs | expected pathology")});
            continue;
        }
        TypicalCase typical{
            path, i + 1, columns[0].trimmed(), columns[1].trimmed(), {}, columns[3].trimmed()};
        for (const QString& sign : columns[2].split(u';')) {
            if (!sign.trimmed().isEmpty()) {
                typical.signs.append(sign.trimmed());
            }
        }
        cases.append(typical);
    }
}

KbSources readKbSources(const QString& dir, QList<SourceError>& errors) {
    KbSources sources;
    if (!QDir(dir).exists()) {
        errors.append({dir, 0, QStringLiteral("no such folder")});
        return sources;
    }
    // One buffer serves the files in turn. readLines replaces its content on success only, so the
    // result must be tested: after a failure it still holds an earlier file's lines.
    QStringList lines;
    for (const QString& path :
         sortedFiles(dir + QStringLiteral("/pathologies"), QStringLiteral("*.txt"), true)) {
        if (readLines(path, lines, errors)) {
            sources.pathologies.append(readPathology(path, lines, errors));
        }
    }
    for (const QString& path :
         sortedFiles(dir + QStringLiteral("/signs"), QStringLiteral("*.txt"), false)) {
        if (readLines(path, lines, errors)) {
            readVocabulary(path, lines, sources.signs, errors);
        }
    }
    for (const QString& path :
         sortedFiles(dir + QStringLiteral("/exams"), QStringLiteral("*.txt"), false)) {
        if (readLines(path, lines, errors)) {
            readVocabulary(path, lines, sources.exams, errors);
        }
    }
    const QString stopPath = dir + QStringLiteral("/stopwords.txt");
    if (readLines(stopPath, lines, errors)) {
        for (const QString& line : lines) {
            if (!isComment(line)) {
                sources.stopWords.append(line.split(u' ', Qt::SkipEmptyParts));
            }
        }
    }
    sources.measures = readMeasureSources(dir + QStringLiteral("/measures.txt"), errors);
    for (const QString& path :
         sortedFiles(dir + QStringLiteral("/cases"), QStringLiteral("*.txt"), false)) {
        if (readLines(path, lines, errors)) {
            readCases(path, lines, sources.cases, errors);
        }
    }
    return sources;
}

// Puts a blank on both sides of every word, the first and last included: "le" and "la" give " le
// la ". An empty list gives two blanks.
QString stopWordsValue(const QStringList& words) {
    return QStringLiteral(" ") + words.join(u' ') + QStringLiteral(" ");
}

} // namespace symptora::kbtool
