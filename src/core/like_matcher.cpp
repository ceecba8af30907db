#include "core/like_matcher.h"

#include <QChar>
#include <QList>
#include <QString>

namespace symptora {

char32_t LikePattern::foldChar(char32_t c) {
    if (c < 0x80) {
        return (c >= U'A' && c <= U'Z') ? c + 32 : c;
    }
    return QChar::toCaseFolded(c);
}

std::u32string LikePattern::fold(QStringView text) {
    std::u32string out;
    const QList<uint> ucs4 = text.toUcs4();
    out.reserve(static_cast<size_t>(ucs4.size()));
    for (uint c : ucs4) {
        out.push_back(foldChar(c));
    }
    return out;
}

LikePattern::LikePattern(std::u32string_view pattern, char32_t escape) {
    tokens_.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char32_t c = pattern[i];
        if (escape != 0 && c == escape && i + 1 < pattern.size()) {
            tokens_.push_back({Kind::Literal, foldChar(pattern[++i])});
        } else if (c == U'%') {
            // Consecutive runs are one run: keeps the matcher linear on "%%".
            if (tokens_.empty() || tokens_.back().kind != Kind::AnyRun) {
                tokens_.push_back({Kind::AnyRun, 0});
            }
        } else if (c == U'_') {
            tokens_.push_back({Kind::AnyOne, 0});
        } else {
            tokens_.push_back({Kind::Literal, foldChar(c)});
        }
    }
}

namespace {

// ASCII bytes seen as folded characters.
struct AsciiFolded {
    std::string_view bytes;
    size_t size() const { return bytes.size(); }
    char32_t operator[](size_t i) const {
        const auto c = static_cast<unsigned char>(bytes[i]);
        return (c >= 'A' && c <= 'Z') ? char32_t(c + 32) : char32_t(c);
    }
};

} // namespace

bool LikePattern::matches(std::u32string_view text) const {
    return matchTokens(text);
}

std::optional<bool> LikePattern::matchesAscii(std::string_view utf8) const {
    for (const char c : utf8) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return std::nullopt;
        }
    }
    return matchTokens(AsciiFolded{utf8});
}

template <typename Text> bool LikePattern::matchTokens(const Text& text) const {
    // Greedy matching with backtracking to the last "%": linear for patterns of the
    // form %word%, which is what the search builds.
    size_t t = 0;
    size_t p = 0;
    size_t starToken = std::u32string::npos;
    size_t starText = 0;
    while (t < text.size()) {
        if (p < tokens_.size()) {
            const Token& token = tokens_[p];
            if (token.kind == Kind::AnyRun) {
                starToken = p++;
                starText = t;
                continue;
            }
            if (token.kind == Kind::AnyOne || token.ch == text[t]) {
                ++p;
                ++t;
                continue;
            }
        }
        if (starToken == std::u32string::npos) {
            return false;
        }
        p = starToken + 1;
        t = ++starText;
    }
    while (p < tokens_.size() && tokens_[p].kind == Kind::AnyRun) {
        ++p;
    }
    return p == tokens_.size();
}

bool likeMatches(QStringView pattern, QStringView text) {
    const QList<uint> ucs4 = pattern.toUcs4();
    const std::u32string raw(ucs4.begin(), ucs4.end());
    const LikePattern compiled(raw);
    return compiled.matches(LikePattern::fold(text));
}

} // namespace symptora
