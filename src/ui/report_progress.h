// The progress window shown while a report is written; it appears only when writing lasts.
#pragma once

#include "records/report_renderer.h"

#include <memory>

class QProgressDialog;
class QWidget;

namespace symptora {

class ReportProgressWindow {
public:
    explicit ReportProgressWindow(QWidget* parent);
    ~ReportProgressWindow();
    ReportProgressWindow(const ReportProgressWindow&) = delete;
    ReportProgressWindow& operator=(const ReportProgressWindow&) = delete;

    // What the report writer calls after each page.
    ReportProgress progress();

private:
    std::unique_ptr<QProgressDialog> dialog_;
};

} // namespace symptora
