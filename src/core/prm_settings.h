// The settings rows of the knowledge base (table Prm): one value per key.
#pragma once

#include <QString>

namespace symptora {

class KbQuery;

inline constexpr char16_t kPrmPatientName[] = u"Nom";
inline constexpr char16_t kPrmPatientSex[] = u"Sexe";
inline constexpr char16_t kPrmPatientAge[] = u"Age";
inline constexpr char16_t kPrmPraxiloPath[] = u"PX_EXE_Path";

// The value of key, empty when the key has no row. Throws DbError.
QString readPrm(KbQuery& query, const QString& key);

// Writes value into the existing row of key; the rows ship with the file and are never
// added here. Returns false when the key has no row. Throws DbError.
bool writePrm(KbQuery& query, const QString& key, const QString& value);

} // namespace symptora
