// The signs a diagnosis lists, in the order of its lines: what the interrogation asks about.
#pragma once

#include <QString>
#include <QStringList>

namespace symptora {

class KbQuery;

// The sign names of the sign lines of pathology (Data.P equal to it, bound), repetitions
// kept. Should the name appear on several rows, the lines of the one of lowest prevalence are
// taken. Throws DbError when Data cannot be read.
QStringList hypothesisSigns(KbQuery& query, const QString& pathology);

} // namespace symptora
