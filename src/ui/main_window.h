// The physician's workplace: the formula entry tabs, the evoked diagnoses and every command.
#pragma once

#include "core/version_label.h"
#include "presentation/case_view.h"
#include "records/report_sheet.h"
#include "records/web_lookup.h"
#include "search/search_mode.h"
#include "ui/font_chooser.h"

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
class QListWidgetItem;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QToolButton;

namespace symptora {

class AppearanceFile;
class CaseSession;
class ClinicalCaseQuiz;
class RandomSource;
class TFTest;
class AppearanceStyles;
class GradientPanel;
class KbConnection;
class NotesEditorMenu;
class TAdvancedListView;
class TApprentissage_Form;
class TForm12;
class TForm14;
class TForm16;
class TForm4;
class ProgramShortcuts;
class TForm44;
class TForm8;
class TForm9;
struct LookMenuItem;
struct MessageTable;
struct ShellServices;

class TForm1 final : public QMainWindow, private CaseView {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 620;
    static constexpr int kClientHeight = 646;

    // Entry tabs of Entree_Edition, in order.
    enum EntryTab { SignsTab = 0, ExamsTab = 1, NotesTab = 2, PathologiesTab = 3 };
    // The web services of the lookup buttons.
    using WebService = symptora::WebService;
    // Tabs of the results area, in order.
    enum ResultTab { EvokedTab = 0, NearMissTab = 1, WhyTab = 2 };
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

    // The patient sheet dialog, created after this window; opened by "Nouvelle Fiche" and
    // the patient header, its OK applied to the session.
    void setPatientSheetDialog(TForm4* dialog);
    TForm4* patientSheetDialog() const { return patientSheet_; }
    // The font dialog of both notes editors' "Attribues" (the toolkit's by default).
    void setFontChooser(FontChooser& fonts);

    bool searchEnabled() const;
    const QString& versionText() const { return label_.versionText; }
    const QString& serverInformation() const { return serverInformation_; }
    const QString& versionStatus() const { return versionStatus_; }
    const QString& praxiloPath() const { return praxiloPath_; }

    // The one connection; it opens with the first statement.
    KbConnection& connection() { return *connection_; }
    // The case on screen and every command over it.
    CaseSession& session() { return *session_; }

    // --- The clinical case quiz (main_window_training.cpp) ---
    // "Cas cliniques": the quiz window, modal over this one.
    void openClinicalCases();
    // The quiz, kept for the whole run.
    ClinicalCaseQuiz& quiz() { return *quiz_; }
    // Where the quiz draws its cases from: the generator seeded at start unless a test
    // gives its own.
    void setRandomSource(RandomSource& random);
    TFTest* FTest = nullptr; // "Cas cliniques"

    // The context menus of the two notes editors.
    NotesEditorMenu* PopupMenu_N = nullptr;   // RichEdit_N
    NotesEditorMenu* PopupMenu_N_P = nullptr; // RichEdit_N_P

    // Windows of the sign and exam entry, created with this one.
    TForm44* Form44 = nullptr; // "Saisie libre"
    TForm12* Form12 = nullptr; // "Suggestion"
    TForm16* Form16 = nullptr; // "Recherche d'examens complémentaires"
    // Windows of the interrogation and the learning, created with this one.
    TForm9* Form9 = nullptr;                           // "Interrogatoire Symptora"
    TForm14* Form14 = nullptr;                         // the single diagnosis
    TApprentissage_Form* Apprentissage_Form = nullptr; // "Apprentissage"
    // The Praxilo path dialog, created with this window.
    TForm8* Form8 = nullptr; // "Chemin Praxilo"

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
    QTabWidget* resultTabs; // "Diagnostics évoqués", "Diagnostics proches", "Pourquoi ?"
    TAdvancedListView* AListView1;
    TAdvancedListView* nearMissList; // "%", "Diagnostic", "Sans"
    QListWidget* whyList;            // the explanation of the selected row of either list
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
    QAction* MI_IgnorerEntree; // "Ignorer l'entrée manquante"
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

    // The session's changes painted (main_window_search.cpp)
    void bindSession();
    void paintFormula();
    void paintResult(SearchMode mode);
    void paintSignItems();
    void paintRetainedDiagnosis(const QString& name);
    void paintPatient();
    void paintSheets();
    void paintAnalyses();
    void showSignEntry(const QString& text);
    void showExamEntry(const QString& text);
    void paintClearedCase(bool wholeAnalysis);

    // The evoked diagnoses (main_window_search.cpp)
    void Sort_AListView1(int column, bool ascending);
    void diagnosisColumnClicked(int column);
    void diagnosisClicked();
    void diagnosisChosen();
    void diagnosisSelectionChanged();
    void diagnosisListEntered();
    void diagnosisListLeft();
    void CB_CLSChange();

    // "Diagnostics proches" and "Pourquoi ?" (main_window_differential.cpp)
    void connectDifferential();
    void paintNearMisses();
    void markUrgentRows();
    void paintExplanation();
    // The selected row of list becomes the one "Pourquoi ?" explains.
    void explainSelectedRow(TAdvancedListView* list);
    void nearMissChosen();
    void ignoreMissingEntry();
    void whyLineChosen(QListWidgetItem* item);

    // Formula entry (main_window_entry.cpp)
    void connectEntry();
    void SB_Effacer_toutClick();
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
    void SpeedButton6Click();
    void examTabShown();
    void signTextEdited(const QString& text);
    void CB_SChange(const QString& text);
    void CB_SSelect(int index);
    void CB_S_LSelect(int index);
    void signEntryKey(QKeyEvent* event, bool& handled);
    void openFreeText();
    void examTextEdited(const QString& text);
    void CB_EChange();
    void CB_ESelect(int index);
    void CB_E_LSelect(int index);
    void examEntryKey(QKeyEvent* event, bool& handled);
    void examResultKey(QKeyEvent* event, bool& handled);
    void CB_ERSelect();
    bool signSelected() const;

    // Interrogation and learning (main_window_reasoning.cpp)
    void connectReasoning();
    void SB_InterrogatoireClick();
    // "Apprentissage" on the retained diagnosis.
    void SpeedButton1Click();

    // The clinical case quiz (main_window_training.cpp)
    void connectTraining();

    // Patient sheets, parallel analyses and notes (main_window_records.cpp)
    void connectRecords();
    void Label2Click();
    void Label4Click();
    void ComboBox4Select();
    void RichEdit_NChange();
    void Enregistrer1Click();

    // The Pathologies tab, the documentation commands and the web lookups
    // (main_window_documentation.cpp)
    void connectDocumentation();
    void paintDocumentation();
    void ComboBox7Select();
    // The name of the diagnosis selected in the results list; empty when none is.
    QString selectedDiagnosis() const;
    // The documentation of the selected diagnosis on sub-tab tab.
    void documentDiagnosis(DocTab tab);
    // The documentation of the pathology name on sub-tab tab.
    void documentPathology(const QString& name, DocTab tab);
    void showDefinition();
    void showTreatment();
    void showPathologyNotes();
    void LB_Path_SDblClick();
    void LB_Path_EDblClick();
    void lookUpDiagnosis(WebService service);
    void lookUpPathology();
    void SB_Web_SClick();

    // What the session asks of the windows.
    void showCandidates(const QStringList& candidates, bool typedAsAbsent) override;
    void runSuggestion() override;
    bool suggestionShowing() const override;
    void closeSuggestion() override;
    void openPatientSheet(const PatientChoice& fields, bool modal) override;
    void showSignsTab() override;
    void focusSignEntry() override;
    void focusExamEntry() override;

    // The diagnostic report (main_window_report.cpp)
    void connectReport();
    // What the results area shows, for the report: the rows in their displayed order.
    ReportScreen reportScreen() const;
    // "PDF": the report saved, then opened in the PDF viewer.
    void SpeedButton3Click();
    // "Praxilo": the Praxilo path dialog.
    void openPraxiloPath();

    // The version check against the server (main_window.cpp): true when the updater was
    // started and the program ends.
    bool checkServerVersion();
    // "A propos": the welcome window, with the status fetched afresh.
    void openAbout();

    // A deletion key pressed in an entry box: the edit it causes completes nothing.
    bool deletingInSignBox_ = false;
    bool deletingInExamBox_ = false;
    // A deletion in CB_S never opens the free-text window.
    bool SkipFreeEntryOnce = false;

    ShellServices& services_;
    AppearanceFile& appearance_;
    AppearanceStyles& styles_;
    VersionLabel label_;
    std::unique_ptr<KbConnection> connection_;
    std::unique_ptr<CaseSession> session_;
    std::unique_ptr<RandomSource> qtRandom_;
    std::unique_ptr<ClinicalCaseQuiz> quiz_;
    TForm4* patientSheet_ = nullptr;
    std::unique_ptr<FontChooser> qtFonts_ = std::make_unique<QtFontChooser>();
    FontChooser* fonts_ = qtFonts_.get();
    // The event filters installed on the controls, removed before the controls go.
    std::vector<QObject*> taps_;
    // The menu's keys win over the editors' own key bindings.
    std::unique_ptr<ProgramShortcuts> programShortcuts_;
    QString serverInformation_;
    QString versionStatus_;
    QString praxiloPath_;
    // The diagnosis "Pourquoi ?" explains: the row last selected in either list.
    QString explained_;
    bool shown_ = false;
    bool activated_ = false;
    bool terminated_ = false;
};

} // namespace symptora
