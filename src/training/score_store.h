// The score history in the knowledge base's Score table.
#pragma once

#include "training/score_record.h"

#include <QList>

namespace symptora {

class KbConnection;

class ScoreStore {
public:
    explicit ScoreStore(KbConnection& connection) : connection_(connection) {}

    // Every record, in the order the table returns them. Throws DbError.
    QList<ScoreRecord> all();
    // Throws DbError.
    void append(const ScoreRecord& record);
    // Deletes every record. Throws DbError.
    void clear();

private:
    KbConnection& connection_;
};

} // namespace symptora
