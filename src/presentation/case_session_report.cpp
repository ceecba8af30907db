// The diagnostic report of the case on screen: saved as PDF where the physician chooses, or
// handed to the practice software Praxilo.
#include "core/kb_query.h"
#include "core/messages.h"
#include "core/prm_settings.h"
#include "core/working_folders.h"
#include "presentation/case_differential.h"
#include "presentation/case_session.h"
#include "presentation/case_session_guarded.h"
#include "presentation/file_dialogs.h"
#include "presentation/message_boxes.h"
#include "records/report_files.h"
#include "records/report_table.h"
#include "search/formula_drawing.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QTextCursor>
#include <functional>

using namespace Qt::StringLiterals;

namespace symptora {

namespace {

// These texts are raw UTF-16 arrays, turned into QString with fromUtf16 only when they are shown.
constexpr char16_t kEmptyFormula[] = u"Veuillez valider au moins une entrée";
constexpr char16_t kNoPraxiloPath[] =
    u"Veuillez définir d'abord le chemin d'acces du programme PRAXILO.EXE";

// The formulas drawn for paper: the panes' colours and styles, black entries whatever the
// look of the screen.
// The context entries are drawn in their colour and named again under the formula, so that
// they read as such on a black and white print too.
QByteArray formulaText(const QStringList& elements, bool exams,
                       const QStringList& contextEntries = {}) {
    // The document lives only for this call. What leaves the function is the rich text that
    // reportRichText makes from it, so nothing here touches the documents on screen.
    QTextDocument document;
    QFont font(u"Arial"_s);
    font.setPointSizeF(9.75);
    document.setDefaultFont(font);
    if (exams) {
        DrawEC(document, elements, Qt::black);
    } else {
        // Only the sign formula handles context entries. With exams set, contextEntries is
        // ignored, whatever the caller passes.
        DrawSC(document, elements, Qt::black, contextEntries);
        if (!contextEntries.isEmpty()) {
            QTextCursor cursor(&document);
            // A new cursor stands at the start of the document. Without this move the caption
            // would land above the formula instead of under it.
            cursor.movePosition(QTextCursor::End);
            QTextCharFormat format;
            format.setForeground(kContextColour);
            format.setFontItalic(true);
            // A new block keeps the caption from running on at the end of the last formula line.
            // Entries "A" and "B" give the caption followed by "A, B".
            cursor.insertBlock();
            cursor.insertText(
                QString::fromUtf16(kReportContextCaption) + contextEntries.join(u", "_s), format);
        }
    }
    return reportRichText(document);
}

// Empties the report table when the output ends, whatever its way out.
class ReportRowsCleared {
public:
    // The function must hold a callable, since the destructor calls it without a test.
    explicit ReportRowsCleared(std::function<void()> clear) : clear_(std::move(clear)) {}
    // Runs on every return of the enclosing function, early ones included. A destructor is
    // noexcept by default, so an exception leaving clear_ would end the program; the users below
    // wrap their clearing in guarded.
    ~ReportRowsCleared() { clear_(); }
    // A copy would clear the table a second time, perhaps while the report is still being made.
    ReportRowsCleared(const ReportRowsCleared&) = delete;
    ReportRowsCleared& operator=(const ReportRowsCleared&) = delete;

private:
    std::function<void()> clear_;
};

} // namespace

// Builds the sheet from the session's state and the captions and rows passed in screen, without
// using the report table. prepareReport then replaces the rows with those read back from that
// table.
ReportSheet CaseSession::Report_Fiche(const ReportScreen& screen) const {
    ReportSheet sheet;
    sheet.versionText = screen.versionText;
    sheet.sheetLabel = currentSheetLabel();
    sheet.sexCaption = headerCaptions_.first;
    sheet.ageCaption = headerCaptions_.second;
    sheet.notes = reportRichText(caseNotes_);
    sheet.signs = formulaText(SCList_, false, differential_->contextEntries(SCList_));
    sheet.exams = formulaText(EC_List_, true);
    sheet.analysisLine = reportAnalysisLine(currentAnalysisName());
    sheet.percentCaption = screen.percentCaption;
    sheet.diagnosisCaption = screen.diagnosisCaption;
    sheet.sortLine = u"("_s + screen.sortText + u")"_s;
    sheet.retainedLine = reportRetainedLine(retainedDiagnosis_);
    sheet.rows = screen.rows;
    markUrgentRows(sheet);
    // The braces fill the entry by position, so their order must follow the fields of the sheet's
    // near miss type.
    for (const NearMiss& miss : result_.nearMisses) {
        sheet.nearMisses.push_back({miss.percentage, miss.name, miss.missing, miss.urgent});
    }
    // Without an explanation for the retained diagnosis, sheet.explanation stays empty.
    if (const std::optional<DiagnosisExplanation> why =
            differential_->explain(retainedDiagnosis_)) {
        for (const ExplanationLine& line : explanationLines(*why)) {
            // The second value is true for titles and headings and false for any other kind of
            // line.
            sheet.explanation.push_back(
                {line.text, line.kind == ExplanationLine::Kind::Title ||
                                line.kind == ExplanationLine::Kind::Heading});
        }
    }
    return sheet;
}

// Works out the flag afresh from each row's F, so calling it again on the same rows does no harm.
// Report_Fiche calls it for the screen's rows and prepareReport for the rows read back.
void CaseSession::markUrgentRows(ReportSheet& sheet) const {
    for (ReportRow& row : sheet.rows) {
        row.urgent = differential_->isUrgent(row.F);
    }
}

// Passes the rows through the report table: screen.rows are written there, then read back into the
// sheet. Callers create a ReportRowsCleared first, because this method leaves the table filled.
std::optional<ReportSheet> CaseSession::prepareReport(const ReportScreen& screen) {
    ReportSheet sheet = Report_Fiche(screen);
    // Filling and reading share one guarded action, so a failed fill skips the reading and both
    // failures end in the same empty result.
    const bool read = guarded([&] {
        fillReportRows(services_.connection, screen.rows);
        sheet.rows = readReportRows(services_.connection);
    });
    // The report table keeps the texts only.
    markUrgentRows(sheet);
    if (!read) {
        return std::nullopt;
    }
    return sheet;
}

// Turns a failed write into an error box and a plain false, so that callers need no message of
// their own.
bool CaseSession::writeReportReported(const ReportSheet& sheet, const QString& path,
                                      const ReportProgress& progress) {
    QString error;
    if (!writeReport(sheet, path, &error, progress)) {
        services_.messages.ask(errorBox(error));
        return false;
    }
    return true;
}

QString CaseSession::reportsFolder() const {
    const QString folder = QString::fromUtf16(kDiagnosticsFolder);
    Symptora_directory(services_.documentsFolder, folder);
    // filePath only joins the two names; it neither checks nor creates the folder.
    return QDir(services_.documentsFolder).filePath(folder);
}

// Returns the path only once the file is written. An empty formula, a failed preparation, a
// cancelled dialog, a refused replacement and a failed write all return an empty string.
QString CaseSession::SpeedButton3Click(const ReportScreen& screen, FileDialogs& files,
                                       const ReportProgress& progress) {
    if (SCList_.isEmpty() && EC_List_.isEmpty()) {
        inform(QString::fromUtf16(kEmptyFormula));
        return {};
    }
    // Declared before prepareReport so that a table filled only in part is emptied too. It lasts
    // until the method returns, after the file has been written.
    const ReportRowsCleared cleared(
        [this] { guarded([this] { clearReportRows(services_.connection); }); });
    // Prepared before the dialog opens, so that a failure here ends the command before a file name
    // is asked for.
    const std::optional<ReportSheet> sheet = prepareReport(screen);
    if (!sheet) {
        return {};
    }
    const QString folder = reportsFolder();
    // The values follow the field order of FileDialogRequest: title, filter, suffix, folder,
    // proposed name.
    const QString path = files.getSaveFileName(
        {u"Enregistrer sous"_s, u"PDF|*.pdf"_s, u"pdf"_s, folder, nextReportFileName(folder)});
    if (path.isEmpty()) {
        return {};
    }
    // The dialog's contract leaves the question about an existing file to its caller.
    if (QFileInfo::exists(path)) {
        const MessageRequest replace{MessageIcon::Warning, u"Avertissement"_s,
                                     u"Ce fichier existe déjà."_s +
                                         QString::fromUtf16(kMessageLineBreak) +
                                         u"Voulez vous le remplacer?"_s,
                                     MessageButton::Yes | MessageButton::No};
        // Only Yes goes on. A box closed without a button returns None and counts as a refusal.
        if (services_.messages.ask(replace) != MessageButton::Yes) {
            return {};
        }
    }
    return writeReportReported(*sheet, path, progress) ? path : QString();
}

// Checks the path before the formula, so when both are missing only the message about the path
// appears. No dialog is shown: the target is derived from praxiloPath, and no question about
// replacing a file is put here.
bool CaseSession::exportToPraxilo(const QString& praxiloPath, const ReportScreen& screen,
                                  const ReportProgress& progress) {
    if (praxiloPath.isEmpty()) {
        inform(QString::fromUtf16(kNoPraxiloPath));
        return false;
    }
    if (SCList_.isEmpty() && EC_List_.isEmpty()) {
        inform(QString::fromUtf16(kEmptyFormula));
        return false;
    }
    const ReportRowsCleared cleared(
        [this] { guarded([this] { clearReportRows(services_.connection); }); });
    const std::optional<ReportSheet> sheet = prepareReport(screen);
    if (!sheet) {
        return false;
    }
    const QString folder = praxiloExportFolder(praxiloPath);
    // mkpath creates missing parent folders as well and also succeeds when the folder already
    // exists.
    if (!QDir().mkpath(folder)) {
        services_.messages.ask(errorBox(
            u"Le dossier \"%1\" n'a pas pu être créé."_s.arg(QDir::toNativeSeparators(folder))));
        return false;
    }
    return writeReportReported(*sheet, praxiloExportFile(praxiloPath), progress);
}

// Writes straight to the given path, with no dialog, no replacement question and an empty progress
// callback. Unlike the two commands above it does not test for an empty formula, so a caller that
// wants this refused must test first.
bool CaseSession::writeReportFile(const QString& path, const ReportScreen& screen) {
    const ReportRowsCleared cleared(
        [this] { guarded([this] { clearReportRows(services_.connection); }); });
    const std::optional<ReportSheet> sheet = prepareReport(screen);
    // The test of sheet must come first: dereferencing an empty optional is undefined.
    return sheet && writeReportReported(*sheet, path, {});
}

// Stores the path only. exportToPraxilo takes its path as an argument and does not read this
// setting, so its caller must pass the current one.
void CaseSession::setPraxiloPath(const QString& path) {
    guarded([&] {
        KbQuery query(services_.connection);
        writePrm(query, QString::fromUtf16(kPrmPraxiloPath), path);
    });
}

} // namespace symptora
