/*
 * Draws a random patient with a pathology that can occur in that patient, shows the findings,
 * marks the answer and stores the score of a series. nextCase goes through Nouveau_cas_clinique,
 * which empties the old case, draws the new one and lets Select_Path read its findings; SB_RClick
 * then reveals and marks. Answers typed or set from inside both end in runAnswerRule, which
 * rebuilds the suggestions. The window reads the members when a signal arrives, so they are set
 * before the signal that announces them.
 */
#include "presentation/clinical_case_quiz.h"

#include "core/clock.h"
#include "core/db_error.h"
#include "core/kb_query.h"
#include "presentation/message_boxes.h"
#include "presentation/quiz_view.h"
#include "search/pathology_names.h"
#include "training/clinical_case.h"
#include "training/random_source.h"
#include "training/score_store.h"

using namespace Qt::StringLiterals;

namespace symptora {

namespace {

// Redraws of a patient for whom no pathology occurs, before giving up: with six patients and
// at least one of them served, giving up by chance is out of reach.
constexpr int kMaxDraws = 1000;

// Tries the six pairs of two sexes and three bands, and stops at the first that has a candidate.
bool anyPatientServed(KbQuery& query) {
    for (const QString& sex : {u"h"_s, u"f"_s}) {
        for (const QString& band : {u"1"_s, u"2"_s, u"3"_s}) {
            if (!caseCandidates(query, {sex, band}).isEmpty()) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

ClinicalCaseQuiz::ClinicalCaseQuiz(KbConnection& connection, MessageBoxes& messages,
                                   RandomSource& random, Clock& clock, QObject* parent)
    : QObject(parent), connection_(connection), messages_(messages), random_(&random),
      clock_(clock) {
    series_.restart(kDefaultLength);
}

// Only DbError is caught; other exceptions pass through. An action may fail halfway, so callers
// that read several values fill locals and copy them to members after success.
template <typename Action> bool ClinicalCaseQuiz::guarded(Action&& action) {
    try {
        action();
        return true;
    } catch (const DbError& error) {
        messages_.ask(errorBox(error.message()));
        return false;
    }
}

QString ClinicalCaseQuiz::associatedCaption() const {
    return symptora::associatedCaption(associated_);
}

QString ClinicalCaseQuiz::suggestionText() const {
    return selected_ >= 0 && selected_ < suggestions_.size() ? suggestions_.at(selected_)
                                                             : QString();
}

void ClinicalCaseQuiz::restart() {
    Initialiser_cas_clinique();
    Initialiser_progression_cas_clinique();
}

// Empties the case but keeps patient_ and the series. The empty answer set last makes
// runAnswerRule list every pathology name again.
void ClinicalCaseQuiz::Initialiser_cas_clinique() {
    currentPathology_.clear();
    sentence_.clear();
    associated_.clear();
    signs_.clear();
    exams_.clear();
    revealed_.clear();
    emit caseChanged(true);
    setAnswer(QString());
}

void ClinicalCaseQuiz::Initialiser_progression_cas_clinique() {
    lengthText_ = QString::number(kDefaultLength);
    restartSeries(kDefaultLength);
}

void ClinicalCaseQuiz::restartSeries(int length) {
    series_.restart(length);
    emit progressChanged();
}

void ClinicalCaseQuiz::nextCase() {
    // hasNextCase is tested first because drawing empties the case on screen: at the end of a
    // series the last case stays visible. A failed draw is not counted.
    if (!series_.hasNextCase() || !Nouveau_cas_clinique()) {
        return;
    }
    series_.caseDrawn();
    emit progressChanged();
}

bool ClinicalCaseQuiz::Nouveau_cas_clinique() {
    Initialiser_cas_clinique();
    CasePatient patient;
    QString chosen;
    bool served = true;
    if (!guarded([&] {
            KbQuery query(connection_);
            for (int draw = 0; draw < kMaxDraws; ++draw) {
                patient = drawCasePatient(*random_);
                const QStringList candidates = caseCandidates(query, patient.context);
                if (!candidates.isEmpty()) {
                    chosen = candidates.at(random_->bounded(static_cast<int>(candidates.size())));
                    // Leaves the lambda only, with served still true.
                    return;
                }
                // Asked once, after the first fruitless draw. If no patient at all has a
                // pathology, the loop ends here instead of running through its 1000 draws.
                if (draw == 0 && !anyPatientServed(query)) {
                    break;
                }
            }
            // Reached by the break or after the last draw, never when a candidate was found.
            served = false;
        })) {
        // guarded has already shown the database error, so the message below is kept for a
        // knowledge base that answered but had nothing to offer.
        return false;
    }
    if (!served) {
        messages_.ask(informationBox(
            u"La base de connaissances ne contient aucune pathologie pour un cas clinique."_s));
        return false;
    }
    currentPathology_ = chosen;
    // Must be set before Select_Path, which reads the findings for patient_.
    patient_ = patient.context;
    sentence_ = patient.sentence;
    Select_Path(chosen);
    return true;
}

void ClinicalCaseQuiz::Select_Path(const QString& name) {
    // Read into a local first: after an error the lists keep their contents and no signal is sent.
    ClinicalCase shown;
    if (!guarded([&] {
            KbQuery query(connection_);
            shown = readClinicalCase(query, name, patient_);
        })) {
        return;
    }
    associated_ = shown.associated;
    signs_ = shown.signs;
    exams_ = shown.exams;
    emit caseChanged(false);
}

void ClinicalCaseQuiz::SB_RClick() {
    // No case has been drawn in this series yet, so there is nothing to reveal or mark.
    if (series_.caseNumber() == 0) {
        return;
    }
    revealed_ = currentPathology_;
    // Sent before the marking, so the name is on screen when the end of the series is shown.
    emit caseChanged(false);
    // Exact comparisons: another letter case is another answer.
    const bool right = suggestionText() == currentPathology_ || answer_ == currentPathology_;
    if (series_.mark(right) != QuizSeries::Marking::SeriesOver) {
        return;
    }
    if (view_ != nullptr) {
        view_->showSeriesEnd({series_.correct(), series_.length(), series_.score()});
    }
}

// "12" restarts with 12 cases and an empty box with 0. "99999999999" does not fit an int, so the
// message appears and the former length returns; "-3" and "abc" take the same way.
void ClinicalCaseQuiz::lengthEdited(const QString& text) {
    lengthText_ = text.isEmpty() ? u"0"_s : text;
    Initialiser_cas_clinique();
    bool read = false;
    const int length = lengthText_.toInt(&read);
    if (read && length >= 0) {
        restartSeries(length);
        return;
    }
    const int kept = series_.length();
    messages_.ask(errorBox(u"Nombre de cas trop grand : %1.\r\nLe nombre de cas précédent (%2) "
                           u"est conservé."_s.arg(lengthText_)
                               .arg(kept)));
    lengthText_ = QString::number(kept);
    restartSeries(kept);
}

void ClinicalCaseQuiz::setAnswer(const QString& text) {
    answer_ = text;
    emit answerChanged(text);
    // Set from inside (emptied, or a suggestion taken): nothing to open under it.
    runAnswerRule(false);
}

// Sends no answerChanged, since the text comes from the answer box itself.
void ClinicalCaseQuiz::answerEdited(const QString& text) {
    answer_ = text;
    runAnswerRule(!text.isEmpty());
}

void ClinicalCaseQuiz::runAnswerRule(bool dropDown) {
    QStringList names;
    if (!guarded([&] {
            KbQuery query(connection_);
            names = answer_.isEmpty() ? pathologyNamesInTableOrder(query)
                                      : RechercheP(query, answer_, vocabulary_);
        })) {
        return;
    }
    suggestions_ = names;
    // The old index pointed into the replaced list and could now name another pathology.
    selected_ = -1;
    emit suggestionsChanged(dropDown);
}

void ClinicalCaseQuiz::selectSuggestion(int index) {
    selected_ = index >= 0 && index < suggestions_.size() ? index : -1;
}

void ClinicalCaseQuiz::takeSuggestion() {
    if (selected_ >= 0) {
        setAnswer(suggestionText());
    }
}

// Restarts only after the record is written, so a failed write leaves the series and its result in
// place.
bool ClinicalCaseQuiz::confirmSeriesEnd(const SeriesResult& result) {
    if (!guarded([&] {
            ScoreStore(connection_)
                .append(scoreRecord(result.correct, result.total, result.score, clock_.now()));
        })) {
        return false;
    }
    restart();
    return true;
}

QList<ScoreRecord> ClinicalCaseQuiz::scoreHistory() {
    QList<ScoreRecord> records;
    guarded([&] { records = ScoreStore(connection_).all(); });
    return records;
}

bool ClinicalCaseQuiz::clearScoreHistory() {
    MessageRequest box = confirmationBox(u"Voulez-vous vraiment effacer l'historique ?"_s);
    // Enter alone must not erase the history. Closing the box without a button does not erase it
    // either.
    box.defaultButton = MessageButton::No;
    if (messages_.ask(box) != MessageButton::Yes) {
        return false;
    }
    return guarded([&] { ScoreStore(connection_).clear(); });
}

} // namespace symptora
