// The program-wide message texts, each under the identifier that every window uses to show it.
#pragma once

#include <QString>

namespace symptora {

// Line break inside a message: the texts are shown and compared with CR LF.
inline constexpr char16_t kMessageLineBreak[] = u"\r\n";

struct MessageTable {
    QString Msg_Selection_Diagnostic;
    QString Msg_Selection_Pathologie;
    QString Msg_Enregistrer_Fiche;
    QString Msg_Formulation_Interdite;
    QString Msg_Aucune_Entree;
    QString Msg_Erreur_Syntaxe;
    QString Msg_Aucun_Diagnostic;
    QString Msg_Entree_Non_Interpretable;
    QString Msg_Valeur_Normale;
    QString Msg_Un_Seul_Diagnostic;
    QString Msg_Continuer_Interrogatoire;
    QString Msg_Voir_Examens;
    QString Msg_Interrogatoire_Clinique_Termine;
    QString Msg_Hypothese_Question;
    QString Msg_Hypothese;
    QString Msg_Rejeter_Hypothese;
    QString Msg_Interrogatoire_Termine;
    QString Msg_Entree_Deja_Selectionnee;
    QString Msg_Analyse_Parallele;
    QString Msg_Enregistrer_Analyse;
    QString Msg_Sexe_Incompatible;
    QString Msg_Age_Incompatible;
    QString Msg_Changer_Tranche_Age;
    QString Msg_Recherche_Requise;
    QString Msg_Fiche_Non_Enregistree;
    QString Msg_Supprimer_Fiche;
    QString Msg_Supprimer_Toutes;
    QString Msg_Aucune_Fiche;
    QString Msg_Hypotheses_Retirees;
};

// The table, filled once on first use and never changed afterwards.
const MessageTable& Messages_Symptora();

// Shown when the knowledge base's compatibility marker is not the expected one.
QString incompatibleKbMessage();

// Shown by a second start while the program already runs from the same folder.
QString alreadyRunningMessage();
// Shown by a start while the updater holds the folder's lock.
QString updateInProgressMessage();

// The goodbye message of a normal exit, naming the publisher's web site and e-mail address.
QString goodbyeMessage(const QString& webSite, const QString& email);

} // namespace symptora
