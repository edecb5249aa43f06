// quillo-book sql: runs statements of the book's dialect against a book, one
// after another on one connection, and prints what each gave.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "book/db_connect.h"
#include "book/engine/database.h"
#include "book/engine_error.h"
#include "book/lf_query.h"
#include "command.h"
#include "platform/case_fold.h"
#include "platform/currency.h"
#include "platform/date_time.h"
#include "platform/path_helpers.h"

namespace quillo::book_tool {

namespace {

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

// The shortest text that reads back as the same double.
std::string JsonNumber(double d) {
  // NaN and infinities have no JSON form, so they print as null.
  if (!std::isfinite(d)) return "null";
  char buf[40];
  // Tries 15, 16, then 17 significant digits and stops at the first that reads back exactly; 0.1
  // stops at 15 as "0.1", and if none matches, the 17-digit text is kept.
  for (int precision = 15; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, d);
    if (std::strtod(buf, nullptr) == d) break;
  }
  return buf;
}

// Nulls come first; dates become ISO strings and currency uses Currency's own text, while anything
// else goes by the stored value as an integer, a float or a string.
std::string JsonValue(const TField& field) {
  const DbValue& v = field.Value();
  if (v.IsNull()) return "null";
  switch (field.Kind()) {
    case TFieldKind::kDateTime:
      if (v.IsNumber()) return JsonString(FormatIsoDateTime(v.NumberOrZero()));
      break;
    case TFieldKind::kCurrency:
      if (v.IsNumber()) {
        // A currency value FromDouble rejects falls through to the plain number forms below.
        if (std::optional<Currency> c = Currency::FromDouble(v.NumberOrZero()))
          return c->ToString();
      }
      break;
    default:
      break;
  }
  if (v.IsInteger()) return std::to_string(v.Integer());
  if (v.IsFloat()) return JsonNumber(v.Float());
  return JsonString(v.Text());
}

std::string PlainValue(const TField& field) {
  return field.IsNull() ? "NULL" : field.AsString();
}

// The engine's translation of the statement decides between listing rows and executing.
bool IsSelect(engine::Database& db, const std::string& sql) {
  return db.Translate(sql)->kind == engine::StatementKind::kSelect;
}

// The workgroup file of an installation: <install>/Program/lf.mdw, where the
// book lies in <install>/Data.
std::string DefaultWorkgroup(const std::string& book) {
  // Errors are swallowed; /x/Data/b.mdb gives /x/Program/lf.mdw.
  std::error_code ec;
  std::filesystem::path abs = std::filesystem::absolute(book, ec);
  const std::filesystem::path install = abs.parent_path().parent_path();
  return (install / "Program" / "lf.mdw").string();
}

}  // namespace

int RunSqlCommand(const std::vector<std::string>& args) {
  bool json = false;
  std::string workgroup;
  std::vector<std::string> rest;
  // Options may appear anywhere, and a trailing --workgroup with no value is kept as a positional
  // argument.
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--json") {
      json = true;
    } else if (args[i] == "--workgroup" && i + 1 < args.size()) {
      workgroup = args[++i];
    } else {
      rest.push_back(args[i]);
    }
  }
  // A book plus at least one statement is needed.
  if (rest.size() < 2) {
    std::fprintf(stderr, "usage: quillo-book sql [--json] [--workgroup FILE] BOOK STATEMENT...\n");
    return 2;
  }
  const std::string book = rest[0];
  if (workgroup.empty()) workgroup = DefaultWorkgroup(book);

  TDBConnect connect;
  // A book that cannot be opened ends with status 2, like a usage error.
  try {
    connect.SetWorkgroupFile(workgroup);
    connect.SetDatabase(book);
    connect.Open();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quillo-book: %s: %s\n", book.c_str(), e.what());
    return 2;
  }

  // Any failed statement makes the status 1, but the remaining statements still run.
  int status = 0;
  TBaseQuery query;
  query.SetConnection(&connect);
  // One row set serves every statement in turn.
  TRowSet& rows = *query.DataSet();
  for (size_t s = 1; s < rest.size(); ++s) {
    const std::string& sql = rest[s];
    try {
      if (IsSelect(*connect.Engine(), sql)) {
        rows.Open(sql);
        if (json) {
          std::string out = "[";
          for (bool first_row = true; !rows.Eof(); rows.Next(), first_row = false) {
            out += first_row ? "{" : ",{";
            std::set<std::string> seen;  // a repeated name keeps its first column
            bool first = true;
            for (int i = 0; i < rows.FieldCount(); ++i) {
              const TField& f = *rows.Field(i);
              // Names are compared case-folded, so "ID" and "id" count as the same column.
              if (!seen.insert(FoldCase(f.FieldName())).second) continue;
              out += (first ? "" : ",") + JsonString(f.FieldName()) + ":" + JsonValue(f);
              first = false;
            }
            out += "}";
          }
          std::printf("%s]\n", out.c_str());
        } else {
          std::string header;
          for (int i = 0; i < rows.FieldCount(); ++i)
            header += (i ? "\t" : "") + rows.Field(i)->FieldName();
          std::printf("%s\n", header.c_str());
          for (; !rows.Eof(); rows.Next()) {
            std::string line;
            for (int i = 0; i < rows.FieldCount(); ++i)
              line += (i ? "\t" : "") + PlainValue(*rows.Field(i));
            std::printf("%s\n", line.c_str());
          }
          std::printf("(%d rows)\n", rows.RecordCount());
        }
        rows.Close();
      } else {
        // Statements other than selects are executed, and the engine's change count is reported as
        // rows affected.
        rows.Execute(sql);
        if (json) {
          std::printf("{\"ok\":true}\n");
        } else {
          std::printf("OK (%d rows affected)\n", connect.Engine()->Changes());
        }
      }
    } catch (const EngineError& e) {
      status = 1;
      // Closing here lets the next statement open the row set again.
      rows.Close();
      if (json) {
        std::printf("{\"ok\":false,\"error\":%s}\n", JsonString(e.what()).c_str());
      } else {
        std::fprintf(stderr, "error: %s\n", e.what());
      }
    }
    // Each statement's output is flushed before the next statement runs.
    std::fflush(stdout);
  }
  return status;
}

}  // namespace quillo::book_tool
