// The order in which a French reader expects a list of names: accents are secondary
// differences ("Érysipèle" among the E's), case is ignored.
#pragma once

#include <QStringList>

namespace symptora {

// Sorts texts in French reading order; texts that differ only by case keep their order.
void sortForReader(QStringList& texts);

} // namespace symptora
