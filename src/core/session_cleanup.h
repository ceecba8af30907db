// What every normal exit leaves behind in the knowledge base: no patient context.
#pragma once

namespace symptora {

class KbQuery;

// Empties the patient keys "Nom", "Sexe" and "Age" that another program may have placed, so
// the next start opens the patient sheet with its defaults. Throws DbError.
void clearPatientContextKeys(KbQuery& query);

} // namespace symptora
