// The five looks of the program: the platform's native one and four themes of our own.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace symptora {

inline constexpr char16_t kNativeLook[] = u"Windows";

// One radio item of the "Appa&rence" menu and the look name it writes and applies.
struct LookMenuItem {
    QString caption;
    QString look;
};
const std::vector<LookMenuItem>& lookMenuItems();

// The four themes, spelled as they are carried.
QStringList themeNames();

// "Style '<name>' non trouvé", quoting at most 60 characters of the name.
QString styleNotFoundMessage(const QString& look);

// Applies looks to the whole application. The native look is the style that the application
// had when this object was made.
class AppearanceStyles {
public:
    AppearanceStyles();

    // Applies the look whose name equals look ignoring case ("Windows" is the native look).
    // Returns false, with the native look applied, when there is no such look.
    bool apply(const QString& look);

    // The look in use, spelled as carried; the native look's name when none was applied.
    const QString& activeLook() const { return active_; }

private:
    void applyNative();

    QString nativeStyleName_;
    QString active_;
};

} // namespace symptora
