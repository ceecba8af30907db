// Starts the program in its fixed order: look, number formats, splash, windows, event loop.
#pragma once

#include "ui/appearance_file.h"

#include <chrono>
#include <memory>

namespace symptora {

class AppearanceStyles;
class TForm1;
struct ShellServices;

class SymptoraStartup {
public:
    explicit SymptoraStartup(ShellServices& services);
    ~SymptoraStartup();

    // Runs every step before the event loop. Returns false when the program ends there:
    // unreadable or incompatible knowledge base, presentation not acknowledged.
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
    void applyAppearance();

    ShellServices& services_;
    AppearanceFile appearance_;
    std::unique_ptr<AppearanceStyles> styles_;
    std::unique_ptr<TForm1> mainWindow_;
    int exitCode_ = 0;
};

} // namespace symptora
