// Starts the program in its fixed order: look, number formats, splash, windows, event loop.
#pragma once

#include "core/instance_lock.h"
#include "presentation/message_boxes.h"
#include "ui/appearance_file.h"

#include <chrono>
#include <memory>
#include <optional>

namespace symptora {

class AppearanceStyles;
class TForm1;
struct ShellServices;

// What the knowledge-base file allows before any window is made: nothing when the program
// starts normally; otherwise the box to show and whether the start goes on after it (a
// write-protected file: the search works, saving does not).
struct StartupCheck {
    MessageRequest box;
    bool goesOn = false;
};
std::optional<StartupCheck> checkKnowledgeBaseAtStart(const QString& kbPath);

class SymptoraStartup {
public:
    explicit SymptoraStartup(ShellServices& services);
    ~SymptoraStartup();

    // Runs every step before the event loop. Returns false when the program ends there:
    // already running from this folder, damaged, missing or incompatible knowledge base,
    // presentation not acknowledged.
    bool start();

    // How long the start waits at most for the publisher's information file; a server this
    // slow is taken as no connection until the welcome window asks again.
    static constexpr std::chrono::milliseconds kInformationBoundAtStart{700};

    // Non-zero when the knowledge base could not be read at all.
    int exitCode() const { return exitCode_; }

    TForm1* mainWindow() const { return mainWindow_.get(); }
    AppearanceFile& appearance() { return appearance_; }
    AppearanceStyles& styles() { return *styles_; }

private:
    void removeInterruptedSavesAtStart() const;
    void applyAppearance();
    bool refuse(const MessageRequest& box);

    ShellServices& services_;
    InstanceLock instanceLock_;
    AppearanceFile appearance_;
    std::unique_ptr<AppearanceStyles> styles_;
    std::unique_ptr<TForm1> mainWindow_;
    int exitCode_ = 0;
};

} // namespace symptora
