/*
 * Tests parsed sources against the authoring rules and appends each finding to a shared error
 * list, so one run can report many mistakes instead of stopping at the first. checkKbSources goes
 * through the vocabularies and measures, then collects sign, exam and pathology names into lookup
 * tables, and only then checks the pathologies and typical cases that refer to them.
 * checkCompleteness is a separate test that the caller chooses to run. Nothing here changes the
 * sources.
 */
#include "kb_checks.h"

#include "kb_measures.h"
#include "search/kb_lines.h"
#include "star_rule.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace symptora::kbtool {

namespace {

const QString kAssociation = QStringLiteral("Pathologie : ");

bool isWholeNumber(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+$"));
    return number.match(text).hasMatch();
}

// An empty text passes, so callers that need a value test for emptiness themselves.
bool onlyCharacters(const QString& text, const QString& allowed) {
    for (const QChar c : text) {
        if (!allowed.contains(c)) {
            return false;
        }
    }
    return true;
}

// Search words are compared with the typed phrase after it is lower-cased and its common
// accents folded: a capital or one of those accents in Exp can never be matched.
bool hasUnsearchableCharacter(const QString& exp) {
    static const QString folded = QStringLiteral("éèêëçàâûîïôÏÖöœæŒÆ");
    for (const QChar c : exp) {
        if ((c >= u'A' && c <= u'Z') || folded.contains(c)) {
            return true;
        }
    }
    return false;
}

// Checks one vocabulary by itself: names unique both as spelled and by folded key, search words
// present and searchable, X and A within their allowed characters. It runs once for signs and once
// for exams, so a name may stand in both.
void checkVocabulary(const QList<VocabularyRow>& rows, const QString& what,
                     QList<SourceError>& errors) {
    // Both tables point into rows, which stays unchanged during the call, so the pointers remain
    // valid. A missing key yields a null pointer.
    QHash<QString, const VocabularyRow*> byName;
    QHash<QString, const VocabularyRow*> byKey;
    for (const VocabularyRow& row : rows) {
        auto error = [&](const QString& message) { errors.append({row.file, row.line, message}); };
        if (row.s.isEmpty()) {
            error(QStringLiteral("%1 row without a name").arg(what));
            continue;
        }
        // An exact repeat is reported as such and not a second time as a near match, although its
        // folded key is equal too. With "Fièvre" already read, "Fièvre" takes the first branch and
        // "fievre" the second.
        if (const auto* first = byName.value(row.s)) {
            error(QStringLiteral("\"%1\" already defined at %2:%3")
                      .arg(row.s, first->file)
                      .arg(first->line));
        } else if (const auto* same = byKey.value(accentFoldedKey(row.s))) {
            error(QStringLiteral("\"%1\" differs from \"%2\" (%3:%4) only by case or accents")
                      .arg(row.s, same->s, same->file)
                      .arg(same->line));
        }
        byName.insert(row.s, &row);
        byKey.insert(accentFoldedKey(row.s), &row);
        if (row.exp.isEmpty()) {
            error(QStringLiteral("\"%1\" has no search words (Exp)").arg(row.s));
        } else if (hasUnsearchableCharacter(row.exp)) {
            error(QStringLiteral("search words of \"%1\" must be lower-case and unaccented")
                      .arg(row.s));
        }
        if (!row.x.isEmpty() && row.x != u"h" && row.x != u"f") {
            error(QStringLiteral("X of \"%1\" must be empty, h or f").arg(row.s));
        }
        if (!onlyCharacters(row.a, QStringLiteral("123"))) {
            error(QStringLiteral("A of \"%1\" must hold only the bands 1, 2, 3").arg(row.s));
        }
    }
}

// The treatment sends the patient to emergency care: the SAMU (15) or the emergency
// department ("urgences").
bool namesEmergencyCare(const QStringList& treatment) {
    const QString text = treatment.join(u' ');
    return text.contains(QStringLiteral("SAMU")) ||
           text.contains(QStringLiteral("urgences"), Qt::CaseInsensitive);
}

} // namespace

QString accentFoldedKey(const QString& text) {
    // Compatibility decomposition splits "è" into "e" and a combining mark, which the loop drops.
    // The ligature œ has no such decomposition and is replaced separately, after case folding has
    // turned Œ into œ: "Œdème" gives "oedeme".
    QString decomposed = text.normalized(QString::NormalizationForm_KD).toCaseFolded();
    QString key;
    key.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing) {
            key.append(c);
        }
    }
    key.replace(QStringLiteral("œ"), QStringLiteral("oe"));
    return key;
}

void checkKbSources(const KbSources& sources, QList<SourceError>& errors) {
    checkVocabulary(sources.signs, QStringLiteral("sign"), errors);
    checkVocabulary(sources.exams, QStringLiteral("exam"), errors);
    checkMeasures(sources, errors);

    // These tables are built from all rows before the next loop, so a generic may be defined after
    // the sign that names it.
    QSet<QString> signNames;
    QHash<QString, QString> genericOf;
    QSet<QString> contextSigns;
    for (const VocabularyRow& row : sources.signs) {
        signNames.insert(row.s);
        if (!row.generic.isEmpty()) {
            genericOf.insert(row.s, row.generic);
        }
        if (row.context == u"oui") {
            contextSigns.insert(row.s);
        }
    }
    for (const VocabularyRow& row : sources.signs) {
        auto error = [&](const QString& message) { errors.append({row.file, row.line, message}); };
        if (!row.context.isEmpty() && row.context != u"oui") {
            error(QStringLiteral("contexte of \"%1\" must be empty or oui").arg(row.s));
        }
        if (row.generic.isEmpty()) {
            continue;
        }
        if (!signNames.contains(row.generic)) {
            error(QStringLiteral("generic \"%1\" of \"%2\" is not in the sign vocabulary")
                      .arg(row.generic, row.s));
            continue;
        }
        // Following the generics upwards must end: a cycle would make every sign of it
        // satisfy every other.
        QSet<QString> seen{row.s};
        // The walk stops at a sign without a generic, for which value() returns an empty string,
        // or at a name already seen. If A has generic B and B has generic A, starting from A adds
        // B, then finds A in seen and reports it. A sign that merely leads into a cycle is
        // reported as well.
        for (QString g = row.generic; !g.isEmpty(); g = genericOf.value(g)) {
            if (seen.contains(g)) {
                error(QStringLiteral("the generic forms of \"%1\" make a cycle").arg(row.s));
                break;
            }
            seen.insert(g);
        }
    }
    // Exam rows are read with the same seven columns as signs, but the EC table has no place for
    // the last two.
    for (const VocabularyRow& row : sources.exams) {
        if (!row.generic.isEmpty() || !row.context.isEmpty()) {
            errors.append({row.file, row.line,
                           QStringLiteral("only signs have a generic form or a context mark")});
        }
    }
    QSet<QString> examNames;
    for (const VocabularyRow& row : sources.exams) {
        examNames.insert(row.s);
    }
    // Maps each pathology name to the file that defines it. It is completed before the next loop,
    // so that an association line can name a pathology from a file read later.
    QHash<QString, QString> pathologyFiles;
    for (const PathologySource& p : sources.pathologies) {
        if (p.name.text.isEmpty()) {
            errors.append({p.file, 1, QStringLiteral("missing P (pathology name)")});
            continue;
        }
        if (pathologyFiles.contains(p.name.text)) {
            errors.append({p.file, p.name.line,
                           QStringLiteral("pathology \"%1\" already defined in %2")
                               .arg(p.name.text, pathologyFiles.value(p.name.text))});
        }
        pathologyFiles.insert(p.name.text, p.file);
    }

    for (const PathologySource& p : sources.pathologies) {
        auto error = [&](int line, const QString& message) {
            errors.append({p.file, line, message});
        };
        if (!isWholeNumber(p.frequency.text)) {
            error(p.frequency.line, QStringLiteral("F must be a whole number"));
        }
        // An absent field has no line of its own, so this error points at the name.
        if (p.urgency.text.isEmpty()) {
            error(p.name.line, QStringLiteral("missing urgence: oui or non"));
        } else if (p.urgency.text != u"oui" && p.urgency.text != u"non") {
            error(p.urgency.line, QStringLiteral("urgence must be oui or non"));
        }
        if (p.urgency.text == u"oui" && !namesEmergencyCare(p.treatment)) {
            error(p.urgency.line, QStringLiteral("an urgent pathology's treatment must send to "
                                                 "the SAMU (15) or the emergency department"));
        }
        // The reader has removed the blanks, so "h f 1 2" arrives here as "hf12". Unlike A of a
        // vocabulary row, the terrain may not be empty.
        if (p.terrain.text.isEmpty() || !onlyCharacters(p.terrain.text, QStringLiteral("hf123"))) {
            error(p.terrain.line, QStringLiteral("I must hold only h, f, 1, 2, 3"));
        }
        if (p.signs.isEmpty()) {
            error(p.name.line, QStringLiteral("no sign lines (S)"));
        }
        // The name search folds the typed words' accents, never the stored ones.
        if (hasUnsearchableCharacter(p.searchWords.text)) {
            error(p.searchWords.line, QStringLiteral("RP must be lower-case and unaccented"));
        }
        for (const SourceLine& sign : p.signs) {
            if (!Get_P(sign.text).has_value()) {
                error(sign.line, QStringLiteral("weight must be a whole number"));
            }
            // An association line names another pathology instead of a sign, so it is looked up
            // among the pathologies and skips the sign checks. The prefix guarantees a colon;
            // adding 2 steps over it and the blank, so "Pathologie : Asthme" gives "Asthme".
            if (sign.text.contains(kAssociation)) {
                const QString other = sign.text.mid(sign.text.lastIndexOf(u':') + 2).trimmed();
                if (!pathologyFiles.contains(GetSC(other))) {
                    error(sign.line,
                          QStringLiteral("associated pathology \"%1\" does not exist").arg(other));
                }
                continue;
            }
            if (!signNames.contains(GetSC(sign.text))) {
                error(sign.line, QStringLiteral("sign \"%1\" is not in the sign vocabulary")
                                     .arg(GetSC(sign.text)));
            }
            // A "*" counts only before the first "|"; one further right is ignored by this test
            // and the next.
            if (contextSigns.contains(GetSC(sign.text)) &&
                sign.text.section(u'|', 0, 0).contains(u'*')) {
                error(sign.line, QStringLiteral("context sign \"%1\" may not carry \"*\": the "
                                                "patient's context rules no disease out")
                                     .arg(GetSC(sign.text)));
            }
            // An empty ban lets the sign carry "*"; otherwise the returned text goes into the
            // message as the reason.
            if (const QString ban = starBan(GetSC(sign.text));
                !ban.isEmpty() && sign.text.section(u'|', 0, 0).contains(u'*')) {
                error(sign.line, QStringLiteral("\"%1\" may not carry \"*\" (%2): its absence "
                                                "does not rule the disease out")
                                     .arg(GetSC(sign.text), ban));
            }
        }
        if (p.exams.isEmpty()) {
            error(p.name.line, QStringLiteral("no exam lines (E); write 0 when there are none"));
        }
        for (const SourceLine& exam : p.exams) {
            // A lone "0" states that there are no exams, which tells an intended absence from a
            // forgotten block.
            if (exam.text == u"0") {
                continue;
            }
            if (!examNames.contains(GetSC(exam.text))) {
                error(exam.line, QStringLiteral("exam \"%1\" is not in the exam vocabulary")
                                     .arg(GetSC(exam.text)));
            }
        }
        // The list may hold blank lines alone, since the reader keeps them, so the joined text is
        // tested instead of the list.
        if (p.definition.join(QString()).trimmed().isEmpty()) {
            error(p.name.line, QStringLiteral("missing definition (D)"));
        }
        if (p.treatment.join(QString()).trimmed().isEmpty()) {
            error(p.name.line, QStringLiteral("missing treatment (T)"));
        }
    }

    if (sources.stopWords.isEmpty()) {
        errors.append({QStringLiteral("stopwords.txt"), 0, QStringLiteral("no stop words")});
    }

    for (const TypicalCase& c : sources.cases) {
        auto error = [&](const QString& message) { errors.append({c.file, c.line, message}); };
        if (c.sex != u"h" && c.sex != u"f") {
            error(QStringLiteral("sex must be h or f"));
        }
        // onlyCharacters alone would let "12" through, hence the test of the length.
        if (!c.band.isEmpty() &&
            (c.band.size() != 1 || !onlyCharacters(c.band, QStringLiteral("123")))) {
            error(QStringLiteral("band must be 1, 2, 3 or empty"));
        }
        if (c.signs.isEmpty()) {
            error(QStringLiteral("a case needs signs"));
        }
        // Case signs are bare names, so they are looked up as they stand, without GetSC.
        for (const QString& sign : c.signs) {
            if (!signNames.contains(sign)) {
                error(QStringLiteral("sign \"%1\" is not in the sign vocabulary").arg(sign));
            }
        }
        if (!pathologyFiles.contains(c.expected)) {
            error(QStringLiteral("expected pathology \"%1\" does not exist").arg(c.expected));
        }
    }
}

void checkCompleteness(const KbSources& sources, QList<SourceError>& errors) {
    for (const PathologySource& p : sources.pathologies) {
        // Association lines name a disease and not a finding, so they do not count: seven sign
        // lines and two associations make 7, below the minimum of 8.
        const auto lines = std::count_if(p.signs.begin(), p.signs.end(), [](const SourceLine& l) {
            return !l.text.contains(kAssociation);
        });
        if (lines < kMinimumSignLines) {
            errors.append({p.file, p.name.line,
                           QStringLiteral("%1 sign lines: list at least %2, with the "
                                          "accompanying findings")
                               .arg(lines)
                               .arg(kMinimumSignLines)});
        }
    }
}

} // namespace symptora::kbtool
