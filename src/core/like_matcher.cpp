#include "core/like_matcher.h"

#include <QChar>
#include <QList>
#include <QString>
#include <cstring>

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

namespace {

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | ((c >> 18) & 0x07)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

struct Decoded {
    char32_t ch;
    size_t length;
};

// The character that starts at byte i. A malformed sequence gives U+FFFD and ends before the
// byte that broke it, which is read again as the start of the next character.
inline Decoded decodeAt(const unsigned char* text, size_t bytes, size_t i) {
    const unsigned char lead = text[i];
    if (lead < 0x80) {
        return {lead, 1};
    }
    int extra = 0;
    char32_t c = lead;
    if (lead >= 0xF0) {
        extra = 3;
        c = lead & 0x07;
    } else if (lead >= 0xE0) {
        extra = 2;
        c = lead & 0x0F;
    } else if (lead >= 0xC0) {
        extra = 1;
        c = lead & 0x1F;
    } else {
        c = 0xFFFD;
    }
    size_t next = i + 1;
    for (int k = 0; k < extra; ++k, ++next) {
        if (next >= bytes || (text[next] & 0xC0) != 0x80) {
            return {0xFFFD, next - i};
        }
        c = (c << 6) | (text[next] & 0x3F);
    }
    return {c, next - i};
}

template <typename Sink> void forEachCharacter(std::string_view utf8, Sink&& sink) {
    const auto* text = reinterpret_cast<const unsigned char*>(utf8.data());
    for (size_t i = 0; i < utf8.size();) {
        const Decoded d = decodeAt(text, utf8.size(), i);
        sink(d.ch);
        i += d.length;
    }
}

// utf8 folded character by character, re-encoded: a folded literal in UTF-8 is found in it
// exactly where the folded characters match, UTF-8 being self-synchronising.
void foldUtf8Text(std::string_view utf8, std::string& out) {
    out.clear();
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        // Runs of plain ASCII, the bulk of the knowledge texts, are folded byte by byte.
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out.push_back(static_cast<char>((c >= 'A' && c <= 'Z') ? c + 32 : c));
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < utf8.size() && static_cast<unsigned char>(utf8[end]) >= 0x80) {
            ++end;
        }
        forEachCharacter(utf8.substr(i, end - i),
                         [&](char32_t ch) { appendUtf8(out, LikePattern::foldChar(ch)); });
        i = end;
    }
}

} // namespace

void LikePattern::foldUtf8(std::string_view utf8, std::string& out) {
    foldUtf8Text(utf8, out);
}

void LikePattern::decodeUtf8(std::string_view utf8, std::u32string& buffer, bool folded) {
    buffer.clear();
    forEachCharacter(utf8, [&](char32_t c) { buffer.push_back(folded ? foldChar(c) : c); });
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

    const bool leadingRun = !tokens_.empty() && tokens_.front().kind == Kind::AnyRun;
    const bool trailingRun = tokens_.size() > 1 && tokens_.back().kind == Kind::AnyRun;
    const size_t first = leadingRun ? 1 : 0;
    const size_t last = tokens_.size() - (trailingRun ? 1 : 0);
    bool literalOnly = true;
    for (size_t i = first; i < last; ++i) {
        if (tokens_[i].kind != Kind::Literal) {
            literalOnly = false;
            break;
        }
        appendUtf8(literal_, tokens_[i].ch);
        literalChars_.push_back(tokens_[i].ch);
    }
    // Bytes at which the literal may start: the ASCII forms of its first character, and
    // every byte of a longer character, which is decoded to be sure.
    if (!literalChars_.empty()) {
        for (unsigned b = 0; b < 0x80; ++b) {
            startsLiteral_[b] = foldChar(b) == literalChars_.front();
        }
        for (unsigned b = 0x80; b < 0x100; ++b) {
            startsLiteral_[b] = true;
        }
    }
    if (!literalOnly) {
        shape_ = Shape::General;
    } else if (leadingRun && last == first) {
        shape_ = Shape::Anything;
    } else if (leadingRun) {
        shape_ = trailingRun ? Shape::Contains : Shape::EndsWith;
    } else {
        shape_ = trailingRun ? Shape::StartsWith : Shape::Equals;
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

// True when the folded literal starts at byte i of utf8 (a character boundary); end receives
// the byte after it.
bool LikePattern::literalAt(std::string_view utf8, size_t i, size_t& end) const {
    const auto* text = reinterpret_cast<const unsigned char*>(utf8.data());
    for (const char32_t expected : literalChars_) {
        if (i >= utf8.size()) {
            return false;
        }
        const Decoded d = decodeAt(text, utf8.size(), i);
        if (foldChar(d.ch) != expected) {
            return false;
        }
        i += d.length;
    }
    end = i;
    return true;
}

bool LikePattern::containsLiteral(std::string_view utf8) const {
    const auto* text = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t bytes = utf8.size();
    const char32_t first = literalChars_.front();
    size_t end = 0;
    for (size_t i = 0; i < bytes;) {
        // Plain ASCII that cannot start the literal is skipped a byte at a time.
        while (i < bytes && !startsLiteral_[text[i]]) {
            ++i;
        }
        if (i >= bytes) {
            break;
        }
        const Decoded d = decodeAt(text, bytes, i);
        if (foldChar(d.ch) == first && literalAt(utf8, i, end)) {
            return true;
        }
        i += d.length;
    }
    return false;
}

bool LikePattern::matchesUtf8(std::string_view utf8) const {
    size_t end = 0;
    switch (shape_) {
    case Shape::Anything:
        return true;
    case Shape::Equals:
        return literalAt(utf8, 0, end) && end == utf8.size();
    case Shape::StartsWith:
        return literalAt(utf8, 0, end);
    case Shape::Contains:
        return literalChars_.empty() || containsLiteral(utf8);
    case Shape::EndsWith: {
        thread_local std::string folded;
        foldUtf8Text(utf8, folded);
        return std::string_view(folded).ends_with(literal_);
    }
    case Shape::General:
        break;
    }
    if (const std::optional<bool> ascii = matchesAscii(utf8)) {
        return *ascii;
    }
    thread_local std::u32string decoded;
    decodeUtf8(utf8, decoded, true);
    return matches(decoded);
}

bool LikePattern::matchesFoldedUtf8(std::string_view foldedUtf8) const {
    // Folded text and folded literal compare byte for byte, UTF-8 being self-synchronising.
    switch (shape_) {
    case Shape::Anything:
        return true;
    case Shape::Equals:
        return foldedUtf8 == literal_;
    case Shape::StartsWith:
        return foldedUtf8.starts_with(literal_);
    case Shape::Contains:
        // The C library's substring search beats a first-byte scan on the texts' frequent
        // letters.
        return memmem(foldedUtf8.data(), foldedUtf8.size(), literal_.data(), literal_.size()) !=
               nullptr;
    case Shape::EndsWith:
        return foldedUtf8.ends_with(literal_);
    case Shape::General:
        break;
    }
    thread_local std::u32string decoded;
    decodeUtf8(foldedUtf8, decoded, false);
    return matches(decoded);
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
