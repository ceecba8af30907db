// Puts staged files in place with a journal written before the first change, so that an update
// stopped at any instant (a crash, a power cut, a killed process) is rolled back or completed at
// the next start rather than leaving a half-installed program or hiding the physician's records.
//
// Each replaced file is first linked (or copied) to its kept place, then the new file is renamed
// over it: every installed file exists at every instant, old or new. The replaced knowledge base
// is kept as Data.kbx.bak beside it, never in a folder that a clean-up removes.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace symptora::updater {

inline constexpr char16_t kJournalFile[] = u"Update.journal";
inline constexpr char16_t kPreviousFolder[] = u"Update.previous";
inline constexpr char16_t kKnowledgeBase[] = u"Data.kbx";
inline constexpr char16_t kKnowledgeBaseBackup[] = u"Data.kbx.bak";

// Called with 0, 1, 2, ... before each change the swap makes on disk; tests stop the program
// there.
using SwapStep = std::function<void(int)>;

struct SwapJournal {
    bool placed = false; // every new file is in place: the swap is completed, never undone
    QByteArray version;  // the hand-off bytes of the version being installed
    std::vector<std::pair<QString, bool>> files; // relative path, whether it replaced a file
};

class FileSwap {
public:
    // folder: the program folder; incoming: the staged new files under their relative paths;
    // cleared: folders removed once the swap is over (the staging folder).
    FileSwap(QString folder, QString incoming, QStringList cleared, SwapStep step = {});

    // Writes the journal, then puts every file in place. On failure rolls every change back and
    // returns false with a French description in error.
    bool install(const QByteArray& version, const QStringList& files, QString* error);

    // After install, or for a journal found at start: carries the physician's records from the
    // replaced knowledge base into the new one, then clears the journal and the kept files.
    // False when the records could not be carried (the old base stays as Data.kbx.bak).
    bool complete(const SwapJournal& journal, QString* error);

    // For a journal found at start whose files were not all in place: puts every replaced file
    // back and removes the new ones.
    void rollBack(const SwapJournal& journal);

    // What install wrote in its journal.
    const SwapJournal& journal() const { return journal_; }

    // The journal an interrupted swap left in folder; nothing when there is none.
    static std::optional<SwapJournal> unfinished(const QString& folder);

private:
    void step();
    bool writeJournal(const SwapJournal& journal, QString* error);
    QString keptPath(const QString& path) const;
    void clear();

    QString folder_;
    QString incoming_;
    QStringList cleared_;
    SwapStep step_;
    int steps_ = 0;
    SwapJournal journal_;
};

} // namespace symptora::updater
