// A small knowledge base for the clinical case quiz: pathologies for some patients only,
// associated pathologies, an exam list "0", signs restricted to one sex or to some bands, two
// names one inside the other.
#pragma once

namespace symptora {
class KbConnection;
}

namespace symptora::test {

// In table order: "Cholécystite aiguë" (both sexes, over 45), "Cystite aiguë" (women from 15),
// "Infection urinaire" (everyone from 15), "Bronchiolite" (children); no pathology occurs in
// a man between 15 and 45 except "Infection urinaire".
void fillQuizKb(KbConnection& connection);

} // namespace symptora::test
