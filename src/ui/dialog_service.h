// Every message box, file dialog and modal dialog of the program goes through this interface;
// tests script it.
#pragma once

#include "presentation/file_dialogs.h"
#include "presentation/message_boxes.h"

class QDialog;
class QWidget;

namespace symptora {

class DialogService : public MessageBoxes, public FileDialogs {
public:
    // Shows box modal over parent (nullptr: over the desktop) and returns the button used.
    virtual MessageButton showMessage(QWidget* parent, const MessageRequest& box) = 0;

    // Runs dialog modal, centred on its parent, and returns its result code.
    virtual int execDialog(QDialog& dialog) = 0;
};

} // namespace symptora
