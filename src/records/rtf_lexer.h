// Splits RTF bytes into tokens: group marks, control words and symbols, escaped bytes, text.
#pragma once

#include <QByteArrayView>

namespace symptora::rtf {

// Parameters are clamped to this magnitude so that no arithmetic on them can overflow.
inline constexpr int kParameterLimit = 1'000'000'000;

struct Token {
    enum class Kind {
        GroupStart,
        GroupEnd,
        ControlWord,   // name in text, optional parameter
        ControlSymbol, // backslash and one non-letter, in symbol
        EscapedByte,   // \'xx, in byte
        Text,          // a run of plain bytes, in text
        Binary,        // the data of \binN, in text
        End,
    };
    Kind kind = Kind::End;
    QByteArrayView text;
    int parameter = 0;
    bool hasParameter = false;
    char symbol = 0;
    unsigned char byte = 0;
};

// Reads any byte sequence without failing: a malformed escape becomes a harmless token and the
// data of \bin never runs past the end of the input.
class Lexer {
public:
    explicit Lexer(QByteArrayView input) : input_(input) {}

    Token next();
    // How many bytes of the input were read.
    qsizetype position() const { return pos_; }

private:
    Token readControl();
    Token readWord();

    QByteArrayView input_;
    qsizetype pos_ = 0;
};

} // namespace symptora::rtf
