/*
 * Cuts RTF bytes into tokens, one per call of next(): braces, runs of text, control words with
 * their parameter, control symbols, escaped bytes and binary data. The calls share the read
 * position, which moves past the bytes of each token, so input is read once from front to back.
 * Group nesting and the meaning of words are left to the caller. The end of the input gives a
 * default-constructed token.
 */
#include "records/rtf_lexer.h"

#include <algorithm>

namespace symptora::rtf {

namespace {

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexValue(char c) {
    if (isDigit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool isSpecial(char c) {
    return c == '\\' || c == '{' || c == '}' || c == '\r' || c == '\n';
}

} // namespace

Token Lexer::next() {
    while (pos_ < input_.size()) {
        const char c = input_[pos_];
        if (c == '{' || c == '}') {
            ++pos_;
            Token token;
            token.kind = c == '{' ? Token::Kind::GroupStart : Token::Kind::GroupEnd;
            return token;
        }
        if (c == '\r' || c == '\n') {
            ++pos_; // line ends of the file carry no meaning
            continue;
        }
        if (c == '\\') {
            return readControl();
        }
        const qsizetype start = pos_;
        while (pos_ < input_.size() && !isSpecial(input_[pos_])) {
            ++pos_;
        }
        Token token;
        token.kind = Token::Kind::Text;
        token.text = input_.sliced(start, pos_ - start);
        return token;
    }
    return {};
}

Token Lexer::readControl() {
    ++pos_; // the backslash
    if (pos_ >= input_.size()) {
        // A lone backslash as the last byte gives the same token as the end of the input.
        return {};
    }
    const char c = input_[pos_];
    if (isLetter(c)) {
        return readWord();
    }
    ++pos_;
    Token token;
    if (c == '\'') {
        int value = 0;
        int digits = 0;
        // Takes one or two hex digits: e9 gives 14 * 16 + 9 = 233. With none, the quote itself
        // becomes the control symbol below.
        while (digits < 2 && pos_ < input_.size() && hexValue(input_[pos_]) >= 0) {
            value = value * 16 + hexValue(input_[pos_]);
            ++pos_;
            ++digits;
        }
        if (digits > 0) {
            token.kind = Token::Kind::EscapedByte;
            token.byte = static_cast<unsigned char>(value);
            return token;
        }
    }
    // A backslash before a line end is an old spelling of \par.
    token.kind = Token::Kind::ControlSymbol;
    // For CR LF this takes the CR, and next() skips the LF as a plain line end, so a single break
    // results.
    token.symbol = c == '\r' ? '\n' : c;
    return token;
}

Token Lexer::readWord() {
    Token token;
    token.kind = Token::Kind::ControlWord;
    const qsizetype start = pos_;
    while (pos_ < input_.size() && isLetter(input_[pos_])) {
        ++pos_;
    }
    token.text = input_.sliced(start, pos_ - start);

    bool negative = false;
    // A minus counts only before a digit; otherwise it stays in the input as text.
    if (pos_ + 1 < input_.size() && input_[pos_] == '-' && isDigit(input_[pos_ + 1])) {
        negative = true;
        ++pos_;
    }
    if (pos_ < input_.size() && isDigit(input_[pos_])) {
        qint64 value = 0;
        while (pos_ < input_.size() && isDigit(input_[pos_])) {
            // Capping at each step keeps the value from overflowing however many digits follow,
            // and the surplus digits are still consumed.
            value = std::min<qint64>(value * 10 + (input_[pos_] - '0'), kParameterLimit);
            ++pos_;
        }
        token.hasParameter = true;
        token.parameter = static_cast<int>(negative ? -value : value);
    }
    // Just one blank is swallowed; a second one is text.
    if (pos_ < input_.size() && input_[pos_] == ' ') {
        ++pos_; // the delimiter belongs to the word
    }

    // Binary data may hold braces and backslashes, so it is taken by count, starting after the
    // delimiter: bin3, a blank and a}b give those three bytes. A negative count becomes 0, and one
    // past the end is cut to what is left.
    if (token.text == "bin") {
        const qsizetype length =
            std::min<qsizetype>(std::max(token.parameter, 0), input_.size() - pos_);
        token.kind = Token::Kind::Binary;
        token.text = input_.sliced(pos_, length);
        pos_ += length;
    }
    return token;
}

} // namespace symptora::rtf
