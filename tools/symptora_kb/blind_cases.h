// Clinical cases written without the knowledge base in view: free-text findings as a
// physician types them, the expected diagnosis, the patient's sex and age.
#pragma once

#include "kb_source.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace symptora::kbtool {

struct BlindCase {
    QString file;
    int line = 0; // of the block's first line
    QString id;
    QString expected;     // the first name of "attendu:"
    QStringList accepted; // every name a physician would accept, the expected one first
    QStringList marks;    // "urgence", "atypique"
    QString sex;          // "h" or "f"
    QString band;         // "1", "2" or "3"
    QStringList findings; // chief complaint first
};

// The age band of an age written "N ans", "N mois", "N semaines" or "N jours": 1 under 15
// years, 2 from 15 to 45, 3 over 45; empty when the text is not an age.
QString ageBand(const QString& age);

// The knowledge base's names of the diagnoses a physician accepts, reviewed clinically and kept
// beside the cases ("noms.tsv": "accepted name<TAB>base name" lines, the base name empty when
// the base has no such pathology). A name may map to several pathologies.
struct NameTable {
    bool present = false;
    QHash<QString, QStringList> baseNames; // accepted name (folded) -> pathologies
};

inline constexpr auto kNameTableFile = "noms.tsv";

// The table beside path (a folder, or a file's folder); an absent file gives an absent table.
NameTable readNameTable(const QString& path, QList<SourceError>& errors);

// Reads the blocks of one file, or of every *.txt of a folder (sorted by name). A block that
// breaks the format goes to errors and is left out.
QList<BlindCase> readBlindCases(const QString& path, QList<SourceError>& errors);

} // namespace symptora::kbtool
