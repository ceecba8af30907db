// The diagnostic report's content: every text of its page template and its data rows.
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

class QTextDocument;

namespace symptora {

// One line of the report's data set (table report): a row of the results list.
struct ReportRow {
    QString P;           // the "%" text
    QString F;           // the diagnosis name
    bool urgent = false; // a diagnosis that must not be missed, marked in red

    friend bool operator==(const ReportRow&, const ReportRow&) = default;
};

// A row of "Diagnostics proches": a diagnosis that one entry of the formula left out.
struct ReportNearMiss {
    QString P;       // the "%" text
    QString F;       // the diagnosis name
    QString missing; // the entry it lacks ("Sans")
    bool urgent = false;

    friend bool operator==(const ReportNearMiss&, const ReportNearMiss&) = default;
};

// A line of the retained diagnosis's explanation.
struct ReportExplanationLine {
    QString text;
    bool heading = false;

    friend bool operator==(const ReportExplanationLine&, const ReportExplanationLine&) = default;
};

// What only the windows know of the case on screen: the results list as displayed.
struct ReportScreen {
    QString versionText;    // the knowledge base's version text
    QString sortText;       // the text of the ordering list
    QString percentCaption; // the captions of the results list's two columns
    QString diagnosisCaption;
    std::vector<ReportRow> rows; // in display order
};

// The texts of the template, filled by Report_Fiche; the rich blocks are RTF.
struct ReportSheet {
    QString versionText;      // after "Logiciel Symptora version "
    QString sheetLabel;       // Nom
    QString sexCaption;       // Sexe
    QString ageCaption;       // Age
    QByteArray notes;         // under "Notes :"
    QByteArray signs;         // the sign formula
    QByteArray exams;         // the exam formula
    QString analysisLine;     // the parallel analysis, or "Analyse linéaire"
    QString percentCaption;   // first column caption
    QString diagnosisCaption; // second column caption
    QString sortLine;         // "(" + ordering + ")"
    QString retainedLine;     // the retained diagnosis, or "?"
    std::vector<ReportRow> rows;
    std::vector<ReportNearMiss> nearMisses; // after the list, under "Diagnostics proches"
    // Why the retained diagnosis ranks where it does; empty when it is in neither list.
    std::vector<ReportExplanationLine> explanation;
};

inline constexpr char16_t kReportVersionCaption[] = u"Logiciel Symptora version ";
inline constexpr char16_t kReportNotesCaption[] = u"Notes :";
inline constexpr char16_t kReportSignsCaption[] = u"Signes cliniques / Symptômes :";
inline constexpr char16_t kReportExamsCaption[] = u"Examens complémentaires :";
inline constexpr char16_t kReportNearMissesCaption[] = u"Diagnostics proches";
inline constexpr char16_t kReportWhyCaption[] = u"Pourquoi ?";
inline constexpr char16_t kReportContextCaption[] = u"Signes de contexte : ";
inline constexpr char16_t kReportRetainedCaption[] = u"Diagnostic retenu : ";
inline constexpr char16_t kReportDisclaimer[] =
    u"Le médecin reste le seul responsable de la validité du diagnostic et du traitement";
// What an empty rich block shows: 39 dots separated by single blanks.
inline constexpr char16_t kReportPlaceholder[] =
    u". . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . .";

// The content of a rich block: document as RTF, or the placeholder when it holds no text.
QByteArray reportRichText(const QTextDocument& document);

// The analysis line: name, or "Analyse linéaire" when there is no parallel analysis.
QString reportAnalysisLine(const QString& analysisName);

// The footer's retained diagnosis: name, or "?" when none is retained.
QString reportRetainedLine(const QString& retained);

// "- Page N sur M -".
QString reportPageLine(int page, int pages);

} // namespace symptora
