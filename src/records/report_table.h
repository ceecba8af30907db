// The report's data set: the table report holds the displayed result rows only while a
// report is written.
#pragma once

#include "records/report_sheet.h"

#include <vector>

namespace symptora {

class KbConnection;

// Every function throws DbError.

// Empties the table, then adds rows in their order, in one transaction.
void fillReportRows(KbConnection& connection, const std::vector<ReportRow>& rows);

// The rows of the table in the order they were added.
std::vector<ReportRow> readReportRows(KbConnection& connection);

// Empties the table.
void clearReportRows(KbConnection& connection);

} // namespace symptora
