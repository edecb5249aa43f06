/*
 * Turns one statement of the desktop SQL dialect into SQLite's dialect. The text is tokenized
 * first. Parser then builds a syntax tree for each SELECT and reads the other statements token by
 * token. Emitter writes SQLite text from that tree: arithmetic and concatenation become the
 * engine's jet_* functions, text comparisons get a case-ignoring collation, and values written to
 * a column get its type conversion, looked up through the SchemaLookup the caller passes in.
 * TranslateJet picks the statement form from the first word and fills a Translation. Parse and
 * translation errors are raised internally as SyntaxError and come back as false with a message.
 */
#include "book/engine/jet_translator.h"

#include "book/engine_error.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "book/engine/jet_tokenizer.h"
#include "platform/case_fold.h"
#include "platform/number_text.h"

namespace quillo::engine {

// Each '"' in the name is doubled and the whole name is wrapped in double quotes, so a"b becomes
// "a""b". Any name, keywords included, is then a valid SQLite identifier.
std::string QuoteName(const std::string& name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

// Single quotes are doubled the same way: it's becomes 'it''s'.
std::string QuoteText(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') out += '\'';
    out += c;
  }
  out += '\'';
  return out;
}

namespace {

// Raised inside the parser; caught by TranslateJet.
struct SyntaxError {
  // The full text that TranslateJet hands back in `error`.
  std::string message;
};

// Folds ASCII letters only; used for function names and for the keywords quoted in messages.
std::string Upper(const std::string& s) {
  std::string out = s;
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// Words that end an expression or a name list rather than name a column.
bool IsReserved(const Token& t) {
  // Only bare words are checked against this list. A bracketed [order] is a kName token and is
  // always accepted as a name.
  static const char* const kWords[] = {
      "select",   "from",   "where",   "group", "having",      "order", "by",
      "union",    "and",    "or",      "not",   "in",          "like",  "is",
      "between",  "as",     "on",      "join",  "left",        "right", "inner",
      "outer",    "set",    "values",  "into",  "asc",         "desc",  "null",
      "distinct", "exists", "mod",     "top",   "distinctrow", "all",   "insert",
      "update",   "delete", "create",  "alter", "drop",        "table", "constraint",
      "primary",  "key",    "default", "xor",   "eqv",         "full",  "cross"};
  if (t.kind != TokenKind::kWord) return false;
  for (const char* w : kWords) {
    if (t.IsWord(w)) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Syntax tree

struct Select;

// One node of an expression tree. What text, args and select mean depends on kind. negated serves
// NOT IN, NOT LIKE, NOT BETWEEN and IS NOT NULL, and for a kFunc node it marks Count(DISTINCT
// ...).
struct Expr {
  enum Kind {
    kSql,       // SQL text as it is emitted (literals)
    kString,    // a string literal (text: decoded)
    kColumn,    // qualifier.name or name
    kStar,      // * or qualifier.*
    kUnary,     // op args[0]
    kBinary,    // args[0] op args[1]
    kFunc,      // name(args)
    kSubquery,  // (select)
    kExists,    // EXISTS (select)
    kIn,        // args[0] [NOT] IN (args[1..]) or (select)
    kBetween,   // args[0] [NOT] BETWEEN args[1] AND args[2]
    kIsNull,    // args[0] IS [NOT] NULL
    kLike,      // args[0] [NOT] LIKE args[1]
  };
  Kind kind = kSql;
  std::string text;  // SQL text, decoded string, column name, operator, function name
  std::string qualifier;
  bool negated = false;
  bool count_star = false;
  // Binary and Finish compute this height and refuse any node taller than kMaxDepth. Because the
  // emitter recurses once per level, this bounds its stack even for operator chains that the
  // parser reads in a loop. For example, a leaf has height 1 and each operator of a chain adds
  // one, so 150 operators reach 151 and the statement is refused.
  int height = 1;  // of the tree below; long operator chains are limited by it
  std::vector<std::unique_ptr<Expr>> args;
  // Holds the query of a kSubquery or kExists node, and of a kIn node whose list is a SELECT.
  std::shared_ptr<Select> select;
};
using ExprPtr = std::unique_ptr<Expr>;

struct SelectItem {
  ExprPtr expr;
  std::string alias;
};

// A FROM item: a table, a parenthesised subquery, or a join whose left and right are sources of
// their own, with the ON condition in `on`. alias is empty when none is given.
struct Source {
  enum Kind { kTable, kSubquery, kJoin };
  Kind kind = kTable;
  std::string table;
  std::string alias;
  std::shared_ptr<Select> select;
  std::unique_ptr<Source> left, right;
  std::string join;  // "LEFT JOIN", "INNER JOIN", "RIGHT JOIN"
  ExprPtr on;
};
using SourcePtr = std::unique_ptr<Source>;

struct OrderTerm {
  ExprPtr expr;
  bool desc = false;
};

// One SELECT core. The parts of a UNION are chained through union_next, and SelectText appends
// ORDER BY and a LIMIT taken from this first part's top after the whole chain.
struct Select {
  bool distinct = false;
  // The number after TOP, kept as written; it is emitted as LIMIT.
  std::optional<std::string> top;
  std::vector<SelectItem> items;
  std::vector<SourcePtr> from;
  ExprPtr where;
  std::vector<ExprPtr> group_by;
  ExprPtr having;
  // The next select of a UNION chain.
  std::shared_ptr<Select> union_next;
  bool union_all = false;
  std::vector<OrderTerm> order_by;  // of the whole chain (on the first select)
};

// ---------------------------------------------------------------------------
// Parser

class Parser {
 public:
  // The parser keeps a reference to the tokens, so they must outlive it. It needs the last token
  // to be kEnd, because Peek and Take fall back on it.
  explicit Parser(const std::vector<Token>& tokens) : t_(tokens) {}

  // Nesting is limited so that no statement can exhaust the stack.
  class Depth {
   public:
    // Raises the parser's nesting count for the lifetime of the guard. The destructor lowers it
    // again even when a SyntaxError unwinds through it.
    explicit Depth(Parser* p) : p_(p) {
      if (++p_->depth_ > kMaxDepth) throw SyntaxError{"Query is too complex."};
    }
    ~Depth() { --p_->depth_; }

   private:
    Parser* p_;
  };
  // One limit serves both the nesting of parser calls and the height of expression trees.
  static constexpr int kMaxDepth = 150;

  // Looking past the end gives the final kEnd token.
  const Token& Peek(size_t ahead = 0) const {
    const size_t i = pos_ + ahead;
    return i < t_.size() ? t_[i] : t_.back();
  }
  // Never moves past the kEnd token, so taking at the end returns kEnd again and again.
  const Token& Take() {
    const Token& tok = t_[pos_];
    if (pos_ + 1 < t_.size()) ++pos_;
    return tok;
  }
  bool AcceptWord(const char* w) {
    if (Peek().IsWord(w)) {
      Take();
      return true;
    }
    return false;
  }
  bool AcceptSymbol(const char* s) {
    if (Peek().IsSymbol(s)) {
      Take();
      return true;
    }
    return false;
  }
  // The message names the token at hand and its offset, for example "Syntax error: expected ')'
  // near end of statement (offset 12)."
  [[noreturn]] void Fail(const std::string& what) const {
    const Token& tok = Peek();
    std::string near = tok.kind == TokenKind::kEnd ? "end of statement" : "'" + tok.text + "'";
    throw SyntaxError{"Syntax error: " + what + " near " + near + " (offset " +
                      std::to_string(tok.offset) + ")."};
  }
  void ExpectWord(const char* w) {
    if (!AcceptWord(w)) Fail(std::string("expected ") + Upper(w));
  }
  void ExpectSymbol(const char* s) {
    if (!AcceptSymbol(s)) Fail(std::string("expected '") + s + "'");
  }
  bool AtEnd() const { return Peek().kind == TokenKind::kEnd; }
  // One trailing ';' is allowed before the end.
  void ExpectEnd() {
    AcceptSymbol(";");
    if (!AtEnd()) Fail("unexpected text");
  }

  // A bare (non-reserved) word or a bracketed name.
  std::string Name(const char* what) {
    // A bracketed name is always accepted; a reserved bare word fails with the description of what
    // was expected.
    const Token& tok = Peek();
    if (tok.kind == TokenKind::kName || (tok.kind == TokenKind::kWord && !IsReserved(tok))) {
      return Take().text;
    }
    Fail(std::string("expected ") + what);
  }
  // The same test as Name without taking the token; used where an alias is optional.
  bool PeekName() const {
    const Token& tok = Peek();
    return tok.kind == TokenKind::kName || (tok.kind == TokenKind::kWord && !IsReserved(tok));
  }

  // --- expressions ---------------------------------------------------------

  ExprPtr Expression() {
    // Each nested expression (a parenthesis, a function argument, an IN list item) counts one
    // level against kMaxDepth.
    Depth guard(this);
    return OrExpr();
  }

  // Sets the height of a node from its operands.
  static ExprPtr Finish(ExprPtr e) {
    for (const ExprPtr& a : e->args) e->height = std::max(e->height, a->height + 1);
    if (e->height > kMaxDepth) throw SyntaxError{"Query is too complex."};
    return e;
  }

  ExprPtr Binary(const std::string& op, ExprPtr a, ExprPtr b) {
    auto e = std::make_unique<Expr>();
    e->kind = Expr::kBinary;
    e->text = op;
    e->height = std::max(a->height, b->height) + 1;
    if (e->height > kMaxDepth) throw SyntaxError{"Query is too complex."};
    e->args.push_back(std::move(a));
    e->args.push_back(std::move(b));
    return e;
  }

  // The levels from loosest to tightest are OR, AND, NOT, comparison tests, &, + and -, MOD, \, *
  // and /, a leading sign, then ^. Each binary level loops to the left, so "a OR b AND c" parses
  // as a OR (b AND c), and "a - b - c" as (a - b) - c.
  ExprPtr OrExpr() {
    ExprPtr left = AndExpr();
    while (AcceptWord("or")) left = Binary("OR", std::move(left), AndExpr());
    return left;
  }
  ExprPtr AndExpr() {
    ExprPtr left = NotExpr();
    while (AcceptWord("and")) left = Binary("AND", std::move(left), NotExpr());
    return left;
  }
  // NOT recurses so that "NOT NOT x" nests; the guard bounds a long run of NOTs.
  ExprPtr NotExpr() {
    Depth guard(this);
    if (AcceptWord("not")) {
      auto e = std::make_unique<Expr>();
      e->kind = Expr::kUnary;
      e->text = "NOT";
      e->args.push_back(NotExpr());
      return Finish(std::move(e));
    }
    return Comparison();
  }
  // The tests chain to the left: "a = b = c" is (a = b) = c. A postfix test applies to the whole
  // concatenation before it, so in "x & y LIKE 'a%'" LIKE tests x & y.
  ExprPtr Comparison() {
    ExprPtr left = Concat();
    for (;;) {
      const Token& tok = Peek();
      if (tok.kind == TokenKind::kSymbol &&
          (tok.text == "=" || tok.text == "<>" || tok.text == "<" || tok.text == ">" ||
           tok.text == "<=" || tok.text == ">=")) {
        const std::string op = Take().text;
        left = Binary(op, std::move(left), Concat());
        continue;
      }
      if (tok.IsWord("is")) {
        Take();
        auto e = std::make_unique<Expr>();
        e->kind = Expr::kIsNull;
        e->negated = AcceptWord("not");
        ExpectWord("null");
        e->args.push_back(std::move(left));
        left = Finish(std::move(e));
        continue;
      }
      // NOT is taken here only when IN, LIKE or BETWEEN follows; otherwise the loop ends and
      // leaves NOT to the level above.
      bool negated = false;
      if (tok.IsWord("not") &&
          (Peek(1).IsWord("in") || Peek(1).IsWord("like") || Peek(1).IsWord("between"))) {
        Take();
        negated = true;
      }
      if (AcceptWord("like")) {
        auto e = std::make_unique<Expr>();
        e->kind = Expr::kLike;
        e->negated = negated;
        e->args.push_back(std::move(left));
        e->args.push_back(Concat());
        left = Finish(std::move(e));
        continue;
      }
      if (AcceptWord("between")) {
        auto e = std::make_unique<Expr>();
        e->kind = Expr::kBetween;
        e->negated = negated;
        e->args.push_back(std::move(left));
        e->args.push_back(Concat());
        // The bounds are read at concatenation level, so this AND belongs to BETWEEN and never
        // becomes a logical AND.
        ExpectWord("and");
        e->args.push_back(Concat());
        left = Finish(std::move(e));
        continue;
      }
      if (AcceptWord("in")) {
        auto e = std::make_unique<Expr>();
        e->kind = Expr::kIn;
        e->negated = negated;
        e->args.push_back(std::move(left));
        ExpectSymbol("(");
        // With a subquery, args keeps only the left operand and the query goes in select.
        // Otherwise args[1] onward hold the listed values.
        if (Peek().IsWord("select")) {
          e->select = SelectStatement();
        } else {
          do {
            e->args.push_back(Expression());
          } while (AcceptSymbol(","));
        }
        ExpectSymbol(")");
        left = Finish(std::move(e));
        continue;
      }
      if (negated) Fail("expected IN, LIKE or BETWEEN");
      return left;
    }
  }
  // & binds looser than + and -, so "a & b + c" parses as a & (b + c).
  ExprPtr Concat() {
    ExprPtr left = Additive();
    while (AcceptSymbol("&")) left = Binary("&", std::move(left), Additive());
    return left;
  }
  ExprPtr Additive() {
    ExprPtr left = ModExpr();
    for (;;) {
      if (AcceptSymbol("+")) {
        left = Binary("+", std::move(left), ModExpr());
      } else if (AcceptSymbol("-")) {
        left = Binary("-", std::move(left), ModExpr());
      } else {
        return left;
      }
    }
  }
  ExprPtr ModExpr() {
    ExprPtr left = IntDiv();
    while (AcceptWord("mod")) left = Binary("MOD", std::move(left), IntDiv());
    return left;
  }
  ExprPtr IntDiv() {
    ExprPtr left = Multiplicative();
    while (AcceptSymbol("\\")) left = Binary("\\", std::move(left), Multiplicative());
    return left;
  }
  ExprPtr Multiplicative() {
    ExprPtr left = Unary();
    for (;;) {
      if (AcceptSymbol("*")) {
        left = Binary("*", std::move(left), Unary());
      } else if (AcceptSymbol("/")) {
        left = Binary("/", std::move(left), Unary());
      } else {
        return left;
      }
    }
  }
  // A sign binds looser than ^, so "-2^2" parses as -(2^2).
  ExprPtr Unary() {
    Depth guard(this);
    if (Peek().IsSymbol("-") || Peek().IsSymbol("+")) {
      auto e = std::make_unique<Expr>();
      e->kind = Expr::kUnary;
      e->text = Take().text;
      e->args.push_back(Unary());
      return Finish(std::move(e));
    }
    return Power();
  }
  // ^ chains to the left: "2^3^2" parses as (2^3)^2. Its operands are primaries, which carry no
  // sign of their own.
  ExprPtr Power() {
    ExprPtr left = Primary();
    while (AcceptSymbol("^")) left = Binary("^", std::move(left), Primary());
    return left;
  }

  ExprPtr Primary() {
    const Token& tok = Peek();
    auto e = std::make_unique<Expr>();
    switch (tok.kind) {
      case TokenKind::kString:
        e->kind = Expr::kString;
        e->text = Take().text;
        // A text holding a NUL byte is refused.
        if (e->text.find('\0') != std::string::npos) Fail("a text holds a NUL character");
        return e;
      case TokenKind::kNumber:
        e->kind = Expr::kSql;
        e->text = Take().text;
        return e;
      case TokenKind::kDate: {
        const std::string text = Take().text;
        // ParseDateText turns the date into a day number. It is written with 17 significant digits
        // so that it reads back as exactly the same double. The parentheses keep a negative value
        // as one operand; LiteralValue strips them again.
        std::optional<double> day = ParseDateText(text);
        if (!day) throw SyntaxError{"Syntax error in date in query expression '#" + text + "#'."};
        e->kind = Expr::kSql;
        e->text = "(" + NumberToText(*day, 'g', 17) + ")";
        return e;
      }
      case TokenKind::kSymbol:
        if (tok.text == "*") {
          Take();
          e->kind = Expr::kStar;
          return e;
        }
        // A parenthesis opens either a subquery or a grouped expression. A grouped expression is
        // kept as a "()" node, so the emitter puts the parentheses back and IsTextExpr can look
        // through them.
        if (tok.text == "(") {
          Take();
          if (Peek().IsWord("select")) {
            e->kind = Expr::kSubquery;
            e->select = SelectStatement();
            ExpectSymbol(")");
            return e;
          }
          ExprPtr inner = Expression();
          ExpectSymbol(")");
          auto paren = std::make_unique<Expr>();
          paren->kind = Expr::kUnary;
          paren->text = "()";
          paren->args.push_back(std::move(inner));
          return Finish(std::move(paren));
        }
        Fail("expected an expression");
      case TokenKind::kName:
        return ColumnRef();
      case TokenKind::kWord:
        break;
      case TokenKind::kEnd:
        Fail("expected an expression");
    }
    // Words: keywords with a value, functions, columns.
    if (tok.IsWord("null")) {
      Take();
      e->text = "NULL";
      return e;
    }
    if (tok.IsWord("exists")) {
      Take();
      ExpectSymbol("(");
      e->kind = Expr::kExists;
      e->select = SelectStatement();
      ExpectSymbol(")");
      return e;
    }
    // A word followed by '(' is a function call. True, Yes, False and No are constants only when
    // neither '(' nor '.' follows, so "Yes.x" still reads as column x of a table named Yes.
    const bool call = Peek(1).IsSymbol("(");
    if (!call && !Peek(1).IsSymbol(".")) {
      if (tok.IsWord("true") || tok.IsWord("yes")) {
        Take();
        // True is -1, as in the desktop engine.
        e->text = "-1";
        return e;
      }
      if (tok.IsWord("false") || tok.IsWord("no")) {
        Take();
        e->text = "0";
        return e;
      }
    }
    if (call) {
      e->kind = Expr::kFunc;
      e->text = Take().text;
      Take();  // (
      // Count(*) sets count_star; Arity refuses count_star for every other function.
      if (Peek().IsSymbol("*")) {
        Take();
        e->count_star = true;
      } else if (!Peek().IsSymbol(")")) {
        // DISTINCT is recorded in negated; Function refuses it for anything but Count.
        if (AcceptWord("distinct")) e->negated = true;  // Count(DISTINCT x)
        do {
          e->args.push_back(Expression());
        } while (AcceptSymbol(","));
      }
      ExpectSymbol(")");
      return Finish(std::move(e));
    }
    // A reserved word in the place of a value fails, for example FROM in "SELECT FROM t".
    if (IsReserved(tok)) Fail("expected an expression");
    return ColumnRef();
  }

  // Reads name, qualifier.name or qualifier.*. After the dot only the token kind is checked, so a
  // reserved word such as order is accepted as a column name there.
  ExprPtr ColumnRef() {
    auto e = std::make_unique<Expr>();
    e->kind = Expr::kColumn;
    e->text = Take().text;
    if (Peek().IsSymbol(".")) {
      Take();
      e->qualifier = e->text;
      if (AcceptSymbol("*")) {
        e->kind = Expr::kStar;
        e->text.clear();
        return e;
      }
      const Token& t = Peek();
      if (t.kind != TokenKind::kName && t.kind != TokenKind::kWord) Fail("expected a column name");
      e->text = Take().text;
    }
    return e;
  }

  // --- select --------------------------------------------------------------

  std::shared_ptr<Select> SelectStatement() {
    // The parts of a UNION are linked in the order written. An ORDER BY after the last part sorts
    // the whole chain and is stored on the first part.
    Depth guard(this);
    auto first = SelectCore();
    Select* last = first.get();
    while (Peek().IsWord("union")) {
      Take();
      last->union_all = AcceptWord("all");
      auto next = SelectCore();
      last->union_next = next;
      last = next.get();
    }
    if (AcceptWord("order")) {
      ExpectWord("by");
      do {
        OrderTerm term;
        term.expr = Expression();
        if (AcceptWord("desc")) {
          term.desc = true;
        } else {
          AcceptWord("asc");
        }
        first->order_by.push_back(std::move(term));
      } while (AcceptSymbol(","));
    }
    return first;
  }

  // The clauses must come in this fixed order: items, FROM, WHERE, GROUP BY, HAVING.
  std::shared_ptr<Select> SelectCore() {
    auto s = std::make_shared<Select>();
    ExpectWord("select");
    if (AcceptWord("distinct") || AcceptWord("distinctrow")) {
      s->distinct = true;
    } else {
      AcceptWord("all");
    }
    if (AcceptWord("top")) {
      if (Peek().kind != TokenKind::kNumber) Fail("expected a number after TOP");
      s->top = Take().text;
      if (Peek().IsWord("percent")) Fail("TOP ... PERCENT is not supported");
    }
    do {
      SelectItem item;
      item.expr = Expression();
      if (AcceptWord("as")) {
        // Without AS, a following non-reserved word or bracketed name is still taken as the alias:
        // "SELECT a b FROM t" names column a as b.
        item.alias = Name("a column alias");
      } else if (Peek().kind == TokenKind::kName ||
                 (Peek().kind == TokenKind::kWord && !IsReserved(Peek()))) {
        item.alias = Take().text;
      }
      s->items.push_back(std::move(item));
    } while (AcceptSymbol(","));
    // SELECT ... INTO is refused outright.
    if (AcceptWord("into")) Fail("SELECT ... INTO is not supported");
    if (AcceptWord("from")) {
      do {
        s->from.push_back(JoinedSource());
      } while (AcceptSymbol(","));
    }
    if (AcceptWord("where")) s->where = Expression();
    if (AcceptWord("group")) {
      ExpectWord("by");
      do {
        s->group_by.push_back(Expression());
      } while (AcceptSymbol(","));
    }
    if (AcceptWord("having")) s->having = Expression();
    return s;
  }

  // Joins chain to the left: "A JOIN B ON x JOIN C ON y" becomes (A JOIN B) JOIN C. A bare JOIN
  // means INNER JOIN, and OUTER is optional after LEFT or RIGHT.
  SourcePtr JoinedSource() {
    SourcePtr left = SingleSource();
    for (;;) {
      std::string join;
      if (Peek().IsWord("inner") && Peek(1).IsWord("join")) {
        Take();
        Take();
        join = "INNER JOIN";
      } else if (Peek().IsWord("join")) {
        Take();
        join = "INNER JOIN";
      } else if ((Peek().IsWord("left") || Peek().IsWord("right")) &&
                 (Peek(1).IsWord("join") || (Peek(1).IsWord("outer") && Peek(2).IsWord("join")))) {
        // The kind is decided before any token is taken. The code then takes LEFT or RIGHT, an
        // optional OUTER, and finally JOIN.
        join = Peek().IsWord("left") ? "LEFT JOIN" : "RIGHT JOIN";
        Take();
        AcceptWord("outer");
        Take();
      } else {
        return left;
      }
      auto j = std::make_unique<Source>();
      j->kind = Source::kJoin;
      j->join = join;
      j->left = std::move(left);
      j->right = SingleSource();
      ExpectWord("on");
      j->on = Expression();
      left = std::move(j);
    }
  }

  SourcePtr SingleSource() {
    Depth guard(this);
    auto src = std::make_unique<Source>();
    if (AcceptSymbol("(")) {
      if (Peek().IsWord("select")) {
        src->kind = Source::kSubquery;
        src->select = SelectStatement();
        ExpectSymbol(")");
      } else {
        SourcePtr inner = JoinedSource();  // (A JOIN B ON ...) takes no alias
        ExpectSymbol(")");
        return inner;
      }
    } else {
      src->kind = Source::kTable;
      src->table = Name("a table name");
    }
    // A source alias follows the same rule as an item alias: AS is optional.
    if (AcceptWord("as")) {
      src->alias = Name("a table alias");
    } else if (PeekName()) {
      src->alias = Take().text;
    }
    return src;
  }

 private:
  const std::vector<Token>& t_;
  size_t pos_ = 0;
  int depth_ = 0;
};

// ---------------------------------------------------------------------------
// Emitter

bool IsAggregate(const std::string& fn) {
  const std::string u = Upper(fn);
  return u == "COUNT" || u == "SUM" || u == "AVG" || u == "MIN" || u == "MAX";
}

// Whether an expression can only give text (for choosing the text collation).
bool IsTextExpr(const Expr& e) {
  if (e.kind == Expr::kString) return true;
  if (e.kind == Expr::kBinary && e.text == "&") return true;
  if (e.kind == Expr::kUnary && e.text == "()") return IsTextExpr(*e.args[0]);
  return false;
}

// Writes SQLite text from the syntax tree. The schema it is given qualifies tables that live in an
// attached database and supplies the column names used to decide whether a select-list alias can
// be inlined.
class Emitter {
 public:
  explicit Emitter(const SchemaLookup& schema) : schema_(schema) {}

  // The names a select list can refer to as another item's alias.
  struct AliasScope {
    const Select* select = nullptr;
    std::set<std::string> source_columns;  // folded; read when first needed
    bool sources_read = false;
    bool sources_known = true;
    std::set<size_t> expanding;
  };

  // A table whose schema is not "main" gets its schema name in front: a table T in schema s
  // becomes "s"."T". A table the schema does not know stays unqualified.
  std::string TableRef(const std::string& name) const {
    const TableInfo* info = schema_.FindTable(name);
    if (info && info->schema != "main") return QuoteName(info->schema) + "." + QuoteName(name);
    return QuoteName(name);
  }

  // Whether an expression is a truth value (a comparison, a test, AND, OR,
  // NOT).
  static bool IsTruthValued(const Expr& e) {
    switch (e.kind) {
      case Expr::kExists:
      case Expr::kIn:
      case Expr::kBetween:
      case Expr::kIsNull:
      case Expr::kLike:
        return true;
      case Expr::kUnary:
        return e.text == "NOT";
      case Expr::kBinary:
        return e.text == "=" || e.text == "<>" || e.text == "<" || e.text == ">" ||
               e.text == "<=" || e.text == ">=" || e.text == "AND" || e.text == "OR";
      default:
        return false;
    }
  }

  // `scope` is set for the expressions of a select list: there a truth value
  // is a value of its own, and true is -1 as in the desktop engine (SQLite
  // gives 1). Conditions elsewhere keep SQLite's form, so indexes serve them.
  std::string Expr_(const Expr& e, AliasScope* scope) {
    // In a select list, "SELECT a = b" becomes (-("a" = "b")), so a true comparison reads -1 and a
    // false one 0.
    std::string text = ExprBody(e, scope);
    if (scope && IsTruthValued(e)) return "(-" + text + ")";
    return text;
  }

  std::string ExprBody(const Expr& e, AliasScope* scope) {
    switch (e.kind) {
      case Expr::kSql:
        return e.text;
      case Expr::kString:
        return QuoteText(e.text);
      // In a select list, an unqualified name may be another item's alias, and InlineAlias may
      // replace it with that item's expression.
      case Expr::kColumn: {
        if (scope && e.qualifier.empty()) {
          if (std::optional<std::string> inlined = InlineAlias(e.text, scope)) return *inlined;
        }
        if (!e.qualifier.empty()) return QuoteName(e.qualifier) + "." + QuoteName(e.text);
        return QuoteName(e.text);
      }
      case Expr::kStar:
        return e.qualifier.empty() ? "*" : QuoteName(e.qualifier) + ".*";
      case Expr::kUnary:
        if (e.text == "()") return "(" + Expr_(*e.args[0], scope) + ")";
        if (e.text == "NOT") return "(NOT " + Expr_(*e.args[0], scope) + ")";
        // A sign is written as "(-x)" or "(+x)".
        return "(" + e.text + Expr_(*e.args[0], scope) + ")";
      case Expr::kBinary:
        return BinaryExpr(e, scope);
      case Expr::kFunc:
        return Function(e, scope);
      case Expr::kSubquery:
        // A subquery is emitted without this scope; its own select list gets a scope of its own in
        // CoreText.
        return "(" + SelectText(*e.select, nullptr) + ")";
      case Expr::kExists:
        return "(EXISTS (" + SelectText(*e.select, nullptr) + "))";
      case Expr::kIn: {
        std::string left = Expr_(*e.args[0], scope);
        bool text = false;
        // When any listed value is text, the left side gets the case-ignoring collation, so 'ABC'
        // IN ('abc') is true.
        for (size_t i = 1; i < e.args.size(); ++i) text = text || IsTextExpr(*e.args[i]);
        if (text) left = "(" + left + ") COLLATE " + kNoCaseCollation;
        std::string out = "(" + left + (e.negated ? " NOT IN (" : " IN (");
        if (e.select) {
          out += SelectText(*e.select, nullptr);
        } else {
          for (size_t i = 1; i < e.args.size(); ++i) {
            if (i > 1) out += ", ";
            out += Expr_(*e.args[i], scope);
          }
        }
        return out + "))";
      }
      case Expr::kBetween: {
        std::string left = Expr_(*e.args[0], scope);
        if (IsTextExpr(*e.args[1]) || IsTextExpr(*e.args[2]))
          left = "(" + left + ") COLLATE " + kNoCaseCollation;
        return "(" + left + (e.negated ? " NOT BETWEEN " : " BETWEEN ") + Expr_(*e.args[1], scope) +
               " AND " + Expr_(*e.args[2], scope) + ")";
      }
      case Expr::kIsNull:
        return "(" + Expr_(*e.args[0], scope) + (e.negated ? " IS NOT NULL)" : " IS NULL)");
      case Expr::kLike:
        // like() is the engine's own: '%' and '_' wildcards, letter case ignored.
        return std::string(e.negated ? "(NOT " : "(") + "like(" + Expr_(*e.args[1], scope) + ", " +
               Expr_(*e.args[0], scope) + "))";
    }
    return "";
  }

  // +, &, /, \, MOD and ^ go through the engine's jet_* functions. -, *, AND, OR and the
  // comparisons stay as SQLite operators.
  std::string BinaryExpr(const Expr& e, AliasScope* scope) {
    const std::string a = Expr_(*e.args[0], scope);
    const std::string b = Expr_(*e.args[1], scope);
    const std::string& op = e.text;
    if (op == "+") return "jet_add(" + a + ", " + b + ")";
    if (op == "&") return "jet_concat(" + a + ", " + b + ")";
    if (op == "/") return "jet_div(" + a + ", " + b + ")";
    if (op == "\\") return "jet_idiv(" + a + ", " + b + ")";
    if (op == "MOD") return "jet_mod(" + a + ", " + b + ")";
    if (op == "^") return "jet_pow(" + a + ", " + b + ")";
    if (op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=") {
      // Text compares with letter case ignored; a column's own collation does
      // that already, an expression needs it said.
      if (IsTextExpr(*e.args[0]) || IsTextExpr(*e.args[1]))
        return "(" + a + " " + op + " (" + b + ") COLLATE " + kNoCaseCollation + ")";
      return "(" + a + " " + op + " " + b + ")";
    }
    return "(" + a + " " + op + " " + b + ")";
  }

  std::string Args(const Expr& e, AliasScope* scope, size_t from = 0) {
    std::string out;
    for (size_t i = from; i < e.args.size(); ++i) {
      if (i > from) out += ", ";
      out += Expr_(*e.args[i], scope);
    }
    return out;
  }

  // Count(*) also fails here, for any function other than Count. For example, Left(x) fails with
  // "Wrong number of arguments used with function 'Left' in query expression."
  void Arity(const Expr& e, size_t lo, size_t hi) {
    if (e.count_star || e.args.size() < lo || e.args.size() > hi)
      throw SyntaxError{"Wrong number of arguments used with function '" + e.text +
                        "' in query expression."};
  }

  // Function names match in any letter case. Each known function becomes an SQLite expression or a
  // jet_* call, and an unknown name fails.
  std::string Function(const Expr& e, AliasScope* scope) {
    const std::string fn = Upper(e.text);
    if (fn == "COUNT") {
      // Count(DISTINCT x) becomes count(DISTINCT "x").
      if (e.count_star) return "count(*)";
      Arity(e, 1, 1);
      return std::string("count(") + (e.negated ? "DISTINCT " : "") + Args(e, scope) + ")";
    }
    if (e.negated) throw SyntaxError{"DISTINCT is only allowed in Count."};
    if (fn == "SUM") {
      Arity(e, 1, 1);
      return "jet_sum(" + Args(e, scope) + ")";
    }
    if (fn == "AVG" || fn == "MIN" || fn == "MAX") {
      Arity(e, 1, 1);
      return Lower(fn) + "(" + Args(e, scope) + ")";
    }
    // Outside a select list, IIf(a > 0, 1, 2) becomes (CASE WHEN ("a" > 0) THEN 1 ELSE 2 END).
    // Inside a select list the condition is written (-("a" > 0)), which CASE still takes as true.
    if (fn == "IIF") {
      Arity(e, 3, 3);
      return "(CASE WHEN " + Expr_(*e.args[0], scope) + " THEN " + Expr_(*e.args[1], scope) +
             " ELSE " + Expr_(*e.args[2], scope) + " END)";
    }
    if (fn == "ISNULL") {
      Arity(e, 1, 1);
      // Gives -1 for NULL and 0 otherwise, following the desktop engine's value for true.
      return "(-(" + Expr_(*e.args[0], scope) + " IS NULL))";
    }
    // The arguments are taken as condition and value pairs. No ELSE is written, so when no
    // condition holds the result is NULL.
    if (fn == "SWITCH") {
      if (e.count_star || e.args.empty() || e.args.size() % 2 != 0)
        throw SyntaxError{"Wrong number of arguments used with function 'Switch'."};
      std::string out = "(CASE";
      for (size_t i = 0; i < e.args.size(); i += 2) {
        out += " WHEN " + Expr_(*e.args[i], scope) + " THEN " + Expr_(*e.args[i + 1], scope);
      }
      return out + " END)";
    }
    if (fn == "LEN") {
      Arity(e, 1, 1);
      return "jet_len(" + Args(e, scope) + ")";
    }
    if (fn == "NZ") {
      Arity(e, 1, 2);
      // With one argument the fallback is 0: Nz(x) becomes ifnull("x", 0).
      if (e.args.size() == 1) return "ifnull(" + Args(e, scope) + ", 0)";
      return "ifnull(" + Args(e, scope) + ")";
    }
    if (fn == "UCASE" || fn == "LCASE" || fn == "TRIM" || fn == "LTRIM" || fn == "RTRIM" ||
        fn == "LEFT" || fn == "RIGHT" || fn == "MID" || fn == "ABS" || fn == "INT" || fn == "FIX" ||
        fn == "YEAR" || fn == "MONTH" || fn == "DAY" || fn == "CSTR" || fn == "CLNG" ||
        fn == "CINT" || fn == "CDBL" || fn == "CCUR" || fn == "CDATE" || fn == "SGN" ||
        fn == "ROUND") {
      // Each of these becomes jet_ plus its lowercased name with the same arguments: Mid(s, 2)
      // becomes jet_mid("s", 2). The table carries every name tested just above, so at() finds
      // each one.
      static const std::map<std::string, std::pair<size_t, size_t>> kArity = {
          {"UCASE", {1, 1}}, {"LCASE", {1, 1}}, {"TRIM", {1, 1}},  {"LTRIM", {1, 1}},
          {"RTRIM", {1, 1}}, {"LEFT", {2, 2}},  {"RIGHT", {2, 2}}, {"MID", {2, 3}},
          {"ABS", {1, 1}},   {"INT", {1, 1}},   {"FIX", {1, 1}},   {"YEAR", {1, 1}},
          {"MONTH", {1, 1}}, {"DAY", {1, 1}},   {"CSTR", {1, 1}},  {"CLNG", {1, 1}},
          {"CINT", {1, 1}},  {"CDBL", {1, 1}},  {"CCUR", {1, 1}},  {"CDATE", {1, 1}},
          {"SGN", {1, 1}},   {"ROUND", {1, 2}}};
      const auto& [lo, hi] = kArity.at(fn);
      Arity(e, lo, hi);
      return "jet_" + Lower(fn) + "(" + Args(e, scope) + ")";
    }
    // Now() and Date() take no arguments.
    if (fn == "NOW" || fn == "DATE") {
      Arity(e, 0, 0);
      return "jet_" + Lower(fn) + "()";
    }
    throw SyntaxError{"Undefined function '" + e.text + "' in expression."};
  }

  static std::string Lower(const std::string& s) {
    std::string out = s;
    for (char& c : out) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
  }

  // The select-list item that `name` names as an alias, when the sources have
  // no column of that name: its expression in parentheses.
  std::optional<std::string> InlineAlias(const std::string& name, AliasScope* scope) {
    if (!scope->select) return std::nullopt;
    const auto& items = scope->select->items;
    for (size_t i = 0; i < items.size(); ++i) {
      if (items[i].alias.empty() || !SameText(items[i].alias, name)) continue;
      if (!scope->sources_read) {
        scope->sources_read = true;
        for (const SourcePtr& src : scope->select->from) {
          scope->sources_known =
              SourceNames(*src, "", &scope->source_columns) && scope->sources_known;
        }
      }
      if (!scope->sources_known || scope->source_columns.count(FoldCase(name))) {
        return std::nullopt;
      }
      // Example: in "SELECT b AS a, a AS b FROM t", where t has neither column, item 0 inlines b,
      // which names a, which is item 0 again; that is reported as a circular reference.
      if (scope->expanding.count(i)) {
        throw SyntaxError{"Circular reference caused by alias '" + name +
                          "' in query definition's SELECT list."};
      }
      scope->expanding.insert(i);
      std::string out = "(" + Expr_(*items[i].expr, scope) + ")";
      scope->expanding.erase(i);
      return out;
    }
    return std::nullopt;
  }

  // Output column names of a select (folded); false when a '*' makes them
  // unknown.
  bool OutputNames(const Select& s, std::set<std::string>* names) {
    bool known = true;
    for (const SelectItem& item : s.items) {
      if (!item.alias.empty()) {
        names->insert(FoldCase(item.alias));
      } else if (item.expr->kind == Expr::kColumn) {
        names->insert(FoldCase(item.expr->text));
      } else if (item.expr->kind == Expr::kStar) {
        if (!StarNames(s, item.expr->qualifier, names)) known = false;
      }
    }
    return known;
  }

  bool StarNames(const Select& s, const std::string& qualifier, std::set<std::string>* names) {
    bool known = true;
    for (const SourcePtr& src : s.from) known = SourceNames(*src, qualifier, names) && known;
    return known;
  }

  // A qualifier limits the names to the source whose alias (or, without an alias, table name)
  // matches it. A table the schema does not know makes the names unknown.
  bool SourceNames(const Source& src, const std::string& qualifier, std::set<std::string>* names) {
    switch (src.kind) {
      case Source::kTable: {
        if (!qualifier.empty() && !SameText(qualifier, src.alias.empty() ? src.table : src.alias))
          return true;
        const TableInfo* info = schema_.FindTable(src.table);
        if (!info) return false;
        for (const ColumnInfo& c : info->columns) names->insert(FoldCase(c.name));
        return true;
      }
      case Source::kSubquery:
        if (!qualifier.empty() && !SameText(qualifier, src.alias)) return true;
        return OutputNames(*src.select, names);
      case Source::kJoin:
        return SourceNames(*src.left, qualifier, names) &&
               SourceNames(*src.right, qualifier, names);
    }
    return false;
  }

  // A join is emitted whole in parentheses with its ON condition. A table or a subquery gets its
  // alias with AS.
  std::string SourceText(const Source& src) {
    std::string out;
    switch (src.kind) {
      case Source::kTable:
        out = TableRef(src.table);
        break;
      case Source::kSubquery:
        out = "(" + SelectText(*src.select, nullptr) + ")";
        break;
      case Source::kJoin:
        return "(" + SourceText(*src.left) + " " + src.join + " " + SourceText(*src.right) +
               " ON " + Expr_(*src.on, nullptr) + ")";
    }
    if (!src.alias.empty()) out += " AS " + QuoteName(src.alias);
    return out;
  }

  // `wrap`: for INSERT ... SELECT, the type code that each result column is
  // converted with (by position).
  std::string SelectText(const Select& s, const std::vector<std::optional<int>>* wrap,
                         std::string* row_id = nullptr) {
    std::string out;
    for (const Select* part = &s; part; part = part->union_next.get()) {
      out += CoreText(*part, wrap, part == &s ? row_id : nullptr);
      if (part->union_next) out += part->union_all ? " UNION ALL " : " UNION ";
    }
    if (!s.order_by.empty()) {
      out += " ORDER BY ";  // a select-list alias named here is resolved by SQLite
      for (size_t i = 0; i < s.order_by.size(); ++i) {
        if (i) out += ", ";
        out += Expr_(*s.order_by[i].expr, nullptr);
        if (s.order_by[i].desc) out += " DESC";
      }
    }
    // TOP n becomes LIMIT n.
    if (s.top) out += " LIMIT " + *s.top;
    return out;
  }

  std::string CoreText(const Select& s, const std::vector<std::optional<int>>* wrap,
                       const std::string* row_id) {
    std::string out = "SELECT ";
    if (s.distinct) out += "DISTINCT ";
    AliasScope scope;
    scope.select = &s;
    // With wrap, every part of a UNION must have exactly one item for each destination column.
    if (wrap && wrap->size() != s.items.size())
      throw SyntaxError{"Number of query values and destination fields are not the same."};
    for (size_t i = 0; i < s.items.size(); ++i) {
      if (i) out += ", ";
      const SelectItem& item = s.items[i];
      if (wrap && item.expr->kind == Expr::kStar)
        throw SyntaxError{"INSERT ... SELECT * is not supported: name the columns."};
      // Each item starts with only itself marked, so an item that names its own alias, as in "x AS
      // x" where no source has x, is reported as circular.
      scope.expanding = {i};
      std::string text = Expr_(*item.expr, &scope);
      // Each inserted value goes through jetval with the destination column's type code, so it is
      // converted the way a write converts it.
      if (wrap && (*wrap)[i]) text = "jetval(" + text + ", " + std::to_string(*(*wrap)[i]) + ")";
      out += text;
      if (!item.alias.empty()) {
        out += " AS " + QuoteName(item.alias);
      } else if (item.expr->kind == Expr::kColumn && !wrap) {
        // An unaliased column is named as the statement spells it, so [amount] yields a result
        // column "amount" even when the table spells it Amount. An INSERT skips this, because
        // there the names are not used.
        out += " AS " + QuoteName(item.expr->text);  // the name as the statement spells it
      }
    }
    // The extra column carries the base row's rowid, so a caller can write a changed row back
    // through this select.
    if (row_id) out += ", " + *row_id + ".rowid AS " + QuoteName(kRowIdColumn);
    if (!s.from.empty()) {
      out += " FROM ";
      for (size_t i = 0; i < s.from.size(); ++i) {
        if (i) out += ", ";
        out += SourceText(*s.from[i]);
      }
    }
    // WHERE, GROUP BY and HAVING are emitted without a scope. Their truth values keep SQLite's
    // form and no alias is inlined there.
    if (s.where) out += " WHERE " + Expr_(*s.where, nullptr);
    if (!s.group_by.empty()) {
      out += " GROUP BY ";
      for (size_t i = 0; i < s.group_by.size(); ++i) {
        if (i) out += ", ";
        out += Expr_(*s.group_by[i], nullptr);
      }
    }
    if (s.having) out += " HAVING " + Expr_(*s.having, nullptr);
    return out;
  }

  // Looks through operands only, not into subqueries, so an aggregate inside a subquery does not
  // count.
  static bool HasAggregate(const Expr& e) {
    if (e.kind == Expr::kFunc && IsAggregate(e.text)) return true;
    for (const ExprPtr& a : e.args) {
      if (HasAggregate(*a)) return true;
    }
    return false;
  }

  const SchemaLookup& schema_;
};

// ---------------------------------------------------------------------------
// Statements

std::optional<int> CodeFor(const TableInfo* table, const std::string& column) {
  if (!table) return std::nullopt;
  const ColumnInfo* c = table->FindColumn(column);
  if (!c || c->type.kind == JetKind::kUnknown) return std::nullopt;
  return TypeCode(c->type);
}

std::string Wrap(const std::string& sql, std::optional<int> code) {
  if (!code) return sql;
  return "jetval(" + sql + ", " + std::to_string(*code) + ")";
}

// The value of a literal expression (text, number, date, NULL, True/False);
// nothing for anything else.
std::optional<DbValue> LiteralValue(const Expr& e) {
  if (e.kind == Expr::kString) return DbValue(e.text);
  if (e.kind == Expr::kUnary && e.text == "-" && e.args[0]->kind == Expr::kSql) {
    std::optional<DbValue> v = LiteralValue(*e.args[0]);
    if (!v || !v->IsNumber()) return std::nullopt;
    if (v->IsInteger() && v->Integer() != INT64_MIN) return DbValue(-v->Integer());
    return DbValue(-v->NumberOrZero());
  }
  if (e.kind != Expr::kSql) return std::nullopt;
  if (e.text == "NULL") return DbValue();
  std::string t = e.text;
  if (t.size() > 2 && t.front() == '(' && t.back() == ')') t = t.substr(1, t.size() - 2);
  // A text of only digits and fewer than 19 characters is at most 999999999999999999, below the
  // int64 limit, so stoll cannot overflow. Longer digit runs and decimals go through
  // ParseNumberText.
  if (t.empty() || t.size() > 30) return std::nullopt;
  if (t.find_first_not_of("0123456789") == std::string::npos && t.size() < 19)
    return DbValue(static_cast<std::int64_t>(std::stoll(t)));
  std::optional<double> d = ParseNumberText(t);
  if (!d) return std::nullopt;
  return DbValue(*d);
}

// A double is written with the fewest of 15, 16 or 17 significant digits that reads back exactly:
// 0.1 gives "0.1" at 15 digits.
std::string LiteralText(const DbValue& v) {
  if (v.IsNull()) return "NULL";
  if (v.IsInteger()) return std::to_string(v.Integer());
  if (v.IsText()) return QuoteText(v.Text());
  std::string out;
  for (int precision = 15; precision <= 17; ++precision) {
    out = NumberToText(v.Float(), 'g', precision);
    if (TextToNumber(out) == v.Float()) break;
  }
  // A whole value such as 3.0 prints as "3", so ".0" is added to keep it a real number in SQLite.
  // Text that has a '.', an exponent or the letter n (as in inf or nan) is left as it is.
  if (out.find_first_of(".eEn") == std::string::npos) out += ".0";  // stays a float
  return out;
}

// A value written to a column: a literal the column can hold is converted
// now; anything else is converted as each row is written (so a value the
// column cannot hold fails the statement only when a row takes it, as in the
// desktop engine).
std::string StoredValue(Emitter& em, const Expr& e, const TableInfo* table,
                        const std::string& column) {
  const std::optional<int> code = CodeFor(table, column);
  if (!code) return em.Expr_(e, nullptr);
  if (std::optional<DbValue> literal = LiteralValue(e)) {
    std::string error;
    if (std::optional<DbValue> stored = ConvertForColumn(*literal, TypeFromCode(*code), &error))
      return LiteralText(*stored);
  }
  return Wrap(em.Expr_(e, nullptr), code);
}

void TranslateSelect(Parser& p, Emitter& em, Translation* out) {
  std::shared_ptr<Select> s = p.SelectStatement();
  p.ExpectEnd();
  out->kind = StatementKind::kSelect;
  // A select over one base table can write its rows through.
  bool single = !s->union_next && !s->distinct && s->group_by.empty() && !s->having &&
                s->from.size() == 1 && s->from[0]->kind == Source::kTable;
  if (single) {
    for (const SelectItem& item : s->items) single = single && !Emitter::HasAggregate(*item.expr);
  }
  const TableInfo* info = single ? em.schema_.FindTable(s->from[0]->table) : nullptr;
  // A view has no rowid to write through. The row id is read through the alias when there is one,
  // and through the table reference otherwise.
  if (info && !info->is_view) {
    std::string row_id =
        s->from[0]->alias.empty() ? em.TableRef(s->from[0]->table) : QuoteName(s->from[0]->alias);
    out->sql = em.SelectText(*s, nullptr, &row_id);
    out->base_table = info->name;
    out->has_row_id = true;
  } else {
    out->sql = em.SelectText(*s, nullptr);
  }
}

// A qualifier before a name is read and dropped: (t.a, b) gives the columns a and b.
std::vector<std::string> ColumnList(Parser& p) {
  std::vector<std::string> cols;
  p.ExpectSymbol("(");
  do {
    std::string name = p.Name("a column name");
    if (p.AcceptSymbol(".")) name = p.Name("a column name");
    cols.push_back(name);
  } while (p.AcceptSymbol(","));
  p.ExpectSymbol(")");
  return cols;
}

void TranslateInsert(Parser& p, Emitter& em, Translation* out) {
  p.ExpectWord("into");
  const std::string table = p.Name("a table name");
  const TableInfo* info = em.schema_.FindTable(table);
  std::vector<std::string> cols;
  // A '(' followed by SELECT opens a parenthesised select, not a column list.
  if (p.Peek().IsSymbol("(") && !p.Peek(1).IsWord("select")) cols = ColumnList(p);
  // Without a column list, every column of the table is the target, in schema order. An unknown
  // table then fails. With a list, an unknown table gets no name checks and no conversions.
  if (cols.empty()) {
    if (!info) throw SyntaxError{"The table '" + table + "' does not exist."};
    for (const ColumnInfo& c : info->columns) cols.push_back(c.name);
  }
  std::vector<std::optional<int>> codes;
  std::string col_text;
  for (size_t i = 0; i < cols.size(); ++i) {
    if (info && !info->FindColumn(cols[i]))
      throw SyntaxError{"The INSERT INTO statement contains the unknown field name '" + cols[i] +
                        "'."};
    codes.push_back(CodeFor(info, cols[i]));
    if (i) col_text += ", ";
    col_text += QuoteName(cols[i]);
  }
  out->kind = StatementKind::kInsert;
  out->sql = "INSERT INTO " + em.TableRef(table) + " (" + col_text + ") ";
  if (p.AcceptWord("values")) {
    p.ExpectSymbol("(");
    std::vector<ExprPtr> values;
    do {
      values.push_back(p.Expression());
    } while (p.AcceptSymbol(","));
    p.ExpectSymbol(")");
    p.ExpectEnd();
    if (values.size() != cols.size())
      throw SyntaxError{"Number of query values and destination fields are not the same."};
    out->sql += "VALUES (";
    for (size_t i = 0; i < values.size(); ++i) {
      if (i) out->sql += ", ";
      out->sql += StoredValue(em, *values[i], info, cols[i]);
    }
    out->sql += ")";
    return;
  }
  // "INSERT INTO t (a) (SELECT x FROM u)" is read the same as without the parentheses around the
  // select.
  const bool paren = p.AcceptSymbol("(");
  std::shared_ptr<Select> s = p.SelectStatement();
  if (paren) p.ExpectSymbol(")");
  p.ExpectEnd();
  // Every part of a UNION is checked against the column count, because SelectText converts each
  // part's items by position.
  for (const Select* part = s.get(); part; part = part->union_next.get()) {
    if (part->items.size() != cols.size())
      throw SyntaxError{"Number of query values and destination fields are not the same."};
  }
  out->sql += em.SelectText(*s, &codes);
}

// Accepts "UPDATE A [INNER] JOIN B ON c SET ..." or "UPDATE A, B SET ...". Only the first table is
// written; the others go in a FROM clause, and a join condition is joined to the WHERE with AND.
// For example, "UPDATE A INNER JOIN B ON A.k = B.k SET A.x = B.y WHERE B.z = 1" ends "FROM "B"
// WHERE ("A"."k" = "B"."k") AND ("B"."z" = 1)".
void TranslateUpdate(Parser& p, Emitter& em, Translation* out) {
  struct Target {
    std::string table, alias;
  };
  std::vector<Target> tables;
  ExprPtr join_on;
  auto read_table = [&]() {
    Target t;
    t.table = p.Name("a table name");
    if (p.AcceptWord("as")) {
      t.alias = p.Name("a table alias");
    } else if (p.PeekName()) {
      t.alias = p.Take().text;
    }
    tables.push_back(t);
  };
  read_table();
  if (p.Peek().IsWord("inner") || p.Peek().IsWord("join")) {
    p.AcceptWord("inner");
    p.ExpectWord("join");
    read_table();
    p.ExpectWord("on");
    join_on = p.Expression();
  } else {
    while (p.AcceptSymbol(",")) read_table();
  }
  p.ExpectWord("set");
  const TableInfo* info = em.schema_.FindTable(tables[0].table);
  const std::string& target_name = tables[0].alias.empty() ? tables[0].table : tables[0].alias;
  std::string sets;
  do {
    std::string col = p.Name("a column name");
    if (p.AcceptSymbol(".")) {
      // A qualified target column must name the first table by its alias or its table name.
      if (!SameText(col, target_name) && !SameText(col, tables[0].table))
        throw SyntaxError{"Only the first table of an UPDATE can be written."};
      col = p.Name("a column name");
    }
    p.ExpectSymbol("=");
    ExprPtr value = p.Expression();
    // Unknown columns are caught only when the schema knows the table.
    if (info && !info->FindColumn(col))
      throw SyntaxError{"The UPDATE statement names the unknown field '" + col + "'."};
    if (!sets.empty()) sets += ", ";
    sets += QuoteName(col) + " = " + StoredValue(em, *value, info, col);
  } while (p.AcceptSymbol(","));
  ExprPtr where;
  if (p.AcceptWord("where")) where = p.Expression();
  p.ExpectEnd();
  out->kind = StatementKind::kUpdate;
  out->sql = "UPDATE " + em.TableRef(tables[0].table);
  if (!tables[0].alias.empty()) out->sql += " AS " + QuoteName(tables[0].alias);
  out->sql += " SET " + sets;
  if (tables.size() > 1) {
    out->sql += " FROM ";
    for (size_t i = 1; i < tables.size(); ++i) {
      if (i > 1) out->sql += ", ";
      out->sql += em.TableRef(tables[i].table);
      if (!tables[i].alias.empty()) out->sql += " AS " + QuoteName(tables[i].alias);
    }
  }
  std::string cond;
  if (join_on) cond = em.Expr_(*join_on, nullptr);
  if (where)
    cond = cond.empty() ? em.Expr_(*where, nullptr) : cond + " AND " + em.Expr_(*where, nullptr);
  if (!cond.empty()) out->sql += " WHERE " + cond;
}

// The optional "*" or "T.*" after DELETE is read and ignored; the rows deleted are decided by FROM
// and WHERE alone.
void TranslateDelete(Parser& p, Emitter& em, Translation* out) {
  // DELETE [*|T.*] FROM T [WHERE ...]
  if (p.AcceptSymbol("*")) {
  } else if (p.PeekName() && p.Peek(1).IsSymbol(".") && p.Peek(2).IsSymbol("*")) {
    p.Take();
    p.Take();
    p.Take();
  }
  p.ExpectWord("from");
  const std::string table = p.Name("a table name");
  std::string alias;
  if (p.AcceptWord("as")) {
    alias = p.Name("a table alias");
  } else if (p.PeekName()) {
    alias = p.Take().text;
  }
  if (p.Peek().IsWord("inner") || p.Peek().IsWord("left") || p.Peek().IsWord("join") ||
      p.Peek().IsSymbol(","))
    throw SyntaxError{"DELETE over more than one table is not supported."};
  ExprPtr where;
  if (p.AcceptWord("where")) where = p.Expression();
  p.ExpectEnd();
  out->kind = StatementKind::kDelete;
  out->sql = "DELETE FROM " + em.TableRef(table);
  if (!alias.empty()) out->sql += " AS " + QuoteName(alias);
  if (where) out->sql += " WHERE " + em.Expr_(*where, nullptr);
}

// A column type of the dialect: name [(size)]; AUTOINCREMENT/COUNTER give
// nothing in `type` and set `counter`.
JetType ColumnType(Parser& p, bool* counter) {
  const std::string name = p.Name("a column type");
  std::string lower = Emitter::Lower(name);
  *counter = lower == "autoincrement" || lower == "counter" || lower == "identity";
  std::optional<int> size;
  if (p.AcceptSymbol("(")) {
    if (p.Peek().kind != TokenKind::kNumber) p.Fail("expected a size");
    const std::string n = p.Take().text;
    if (*counter) {  // (seed, increment): only the plain 1, 1 is supported
      p.ExpectSymbol(",");
      const std::string inc = p.Take().text;
      // The seed and increment are compared as written, so "1.0" is refused.
      if (n != "1" || inc != "1") throw SyntaxError{"Only AUTOINCREMENT(1, 1) is supported."};
    } else {
      // A size of at most four characters with no point always fits stoi.
      if (n.size() > 4 || n.find('.') != std::string::npos) p.Fail("expected a size");
      size = std::stoi(n);
    }
    p.ExpectSymbol(")");
  }
  if (*counter) return {JetKind::kLong, 0};
  if (lower == "double" && p.Peek().IsWord("precision")) p.Take();
  std::optional<JetType> t = TypeFromJetName(name, size);
  if (!t) throw SyntaxError{"Syntax error in field definition: unknown type '" + name + "'."};
  return *t;
}

// Reads one literal, optionally preceded by '-'. DEFAULT -5 gives "-5", and DEFAULT Yes gives
// "-1". A minus before a text or NULL is refused.
std::string DefaultValue(Parser& p) {
  const Token& tok = p.Peek();
  bool minus = false;
  if (tok.IsSymbol("-")) {
    p.Take();
    minus = true;
  }
  const Token& v = p.Take();
  std::string text;
  if (v.kind == TokenKind::kNumber) {
    text = v.text;
  } else if (v.kind == TokenKind::kString && !minus) {
    return QuoteText(v.text);
  } else if (v.IsWord("yes") || v.IsWord("true")) {
    text = "-1";
  } else if (v.IsWord("no") || v.IsWord("false")) {
    text = "0";
  } else if (v.IsWord("null") && !minus) {
    return "NULL";
  } else {
    throw SyntaxError{"Syntax error in DEFAULT: '" + v.text + "'."};
  }
  return minus ? "-" + text : text;
}

// Column constraints after the type. Returns the SQL text of them.
std::string ColumnConstraints(Parser& p, bool* primary, std::string* pk_name) {
  std::string out;
  for (;;) {
    std::string cname;
    if (p.AcceptWord("constraint")) cname = p.Name("a constraint name");
    if (p.AcceptWord("primary")) {
      p.ExpectWord("key");
      *primary = true;
      *pk_name = cname;
    } else if (p.AcceptWord("unique")) {
      out += (cname.empty() ? "" : " CONSTRAINT " + QuoteName(cname)) + " UNIQUE";
    } else if (p.AcceptWord("not")) {
      p.ExpectWord("null");
      out += (cname.empty() ? "" : " CONSTRAINT " + QuoteName(cname)) + " NOT NULL";
    } else if (!cname.empty()) {
      p.Fail("expected PRIMARY KEY, UNIQUE or NOT NULL");
    } else if (p.AcceptWord("null")) {
    } else if (p.AcceptWord("default")) {
      out += " DEFAULT " + DefaultValue(p);
    } else if (p.Peek().IsWord("with") &&
               (p.Peek(1).IsWord("compression") || p.Peek(1).IsWord("comp"))) {
      p.Take();
      p.Take();
    } else {
      return out;
    }
  }
}

// `rest`: the column's constraints as translated.
std::string ColumnDeclaration(const std::string& name, const JetType& type, bool counter,
                              const std::string& rest) {
  // A counter becomes INTEGER PRIMARY KEY AUTOINCREMENT, which SQLite treats as the rowid.
  if (counter) return QuoteName(name) + " INTEGER PRIMARY KEY AUTOINCREMENT" + rest;
  std::string out = QuoteName(name) + " " + DeclaredType(type);
  // Text and memo columns compare with letter case ignored, which is why IsTextExpr can leave
  // plain column references out.
  if (type.kind == JetKind::kText || type.kind == JetKind::kMemo)
    out += std::string(" COLLATE ") + kNoCaseCollation;
  // A yes/no column is never NULL: a row that does not name it holds No.
  if (type.kind == JetKind::kBoolean && rest.find(" DEFAULT ") == std::string::npos)
    out += " DEFAULT 0";
  return out + rest;
}

// A table the schema already knows is refused. Only one primary key is kept: the first declared
// one wins, and any later one becomes UNIQUE. When a counter has been declared, it is the key, and
// a primary key declared after it is also written as UNIQUE.
void TranslateCreateTable(Parser& p, Emitter& em, Translation* out) {
  const std::string table = p.Name("a table name");
  if (em.schema_.FindTable(table)) throw SyntaxError{"Table '" + table + "' already exists."};
  p.ExpectSymbol("(");
  std::vector<std::string> columns;
  std::vector<std::string> constraints;
  std::string counter_column;
  std::vector<std::string> names;
  bool has_pk = false;
  do {
    if (p.Peek().IsWord("constraint") || p.Peek().IsWord("primary") || p.Peek().IsWord("unique")) {
      std::string cname;
      if (p.AcceptWord("constraint")) cname = p.Name("a constraint name");
      bool primary = false;
      if (p.AcceptWord("primary")) {
        p.ExpectWord("key");
        primary = true;
      } else if (!p.AcceptWord("unique")) {
        p.Fail("expected PRIMARY KEY or UNIQUE");
      }
      std::vector<std::string> cols = ColumnList(p);
      // A table-level key on just the counter is dropped. continue in a do-while goes on to the
      // condition, so the comma after it is still read.
      if (primary && cols.size() == 1 && !counter_column.empty() &&
          SameText(cols[0], counter_column))
        continue;  // the counter already is the key
      std::string text = cname.empty() ? "" : "CONSTRAINT " + QuoteName(cname) + " ";
      if (primary && (has_pk || !counter_column.empty())) primary = false;  // keep it unique
      has_pk = has_pk || primary;
      text += primary ? "PRIMARY KEY (" : "UNIQUE (";
      for (size_t i = 0; i < cols.size(); ++i) text += (i ? ", " : "") + QuoteName(cols[i]);
      constraints.push_back(text + ")");
      continue;
    }
    const std::string name = p.Name("a column name");
    // Duplicate column names are found in any letter case.
    for (const std::string& n : names) {
      if (SameText(n, name)) throw SyntaxError{"Field '" + name + "' is defined twice."};
    }
    names.push_back(name);
    bool counter = false;
    const JetType type = ColumnType(p, &counter);
    bool primary = false;
    std::string pk_name;
    const std::string rest = ColumnConstraints(p, &primary, &pk_name);
    if (counter) {
      if (!counter_column.empty()) throw SyntaxError{"A table can have only one counter."};
      counter_column = name;
      columns.push_back(ColumnDeclaration(name, type, true, rest));
      continue;
    }
    std::string key;
    if (primary && !has_pk && counter_column.empty()) {
      key = (pk_name.empty() ? "" : " CONSTRAINT " + QuoteName(pk_name)) + " PRIMARY KEY";
      has_pk = true;
    } else if (primary) {
      key = " UNIQUE";
    }
    columns.push_back(ColumnDeclaration(name, type, false, key + rest));
  } while (p.AcceptSymbol(","));
  p.ExpectSymbol(")");
  p.ExpectEnd();
  out->kind = StatementKind::kCreateTable;
  out->changes_schema = true;
  out->sql = "CREATE TABLE " + QuoteName(table) + " (";
  for (size_t i = 0; i < columns.size(); ++i) out->sql += (i ? ", " : "") + columns[i];
  for (const std::string& c : constraints) out->sql += ", " + c;
  out->sql += ")";
}

// Handles ADD, ALTER and DROP of one column. Views and linked tables are refused, and the schema's
// own spelling of the table and column is used in the output.
void TranslateAlter(Parser& p, Emitter& em, Translation* out) {
  p.ExpectWord("table");
  const std::string table = p.Name("a table name");
  const TableInfo* info = em.schema_.FindTable(table);
  if (!info || info->is_view) throw SyntaxError{"The table '" + table + "' does not exist."};
  if (info->is_link) throw SyntaxError{"Cannot modify the design of linked table '" + table + "'."};
  out->changes_schema = true;
  if (p.AcceptWord("add")) {
    p.AcceptWord("column");
    const std::string column = p.Name("a column name");
    if (info->FindColumn(column)) throw SyntaxError{"Field '" + column + "' already exists."};
    bool counter = false;
    const JetType type = ColumnType(p, &counter);
    // A counter cannot be added, since the rows already in the table would have no values for it.
    if (counter) throw SyntaxError{"A counter cannot be added to a table that has rows."};
    bool primary = false;
    std::string pk_name;
    const std::string rest = ColumnConstraints(p, &primary, &pk_name);
    if (primary) throw SyntaxError{"A key cannot be added with ADD COLUMN."};
    p.ExpectEnd();
    // ALTER COLUMN produces no SQL. The translation carries the table, the column and the new
    // type, so the engine can rebuild the table itself.
    out->kind = StatementKind::kAddColumn;
    out->sql = "ALTER TABLE " + QuoteName(info->name) + " ADD COLUMN " +
               ColumnDeclaration(column, type, false, rest);
    return;
  }
  if (p.AcceptWord("alter")) {
    p.AcceptWord("column");
    const std::string column = p.Name("a column name");
    const ColumnInfo* col = info->FindColumn(column);
    if (!col) throw SyntaxError{"Field '" + column + "' does not exist."};
    bool counter = false;
    const JetType type = ColumnType(p, &counter);
    if (counter) throw SyntaxError{"A column cannot become a counter."};
    p.ExpectEnd();
    out->kind = StatementKind::kAlterColumn;
    out->table = info->name;
    out->column = col->name;
    out->new_type = type;
    return;
  }
  if (p.AcceptWord("drop")) {
    p.AcceptWord("column");
    const std::string column = p.Name("a column name");
    const ColumnInfo* col = info->FindColumn(column);
    if (!col) throw SyntaxError{"Field '" + column + "' does not exist."};
    p.ExpectEnd();
    out->kind = StatementKind::kDropColumn;
    out->sql = "ALTER TABLE " + QuoteName(info->name) + " DROP COLUMN " + QuoteName(col->name);
    return;
  }
  p.Fail("expected ADD, ALTER or DROP");
}

}  // namespace

// out is reset first, so a failed translation leaves an empty Translation behind. SELECT is only
// peeked, because SelectStatement reads that word itself. SyntaxError does not derive from
// std::exception, so it is caught first. Any other standard exception, such as one from std::stoi
// or std::stoll, is reported as a syntax error.
bool TranslateJet(std::string_view jet_sql, const SchemaLookup& schema, Translation* out,
                  std::string* error) {
  *out = Translation();
  std::vector<Token> tokens;
  if (!Tokenize(jet_sql, &tokens, error)) return false;
  try {
    Parser p(tokens);
    Emitter em(schema);
    if (p.Peek().IsWord("select")) {
      TranslateSelect(p, em, out);
    } else if (p.AcceptWord("insert")) {
      TranslateInsert(p, em, out);
    } else if (p.AcceptWord("update")) {
      TranslateUpdate(p, em, out);
    } else if (p.AcceptWord("delete")) {
      TranslateDelete(p, em, out);
    } else if (p.AcceptWord("create")) {
      p.ExpectWord("table");
      TranslateCreateTable(p, em, out);
    } else if (p.AcceptWord("alter")) {
      TranslateAlter(p, em, out);
    } else if (p.AcceptWord("drop")) {
      p.ExpectWord("table");
      const std::string table = p.Name("a table name");
      p.ExpectEnd();
      // The table is named as the schema spells it.
      const TableInfo* info = schema.FindTable(table);
      if (!info || info->is_view) throw SyntaxError{"The table '" + table + "' does not exist."};
      if (info->is_link) throw SyntaxError{"A linked table is removed with its link."};
      out->kind = StatementKind::kDropTable;
      out->changes_schema = true;
      out->sql = "DROP TABLE " + QuoteName(info->name);
    } else {
      throw SyntaxError{
          "Invalid SQL statement; expected 'DELETE', 'INSERT', 'SELECT', 'UPDATE', 'CREATE', "
          "'ALTER' or 'DROP'."};
    }
  } catch (const SyntaxError& e) {
    *error = e.message;
    return false;
  } catch (const EngineError&) {
    // The book could not be read (locked, damaged, an I/O error): that is
    // the cause to report, not the statement's syntax.
    throw;
  } catch (const std::exception& e) {
    *error = std::string("Syntax error: ") + e.what();
    return false;
  }
  return true;
}

}  // namespace quillo::engine
