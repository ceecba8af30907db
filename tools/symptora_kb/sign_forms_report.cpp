/*
 * Looks for signs whose generic and specific names are used unevenly, and returns the findings as
 * entries tied to a file and line. One report compares the vocabulary with the pathologies in two
 * walks: the first counts users of each sign per folder, and the second needs those finished
 * counts to judge each sign line. The other report reads the vocabulary alone. Both rely on the
 * same whole-word prefix test, and neither changes the sources.
 */
#include "sign_forms_report.h"

#include "search/kb_lines.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>

namespace symptora::kbtool {

namespace {

// A line containing this text anywhere is left out of both the counts and the report.
const QString kAssociation = QStringLiteral("Pathologie : ");

// Being a set, a sign repeated within one pathology counts once for its folder. Names pass through
// GetSC here and in the report loop, so both sides compare alike.
QSet<QString> signsOf(const PathologySource& p) {
    QSet<QString> names;
    for (const SourceLine& line : p.signs) {
        if (!line.text.contains(kAssociation)) {
            names.insert(GetSC(line.text));
        }
    }
    return names;
}

} // namespace

QList<SourceError> genericSignReport(const KbSources& sources) {
    // The specific forms of each generic name: the names that extend it by whole words.
    QHash<QString, QStringList> forms;
    for (const VocabularyRow& generic : sources.signs) {
        for (const VocabularyRow& row : sources.signs) {
            // The size test keeps at() in range and stops a name from extending itself. "Toux" has
            // 4 characters, so "Toux sèche" (10) passes with a space at index 4, while "Toux"
            // against "Toux" fails 4 > 5.
            if (row.s.size() > generic.s.size() + 1 && row.s.startsWith(generic.s) &&
                row.s.at(generic.s.size()) == u' ') {
                forms[generic.s].append(row.s);
            }
        }
    }

    // How many pathologies of each folder list each sign.
    QHash<QString, QHash<QString, int>> usersByFolder;
    for (const PathologySource& p : sources.pathologies) {
        QHash<QString, int>& users = usersByFolder[QFileInfo(p.file).path()];
        for (const QString& sign : signsOf(p)) {
            ++users[sign];
        }
    }

    QList<SourceError> report;
    for (const PathologySource& p : sources.pathologies) {
        const QHash<QString, int> folderUsers = usersByFolder.value(QFileInfo(p.file).path());
        const QSet<QString> own = signsOf(p);
        for (const SourceLine& line : p.signs) {
            const QString sign = GetSC(line.text);
            const QStringList specific = forms.value(sign);
            if (line.text.contains(kAssociation) || specific.isEmpty() ||
                std::any_of(specific.cbegin(), specific.cend(),
                            [&](const QString& f) { return own.contains(f); })) {
                continue;
            }
            QList<std::pair<QString, int>> used;
            for (const QString& form : specific) {
                // The pathology at hand holds none of these forms, so each user counted is another
                // one in the folder. An unlisted form gives 0.
                if (const int users = folderUsers.value(form); users > 0) {
                    used.append({form, users});
                }
            }
            if (used.isEmpty()) {
                continue;
            }
            // Highest count first; forms with equal counts keep their vocabulary order.
            std::stable_sort(used.begin(), used.end(),
                             [](const auto& a, const auto& b) { return a.second > b.second; });
            QStringList named;
            for (const auto& [form, users] : used) {
                named.append(QStringLiteral("%1 (%2)").arg(form).arg(users));
            }
            report.append({p.file, line.line,
                           QStringLiteral("\"%1\" without any specific form; this folder uses %2")
                               .arg(sign, named.join(QStringLiteral(", ")))});
        }
    }
    return report;
}

QList<SourceError> specificFormsWithoutGeneric(const KbSources& sources) {
    QList<SourceError> report;
    for (const VocabularyRow& row : sources.signs) {
        if (!row.generic.isEmpty()) {
            continue;
        }
        // The longest name it extends: the nearest generic form.
        QString extended;
        for (const VocabularyRow& generic : sources.signs) {
            // The last condition keeps the longest match: for "Toux sèche nocturne", "Toux sèche"
            // wins over "Toux", whichever row comes first.
            if (row.s.size() > generic.s.size() + 1 && row.s.startsWith(generic.s) &&
                row.s.at(generic.s.size()) == u' ' && generic.s.size() > extended.size()) {
                extended = generic.s;
            }
        }
        if (!extended.isEmpty()) {
            report.append({row.file, row.line,
                           QStringLiteral("\"%1\" extends \"%2\" but names no generic form")
                               .arg(row.s, extended)});
        }
    }
    return report;
}

} // namespace symptora::kbtool
