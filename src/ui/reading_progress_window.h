// The progress window shown while a long notes file is read; it appears only past half a second.
#pragma once

#include "presentation/pathology_documentation.h"

#include <memory>

class QProgressDialog;
class QWidget;

namespace symptora {

class ReadingProgressWindow final : public ReadingProgress {
public:
    explicit ReadingProgressWindow(QWidget* parent);
    ~ReadingProgressWindow() override;
    ReadingProgressWindow(const ReadingProgressWindow&) = delete;
    ReadingProgressWindow& operator=(const ReadingProgressWindow&) = delete;

    void advance(qint64 done, qint64 total) override;

    // What a notes reading opens.
    static ReadingProgressOpener opener(QWidget* parent);

private:
    std::unique_ptr<QProgressDialog> dialog_;
};

} // namespace symptora
