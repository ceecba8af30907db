/*
 * Decides whether a sign name belongs to a group that may not carry a star, and gives the reason
 * as text. The name is first compared with a fixed table of leading words, and the first match
 * settles the answer; only a name the table lets through is tried against the two pain patterns.
 * Comparisons are exact in case and accents. The table and patterns are built once, on first use,
 * and stay unchanged between calls.
 */
#include "star_rule.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>

namespace symptora::kbtool {

namespace {

// The reason points to a string literal, which lives as long as the program, so the raw pointer
// stays valid.
struct Ban {
    const char16_t* reason;
    QStringList names; // a sign is banned when it is one of these or one followed by more words
};

// Names, matched as whole leading words: "Fièvre" covers "Fièvre élevée", not "Fièvres".
const QList<Ban>& bans() {
    // Since a name must be followed by a space, a plural needs its own entry: "Antécédent" does
    // not cover "Antécédents". Likewise "Prise d'" covers only the elided form, so "Prise de
    // médicaments" is listed apart. Entries use the straight apostrophe, the one startsWithName
    // tests for.
    static const QList<Ban> list = {
        {u"a fever sign",
         {QStringLiteral("Fièvre"), QStringLiteral("Fébricule"), QStringLiteral("Hyperthermie"),
          QStringLiteral("Frissons"), QStringLiteral("Sueurs")}},
        {u"a heart or breathing rate",
         {QStringLiteral("Tachycardie"), QStringLiteral("Polypnée"), QStringLiteral("Tachypnée")}},
        {u"a risk factor",
         {QStringLiteral("Tabagisme"),
          QStringLiteral("Consommation excessive d'alcool"),
          QStringLiteral("Surpoids"),
          QStringLiteral("Obésité"),
          QStringLiteral("Sédentarité"),
          QStringLiteral("Antécédent"),
          QStringLiteral("Antécédents"),
          QStringLiteral("Prise d'"),
          QStringLiteral("Prise de médicaments"),
          QStringLiteral("Prise de diurétiques"),
          QStringLiteral("Prise médicamenteuse"),
          QStringLiteral("Traitement"),
          QStringLiteral("Immobilisation"),
          QStringLiteral("Chirurgie récente"),
          QStringLiteral("Alitement"),
          QStringLiteral("Grossesse"),
          QStringLiteral("Post-partum"),
          QStringLiteral("Allaitement"),
          QStringLiteral("Contraception"),
          QStringLiteral("Cancer connu"),
          QStringLiteral("Immunodépression"),
          QStringLiteral("Diabète connu"),
          QStringLiteral("Toxicomanie"),
          QStringLiteral("Rapport sexuel à risque"),
          QStringLiteral("Partenaires multiples"),
          QStringLiteral("Vaccination absente"),
          QStringLiteral("Porteuse d'un dispositif"),
          QStringLiteral("Port de lentilles"),
          QStringLiteral("Morphotype"),
          QStringLiteral("Ostéoporose connue"),
          QStringLiteral("Nævus nombreux"),
          QStringLiteral("Mauvais état bucco-dentaire"),
          QStringLiteral("Soins dentaires récents"),
          QStringLiteral("Privation de sommeil"),
          QStringLiteral("Abus de")}},
        {u"an exposure or a contact",
         {QStringLiteral("Exposition"), QStringLiteral("Piqûre"), QStringLiteral("Morsure d'"),
          QStringLiteral("Morsure de"), QStringLiteral("Contact"), QStringLiteral("Contage"),
          QStringLiteral("Baignade"), QStringLiteral("Voyage"), QStringLiteral("Séjour"),
          QStringLiteral("Retour"), QStringLiteral("Consommation de"),
          QStringLiteral("Repas suspect"), QStringLiteral("Cas groupés"),
          QStringLiteral("Plusieurs personnes atteintes"),
          QStringLiteral("Prurit dans l'entourage"), QStringLiteral("Marche pieds nus"),
          QStringLiteral("Projection"), QStringLiteral("Effort de soulèvement")}},
        {u"a sign often absent in this disease",
         {QStringLiteral("Raideur de nuque"), QStringLiteral("Aménorrhée"),
          QStringLiteral("Métrorragies"), QStringLiteral("Déficit moteur d'un hémicorps"),
          QStringLiteral("Défense abdominale"), QStringLiteral("Contracture abdominale"),
          QStringLiteral("Ascite")}},
        {u"a sign that does not discriminate",
         {QStringLiteral("Asthénie"), QStringLiteral("Splénomégalie"),
          QStringLiteral("Altération de l'état général")}},
    };
    return list;
}

// The words that qualify a pain rather than name it: its onset, character, timing, side or
// what changes it.
bool isQualifiedPain(const QString& sign) {
    // Anchored at the start, so the sign must open with the pain's name. The Unicode option makes
    // accented letters count as word characters for \b.
    static const QRegularExpression pain(
        QStringLiteral(
            "^(Douleurs?|Céphalées?|Otalgie|Cervicalgie|Dorsalgie|Lombalgie|Arthralgies|Myalgies|"
            "Sciatalgie|Talalgie|Mastodynies|Odynophagie|Dysménorrhée)\\b"),
        QRegularExpression::UseUnicodePropertiesOption);
    // Matches a whole word anywhere in the sign. Without the Unicode option, a form ending in an
    // accent, such as "prolongé" before a space, would have no word boundary after it and would be
    // missed.
    static const QRegularExpression qualifier(
        QStringLiteral(
            "\\b(brutale?s?|brutal|constrictive|pulsatiles?|irradiant|déchirante|intenses?|"
            "effort|inspiration|soulagée?s?|aggravée?s?|augmentée?s?|majorée?s?|prolongée?|"
            "paroxystique|nocturnes?|matinales?|transfixiante|rythmée|décharge|casque|"
            "impulsionnelle|mécaniques?|inflammatoires?|unilatérales?|bilatérales?|récurrentes|"
            "quotidiennes|permanente|positionnelle|reproduite|gauche|droite)\\b"),
        QRegularExpression::UseUnicodePropertiesOption);
    // Both must match: "Douleur thoracique constrictive" is qualified, "Douleur thoracique" only
    // names a pain, and "Toux nocturne" has a qualifier but no pain.
    return pain.match(sign).hasMatch() && qualifier.match(sign).hasMatch();
}

// The equal-size case must be tested before at(), which would otherwise read past the end.
// "Fièvre" has 6 characters: "Fièvre élevée" has a space at index 6 and matches, "Fièvres" has an
// "s" there and does not. "Morsure d'" accepts "Morsure d'animal" through the apostrophe test, as
// a letter follows directly.
bool startsWithName(const QString& sign, const QString& name) {
    if (!sign.startsWith(name)) {
        return false;
    }
    // A name ending on an apostrophe or a hyphen already stops at a word boundary.
    return sign.size() == name.size() || name.endsWith(u'\'') || sign.at(name.size()) == u' ';
}

} // namespace

QString starBan(const QString& sign) {
    // Groups are tried in table order, so a name fitting two of them would get the reason of the
    // earlier one.
    for (const Ban& ban : bans()) {
        for (const QString& name : ban.names) {
            if (startsWithName(sign, name)) {
                return QString::fromUtf16(ban.reason);
            }
        }
    }
    if (isQualifiedPain(sign)) {
        return QStringLiteral("a pain qualifier");
    }
    // The empty text means the star is allowed. This is also the answer for a sign unknown to the
    // table and patterns, so a new kind of sign to refuse must be added there.
    return {};
}

} // namespace symptora::kbtool
