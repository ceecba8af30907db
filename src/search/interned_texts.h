// The distinct sign and exam texts of a knowledge base, each stored once under a number, with
// what the suggestion lists need of them computed once: which texts are equal ignoring case,
// and their French reading order.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace symptora {

class InternedTexts {
public:
    // The number of text, adding it when new. Reading ranks must be recomputed after additions.
    int intern(const QString& text);
    const QString& text(int id) const { return texts_[static_cast<size_t>(id)]; }
    int size() const { return static_cast<int>(texts_.size()); }

    // Orders every text for the reader once; texts the collation finds equal share a rank.
    void rankForReader();

    // Collects texts in the order they are met and gives them as sortedUniqueIgnoringCase
    // would: the first of each group equal ignoring case, in French reading order, texts of
    // equal rank in the order met.
    class Collector {
    public:
        explicit Collector(const InternedTexts& texts);
        void add(int id);
        // The texts collected, without those equal ignoring case to a text of without.
        QStringList sortedForReader(const QStringList& without = {}) const;

    private:
        const InternedTexts& texts_;
        std::vector<char> seenClass_;
        std::vector<int> kept_;
    };

private:
    std::vector<QString> texts_;
    QHash<QString, int> ids_;
    std::vector<int> foldedClass_; // texts equal ignoring case share a class
    QHash<QString, int> classOfFolded_;
    std::vector<int> readerRank_;
};

} // namespace symptora
