// "Cas cliniques": trains the physician on generated cases, and lists the scores of the
// finished series.
#pragma once

#include "presentation/quiz_view.h"

#include <QDialog>

class QComboBox;
class QCompleter;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace symptora {

class ClinicalCaseQuiz;
class DialogService;
class TAdvancedListView;

class TFTest final : public QDialog, private QuizView {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 620;
    static constexpr int kClientHeight = 666;
    enum Tab { CasesTab = 0, ScoresTab = 1 };

    TFTest(ClinicalCaseQuiz& quiz, DialogService& dialogs, QWidget* parent);
    ~TFTest() override;

    QTabWidget* pages;
    // "Cas cliniques"
    QLabel* patientBand;
    QLineEdit* Edit3;
    QLabel* JvNavPanelHeader5;
    QListWidget* LB_ATCD;
    QTabWidget* Pathologies_cc;
    QListWidget* LB_Path_S;
    QListWidget* LB_Path_E;
    QLabel* answerBand;
    QLineEdit* Edit2;
    QComboBox* CB_R;
    QLabel* revealBand;
    QLineEdit* Edit1;
    QLabel* lengthBand;
    QLineEdit* Edit4;
    QLabel* Label_progression;
    QPushButton* SB_NCC;
    QPushButton* SB_CCA;
    QPushButton* SB_R;
    // The suggestions opened under the answer while it is typed, keys left to the answer.
    QCompleter* suggestionPopup;
    // "Scores"
    TAdvancedListView* ALV_Score;
    QPushButton* SB_Effacer;

    // The Scores tab's list, read afresh.
    void fillScores();
    // A header of the scores clicked: that column sorted, reversing an ascending sort.
    void scoreColumnClicked(int column);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void followLook();
    void buildCasesTab(QWidget* page);
    void buildScoresTab(QWidget* page);
    void bindQuiz();
    void paintCase(bool firstSubTab);
    void paintProgress();
    void paintAnswer(const QString& text);
    void paintSuggestions(bool dropDown);
    void clearHistory();

    void showSeriesEnd(const SeriesResult& result) override;

    ClinicalCaseQuiz& quiz_;
    DialogService& dialogs_;
};

} // namespace symptora
