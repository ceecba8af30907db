// The file dialogs the program opens, without any window: the session asks through this
// interface, the windows answer with the toolkit's dialogs, tests with a script.
#pragma once

#include <QString>

namespace symptora {

struct FileDialogRequest {
    QString title;
    QString filter;        // "PDF|*.pdf": a caption and patterns, as the program names them
    QString defaultSuffix; // added to a typed name without one
    QString folder;        // where the dialog opens
    QString fileName;      // proposed in the name box
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;

    // The full path chosen to save to, empty when the dialog was cancelled. The dialog does
    // not ask about an existing file: the caller does.
    virtual QString getSaveFileName(const FileDialogRequest& request) = 0;
    // The full path of an existing file chosen, empty when the dialog was cancelled.
    virtual QString getOpenFileName(const FileDialogRequest& request) = 0;
};

} // namespace symptora
