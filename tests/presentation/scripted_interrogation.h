// The windows of the interrogation, scripted: answers taken in turn, every question recorded
// with the sign formula as it stood when the question came.
#pragma once

#include "presentation/interrogation_view.h"

#include <QStringList>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace symptora::test {

class ScriptedInterrogation final : public InterrogationView {
public:
    struct Question {
        QString hypothesis; // empty for the single-diagnosis window
        QString sign;       // the diagnosis, for the single-diagnosis window
        QStringList formula;
        // Where the stack stood when the question came.
        std::uintptr_t stack = 0;
    };

    // Gives the formula at each question.
    std::function<QStringList()> formula;
    std::deque<SignAnswer> answers;                    // Stop when none is left
    std::deque<SingleDiagnosisAnswer> singleDiagnosis; // Finish when none is left
    std::vector<Question> asked;
    std::vector<ExamDropDown> examsShown;
    int signListClosed = 0;

    void closeSignList() override { ++signListClosed; }
    SignAnswer askSign(const QString& hypothesis, const QString& sign) override {
        record(hypothesis, sign);
        return take(answers, SignAnswer::Stop);
    }
    SingleDiagnosisAnswer askSingleDiagnosis(const QString& diagnosis) override {
        record(QString(), diagnosis);
        return take(singleDiagnosis, SingleDiagnosisAnswer::Finish);
    }
    void showExams(ExamDropDown list) override { examsShown.push_back(list); }

    // "hypothesis: sign" per question, "= diagnosis" for the single-diagnosis window.
    QStringList log() const {
        QStringList lines;
        for (const Question& q : asked) {
            lines.append(q.hypothesis.isEmpty()
                             ? QString(QStringLiteral("= ") + q.sign)
                             : QString(q.hypothesis + QStringLiteral(": ") + q.sign));
        }
        return lines;
    }

private:
    void record(const QString& hypothesis, const QString& sign) {
        asked.push_back({hypothesis, sign, formula ? formula() : QStringList(),
                         reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0))});
    }
    template <typename Answer> static Answer take(std::deque<Answer>& queue, Answer otherwise) {
        if (queue.empty()) {
            return otherwise;
        }
        const Answer answer = queue.front();
        queue.pop_front();
        return answer;
    }
};

} // namespace symptora::test
