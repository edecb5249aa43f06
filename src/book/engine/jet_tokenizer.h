#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillo::engine {

// The tokens of the desktop SQL dialect. String literals ("..." or '...',
// the delimiter doubled inside), bracketed names ([...]) and date literals
// (#...#) are single tokens holding their decoded content, so that nothing
// is ever rewritten inside them.
enum class TokenKind {
  kWord,    // a bare name or keyword
  kName,    // a bracketed name: text without the brackets
  kString,  // a string literal: decoded text
  kNumber,  // a numeric literal as written
  kDate,    // a date literal: the text between the '#'
  kSymbol,  // punctuation and operators: ( ) , . ; * + - / \ & = <> < > <= >= ^
  kEnd,
};

struct Token {
  TokenKind kind = TokenKind::kEnd;
  std::string text;
  size_t offset = 0;  // byte offset in the statement

  bool IsWord(std::string_view word) const;  // a bare word, letter case ignored
  bool IsSymbol(std::string_view symbol) const {
    return kind == TokenKind::kSymbol && text == symbol;
  }
};

// Splits a statement into tokens (the last one kEnd). Returns false and sets
// `error` for an unterminated literal or name, or a character the dialect
// does not know.
bool Tokenize(std::string_view sql, std::vector<Token>* tokens, std::string* error);

}  // namespace quillo::engine
