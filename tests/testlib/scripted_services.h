// Test doubles of the program's outside world: scripted message boxes and dialogs, a fixed
// clock, a recording URL opener and canned web contents.
#pragma once

#include "core/clock.h"
#include "core/content_fetcher.h"
#include "core/program_starter.h"
#include "ui/dialog_service.h"
#include "ui/url_opener.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QUrl>
#include <deque>
#include <functional>
#include <vector>

namespace symptora::test {

// Records every box and dialog in the order shown and answers from a script.
class ScriptedDialogs final : public DialogService {
public:
    struct Shown {
        bool isDialog = false;
        MessageIcon icon = MessageIcon::None;
        QString title; // the box's title, or the dialog's window title
        QString text;  // empty for a dialog
        MessageButtons buttons;
        MessageButton defaultButton = MessageButton::None;
    };

    // Answers used in turn; when none is left a box answers OK (or its first button).
    std::deque<MessageButton> answers;
    // Result codes of dialogs used in turn; QDialog::Accepted when none is left.
    std::deque<int> dialogResults;
    // Called when a box or dialog is shown, before it is answered: lets a test look at the
    // program at that moment.
    // Takes a copy: a box shown from inside the callback may grow the record.
    std::function<void(Shown)> onShown;

    std::vector<Shown> shown;

    // Files chosen in the file dialogs, used in turn; when none is left a dialog is cancelled.
    std::deque<QString> files;
    // The file dialogs asked for, in order.
    std::vector<FileDialogRequest> fileRequests;

    MessageButton ask(const MessageRequest& box) override { return showMessage(nullptr, box); }
    MessageButton showMessage(QWidget* parent, const MessageRequest& box) override;
    int execDialog(QDialog& dialog) override;
    QString getSaveFileName(const FileDialogRequest& request) override { return file(request); }
    QString getOpenFileName(const FileDialogRequest& request) override { return file(request); }

    // Texts of the boxes (dialogs left out), in order.
    QStringList messageTexts() const;
    // One line per box or dialog: "title: text" or "dialog: title".
    QStringList log() const;

private:
    QString file(const FileDialogRequest& request) {
        fileRequests.push_back(request);
        if (files.empty()) {
            return {};
        }
        QString chosen = files.front();
        files.pop_front();
        return chosen;
    }
};

class FixedClock final : public Clock {
public:
    explicit FixedClock(QDateTime at) : at_(std::move(at)) {}
    QDateTime now() const override { return at_; }
    void set(const QDateTime& at) { at_ = at; }

private:
    QDateTime at_;
};

class RecordingOpener final : public UrlOpener {
public:
    QList<QUrl> opened;
    bool openUrl(const QUrl& url) override {
        opened.append(url);
        return true;
    }
};

// Records the programs that would start, and answers from startResult.
class RecordingStarter final : public ProgramStarter {
public:
    struct Start {
        QString program;
        QString workingFolder;
    };
    std::vector<Start> started;
    bool startResult = true;
    bool startDetached(const QString& program, const QString& workingFolder) override {
        started.push_back({program, workingFolder});
        return startResult;
    }
};

// Answers each URL with a canned text; any other URL gives empty text, as without network.
class CannedContent final : public ContentFetcher {
public:
    QHash<QUrl, QString> contents;
    QList<QUrl> requested;
    QString GetContent(const QUrl& url) override {
        requested.append(url);
        return contents.value(url);
    }
};

} // namespace symptora::test
