/*
 * Evaluates a condition while parsing it, in one pass over a flat copy of its pieces. Each level
 * calls the one that binds tighter, from orExpression through andExpression and notExpression to
 * primary, which returns to orExpression inside parentheses. They share the cursor position_, and
 * an empty result at one level passes up unchanged to reject the whole condition.
 */
#include "search/condition_evaluation.h"

namespace symptora {

namespace {

using Kind = ConditionPiece::Kind;

// Recursive descent over the pieces, "AND NOT" read as AND then NOT.
class Evaluator {
public:
    Evaluator(const Condition& condition, const std::function<bool(int)>& value) : value_(value) {
        for (const ConditionPiece& piece : condition.pieces) {
            if (piece.kind == Kind::AndNot) {
                pieces_.push_back({Kind::And});
                pieces_.push_back({Kind::Not});
            } else {
                pieces_.push_back(piece);
            }
        }
    }

    std::optional<bool> run() {
        const std::optional<bool> result = orExpression();
        // Pieces left over mean a malformed condition: two tests in a row stop the cursor at 1 of
        // 2. As position_ is never reset, an Evaluator serves for one run.
        if (!result || position_ != pieces_.size()) {
            return std::nullopt;
        }
        return result;
    }

private:
    bool at(Kind kind) const {
        return position_ < pieces_.size() && pieces_[position_].kind == kind;
    }

    // With A false, B true and C false, "A OR B AND NOT C" starts from false, takes the right side
    // as true && !false, and ends true.
    std::optional<bool> orExpression() {
        std::optional<bool> result = andExpression();
        while (result && at(Kind::Or)) {
            ++position_;
            // The right side is parsed even when the left already decides the result; skipping it
            // would leave the cursor before its pieces.
            const std::optional<bool> right = andExpression();
            if (!right) {
                return std::nullopt;
            }
            result = *result || *right;
        }
        return result;
    }

    std::optional<bool> andExpression() {
        std::optional<bool> result = notExpression();
        while (result && at(Kind::And)) {
            ++position_;
            const std::optional<bool> right = notExpression();
            if (!right) {
                return std::nullopt;
            }
            result = *result && *right;
        }
        return result;
    }

    std::optional<bool> notExpression() {
        if (at(Kind::Not)) {
            ++position_;
            // Calling itself lets NOT repeat: two in a row cancel out.
            const std::optional<bool> operand = notExpression();
            return operand ? std::optional<bool>(!*operand) : std::nullopt;
        }
        return primary();
    }

    std::optional<bool> primary() {
        if (at(Kind::Open)) {
            ++position_;
            const std::optional<bool> inner = orExpression();
            if (!inner || !at(Kind::Close)) {
                return std::nullopt;
            }
            ++position_;
            return inner;
        }
        if (at(Kind::Test)) {
            return value_(pieces_[position_++].test);
        }
        return std::nullopt;
    }

    // Held by reference, so the caller's function must outlive the Evaluator; evaluateCondition
    // builds and runs it in one expression.
    const std::function<bool(int)>& value_;
    std::vector<ConditionPiece> pieces_;
    size_t position_ = 0;
};

} // namespace

std::optional<bool> evaluateCondition(const Condition& condition,
                                      const std::function<bool(int test)>& value) {
    return Evaluator(condition, value).run();
}

} // namespace symptora
