// The clinical case quiz and its score history, without a single widget: a random patient and
// pathology, the case shown without naming it, the physician's answer with the names it
// evokes, the marking over a series and the score records. The quiz window binds to it;
// tests drive it directly. One instance lives as long as the program.
#pragma once

#include "reasoning/pathology_name_search.h"
#include "search/patient_context.h"
#include "training/quiz_series.h"
#include "training/score_record.h"

#include <QList>
#include <QObject>
#include <QStringList>

namespace symptora {

class Clock;
class KbConnection;
class MessageBoxes;
class QuizView;
class RandomSource;
struct SeriesResult;

class ClinicalCaseQuiz final : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultLength = 10;

    ClinicalCaseQuiz(KbConnection& connection, MessageBoxes& messages, RandomSource& random,
                     Clock& clock, QObject* parent = nullptr);

    // Where the cases are drawn from from now on.
    void setRandomSource(RandomSource& random) { random_ = &random; }
    // The window that shows the end of a series; none: the series ends unseen.
    void setView(QuizView* view) { view_ = view; }

    // --- The case on screen ---
    const QString& currentPathology() const { return currentPathology_; }
    const PatientContext& patient() const { return patient_; }
    const QString& patientSentence() const { return sentence_; }  // Edit3
    const QStringList& associated() const { return associated_; } // LB_ATCD
    QString associatedCaption() const;
    const QStringList& signs() const { return signs_; }   // LB_Path_S
    const QStringList& exams() const { return exams_; }   // LB_Path_E
    const QString& revealed() const { return revealed_; } // Edit1

    // --- The answer ---
    const QString& answer() const { return answer_; }               // Edit2
    const QStringList& suggestions() const { return suggestions_; } // CB_R
    int selectedSuggestion() const { return selected_; }
    QString suggestionText() const;

    // --- The series ---
    const QuizSeries& series() const { return series_; }
    const QString& lengthText() const { return lengthText_; }     // Edit4
    QString progression() const { return series_.progression(); } // Label_progression

    // --- Commands ---
    // The window shown, and "restart the series": an empty case, a series of 10.
    void restart();
    void Initialiser_cas_clinique();
    void Initialiser_progression_cas_clinique();
    // "Next case": a new case while the series has one left.
    void nextCase();
    // Draws a patient and a pathology that can occur in that patient, and shows it. False
    // (and said) when the knowledge base has no pathology for any patient.
    bool Nouveau_cas_clinique();
    // Shows the case of the pathology of that name for the drawn patient.
    void Select_Path(const QString& name);
    // Reveals and marks the answer; at the end of a series the view shows the result.
    void SB_RClick();
    // The length box edited: an empty box reads "0"; the series restarts with that length.
    // A number too large is refused with a message, and the length stays.
    void lengthEdited(const QString& text);

    // The answer box edited: the names it evokes, or every name when it is empty.
    void answerEdited(const QString& text);
    // A line of the suggestions picked (-1: none).
    void selectSuggestion(int index);
    // Enter on the picked suggestion: its name becomes the answer.
    void takeSuggestion();

    // --- Score history ---
    // The end-of-series window's OK: the record written, the quiz restarted. False, with the
    // error shown, when the record cannot be written.
    bool confirmSeriesEnd(const SeriesResult& result);
    // Every record, for the Scores tab; empty after a reported failure.
    QList<ScoreRecord> scoreHistory();
    // "Effacer l'historique", after confirmation; true when the history was cleared.
    bool clearScoreHistory();

signals:
    // Anything of the case on screen changed; firstSubTab: show the signs sub-tab.
    void caseChanged(bool firstSubTab);
    void progressChanged();
    // The answer changed from inside (emptied, or taken from the suggestions).
    void answerChanged(const QString& text);
    // The suggestions were replaced; dropDown: open them under the answer being typed.
    void suggestionsChanged(bool dropDown);

private:
    template <typename Action> bool guarded(Action&& action);
    void setAnswer(const QString& text);
    void runAnswerRule(bool dropDown);
    void restartSeries(int length);

    KbConnection& connection_;
    MessageBoxes& messages_;
    RandomSource* random_;
    Clock& clock_;
    QuizView* view_ = nullptr;
    NameSearchVocabulary vocabulary_;

    QString currentPathology_;
    PatientContext patient_;
    QString sentence_;
    QStringList associated_;
    QStringList signs_;
    QStringList exams_;
    QString revealed_;
    QString answer_;
    QStringList suggestions_;
    int selected_ = -1;
    QuizSeries series_;
    QString lengthText_ = QString::number(kDefaultLength);
};

} // namespace symptora
