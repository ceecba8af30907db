// The commands of symptora-kb; each returns the process exit code.
#pragma once

#include <QStringList>
#include <QTextStream>

namespace symptora::kbtool {

struct CommandStreams {
    QTextStream& out;
    QTextStream& err;
};

int runBuild(const QStringList& args, CommandStreams io);
int runLint(const QStringList& args, CommandStreams io);
int runLabel(const QStringList& args, CommandStreams io);
int runRecognize(const QStringList& args, CommandStreams io);
// Ranks the diagnoses of a formula in list mode: one "percentage<TAB>name" line each.
int runQuery(const QStringList& args, CommandStreams io);
// Runs the interrogation mode on a formula with scripted answers, one letter per question
// ("o" Oui, "n" Non, "i" Ignorer, "r" Rejeter, "a" Arrêter, "c" Continuer, "t" OK : Terminer;
// "o" or "n" for a Yes/No box). Prints "Q<TAB>hypothesis<TAB>sign", "D<TAB>diagnosis" and
// "M<TAB>message" as they come, then the sign formula as "F<TAB>element" lines; exit code 2
// when the letters run out before the mode ends.
int runInterrogate(const QStringList& args, CommandStreams io);
// Writes the diagnostic report of a case as PDF (sheet "Sans nom" started now, no notes, no
// parallel analysis), as the "PDF" button writes it.
int runReport(const QStringList& args, CommandStreams io);
// Ranks typical cases ("sex | band | signs | pathology" lines): one line per case, then the
// cases whose pathology is not among the first three; exit code 1 when there is one.
int runCases(const QStringList& args, CommandStreams io);
// Types the findings of blind cases through the recognition, ranks them and reports the
// top-1/3/10 shares and how the misses split.
int runBlind(const QStringList& args, CommandStreams io);
// Types phrases ("phrase<TAB>sign[<TAB>h|f]" lines) through the sign recognition and reports
// how often the expected sign is offered and offered first, with every word required and
// with the closest rows when none matches them all.
int runPhrases(const QStringList& args, CommandStreams io);
// Why a diagnosis ranks where it does for a formula: "M" entry, matched line, weight, learned
// adjustment; "A" entries it does not list; "S" and "E" the shares (probability mode); "Q"
// signs to look for; "T" score and percentage. Exit 1 when NAME is no pathology, 2 when it is
// neither evoked nor a near miss.
int runExplain(const QStringList& args, CommandStreams io);
// The pathologies that the clinical case quiz suggests for a typed answer, one name per line,
// as its list shows them (TEXT: the words that follow FILE, joined by blanks).
int runNames(const QStringList& args, CommandStreams io);
// Every pathology name, one per line, in the order of the program's pathology list.
int runList(const QStringList& args, CommandStreams io);
// The pathology found by its exact name: "P<TAB>name", then "S<TAB>sign" and "E<TAB>exam" lines
// as its documentation lists them; "N<TAB>name" and exit code 1 when none matches.
int runShow(const QStringList& args, CommandStreams io);
// The web address that a lookup of TERM on service SERVICE (0 to 4) opens.
int runLookup(const QStringList& args, CommandStreams io);

} // namespace symptora::kbtool
