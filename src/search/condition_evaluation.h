// A condition evaluated row by row in memory, as the database evaluates its statement: used
// where the statement cannot say why a row was left out.
#pragma once

#include "search/formula_query.h"

#include <functional>
#include <optional>

namespace symptora {

// The value of the condition's pieces with the database's precedence (NOT binds first, then
// AND, then OR; parentheses as written), each test's value given by value(test index).
// Nothing when the pieces do not form a complete condition: the database rejects it too.
std::optional<bool> evaluateCondition(const Condition& condition,
                                      const std::function<bool(int test)>& value);

} // namespace symptora
