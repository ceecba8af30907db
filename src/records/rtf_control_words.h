// The control words that the RTF reader understands, by what they do.
#pragma once

#include <QByteArrayView>

namespace symptora::rtf {

enum class Word {
    Unknown,
    // Destinations, kept together from FontTable to Skip
    FontTable,
    ColorTable,
    PnText,
    ListText,
    Pn,
    PnTextBefore,
    PnTextAfter,
    ListTable,
    List,
    ListLevel,
    LevelText,
    ListOverrideTable,
    ListOverride,
    Upr,
    Ud,
    Skip,
    // Tables of the header
    DefaultFont,
    Font,
    FontPitch,
    Red,
    Green,
    Blue,
    ListId,
    LevelNumberFormat,
    // Characters
    Plain,
    FontSize,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    UnderlineDotted,
    UnderlineDash,
    UnderlineDashDot,
    UnderlineDashDotDot,
    UnderlineWave,
    UnderlineOther,
    Strike,
    Foreground,
    Background,
    Superscript,
    Subscript,
    NoSuperSub,
    Hidden,
    // Paragraphs
    Pard,
    AlignLeft,
    AlignCenter,
    AlignRight,
    AlignJustify,
    LeftIndent,
    RightIndent,
    FirstIndent,
    SpaceBefore,
    SpaceAfter,
    ListOverrideIndex,
    ListLevelIndex,
    PnBullet,
    PnNumbered,
    PnContinue,
    PnNumberStyle,
    // Text
    Par,
    Line,
    Tab,
    Character,
    Unicode,
    UnicodeSkip,
};

struct WordInfo {
    Word word = Word::Unknown;
    char16_t character = 0; // for Word::Character
};

// Unknown words give Word::Unknown.
WordInfo lookupWord(QByteArrayView name);

// Words that open a destination: a group whose content is not the document's text.
bool isDestination(Word word);

// Destinations introduced by \* that the reader understands; the others are skipped.
bool isKnownOptional(Word word);

} // namespace symptora::rtf
