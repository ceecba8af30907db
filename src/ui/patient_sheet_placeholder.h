// Stands in for the patient sheet dialog until the sheets are built: a titled box with OK.
#pragma once

#include <QDialog>

namespace symptora {

class PatientSheetPlaceholder final : public QDialog {
    Q_OBJECT
public:
    explicit PatientSheetPlaceholder(QWidget* parent);
};

} // namespace symptora
