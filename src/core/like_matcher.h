// Case-insensitive LIKE matching for every letter, accented ones included.
#pragma once

#include <QStringView>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace symptora {

// A LIKE pattern compiled once: "%" any run, "_" any one character, everything else folded.
class LikePattern {
public:
    // escape: the ESCAPE character of the statement, or 0 when there is none.
    explicit LikePattern(std::u32string_view pattern, char32_t escape = 0);

    bool matches(std::u32string_view foldedText) const;
    // The same on UTF-8 text that holds only ASCII characters, folded on the fly; returns
    // nothing when the text holds any other byte (the caller then decodes it).
    std::optional<bool> matchesAscii(std::string_view utf8) const;

    // The same on any UTF-8 text, as the database hands it: the usual shapes ("%word%",
    // "word%", "%word", "word", "%") are matched on the folded bytes, the others decoded.
    bool matchesUtf8(std::string_view utf8) const;

    // The same on text folded beforehand by foldUtf8, for a text matched against many patterns.
    bool matchesFoldedUtf8(std::string_view foldedUtf8) const;

    // Folds a character or a text the way patterns are folded, so both sides compare as equals.
    static char32_t foldChar(char32_t c);
    static std::u32string fold(QStringView text);
    // UTF-8 folded character by character and re-encoded (a malformed sequence gives U+FFFD).
    static void foldUtf8(std::string_view utf8, std::string& out);
    // Decodes UTF-8 into buffer (folded when asked); a malformed sequence gives U+FFFD.
    static void decodeUtf8(std::string_view utf8, std::u32string& buffer, bool folded);

private:
    template <typename Text> bool matchTokens(const Text& text) const;

    // What the tokens amount to: one literal run with or without "%" around it, a lone "%",
    // or anything else.
    enum class Shape { Anything, Contains, StartsWith, EndsWith, Equals, General };
    Shape shape_ = Shape::General;
    std::string literal_; // the literal run, folded, in UTF-8
    std::u32string literalChars_;
    std::array<bool, 256> startsLiteral_{};

    bool literalAt(std::string_view utf8, size_t i, size_t& end) const;
    bool containsLiteral(std::string_view utf8) const;

    enum class Kind { Literal, AnyOne, AnyRun };
    struct Token {
        Kind kind;
        char32_t ch;
    };
    std::vector<Token> tokens_;
};

// Convenience for code that holds QStrings: true when text is LIKE pattern.
bool likeMatches(QStringView pattern, QStringView text);

} // namespace symptora
