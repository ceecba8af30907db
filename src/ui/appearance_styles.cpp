/*
 * Turns a look's name into a style, a palette and a style sheet set on the whole QApplication.
 * apply searches one static table of themes: a hit puts Fusion under the theme's colours, while
 * the native name or an unknown one goes through applyNative, which returns to the style recorded
 * by the constructor. Both paths finish by setting active_, so it names the look really applied,
 * not the one asked for. The object has to be made after the QApplication and before another style
 * is set, or the recorded style is not the platform's.
 */
#include "ui/appearance_styles.h"

#include "ui/fixed_paper.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

using namespace Qt::StringLiterals;

namespace symptora {

namespace {

// The colours a theme is made of; the palette and the style sheet both come from them.
struct Theme {
    QString name;
    QColor window;
    QColor base;
    QColor alternateBase;
    QColor text;
    QColor button;
    QColor highlight;
    QColor highlightedText;
    QColor accent; // menu bar, tool tips, progress
    QColor disabledText;
};

// Built once, on the first call, and const from then on, so references and pointers to its
// elements stay valid until the program ends.
const std::vector<Theme>& themes() {
    static const std::vector<Theme> all = {
        {u"Amethyst Kamri"_s, QColor(0xE4DCEE), QColor(0xFBF9FD), QColor(0xEFE9F6),
         QColor(0x241A30), QColor(0xD6C7E8), QColor(0x7E4FA8), QColor(0xFFFFFF), QColor(0x5E3A82),
         QColor(0x8C8096)},
        {u"Aqua Light Slate"_s, QColor(0xDDE6EC), QColor(0xFFFFFF), QColor(0xEAF0F4),
         QColor(0x16232C), QColor(0xC6D5DF), QColor(0x2F88B5), QColor(0xFFFFFF), QColor(0x4F6B7D),
         QColor(0x7D8B94)},
        {u"Cyan Dusk"_s, QColor(0x33404D), QColor(0x26303A), QColor(0x2D3944), QColor(0xE4EDF2),
         QColor(0x3D4D5B), QColor(0x16A7BF), QColor(0x0B1A20), QColor(0x16A7BF), QColor(0x7F8E99)},
        {u"Obsidian"_s, QColor(0x2C2C2E), QColor(0x1E1E20), QColor(0x262628), QColor(0xDADADA),
         QColor(0x3B3B3E), QColor(0x6B8DB5), QColor(0xFFFFFF), QColor(0x8FA9C7), QColor(0x777777)},
    };
    return all;
}

QPalette paletteOf(const Theme& theme) {
    QPalette palette;
    palette.setColor(QPalette::Window, theme.window);
    palette.setColor(QPalette::WindowText, theme.text);
    palette.setColor(QPalette::Base, theme.base);
    palette.setColor(QPalette::AlternateBase, theme.alternateBase);
    palette.setColor(QPalette::Text, theme.text);
    palette.setColor(QPalette::Button, theme.button);
    palette.setColor(QPalette::ButtonText, theme.text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Highlight, theme.highlight);
    palette.setColor(QPalette::HighlightedText, theme.highlightedText);
    palette.setColor(QPalette::ToolTipBase, theme.base);
    palette.setColor(QPalette::ToolTipText, theme.text);
    palette.setColor(QPalette::PlaceholderText, theme.disabledText);
    palette.setColor(QPalette::Link, theme.accent);
    // The bevel shades derive from the button colour: lighter(150) multiplies its HSV value by 1.5
    // and darker(160) divides it by 1.6, so a theme does not list them.
    palette.setColor(QPalette::Light, theme.button.lighter(150));
    palette.setColor(QPalette::Midlight, theme.button.lighter(120));
    palette.setColor(QPalette::Mid, theme.button.darker(130));
    palette.setColor(QPalette::Dark, theme.button.darker(160));
    palette.setColor(QPalette::Shadow, theme.button.darker(300));
    // setColor without a group writes all colour groups, so the greyed text has to come after the
    // calls above, which would otherwise overwrite it.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, theme.disabledText);
    }
    return palette;
}

QString styleSheetOf(const Theme& theme) {
    // One arg call fills the five places, %2 and %3 several times; name() gives #rrggbb, so %1
    // becomes #3d4d5b for Cyan Dusk.
    return uR"(QMenuBar { background-color: %1; color: %2; }
QMenuBar::item:selected { background-color: %3; color: %4; }
QToolTip { background-color: %5; color: %2; border: 1px solid %3; }
QProgressBar::chunk { background-color: %3; })"_s.arg(
        theme.button.name(), theme.text.name(), theme.accent.name(), theme.highlightedText.name(),
        theme.base.name());
}

const Theme* findTheme(const QString& look) {
    for (const Theme& theme : themes()) {
        // Ignoring case is what lets the menu's "Amethyst kamri" find "Amethyst Kamri".
        if (theme.name.compare(look, Qt::CaseInsensitive) == 0) {
            return &theme;
        }
    }
    return nullptr;
}

} // namespace

const std::vector<LookMenuItem>& lookMenuItems() {
    static const std::vector<LookMenuItem> items = {
        {u"Windows"_s, u"Windows"_s},
        {u"Amethyst kamri"_s, u"Amethyst kamri"_s},
        {u"Aqua Light Slate"_s, u"Aqua Light Slate"_s},
        {u"Cyan Dusk (Par défaut)"_s, u"Cyan Dusk"_s},
        {u"Obsidian"_s, u"Obsidian"_s},
    };
    return items;
}

QStringList themeNames() {
    QStringList names;
    for (const Theme& theme : themes()) {
        names.append(theme.name);
    }
    return names;
}

QString styleNotFoundMessage(const QString& look) {
    // A name read from a damaged file can be of any length: the box quotes its beginning.
    constexpr qsizetype kMostQuoted = 60;
    // A name of 60 characters passes whole; one of 61 becomes its first 59 plus the ellipsis, 60
    // again.
    const QString quoted = look.size() > kMostQuoted ? look.left(kMostQuoted - 1) + u'…' : look;
    return u"Style '%1' non trouvé"_s.arg(quoted);
}

AppearanceStyles::AppearanceStyles()
    : nativeStyleName_(QApplication::style()->name()), active_(QString::fromUtf16(kNativeLook)) {}

bool AppearanceStyles::apply(const QString& look) {
    if (look.compare(QString::fromUtf16(kNativeLook), Qt::CaseInsensitive) == 0) {
        applyNative();
        return true;
    }
    const Theme* theme = findTheme(look);
    if (theme == nullptr) {
        applyNative();
        return false;
    }
    // Fusion draws every control from the palette, so the themes look alike on every platform.
    qApp->setStyleSheet(QString());
    QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
    QApplication::setPalette(paletteOf(*theme));
    qApp->setStyleSheet(styleSheetOf(*theme));
    repaintAllPapers();
    // The table's spelling is kept, not the caller's: apply("OBSIDIAN") leaves "Obsidian" here.
    active_ = theme->name;
    return true;
}

void AppearanceStyles::applyNative() {
    qApp->setStyleSheet(QString());
    QApplication::setStyle(QStyleFactory::create(nativeStyleName_));
    // Asked of the style installed just above; taken before setStyle, it would be the palette of
    // the style being replaced.
    QApplication::setPalette(QApplication::style()->standardPalette());
    repaintAllPapers();
    active_ = QString::fromUtf16(kNativeLook);
}

} // namespace symptora
