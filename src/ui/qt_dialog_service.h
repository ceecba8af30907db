// The dialog service of the running program: real message boxes and modal dialogs.
#pragma once

#include "ui/dialog_service.h"

namespace symptora {

class QtDialogService final : public DialogService {
public:
    MessageButton ask(const MessageRequest& box) override;
    MessageButton showMessage(QWidget* parent, const MessageRequest& box) override;
    int execDialog(QDialog& dialog) override;
    QString getSaveFileName(const FileDialogRequest& request) override;
    QString getOpenFileName(const FileDialogRequest& request) override;
};

} // namespace symptora
