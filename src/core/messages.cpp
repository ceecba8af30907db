/*
 * Holds the French texts shown to the user. Most of them sit in one table that buildTable fills
 * and Messages_Symptora keeps for the life of the program, while four functions build theirs on
 * each call. Texts of several lines pass through lines(), so the line break is defined in one
 * place.
 */
#include "core/messages.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace symptora {

namespace {

// Breaks go between the parts only, none after the last. An empty part therefore shows as a blank
// line: "a", "", "b" gives "a\r\n\r\nb".
QString lines(std::initializer_list<QString> parts) {
    return QStringList(parts).join(QString::fromUtf16(kMessageLineBreak));
}

// Each field starts as an empty QString, so a field added to MessageTable but not assigned here
// compiles and shows as an empty message.
MessageTable buildTable() {
    MessageTable t;
    t.Msg_Selection_Diagnostic = u"Veuillez sélectionner d'abord un diagnostic"_s;
    t.Msg_Selection_Pathologie = u"Veuillez sélectionner d'abord une pathologie"_s;
    t.Msg_Enregistrer_Fiche = u"Voulez vous enregistrer cette fiche diagnostic ?"_s;
    t.Msg_Formulation_Interdite = u"Formulation non autorisée car risque d'erreur."_s;
    t.Msg_Aucune_Entree = lines({u"Pour pouvoir dialoguer avec le système"_s,
                                 u"vous devez d'abord valider au moins une entrée."_s});
    t.Msg_Erreur_Syntaxe = lines({u"Erreur de syntaxe dans la formulation de la symptomatologie"_s,
                                  u"\"Formulation incomplète\""_s});
    // Adjacent literals are joined by the compiler with no break between them, so this text is a
    // single line; the space before the closing quote keeps the words apart.
    t.Msg_Aucun_Diagnostic = u"Aucun diagnostic n'a été trouvé avec cette formulation de "
                             u"symptomatologie dans cette version de Symptora"_s;
    // Seven parts give six breaks, and the empty second part sets the hints off from the first
    // sentence. The last hint is split over two literals but stays one line, as no comma separates
    // them.
    t.Msg_Entree_Non_Interpretable = lines({
        u"Cette entrée n'est pas interprétable par le système."_s,
        QString(),
        u"-Attention aux fautes de frappe ou fautes d'orthographe."_s,
        u"-Veuillez exprimer qu'un seul signe clinique ou symptôme à la fois."_s,
        u"-Essayez d'être plus explicite."_s,
        u"-Possible que votre signe clinique ou symptôme ne soit pas indexé dans le système."_s,
        u"-N'exprimez pas un examen complémentaire en language naturel ou saisie libre : si vous "
        u"voulez valider un, fait le à partir de la liste d'examens complémentaires."_s,
    });
    t.Msg_Valeur_Normale = u"Valeur normale : aucun signe à ajouter."_s;
    // Ends with the colon, without a space or line break, as do the two hypothesis texts below;
    // whatever is appended has to bring its own separator.
    t.Msg_Un_Seul_Diagnostic = u"Un seul diagnostic évoqué :"_s;
    t.Msg_Continuer_Interrogatoire = u"Voulez vous quand même continuer l'interrogatoire ?"_s;
    t.Msg_Voir_Examens = u"Voulez vous voir les Examens complémentaires pour confirmation ?"_s;
    t.Msg_Interrogatoire_Clinique_Termine =
        lines({u"Interrogatoire clinique terminé."_s,
               u"Mais voulez vous voir les Examens complémentaires en rapport avec les "
               u"diagnostics trouvés pour continuer votre démarche ?"_s});
    t.Msg_Hypothese_Question = u"Si cette hypothèse est retenue, y a-t-il :"_s;
    t.Msg_Hypothese = u"Hypothèse diagnostic :"_s;
    t.Msg_Rejeter_Hypothese = u"Voulez vous la rejetée ?"_s;
    t.Msg_Interrogatoire_Termine = u"Interrogatoire terminé."_s;
    t.Msg_Entree_Deja_Selectionnee = u"Vous avez déjà sélectionné cette entrée"_s;
    // The two empty parts divide the text into three paragraphs: the finding on two lines, the
    // remark, then the question.
    t.Msg_Analyse_Parallele = lines({
        u"Cette Entrée ne fait pas partie de la symptomatologie"_s,
        u"des maladies proposées dans cette Analyse."_s,
        QString(),
        u"Mais elle existe dans d'autres pathologies ou maladies associées."_s,
        QString(),
        u"Voulez vous ouvrir une Analyse Paralléle ?"_s,
    });
    t.Msg_Enregistrer_Analyse = u"Voulez vous enregistrer l'analyse diagnostic en cours?"_s;
    // The first line states the mismatch and the second asks the question; the long first sentence
    // is two joined literals, so there is just one break. The age message below is built the same
    // way.
    t.Msg_Sexe_Incompatible =
        lines({u"Ce signe clinique ou symptôme ne correspond pas au sexe du patient dans cette "
               u"fiche."_s,
               u"Voulez ouvrir une autre fiche diagnostic avec le sexe approprié?"_s});
    t.Msg_Age_Incompatible =
        lines({u"Ce signe clinique ou symptôme ne correspond pas à l'âge du patient dans cette "
               u"fiche."_s,
               u"Voulez ouvrir une autre fiche diagnostic avec l'âge approprié?"_s});
    t.Msg_Changer_Tranche_Age = u"Dans ce cas vous devez changer la tranche d'âge pour obtenir "
                                u"le(s) diagnostic(s) possible(s)"_s;
    t.Msg_Recherche_Requise =
        lines({u"Vous n'avez pas encore effectuer une recherche diagnostic."_s,
               u"Veuillez la faire pour pouvoir enregistrer."_s});
    t.Msg_Fiche_Non_Enregistree = u"Cette fiche n'est pas enregistrée pour être supprimée"_s;
    t.Msg_Supprimer_Fiche = u"Voulez-vous supprimer cette Fiche ?"_s;
    t.Msg_Supprimer_Toutes = u"Voulez-vous supprimer toutes les fiches enregistrées ?"_s;
    t.Msg_Aucune_Fiche = u"Pas de fiches enregistrées pour supprimer"_s;
    t.Msg_Hypotheses_Retirees = lines({u"Vous avez retirer toutes les hypothèses diagnostics !"_s,
                                       u"Vous devez garder au moins une."_s});
    return t;
}

} // namespace

const MessageTable& Messages_Symptora() {
    // A local static is initialised by the first call, once even if several threads arrive
    // together. Later calls return the same object, so callers may keep the reference instead of
    // copying the table.
    static const MessageTable table = buildTable();
    return table;
}

QString incompatibleKbMessage() {
    return u"La version du fichier \"Data.kbx\" n'est pas compatible avec la version de "
           u"l'application \"Symptora\""_s;
}

QString alreadyRunningMessage() {
    return u"Symptora est déjà ouvert."_s;
}

QString updateInProgressMessage() {
    // The second literal has no u prefix of its own; joined to a prefixed one it becomes UTF-16
    // too, and the _s suffix applies to the whole.
    return u"Une mise à jour de Symptora est en cours. Relancez Symptora quand elle sera "
           "terminée."_s;
}

// The site and the address are inserted as given, each at the end of its own line. The spaces
// after "E-Mail" bring its label to the 11 characters of "Site Web : ", so the colons line up in a
// fixed-width font.
QString goodbyeMessage(const QString& webSite, const QString& email) {
    return lines({u"Merci d'avoir utiliser le logiciel Symptora,"_s,
                  u"Si vous avez des remarques ou des propositions ou n'importe quelle question "
                  u"n'hésitez pas à nous contacter."_s,
                  QString(), u"Site Web : "_s + webSite, u"E-Mail   : "_s + email});
}

} // namespace symptora
