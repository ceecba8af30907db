// The knowledge-base sources under kb/: pathology files, vocabularies, stop words, cases.
#pragma once

#include "reasoning/measure_reading.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace symptora::kbtool {

// A problem in a source file, printed as "file:line: message".
struct SourceError {
    QString file;
    int line = 0;
    QString message;

    QString toString() const;
};

struct SourceLine {
    QString text;
    int line = 0;
};

struct PathologySource {
    QString file;
    SourceLine name;         // P
    SourceLine frequency;    // F
    SourceLine terrain;      // I, blanks removed
    SourceLine searchWords;  // RP
    SourceLine urgency;      // "urgence:", "oui" or "non"; empty when the file has none
    QList<SourceLine> signs; // S lines
    QList<SourceLine> exams; // E lines
    QStringList definition;  // D markup lines
    QStringList treatment;   // T markup lines
};

// One row of SC or EC.
struct VocabularyRow {
    QString file;
    int line = 0;
    QString s;
    QString exp;
    QString sup;
    QString x;
    QString a;
    QString generic; // the exact name of the sign's generic form, or empty
    QString context; // "oui" for a sign of the patient's context, or empty
};

struct TypicalCase {
    QString file;
    int line = 0;
    QString sex;
    QString band;
    QStringList signs;
    QString expected;
};

// The typical cases of a file's lines ("sex | band | sign; sign | expected"); a malformed line
// is an error and is left out.
void readCases(const QString& path, const QStringList& lines, QList<TypicalCase>& cases,
               QList<SourceError>& errors);

// A range of kb/measures.txt.
struct MeasureSource {
    QString file;
    int line = 0;
    MeasureRange range; // table left empty: the builder finds where the sign is
};

struct KbSources {
    QList<PathologySource> pathologies;
    QList<VocabularyRow> signs;
    QList<VocabularyRow> exams;
    QStringList stopWords;
    QList<TypicalCase> cases;
    QList<MeasureSource> measures;
};

// Reads every source under dir. Format errors go to errors; what could be read is returned.
KbSources readKbSources(const QString& dir, QList<SourceError>& errors);

// The stop words as stored: one text, a blank before and after every word.
QString stopWordsValue(const QStringList& words);

} // namespace symptora::kbtool
