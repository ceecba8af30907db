// The case on screen and every command over it, without a single widget: the formula, the
// patient, the evoked diagnoses, the sheets and parallel analyses, the notes and the learning.
// The main window binds its controls to it; tests drive it directly.
#pragma once

#include "presentation/patient_choice.h"
#include "reasoning/recognition_vocabulary.h"
#include "records/report_renderer.h"
#include "records/report_sheet.h"
#include "records/working_state.h"
#include "search/data_rows.h"
#include "search/diagnostic_search.h"
#include "search/learning_list.h"
#include "search/patient_context.h"
#include "search/search_mode.h"

#include <QObject>
#include <QStringList>
#include <QTextDocument>
#include <memory>
#include <optional>
#include <utility>

namespace symptora {

class CaseDifferential;
class CaseView;
class Clock;
class FileDialogs;
class InterrogationView;
class KbConnection;
class MessageBoxes;
class PathologyDocumentation;
struct Condition;

// What the session needs from outside: the knowledge base, the physician's answers, the
// windows that show the case, the time and the folders.
struct CaseServices {
    KbConnection& connection;
    MessageBoxes& messages;
    CaseView& view;
    Clock& clock;
    QString workingFolder;   // the files next to the program: Apprentissage.syx
    QString documentsFolder; // parent of the working folders
};

class CaseSession final : public QObject {
    Q_OBJECT
public:
    explicit CaseSession(CaseServices services, QObject* parent = nullptr);
    ~CaseSession() override;

    // --- The case ---
    const QStringList& SCList() const { return SCList_; }
    const QStringList& EC_List() const { return EC_List_; }
    const QStringList& ContextSigns() const { return ContextSigns_; }
    const QStringList& ContextExams() const { return ContextExams_; }
    const QStringList& ContextExamResults() const { return ContextExamResults_; }
    // The items the sign entry box offers: the context signs, and a sign added for the moment
    // by a suggestion taken outside them.
    const QStringList& signItems() const { return signItems_; }
    const QString& CurrentExamEntry() const { return CurrentExamEntry_; }
    const PatientContext& patient() const { return patient_; }
    // The captions of the patient header (they may show a new patient before the sheet does).
    const std::pair<QString, QString>& headerCaptions() const { return headerCaptions_; }
    // The name, sex and band the patient sheet dialog describes.
    const PatientChoice& sheetPatient() const { return sheetPatient_; }
    const QString& PendingSign() const { return PendingSign_; }
    bool keepDiagnosis() const { return keepDiagnosis_; }
    const QString& retainedDiagnosis() const { return retainedDiagnosis_; }
    int interrogationPosition() const { return interrogationPosition_; }
    const QStringList& RejectedHypotheses() const { return RejectedHypotheses_; }
    LearningList& learningList() { return learning_; }
    // The case notes (RichEdit_N shows this document).
    QTextDocument& caseNotes() { return caseNotes_; }

    // --- The last search ---
    const SearchResult& result() const { return result_; }
    SortCriterion sort() const { return sort_; }
    bool searchEnabled() const { return searchEnabled_; }

    // --- Sheets and analyses ---
    // The sheet list: the working sheet's label first, then the saved sheets.
    const QStringList& sheetLabels() const { return sheetLabels_; }
    int currentSheet() const { return currentSheet_; }
    QString currentSheetLabel() const;
    const QStringList& analyses() const { return analyses_; }
    int currentAnalysis() const { return currentAnalysis_; }
    QString currentAnalysisName() const;

    // --- Start and end ---
    // Empties the lists and reads the learning file; an unreadable file is reported.
    void createSearchLists();
    // Switches the search on (the presentation was acknowledged).
    void enableSearch() { searchEnabled_ = true; }
    // Saves the learning list, empties the patient keys and drops the provisional analyses.
    void Close_Terminate();
    // Every pathology name, for the pathology list; empty after a reported failure.
    QStringList Affiche_Dg();
    // The Praxilo path kept in Prm; empty after a reported failure.
    QString praxiloPath();

    // --- Search ---
    // The formula normalised, redrawn and searched; true when the search failed.
    bool runSearch(SearchMode mode);
    // Sort of the ranking ("Prévalence"/"Probabilité"); a formula is searched again.
    void setSort(SortCriterion sort);

    // --- The retained diagnosis ---
    void retainDiagnosis(const QString& name);
    // The next search keeps the retained diagnosis, as after restoring a sheet.
    void keepDiagnosisOnce() { keepDiagnosis_ = true; }
    void clearRetainedDiagnosis() { retainDiagnosis(QString()); }

    // --- Sign entry ---
    // "Valider": the typed text joins the formula, or goes to the recognition.
    void Valider_S(const QString& typed);
    // "and", "not", "or" with the text typed so far: the operator, then the typed sign if any.
    void pressOperator(const QString& op, const QString& typed);
    // A parenthesis typed or pressed.
    void enterParenthesis(const QString& parenthesis);
    // "Retirer" of the sign tab.
    void removeLastSign(const QString& typed);
    // A line accepted in the Suggestion window.
    void Validation_RI(const QString& sign);

    // --- Exam entry ---
    // The exam and result chosen in the exam boxes.
    void chooseExamResult(const QString& exam, const QString& result);
    // "Valider" of the exam tab.
    void validateExamEntry();
    // "not" of the exam tab; examChosen when the box holds an offered exam.
    void negateExam(bool examChosen);
    // "Retirer" of the exam tab.
    void removeLastExam(const QString& typedExam);
    // The exam search window: the entries a text evokes, and one of them validated.
    QStringList recogniseExam(const QString& text);
    void validateFoundExam(const QString& entry);

    // --- Clearing ---
    // "Effacer tout": a new working sheet with an empty case.
    void SB_Effacer_tout() { clearFormula(true); }
    // Clear all, keeping what a switch between parallel analyses keeps.
    void Effacer_tout_dp() { clearFormula(false); }

    // --- The patient sheet ---
    // "Nouvelle Fiche" and the patient header: the sheet dialog, unless the patient was
    // handed in from outside.
    void openPatientSheet();
    // The dialog's OK. Returns true when the dialog may close (no sign waits for yet another
    // sheet).
    bool applyPatientChoice(const PatientChoice& choice);
    // The sheet list afresh, the working label of name (started now) first and selected.
    void startWorkingSheet(const QString& name);
    void Lister_Fiche();
    // A sheet picked in the list.
    void selectSheet(int index);
    // The list entered from another control with an unsaved case on the working sheet.
    void ComboBox4Enter();
    void enregistrerFiche();
    void supprimerFiche();
    void supprimerTout();
    // PendingSign: a sign held while a new sheet is opened for it, entered by the sheet's OK.
    void holdPendingSign(const QString& sign) { PendingSign_ = sign; }
    // The sheet dialog closed without its OK: the held sign is abandoned.
    void forgetPendingSign() { PendingSign_.clear(); }
    // The sex and band of the patient, the case staying as it is.
    void setPatientContext(const PatientContext& patient);

    // --- Parallel analyses ---
    void Add_Analyse(const QString& Signe);
    void Save_diagnostics_parallele(bool Save_dg);
    // The current analysis changes: the one left keeps the notes typed since its search.
    void setCurrentAnalysis(int index);
    // An analysis picked in the list: its whole state.
    void selectAnalysis(int index);
    // The partial restore of the current analysis (formula and notes, context search), as
    // when an analysis is visited while looking for a sign or an exam.
    void CB_R_Select();
    // "Retirer l'analyse" (SpeedButton7).
    void SpeedButton7Click();

    // --- Documentation ---
    // The pathology shown on the Pathologies tab, with the physician's notes on it.
    PathologyDocumentation& documentation() { return *documentation_; }

    // --- "Diagnostics proches" and "Pourquoi ?" (case_differential.h) ---
    CaseDifferential& differential() { return *differential_; }
    const CaseDifferential& differential() const { return *differential_; }

    // --- Interrogation (case_session_interrogation.cpp) ---
    // "Interrogatoire": asks, through view, about the signs of the evoked diagnoses that the
    // formula does not mention yet, hypothesis after hypothesis, until the mode ends. Every
    // answer but "Rejeter" and "Arrêter" stays in the formula as if typed.
    void SB_Interrogatoire(InterrogationView& view);
    // The position of the first evoked diagnosis not rejected (ignoring case); the last row
    // when every one is.
    void ChooseCurrentHypothesis();

    // --- Learning (case_session_learning.cpp) ---
    // "Apprentissage": true when a diagnosis is retained; otherwise says so.
    bool learningMayOpen();
    // "Apprendre": the judgement on the retained diagnosis (right or wrong, level 1 to 5)
    // recorded for the signs that the formula asserts.
    void Apprendre(bool right, int level);

    // --- The diagnostic report (case_session_report.cpp) ---
    // Report_Fiche: every text of the report from the case and from what screen shows, the
    // data rows as screen lists them.
    ReportSheet Report_Fiche(const ReportScreen& screen) const;
    // "PDF": the report of the case saved where the physician chooses, by default the next
    // free "DiagnosticN.pdf" of the reports folder. Returns the file written, for the windows
    // to open; empty when nothing was written.
    QString SpeedButton3Click(const ReportScreen& screen, FileDialogs& files,
                              const ReportProgress& progress = {});
    // "Exporter vers le logiciel PRAXILO": the report written over "Diagnostic Symptora.pdf"
    // in the folder "Export" beside praxiloPath. True when written.
    bool exportToPraxilo(const QString& praxiloPath, const ReportScreen& screen,
                         const ReportProgress& progress = {});
    // The report written to path without any question, as a script asks for it.
    bool writeReportFile(const QString& path, const ReportScreen& screen);
    // The reports folder under the documents folder, created when missing.
    QString reportsFolder() const;
    // The Praxilo path kept in Prm at once.
    void setPraxiloPath(const QString& path);

    // A case given whole, as a script gives it: the formula lists replaced, nothing searched.
    void setFormula(const QStringList& signs, const QStringList& exams);

signals:
    // The formula lists changed: redraw them and the buttons that depend on them.
    void formulaChanged();
    // A search ran: the list of diagnoses, the context lists and the tab titles.
    void resultChanged(SearchMode mode);
    void signItemsChanged();
    void retainedDiagnosisChanged(const QString& name);
    void patientChanged();
    // The fields of the patient sheet dialog.
    void sheetPatientChanged();
    void sheetsChanged();
    void analysesChanged();
    // What the entry boxes show after a command: a text, empty to empty the box.
    void signEntrySet(const QString& text);
    void examEntrySet(const QString& text);
    // A validation of the sign box ended, whatever its outcome.
    void signValidated();
    // The case was cleared (before the search that follows); wholeAnalysis: "Effacer tout".
    void caseCleared(bool wholeAnalysis);
    // The exam formula took a new entry.
    void examValidated();

private:
    template <typename Action> bool guarded(Action&& action);
    void inform(const QString& text);
    bool confirm(const QString& text);

    void normaliseFormula();
    bool searchFormula(SearchMode mode, QStringList signs, const QStringList& exams);
    bool Requette(SearchMode mode, const Condition& formule);
    void clearFormula(bool wholeAnalysis);
    void setSignItems(const QStringList& items);
    void addSignItem(const QString& sign);
    // The text put in the sign box, then "Valider".
    void validateSign(const QString& sign);
    // The operator as its button enters it, with no sign typed.
    void applyOperator(const QString& op);
    // op, then a sign of the knowledge base, offered by the entry box for the moment if it
    // was not.
    void enterKnownSign(const QString& op, const QString& sign);
    void recogniseSign(const QString& text);
    // A sign picked for a finding typed as absent: "not" and the sign.
    void enterAbsentSign(const QString& sign);
    void CheckResultsAfterSuggestion(const QString& sign);
    void offerSignInParallelAnalysis(const QString& sign);
    void offerExamInParallelAnalysis(const QString& entry);
    bool openFirstAnalysisIfNone();
    void Valider_EC();
    void showPatientSheetDialog(bool modal, const QString& sex);
    // The patient handed in through Prm, applied at once; false when there is none.
    bool patientFromOutside();
    void setPatientSex(const QString& code);
    void setPatientBand(const QString& code);
    void setSheetPatient(const PatientChoice& fields);
    void resetDialogToNewPatient();
    void renameWorkingSheetToNow();
    void selectDiagnosisOfSheet();

    WorkingState workingState() const;
    void restoreState(const WorkingState& state, bool wholeState);
    std::optional<WorkingState> readCurrentAnalysis();
    void Affiche_saved_diagnostic_parallele();
    // The whole restore of the current analysis.
    void CB_RSelect();
    void setAnalyses(const QStringList& names);
    void removeAnalysisItem(int index);
    void setSheetLabels(const QStringList& labels, int current);

    // The report's texts and its rows passed through the report table; nothing after a
    // reported failure. The table is emptied again by the caller.
    std::optional<ReportSheet> prepareReport(const ReportScreen& screen);
    void markUrgentRows(ReportSheet& sheet) const;
    // Writes sheet to path; a failure is reported.
    bool writeReportReported(const ReportSheet& sheet, const QString& path,
                             const ReportProgress& progress);

    // One step of the questioning; false when the mode ends.
    bool InterrogationStep(InterrogationView& view);
    // The answer to sign: op, then the sign validated as the entry box would.
    void answerSign(const QString& op, const QString& sign);
    void rejectHypothesis(const QString& hypothesis);

    CaseServices services_;
    QStringList SCList_;
    QStringList EC_List_;
    QStringList ContextSigns_;
    QStringList ContextExams_;
    QStringList ContextExamResults_;
    QStringList signItems_;
    QString CurrentExamEntry_;
    PatientContext patient_;
    std::pair<QString, QString> headerCaptions_;
    PatientChoice sheetPatient_;
    // The recognition's stop words, vocabularies and corrections, read once per run.
    RecognitionVocabulary vocabulary_;
    DataRows dataRows_; // the Data table read at the first search, for the whole run
    QString PendingSign_;
    // The phrase shown in the Suggestion window was typed as absent.
    bool typedAbsent_ = false;
    bool keepDiagnosis_ = false;
    QString retainedDiagnosis_;
    int interrogationPosition_ = 0;
    QStringList RejectedHypotheses_;
    LearningList learning_;
    QTextDocument caseNotes_;
    SearchResult result_;
    SortCriterion sort_{};
    bool searchEnabled_ = false;
    QStringList sheetLabels_;
    int currentSheet_ = -1;
    QStringList analyses_;
    int currentAnalysis_ = -1;
    // The analysis shown last: (sheet label, analysis name).
    std::pair<QString, QString> shownAnalysis_;
    std::unique_ptr<PathologyDocumentation> documentation_;
    std::unique_ptr<CaseDifferential> differential_;
};

} // namespace symptora
