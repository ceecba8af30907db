// Random sign and exam lists through the formula translation. Whatever the lists hold, no
// typed text reaches the statement (every one is bound), every parameter is bound, and a
// formula that reads as a complete expression is accepted by the database.
#include "core/db_error.h"
#include "fuzz_kb.h"
#include "fuzz_support.h"
#include "search/formula.h"
#include "search/formula_query.h"

#include <QRegularExpression>
#include <cstdint>

using namespace symptora;

namespace {

// The quotes, the LIKE wildcards % and _, the semicolon and the name :c0 would each change a
// statement they were pasted into, so they must travel as bound values. An input picks a sign by
// its index here: moving or adding an entry changes what a saved input tests.
const QStringList kSigns = {QStringLiteral("Fièvre"),
                            QStringLiteral("toux"),
                            QStringLiteral("50%"),
                            QStringLiteral("a_b"),
                            QStringLiteral("O'Neil"),
                            QStringLiteral("\"x\""),
                            QStringLiteral("); drop table Data; --"),
                            QStringLiteral(":c0"),
                            QString(),
                            QStringLiteral("AND"),
                            QStringLiteral("Or"),
                            QStringLiteral("*")};
// A byte is tried as an index in these lists before kSigns, so their order and length count: byte
// 2 is op::Not in a sign list, but in an exam list it is past the end and gives kSigns entry 2,
// "50%".
const QStringList kSignOperators = {op::And, op::Or, op::Not, op::Open, op::Close, op::Ignore};
const QStringList kExamOperators = {op::And, op::Not};

// Elements separated by a zero byte; a one-byte element below 16 is an operator or a known
// sign, anything else is taken as typed text.
QStringList elements(const QByteArray& bytes, const QStringList& operators) {
    QStringList list;
    for (const QByteArray& part : bytes.split('\0')) {
        if (part.size() == 1 && static_cast<unsigned char>(part[0]) < 16) {
            const int code = part[0];
            // Values past the operators wrap round the twelve signs: in a sign list 7 gives ":c0",
            // and 13 gives 13 % 12 = 1, "toux".
            list << (code < operators.size() ? operators.at(code)
                                             : kSigns.at(code % kSigns.size()));
        } else if (!part.isEmpty()) {
            // Two zero bytes in a row leave an empty part, which is dropped; byte 8 still gives an
            // empty sign.
            list << QString::fromUtf8(part);
        }
    }
    return list;
}

bool isOperand(const QString& element) {
    return !isSignOperator(element);
}

// expr := term (connective term)*, connective := and | or | and not | not,
// term := sign | "(" expr ")"; the whole may start with "not" sign. No "ignore".
class CompleteSigns {
public:
    // One object serves one check(): i_ is never put back, and a false is final because elements
    // are already consumed. The list is held by reference and must outlive the object.
    explicit CompleteSigns(const QStringList& list) : list_(list) {}
    bool check() {
        // A leading "not" is taken only before a sign: "not A" and "not A and B" are complete,
        // while "not ( A )" falls through to expression(), where term() refuses it.
        if (at(op::Not) && i_ + 1 < list_.size() && isOperand(peek(1))) {
            i_ += 2;
            if (done()) {
                return true;
            }
            if (!connective()) {
                return false;
            }
        }
        return expression() && done();
    }

private:
    QString peek(qsizetype k = 0) const {
        // Past the end a marker stands in, so looking ahead needs no bounds test; term() still
        // asks done() first, so that the marker is not taken for a sign.
        return i_ + k < list_.size() ? list_.at(i_ + k) : QStringLiteral("\x01end");
    }
    bool at(const QString& element) const { return peek() == element; }
    bool done() const { return i_ >= list_.size(); }
    bool connective() {
        // The pair must be tried before the single words: taking "and" alone would leave "not" to
        // term(), which refuses it.
        if (at(op::And) && peek(1) == op::Not) {
            i_ += 2;
            return true;
        }
        if (at(op::And) || at(op::Or) || at(op::Not)) {
            ++i_;
            return true;
        }
        return false;
    }
    bool term() {
        if (at(op::Open)) {
            ++i_;
            if (!expression() || !at(op::Close)) {
                return false;
            }
            ++i_;
            return true;
        }
        if (!done() && isOperand(peek())) {
            ++i_;
            return true;
        }
        return false;
    }
    bool expression() {
        if (!term()) {
            return false;
        }
        // A closing parenthesis ends the loop without being consumed. Inside a group term() then
        // takes it; at the top level it remains, and done() in check() makes the list incomplete.
        while (!done() && !at(op::Close)) {
            if (!connective() || !term()) {
                return false;
            }
        }
        return true;
    }

    const QStringList& list_;
    qsizetype i_ = 0;
};

// (and | not | and not) exam, repeated.
bool completeExams(const QStringList& list) {
    // Even the first exam needs an operator before it: "and not X" moves i from 0 to 2 to 3 and
    // passes, "X" alone fails, and an empty list is complete.
    for (qsizetype i = 0; i < list.size();) {
        if (list.at(i) == op::And && i + 1 < list.size() && list.at(i + 1) == op::Not) {
            i += 2;
        } else if (list.at(i) == op::And || list.at(i) == op::Not) {
            ++i;
        } else {
            return false;
        }
        if (i >= list.size() || isExamOperator(list.at(i))) {
            return false;
        }
        ++i;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
    fuzz::startApplication<QCoreApplication>((*argv)[0]);
    fuzz::memoryKb();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        // For libFuzzer, -1 keeps the input out of the corpus.
        return -1;
    }
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1),
                           static_cast<qsizetype>(size - 1));
    const qsizetype split = bytes.indexOf("\0\0\0", 0);
    QStringList signs = elements(split < 0 ? bytes : bytes.left(split), kSignOperators);
    const QStringList exams =
        elements(split < 0 ? QByteArray() : bytes.mid(split + 3), kExamOperators);
    PatientContext patient;
    // Bit 0 gives the sex and the next two bits the band, 0 becoming an empty text: a first byte
    // of 5 gives "h" and "2".
    patient.sex = data[0] & 1 ? QStringLiteral("h") : QStringLiteral("f");
    patient.band = QString::number((data[0] >> 1) % 4).remove(u'0');

    // One leading "and" is allowed for, so "and A" is judged as "A" and "and" alone as an empty
    // formula.
    QStringList typed = signs;
    if (!typed.isEmpty() && typed.first() == op::And) {
        typed.removeFirst();
    }
    const bool complete = !typed.contains(op::Ignore) &&
                          (typed.isEmpty() || CompleteSigns(typed).check()) && completeExams(exams);

    const Condition condition = FormuleReq(signs, exams, patient);
    static const QRegularExpression onlyFixedWords(QStringLiteral("^[A-Za-z0-9 :()]*$"));
    if (!onlyFixedWords.match(condition.sql).hasMatch()) {
        fuzz::fail("typed text in the statement", condition.sql);
    }
    KbQuery query(fuzz::memoryKb());
    prepareDiagnosisQuery(query, condition);
    try {
        query.open();
    } catch (const DbError& error) {
        if (error.kind() != DbFailure::Statement || error.detail().isEmpty()) {
            fuzz::fail("refused by the program, not the database", error.message());
        }
        // The check goes one way: an incomplete formula may be accepted or refused.
        if (complete) {
            fuzz::fail("a complete formula was refused",
                       condition.sql + QStringLiteral("\n") + error.detail());
        }
    }
    return 0;
}
