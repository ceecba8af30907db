// The diagnostic report drawn on A4 pages and written as PDF: a page header with the patient,
// the notes and both formulas, one line per evoked diagnosis, and a footer on every page.
#pragma once

#include "records/report_sheet.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace symptora {

// Told after each page drawn: pages drawn so far, pages in all.
using ReportProgress = std::function<void(int done, int pages)>;

// The document properties of every report.
inline constexpr char16_t kReportTitle[] = u"Symptora";
inline constexpr char16_t kReportAuthor[] = u"KORALIS";

// The report as a PDF document; nothing, with error set, when it cannot be made.
std::optional<QByteArray> renderReport(const ReportSheet& sheet, QString* error = nullptr,
                                       const ReportProgress& progress = {});

// The report written to path through a temporary file of the same folder, so that a failure
// leaves whatever path held before. False with error set (a French sentence) on failure.
bool writeReport(const ReportSheet& sheet, const QString& path, QString* error = nullptr,
                 const ReportProgress& progress = {});

} // namespace symptora
