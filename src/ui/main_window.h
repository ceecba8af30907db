// The physician's workplace: the formula entry tabs, the evoked diagnoses and every command.
#pragma once

#include "core/version_label.h"
#include "records/font_chooser.h"
#include "records/patient_sheet_host.h"
#include "records/working_state.h"
#include "search/learning_list.h"
#include "search/patient_context.h"
#include "search/search_mode.h"

#include <QMainWindow>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QActionGroup;
class QComboBox;
class QDialog;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QToolButton;

namespace symptora {

class AppearanceFile;
class AppearanceStyles;
class GradientPanel;
class KbConnection;
class KbQuery;
class NotesEditorMenu;
class TAdvancedListView;
class TForm12;
class TForm16;
class TForm4;
class TForm44;
struct Condition;
struct LookMenuItem;
struct MessageTable;
struct ShellServices;

class TForm1 final : public QMainWindow, public PatientSheetHost {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 620;
    static constexpr int kClientHeight = 646;

    // Entry tabs of Entree_Edition, in order.
    enum EntryTab { SignsTab = 0, ExamsTab = 1, NotesTab = 2, PathologiesTab = 3 };
    // The web services of the lookup buttons.
    enum class WebService { MsdPro, Wikipedia, Google, GoogleScholar, GoogleImages };
    // Documentation sub-tabs of Pathologies_doc, in order.
    enum DocTab { DefinitionDoc = 0, SignsDoc = 1, ExamsDoc = 2, TreatmentDoc = 3, NotesDoc = 4 };

    // Builds the controls; label is what the splash window read from the knowledge base.
    TForm1(ShellServices& services, AppearanceFile& appearance, AppearanceStyles& styles,
           VersionLabel label, QWidget* parent = nullptr);
    ~TForm1() override;

    // The creation steps, from the server information to the server version check. End means
    // that the program stops before its event loop (the window is never shown).
    enum class Outcome { Run, End };
    Outcome FormCreate();

    // The patient sheet dialog, created after this window; opened by "Nouvelle Fiche".
    void setPatientSheetDialog(TForm4* dialog);
    TForm4* patientSheetDialog() const { return patientSheet_; }
    // The font dialog of both notes editors' "Attribues" (the toolkit's by default).
    void setFontChooser(FontChooser& fonts);

    bool searchEnabled() const { return searchEnabled_; }
    const QString& versionText() const { return label_.versionText; }
    const QString& serverInformation() const { return serverInformation_; }
    const QString& versionStatus() const { return versionStatus_; }
    const QString& praxiloPath() const { return praxiloPath_; }

    // The one connection and the one shared query, once FormCreate has set them up.
    KbConnection& connection() { return *connection_; }
    KbQuery& query() { return *query_; }

    // A sign waiting for a new sheet to be confirmed.
    QString PendingSign;

    // --- The case being worked on ---
    QStringList SCList;             // the sign formula
    QStringList EC_List;            // the examination formula
    QStringList ContextSigns;       // signs of the evoked pathologies, offered by CB_S
    QStringList ContextExams;       // examination names of the evoked pathologies
    QStringList ContextExamResults; // examination entries of the evoked pathologies
    QString CurrentExamEntry;       // the examination entry waiting to be validated
    PatientContext patient;         // sex and age band the search works for
    QString patientName = QStringLiteral("Sans nom"); // the name of the working sheet
    bool keepDiagnosis = false;     // the next search keeps the retained diagnosis
    bool SkipFreeEntryOnce = false; // a deletion in CB_S never opens the free-text window
    int interrogationPosition = 0;  // the interrogation's row in the diagnosis list
    LearningList& learningList() { return learning_; }

    // The window's formula translated and searched: true when the search failed.
    bool runSearch(SearchMode mode);
    // The formula redrawn in RE_S, in RE_E.
    void redrawSigns();
    void redrawExams();
    // "or" and ")" enabled when the sign formula holds something, disabled otherwise.
    void applySignButtons();
    // Clear all, keeping what a switch between parallel analyses keeps.
    void Effacer_tout_dp();
    // Accepts the line selected in the Suggestion window.
    void Validation_RI();

    // --- Patient sheets and parallel analyses (main_window_records.cpp) ---
    // Saves the current sheet ("Enregistrer Fiche").
    void enregistrerFiche();
    // Appends the analysis "Analyse Parallèle " + Signe to CB_R and stores the working state
    // in it, provisional until the sheet is saved.
    void Add_Analyse(const QString& Signe);
    // Partial restore of the analysis selected in CB_R: formula and notes, searched in
    // context mode; patient and retained diagnosis stay.
    void CB_R_Select();
    // Stores the working state into the current analysis (its retained diagnosis too when
    // Save_dg); nothing when the sheet has none.
    void Save_diagnostics_parallele(bool Save_dg);
    // Shows the patient sheet dialog, modal or not, with the sex code given selected.
    void showPatientSheetDialog(bool modal, const QString& sex);
    // The working sheet's label restarted now, and selected.
    void renameWorkingSheetToNow();

    // The context menus of the two notes editors.
    NotesEditorMenu* PopupMenu_N = nullptr;   // RichEdit_N
    NotesEditorMenu* PopupMenu_N_P = nullptr; // RichEdit_N_P

    // Windows of the sign and exam entry, created with this one.
    TForm44* Form44 = nullptr; // "Saisie libre"
    TForm12* Form12 = nullptr; // "Suggestion"
    TForm16* Form16 = nullptr; // "Recherche d'examens complémentaires"

    // --- Controls, named as every part of the program knows them ---
    GradientPanel* clientPanel;
    // Top band
    QToolButton* SB_Effacer_tout;
    QToolButton* SpeedButton7;
    QComboBox* ComboBox4;
    QComboBox* CB_R;
    GradientPanel* patientHeader;
    QLabel* Label2; // sex of the patient
    QLabel* Label4; // age band of the patient
    // Entry tabs
    QTabWidget* Entree_Edition;
    QComboBox* CB_S;
    QComboBox* CB_S_L;
    QPushButton* SB_Web_S;
    QPushButton* SB_Interrogatoire;
    QPushButton* SB_AND_S;
    QPushButton* SB_NOT_S;
    QPushButton* SB_OR_S;
    QPushButton* SB_P_O;
    QPushButton* SB_P_F;
    QPushButton* SB_Supprimer_S;
    QPushButton* SB_Validation_S;
    QTextEdit* RE_S;
    QComboBox* CB_E;
    QComboBox* CB_E_L;
    QComboBox* CB_ER;
    QPushButton* SpeedButton6;
    QPushButton* SB_NOT_E;
    QPushButton* SB_Supprimer_EC;
    QPushButton* SB_Validation_EC;
    QTextEdit* RE_E;
    QTextEdit* RichEdit_N;
    QComboBox* ComboBox7;
    QComboBox* ComboBox1;
    QToolButton* SpeedButton10;
    QTabWidget* Pathologies_doc;
    QTextEdit* RE_P_DEF;
    QListWidget* LB_Path_S;
    QListWidget* LB_Path_E;
    QTextEdit* RE_P_TRT;
    QTextEdit* RichEdit_N_P;
    // Results area
    QLabel* disclaimerBand;
    QComboBox* CB_CLS;
    TAdvancedListView* AListView1;
    QPushButton* SpeedButton8;
    QPushButton* SpeedButton12;
    QPushButton* SpeedButton4;
    QPushButton* SpeedButton14;
    QPushButton* SpeedButton15;
    QPushButton* SpeedButton16;
    QPushButton* SpeedButton17;
    QPushButton* SpeedButton3;
    QPushButton* SpeedButton1;
    QLabel* diagnosisBand;
    QToolButton* SpeedButton2;
    QLineEdit* JvEdit_dg;
    QProgressBar* pb1;

    // --- Main menu ---
    QAction* MI_NouvelleFiche;
    QAction* MI_EnregistrerFiche;
    QAction* MI_SupprimerFiche;
    QAction* MI_DossierDiagnostics;
    QAction* MI_SupprimerTout;
    QAction* MI_ModeInterrogatoire;
    QAction* MI_FocusEntrees;
    QAction* MI_FocusDiagnostics;
    QAction* MI_And;
    QAction* MI_Not;
    QAction* MI_Or;
    QAction* MI_TabSignes;
    QAction* MI_TabExamens;
    QAction* MI_TabNotes;
    QAction* MI_TabPathologies;
    QAction* MI_Definition;
    QAction* MI_Traitement;
    QAction* MI_NotesPathologie;
    QAction* MI_GoogleImage;
    QAction* MI_CasCliniques;
    QAction* MI_Apparence;
    QActionGroup* lookGroup;
    std::vector<QAction*> lookActions; // in the order of lookMenuItems()
    QAction* MI_Praxilo;
    QAction* MI_APropos;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Layout (main_window_layout.cpp)
    void buildControls();
    void buildTopBand();
    void buildEntryTabs();
    QWidget* buildSignsTab();
    QWidget* buildExamsTab();
    QWidget* buildNotesTab();
    QWidget* buildPathologiesTab();
    void buildResultsArea();
    void giveInitialState();

    // Menu, keys and command routing (main_window_commands.cpp)
    void buildMenu();
    void connectCommands();
    void focusEntryBox();
    void focusDiagnosisList();
    void pressAnd();
    void pressNot();
    void pressOr();
    void showEntryTab(EntryTab tab);
    void entryTabShown(int index);
    bool diagnosisIsSelected();
    bool pathologyIsChosen();
    void chooseLook(const LookMenuItem& item);
    void openDiagnosticsFolder();

    // Life of the window (main_window.cpp)
    void FormShow();
    void FormActivate();
    void Close_Terminate(bool MSG);
    void showDatabaseError(const QString& message);

    // Search and formula entry (main_window_search.cpp, main_window_entry.cpp)
    void connectSearchAndEntry();
    void runContextSearch();
    void createSearchLists();
    void saveLearningList();
    void Affiche_Dg();
    bool searchFormula(SearchMode mode, QStringList signs, const QStringList& exams);
    bool Requette(SearchMode mode, const Condition& formule);
    void Sort_AListView1(int column, bool ascending);
    void diagnosisColumnClicked(int column);
    void diagnosisClicked();
    void diagnosisChosen();
    void diagnosisSelectionChanged();
    void diagnosisListEntered();
    void diagnosisListLeft();
    void CB_CLSChange();
    void SB_Effacer_toutClick();
    void clearFormula(bool wholeAnalysis);
    void operatorButton(const QString& op);
    void parenthesisButton(const QString& parenthesis);
    void SB_AND_SClick();
    void SB_NOT_SClick();
    void SB_OR_SClick();
    void SB_P_OClick();
    void SB_P_FClick();
    void SB_Supprimer_SClick();
    void SB_Validation_SClick();
    void SB_NOT_EClick();
    void SB_Supprimer_ECClick();
    void SB_Validation_ECClick();
    void Valider_EC();
    void SpeedButton6Click();
    void examTabShown();
    void signTextEdited(const QString& text);
    void CB_SChange(const QString& text);
    void CB_SSelect(int index);
    void CB_S_LSelect(int index);
    void signEntryKey(QKeyEvent* event, bool& handled);
    void recogniseSign(const QString& text);
    void openFreeText();
    void runSuggestionWindow();
    void CheckResultsAfterSuggestion(const QString& sign);
    void offerSignInParallelAnalysis(const QString& sign);
    void offerExamInParallelAnalysis(const QString& entry);
    bool openFirstAnalysisIfNone();
    void examTextEdited(const QString& text);
    void CB_EChange();
    void CB_ESelect(int index);
    void CB_E_LSelect(int index);
    void examEntryKey(QKeyEvent* event, bool& handled);
    void examResultKey(QKeyEvent* event, bool& handled);
    void CB_ERSelect();
    void validateFoundExam(const QString& entry);
    QStringList recogniseExam(const QString& text);
    bool confirm(const QString& text);
    void inform(const QString& text);
    bool signSelected() const;

    // Patient sheets, parallel analyses and notes (main_window_records.cpp)
    void connectRecords();
    void openPatientSheet();
    void Lister_Fiche();
    void ComboBox4Select();
    void ComboBox4Enter();
    void supprimerFiche();
    void supprimerTout();
    void Label2Click();
    void Label4Click();
    void setDialogName(const QString& name);
    void resetDialogToNewPatient();
    void showPatientHeader();
    void showSexInHeader(const QString& caption);
    void showAgeInHeader(const QString& caption);
    void Select_dg_AListview1();
    WorkingState workingState() const;
    void restoreState(const WorkingState& state, bool wholeState);
    void CB_RChange(int index);
    std::optional<WorkingState> readCurrentAnalysis();
    void Affiche_saved_diagnostic_parallele();
    void CB_RSelect();
    void SpeedButton7Click();
    void RichEdit_NChange();
    void Enregistrer1Click();
    // What the patient sheet dialog asks of this window.
    KbQuery& sheetQuery() override;
    void startWorkingSheet(const QString& name) override;
    void setPatientSex(const QString& code, const QString& caption) override;
    void setPatientAge(const QString& code, const QString& caption) override;
    void clearWholeAnalysis() override;
    void focusSignEntry() override;
    QString& pendingSign() override;
    void validateSign(const QString& sign) override;
    void clearAnalysisList() override;

    // Commands whose work lands with later features: each does nothing yet.
    void checkServerVersion() {}        // hand-off to the updater when the server has a new version
    void SB_InterrogatoireClick() {}    // interrogation mode
    void SB_Web_SClick() {}             // web lookup of the typed sign
    void ComboBox7Select() {}           // documentation of the chosen pathology
    void showDefinition() {}            // documentation: definition of the selected diagnosis
    void showTreatment() {}             // documentation: treatment of the selected diagnosis
    void showPathologyNotes() {}        // notes on the selected diagnosis
    void lookUpDiagnosis(WebService) {} // web lookup of the selected diagnosis
    void lookUpPathology() {}           // web lookup of the pathology chosen in ComboBox7
    void SpeedButton3Click() {}         // diagnostic report to PDF
    void SpeedButton1Click() {}         // learning on the retained diagnosis
    void openClinicalCases() {}         // clinical case quiz window
    void openPraxiloPath() {}           // Praxilo path dialog
    void openAbout() {}                 // welcome window

    LearningList learning_;
    bool deletingInSignBox_ = false;
    bool deletingInExamBox_ = false;

    ShellServices& services_;
    AppearanceFile& appearance_;
    AppearanceStyles& styles_;
    VersionLabel label_;
    const MessageTable* messages_ = nullptr;
    std::unique_ptr<KbConnection> connection_;
    std::unique_ptr<KbQuery> query_;
    TForm4* patientSheet_ = nullptr;
    std::unique_ptr<FontChooser> qtFonts_ = std::make_unique<QtFontChooser>();
    FontChooser* fonts_ = qtFonts_.get();
    // The analysis selected in CB_R last: (sheet label, analysis name).
    std::pair<QString, QString> shownAnalysis_;
    QString serverInformation_;
    QString versionStatus_;
    QString praxiloPath_;
    bool searchEnabled_ = false;
    bool shown_ = false;
    bool activated_ = false;
    bool terminated_ = false;
};

} // namespace symptora
