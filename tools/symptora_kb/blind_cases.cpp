/*
 * Turns text blocks of clinical cases, and a tab-separated table of names, into values, adding
 * malformed blocks and lines to the caller's error list instead of stopping there. readBlindCases
 * picks the files and hands them to readFile, which gathers lines into one pending case and closes
 * it at a blank line or at the end of the file. The patient's age goes through ageBand, whose
 * empty answer means unreadable. readNameTable is read separately and tells a missing table apart
 * from an empty one.
 */
#include "blind_cases.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace symptora::kbtool {

namespace {

void readFile(const QString& path, QList<BlindCase>& cases, QList<SourceError>& errors) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        errors.append({path, 0, QStringLiteral("cannot read: ") + file.errorString()});
        return;
    }
    // Only these four keys make a field, so a finding with a colon, such as "température : 39",
    // remains a finding.
    static const QRegularExpression field(
        QStringLiteral("^(cas|attendu|patient|marques)\\s*:\\s*(.*)$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression patient(QStringLiteral("^([hf])\\s+(.+)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    BlindCase current;
    QString problem;
    auto finish = [&] {
        if (current.line == 0) {
            return;
        }
        if (problem.isEmpty() && current.id.isEmpty()) {
            problem = QStringLiteral("a case needs \"cas:\"");
        } else if (problem.isEmpty() && current.expected.isEmpty()) {
            problem = QStringLiteral("a case needs \"attendu:\"");
        } else if (problem.isEmpty() && current.band.isEmpty()) {
            // Reached only when no "patient:" line was read: an unreadable one has already set the
            // problem.
            problem = QStringLiteral("a case needs \"patient: h|f N ans|mois\"");
        } else if (problem.isEmpty() && current.findings.isEmpty()) {
            problem = QStringLiteral("a case needs findings");
        }
        if (problem.isEmpty()) {
            cases.append(current);
        } else {
            errors.append({path, current.line, problem});
        }
        current = BlindCase{};
        problem.clear();
    };
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty()) {
            finish();
            continue;
        }
        // A comment neither ends a block nor opens one, so the block's line number is that of its
        // first real line.
        if (line.startsWith(u'#')) {
            continue;
        }
        if (current.line == 0) {
            current.file = path;
            current.line = i + 1;
        }
        const auto m = field.match(line);
        if (!m.hasMatch()) {
            current.findings.append(line);
            continue;
        }
        const QString key = m.captured(1).toLower();
        const QString value = m.captured(2).trimmed();
        if (key == u"cas") {
            current.id = value;
        } else if (key == u"attendu") {
            // A second "attendu:" line replaces the first. "A | | B" gives A and B, with A
            // expected; if no name is left, value(0) gives an empty string, which finish reports.
            current.accepted.clear();
            for (const QString& name : value.split(u'|')) {
                if (!name.trimmed().isEmpty()) {
                    current.accepted.append(name.trimmed());
                }
            }
            current.expected = current.accepted.value(0);
        } else if (key == u"marques") {
            for (const QString& mark : value.split(u',')) {
                const QString name = mark.trimmed().toLower();
                // An empty piece counts as unknown too, so "urgence," is refused for its trailing
                // comma.
                if (name != u"urgence" && name != u"atypique") {
                    if (problem.isEmpty()) {
                        problem = QStringLiteral("unknown mark \"%1\"").arg(mark.trimmed());
                    }
                } else if (!current.marks.contains(name)) {
                    current.marks.append(name);
                }
            }
        } else if (const auto p = patient.match(value); p.hasMatch()) {
            // "patient" is the one key left here. With "H 45 ans", the sex becomes "h" and "45
            // ans" goes to ageBand.
            current.sex = p.captured(1).toLower();
            current.band = ageBand(p.captured(2));
            if (current.band.isEmpty() && problem.isEmpty()) {
                problem = QStringLiteral("unreadable age \"%1\"").arg(p.captured(2));
            }
        } else if (problem.isEmpty()) {
            problem = QStringLiteral("unreadable patient \"%1\"").arg(value);
        }
    }
    // The last block may end with the file, without a blank line.
    finish();
}

} // namespace

NameTable readNameTable(const QString& path, QList<SourceError>& errors) {
    const QFileInfo info(path);
    const QString tablePath =
        (info.isDir() ? QDir(path) : info.dir()).filePath(QLatin1String(kNameTableFile));
    NameTable table;
    QFile file(tablePath);
    if (!file.exists()) {
        // No error here: present stays false, which lets the harness fall back on its search by
        // words.
        return table;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        errors.append({tablePath, 0, QStringLiteral("cannot read: ") + file.errorString()});
        return table;
    }
    table.present = true;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        // Splits the untrimmed line: trimming would remove the final tab of "name<TAB>" and, with
        // it, the empty base name.
        const QStringList fields = lines.at(i).split(u'\t');
        if (fields.size() != 2 || fields.at(0).trimmed().isEmpty()) {
            errors.append(
                {tablePath, i + 1, QStringLiteral("expected accepted name<TAB>base name")});
            continue;
        }
        // The entry is created even when the base name is empty. Repeated accepted names, compared
        // without regard to case, add their pathologies to the same list.
        QStringList& names = table.baseNames[fields.at(0).trimmed().toCaseFolded()];
        const QString base = fields.at(1).trimmed();
        if (!base.isEmpty() && !names.contains(base)) {
            names.append(base);
        }
    }
    return table;
}

QString ageBand(const QString& age) {
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d+)\\s*(ans?|mois|semaines?|jours?)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = pattern.match(age.trimmed());
    if (!m.hasMatch()) {
        return {};
    }
    const int value = m.captured(1).toInt();
    // Only "an" and "ans" begin with "a"; the other units give the first band directly, so "8
    // mois" is "1".
    if (!m.captured(2).startsWith(u'a', Qt::CaseInsensitive)) {
        return QStringLiteral("1");
    }
    // 14 gives "1", 15 and 45 give "2", 46 gives "3".
    return value < 15    ? QStringLiteral("1")
           : value <= 45 ? QStringLiteral("2")
                         : QStringLiteral("3");
}

QList<BlindCase> readBlindCases(const QString& path, QList<SourceError>& errors) {
    QList<BlindCase> cases;
    if (QFileInfo(path).isDir()) {
        const QDir dir(path);
        for (const QString& name :
             dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
            readFile(dir.filePath(name), cases, errors);
        }
    } else {
        // A path that does not exist also comes here, and readFile reports it as unreadable.
        readFile(path, cases, errors);
    }
    return cases;
}

} // namespace symptora::kbtool
