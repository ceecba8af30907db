/*
 * Turns stored patient codes into French display text by exact comparison, so "H" gives "Féminin"
 * and " 1" gives "Sans précision".
 */
#include "records/patient_captions.h"

using namespace Qt::StringLiterals;

namespace symptora {

QString sexCaption(const QString& sex) {
    return sex == u"h"_s ? u"Masculin"_s : u"Féminin"_s;
}

QString ageBandCaption(const QString& band) {
    if (band == u"1"_s) {
        return u"Inférieur a 15 ans"_s;
    }
    if (band == u"2"_s) {
        return u"Entre 15 et 45 ans"_s;
    }
    if (band == u"3"_s) {
        return u"Supérieur a 45 ans"_s;
    }
    return u"Sans précision"_s;
}

} // namespace symptora
