// Pathologies found from a few words of their name, typed as a physician answers a clinical
// case: spelling mistakes, punctuation, elided articles and filler words are tolerated.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace symptora {

class KbQuery;

// The typed text as words: the eight punctuation characters "-,;:.?!+" made blanks, A to Z
// lower-cased, split at white space, a word whose second character is an apostrophe cut of
// its first two ("l'abcès" → "abces", a bare "d'" → an empty word), and each word's accents
// folded (foldAccents) as the search words are written.
QStringList nameSearchWords(const QString& RTexte);

// The stop words and the distinct words of every pathology's search expression (Data.RP),
// with the spelling corrections already made. The knowledge base does not change while the
// program runs, and reading it is most of a keystroke's cost: one instance per file.
class NameSearchVocabulary {
public:
    // The stop words of Prm "MS", in stored order.
    const QStringList& stopWords(KbQuery& query);
    // The word of the search expressions closest to word (BestWordMatch), or word itself.
    QString correction(KbQuery& query, const QString& word);

private:
    std::optional<QStringList> stopWords_;
    std::optional<QStringList> distinct_;
    QHash<QString, QString> corrections_;
};

// The names (Data.P) of the pathologies whose RP holds, for each meaningful typed word, the
// word or its correction; in table order, repetitions kept. Stop words go (ignoring case,
// without similarity); a word that no RP holds under either spelling is dropped with its
// repetitions. Empty when no word is left. Every value is a bound parameter. Throws DbError.
QStringList RechercheP(KbQuery& query, const QString& RTexte);
QStringList RechercheP(KbQuery& query, const QString& RTexte, NameSearchVocabulary& vocabulary);

} // namespace symptora
