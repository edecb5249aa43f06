/*
 * Splits one statement of the desktop SQL dialect into tokens in a single left-to-right pass.
 * Blanks between tokens are skipped, and the first byte of each token decides its kind. String
 * literals and bracketed names are decoded as they are read, so later rewriting never looks inside
 * them. Every token keeps the byte offset where it starts, which the parser quotes in its
 * messages, and a successful pass always ends the list with one kEnd token. On an error the
 * function returns false with a message, and `tokens` keeps only the tokens read before the error.
 */
#include "book/engine/jet_tokenizer.h"

namespace quillo::engine {

namespace {

// Bytes of 0x80 and above count as letters, so every byte of a multi-byte UTF-8 character can
// start or continue a bare word.
bool IsWordStart(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}
// Digits and '$' may continue a word but never start one: "a1$" is one word, while "1a" is read as
// a number and refused.
bool IsWordPart(unsigned char c) {
  return IsWordStart(c) || (c >= '0' && c <= '9') || c == '$';
}
bool IsDigit(unsigned char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

// Letter case is folded for ASCII letters only; every other byte must match exactly.
bool Token::IsWord(std::string_view word) const {
  if (kind != TokenKind::kWord || text.size() != word.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char a = text[i], b = word[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

bool Tokenize(std::string_view sql, std::vector<Token>* tokens, std::string* error) {
  tokens->clear();
  size_t i = 0;
  const size_t n = sql.size();
  while (i < n) {
    const unsigned char c = static_cast<unsigned char>(sql[i]);
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
      ++i;
      continue;
    }
    Token tok;
    tok.offset = i;
    // Both quote characters delimit strings, and a doubled delimiter inside stands for one:
    // 'it''s' gives the text it's. A quote of the other kind inside is plain content.
    if (c == '"' || c == '\'') {
      const char quote = static_cast<char>(c);
      size_t j = i + 1;
      std::string text;
      bool closed = false;
      while (j < n) {
        if (sql[j] == quote) {
          if (j + 1 < n && sql[j + 1] == quote) {
            text += quote;
            j += 2;
            continue;
          }
          closed = true;
          ++j;
          break;
        }
        text += sql[j++];
      }
      if (!closed) {
        *error = "Syntax error: unterminated string at offset " + std::to_string(i) + ".";
        return false;
      }
      tok.kind = TokenKind::kString;
      tok.text = std::move(text);
      i = j;
    } else if (c == '[') {
      // A bracketed name ends at the first ']', with no escape, so a name can never contain ']'.
      const size_t close = sql.find(']', i + 1);
      if (close == std::string_view::npos) {
        *error = "Syntax error: unterminated name at offset " + std::to_string(i) + ".";
        return false;
      }
      tok.kind = TokenKind::kName;
      tok.text = std::string(sql.substr(i + 1, close - i - 1));
      if (tok.text.empty()) {
        *error = "Syntax error: empty name at offset " + std::to_string(i) + ".";
        return false;
      }
      i = close + 1;
    } else if (c == '#') {
      // The date text is kept raw up to the next '#'; the parser checks it when it builds the
      // literal.
      const size_t close = sql.find('#', i + 1);
      if (close == std::string_view::npos) {
        *error = "Syntax error in date at offset " + std::to_string(i) + ".";
        return false;
      }
      tok.kind = TokenKind::kDate;
      tok.text = std::string(sql.substr(i + 1, close - i - 1));
      i = close + 1;
    } else if (IsDigit(c) || (c == '.' && i + 1 < n && IsDigit(sql[i + 1]))) {
      size_t j = i;
      while (j < n && IsDigit(sql[j])) ++j;
      if (j < n && sql[j] == '.') {
        ++j;
        while (j < n && IsDigit(sql[j])) ++j;
      }
      // An exponent is taken only when at least one digit follows. For "1e" the scan stops at the
      // 'e', and the check below then refuses it as a malformed number.
      if (j < n && (sql[j] == 'e' || sql[j] == 'E')) {
        size_t k = j + 1;
        if (k < n && (sql[k] == '+' || sql[k] == '-')) ++k;
        if (k < n && IsDigit(sql[k])) {
          while (k < n && IsDigit(sql[k])) ++k;
          j = k;
        }
      }
      // A number run straight into a letter, such as "12abc", is refused rather than split into a
      // number and a word.
      if (j < n && IsWordStart(static_cast<unsigned char>(sql[j]))) {
        *error = "Syntax error: malformed number at offset " + std::to_string(i) + ".";
        return false;
      }
      tok.kind = TokenKind::kNumber;
      tok.text = std::string(sql.substr(i, j - i));
      i = j;
    } else if (IsWordStart(c)) {
      size_t j = i;
      while (j < n && IsWordPart(static_cast<unsigned char>(sql[j]))) ++j;
      tok.kind = TokenKind::kWord;
      tok.text = std::string(sql.substr(i, j - i));
      i = j;
    } else {
      tok.kind = TokenKind::kSymbol;
      const char d = i + 1 < n ? sql[i + 1] : '\0';
      // The two-character operators "<>", "<=" and ">=" are matched before the single ones, so
      // "=<" becomes "=" followed by "<".
      if ((c == '<' && (d == '>' || d == '=')) || (c == '>' && d == '=')) {
        tok.text = std::string(sql.substr(i, 2));
        i += 2;
      } else if (c == '(' || c == ')' || c == ',' || c == '.' || c == ';' || c == '*' || c == '+' ||
                 c == '-' || c == '/' || c == '\\' || c == '&' || c == '=' || c == '<' ||
                 c == '>' || c == '^') {
        tok.text = std::string(1, static_cast<char>(c));
        ++i;
      } else {
        *error = "Syntax error: unexpected character at offset " + std::to_string(i) + ".";
        return false;
      }
    }
    tokens->push_back(std::move(tok));
  }
  // Because every list ends with kEnd, the parser can peek past the last real token without
  // checking bounds.
  Token end;
  end.kind = TokenKind::kEnd;
  end.offset = n;
  tokens->push_back(end);
  return true;
}

}  // namespace quillo::engine
