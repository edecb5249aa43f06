/*
 * Converts a handheld ledger's header and records to indented JSON text and back. HandheldToJson
 * reads each header field through HeaderImage's accessors and writes one array per section in file
 * order. HandheldFromJson first refuses text that is nested too deep, then parses it and rebuilds
 * a fresh HeaderImage and FileLayout. It fills each record vector through the Get* readers, which
 * treat a missing or null field as zero or empty and throw JsonFieldError on a value of the wrong
 * kind. HandheldFromJson catches those throws, and the library's parse errors, and turns them into
 * its error text.
 */
#include "handheld/handheld_json.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/code_page.h"

namespace quillo {
namespace {

// Keys keep the order they were written in, so a dump reads like the layout.
using json = nlohmann::ordered_json;

// Raised while reading JSON; turned into the error text.
struct JsonFieldError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Dates go out in the ISO form that GetDate reads back with ParseIsoDateTime.
std::string Date(TDateTime value) {
  return FormatIsoDateTime(value);
}

// Writes two lowercase hex digits per byte, so the 48 reserved bytes become 96 characters. buf
// holds the two digits plus snprintf's terminator. HandheldFromJson decodes this form with
// HexDigit, which accepts either case.
std::string Hex(const std::array<std::uint8_t, kReservedSize>& bytes) {
  std::string out;
  char buf[3];
  for (auto b : bytes) {
    std::snprintf(buf, sizeof buf, "%02x", b);
    out += buf;
  }
  return out;
}

// Indexed by SectionIndex, so the names follow the Section order. Both the lastIds writer and the
// reader use this table, so renaming an entry changes the key on both sides.
const char* kLastIdNames[kSectionCount] = {"rates",    "categories",   "prices",   "stockRates",
                                           "accounts", "transactions", "schedules"};

// Field readers: a missing field (or null) gives 0 or empty.
const json* Field(const json& obj, const char* name) {
  // Only a present, non-null member counts. The returned pointer points into obj and stays valid
  // as long as obj does.
  auto it = obj.find(name);
  if (it == obj.end() || it->is_null()) return nullptr;
  return &*it;
}

// Narrows to Int with a range check. The library stores a non-negative integer as unsigned and a
// negative one as signed, so each branch compares against Int's limits in a type that holds both.
// Example with Int = std::uint16_t: 70000 takes the unsigned branch, exceeds 65535 and throws out
// of range; -1 takes the signed branch, falls below 0 and throws too. A number written with a
// fraction, such as 1.0, is stored as a float and is refused as not an integer.
template <typename Int>
Int GetInt(const json& obj, const char* name) {
  const json* f = Field(obj, name);
  if (!f) return 0;
  if (!f->is_number_integer()) throw JsonFieldError(std::string(name) + " must be an integer");
  if (f->is_number_unsigned()) {
    const auto v = f->get<std::uint64_t>();
    if (v <= static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) {
      return static_cast<Int>(v);
    }
  } else {
    const auto v = f->get<std::int64_t>();
    if (v >= static_cast<std::int64_t>(std::numeric_limits<Int>::min()) &&
        v <= static_cast<std::int64_t>(std::numeric_limits<Int>::max())) {
      return static_cast<Int>(v);
    }
  }
  throw JsonFieldError(std::string(name) + " is out of range");
}

// Any JSON number is accepted, integer or not, so 5 reads as 5.0.
double GetDouble(const json& obj, const char* name) {
  const json* f = Field(obj, name);
  if (!f) return 0;
  if (!f->is_number()) throw JsonFieldError(std::string(name) + " must be a number");
  return f->get<double>();
}

std::string GetText(const json& obj, const char* name) {
  const json* f = Field(obj, name);
  if (!f) return {};
  if (!f->is_string()) throw JsonFieldError(std::string(name) + " must be a text");
  return f->get<std::string>();
}

// A date must be text that ParseIsoDateTime accepts. A missing or null date gives the date-time 0,
// not an error.
TDateTime GetDate(const json& obj, const char* name) {
  const json* f = Field(obj, name);
  if (!f) return 0;
  if (!f->is_string()) throw JsonFieldError(std::string(name) + " must be a date text");
  const auto value = ParseIsoDateTime(f->get<std::string>());
  if (!value) throw JsonFieldError(std::string(name) + " is not a date: " + f->get<std::string>());
  return *value;
}

// Clears out first, so a missing or null array leaves the section empty instead of keeping earlier
// records. Every element must be an object. read builds one record from each element, and any
// exception it throws reaches the caller unchanged.
template <typename Record, typename Read>
void GetArray(const json& root, const char* name, std::vector<Record>& out, Read read) {
  out.clear();
  const json* f = Field(root, name);
  if (!f) return;
  if (!f->is_array()) throw JsonFieldError(std::string(name) + " must be an array");
  for (const json& item : *f) {
    if (!item.is_object()) throw JsonFieldError(std::string(name) + " must hold objects");
    out.push_back(read(item));
  }
}

// Returns -1 for a non-hex character, which the reserved decoder refuses.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The deepest nesting a handheld ledger's JSON form has is 3 (the top
// object, a section's array, a record); far deeper text is refused before
// it is parsed, so that no input can exhaust the stack.
constexpr int kMaxJsonDepth = 64;

// The depth of the deepest array or object in `text` (strings skipped).
int NestingDepth(std::string_view text) {
  // Counts only brackets outside string literals. Example: {"a":"[[","b":[1]} gives 2, because the
  // brackets inside "[[" are skipped. Unmatched closers only lower depth; the parser refuses such
  // text later.
  int depth = 0;
  int deepest = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      // A backslash skips the next character, so an escaped quote does not end the string.
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      // Stops as soon as the limit is passed, so a long run of '[' costs only 65 steps before it
      // is refused.
      if (deepest > kMaxJsonDepth) return deepest;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

}  // namespace

// The only failure is an invalid sync stamp, and out is left untouched then, because it is
// assigned only at the end.
bool HandheldToJson(const HeaderImage& header, const HandheldRecords& records, std::string& out,
                    std::string& error) {
  const auto stamp = SystemTimeToDateTime(header.SyncStamp());
  if (!stamp) {
    error = "the header's sync stamp is not a valid date";
    return false;
  }
  json root = json::object();
  root["version"] = header.Version();
  // dataStart and noteAreaOffset are written from the header here, but HandheldFromJson reads them
  // back into FileLayout, not into the header.
  root["dataStart"] = header.DataStart();
  root["syncStamp"] = Date(*stamp);
  root["reserved"] = Hex(header.Reserved());
  root["password"] = Utf16ToUtf8(header.PasswordUnits());
  root["noteAreaOffset"] = header.NoteAreaOffset();
  json ids = json::object();
  // Only the lastId of each descriptor is written; the offset, record size and record count are
  // not.
  for (Section s : kAllSections) ids[kLastIdNames[SectionIndex(s)]] = header.Descriptor(s).lastId;
  root["lastIds"] = ids;

  // ordered_json keeps its members in a vector, so adding a key to root may move earlier members.
  // Each array reference here is therefore used only before the next key is added.
  json& rates = root["rates"] = json::array();
  for (const auto& r : records.rates)
    rates.push_back({{"id", r.id}, {"name", r.name}, {"rate", r.rate}});
  json& cates = root["categories"] = json::array();
  for (const auto& r : records.categories) {
    cates.push_back({{"id", r.id}, {"name", r.name}, {"type", r.type}});
  }
  json& prices = root["prices"] = json::array();
  for (const auto& r : records.prices) {
    prices.push_back({{"secuCode", r.secuCode}, {"secuName", r.secuName}, {"price", r.price}});
  }
  json& stock = root["stockRates"] = json::array();
  for (const auto& r : records.stockRates) {
    stock.push_back({{"name", r.name},
                     {"cRate", r.cRate},
                     {"sRate", r.sRate},
                     {"nRate", r.nRate},
                     {"aRate", r.aRate},
                     {"append", r.append}});
  }
  json& accts = root["accounts"] = json::array();
  for (const auto& r : records.accounts) {
    accts.push_back({{"id", r.id},
                     {"name", r.name},
                     {"acctNo", r.acctNo},
                     {"institution", r.institution},
                     {"phone", r.phone},
                     {"password", r.password},
                     {"type", r.type},
                     {"balance", r.balance}});
  }
  json& trans = root["transactions"] = json::array();
  for (const auto& r : records.transactions) {
    trans.push_back({{"id", r.id},
                     {"tDate", Date(r.tDate)},
                     {"updateTime", Date(r.updateTime)},
                     {"acct1", r.acct1},
                     {"acct2", r.acct2},
                     {"cate", r.cate},
                     {"sum1", r.sum1},
                     {"sum2", r.sum2},
                     {"secuCode", r.secuCode},
                     {"price", r.price},
                     {"quantity", r.quantity},
                     {"commission", r.commission},
                     {"fee", r.fee},
                     {"profit", r.profit},
                     {"pType", r.pType},
                     {"tType", r.tType},
                     {"description", r.description}});
  }
  json& scheds = root["schedules"] = json::array();
  for (const auto& r : records.schedules) {
    scheds.push_back({{"id", r.id},
                      {"startDay", Date(r.startDay)},
                      {"endDay", Date(r.endDay)},
                      {"prevDay", Date(r.prevDay)},
                      {"rate", r.rate},
                      {"ahead", r.ahead},
                      {"endFlag", r.endFlag},
                      {"note", r.note}});
  }
  // Text that is not valid UTF-8 cannot come out of the file's UTF-16
  // conversion, but the dump must never throw.
  out = root.dump(2, ' ', false, json::error_handler_t::replace);
  out += '\n';
  return true;
}

bool HandheldFromJson(std::string_view text, HeaderImage& header, HandheldRecords& records,
                      FileLayout& layout, std::string& error) {
  // Refused text never reaches json::parse, and header, records and layout are not touched in that
  // case.
  if (NestingDepth(text) > kMaxJsonDepth) {
    error = "malformed JSON: nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return false;
  }
  try {
    // json::parse throws a json::exception on any syntax error, which is caught below as malformed
    // JSON.
    const json root = json::parse(text);
    if (!root.is_object()) throw JsonFieldError("the top level must be an object");
    // The header is reset so that no field of an earlier value survives. From here on, a throw
    // leaves header, layout and the record vectors read so far partly filled.
    header = HeaderImage();
    header.SetVersion(GetInt<std::uint32_t>(root, "version"));
    // GetDate yields a date-time, and DateTimeToSystemTime must also fit it into the header's
    // SYSTEMTIME; otherwise the stamp is refused.
    const auto stamp = DateTimeToSystemTime(GetDate(root, "syncStamp"));
    if (!stamp) throw JsonFieldError("syncStamp is out of range");
    header.SetSyncStamp(*stamp);
    const std::string reserved = GetText(root, "reserved");
    // An empty or missing reserved text leaves the 48 bytes zero. Otherwise it must be exactly 96
    // hex digits in either case. Example: "0a" at the start gives hi 0 and lo 10, so byte 0
    // becomes 10.
    if (!reserved.empty()) {
      if (reserved.size() != 2 * kReservedSize) {
        throw JsonFieldError("reserved must have 96 hex digits");
      }
      std::array<std::uint8_t, kReservedSize> bytes{};
      for (std::size_t i = 0; i < kReservedSize; ++i) {
        const int hi = HexDigit(reserved[2 * i]);
        const int lo = HexDigit(reserved[2 * i + 1]);
        if (hi < 0 || lo < 0) throw JsonFieldError("reserved must have 96 hex digits");
        bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
      }
      header.SetReserved(bytes);
    }
    header.SetPassword(Utf8ToUtf16(GetText(root, "password")));
    // Each SectionDescriptor starts default, so only lastId comes from the JSON; offset, record
    // size and record count stay zero. A name missing inside lastIds gives lastId 0. Without
    // lastIds at all, every descriptor stays as the fresh header has it.
    if (const json* ids = Field(root, "lastIds")) {
      if (!ids->is_object()) throw JsonFieldError("lastIds must be an object");
      for (Section s : kAllSections) {
        SectionDescriptor d;
        d.lastId = GetInt<std::uint32_t>(*ids, kLastIdNames[SectionIndex(s)]);
        header.SetDescriptor(s, d);
      }
    }
    layout = FileLayout();
    // Field is checked first so that a missing key keeps FileLayout's own default instead of
    // GetInt's 0. dataStart must fit in 16 bits or it throws out of range.
    if (Field(root, "dataStart")) layout.dataStart = GetInt<std::uint16_t>(root, "dataStart");
    if (Field(root, "noteAreaOffset")) {
      layout.noteAreaOffset = GetInt<std::uint32_t>(root, "noteAreaOffset");
    }

    // Braced initialisation runs its readers left to right, so the first bad field in member order
    // is the one reported.
    GetArray(root, "rates", records.rates, [](const json& o) {
      return RateRecord{GetInt<std::int32_t>(o, "id"), GetText(o, "name"), GetDouble(o, "rate")};
    });
    GetArray(root, "categories", records.categories, [](const json& o) {
      return CategoryRecord{GetInt<std::int32_t>(o, "id"), GetText(o, "name"),
                            GetInt<std::uint16_t>(o, "type")};
    });
    GetArray(root, "prices", records.prices, [](const json& o) {
      return PriceRecord{GetText(o, "secuCode"), GetText(o, "secuName"), GetDouble(o, "price")};
    });
    GetArray(root, "stockRates", records.stockRates, [](const json& o) {
      return StockRateRecord{GetText(o, "name"),    GetDouble(o, "cRate"), GetDouble(o, "sRate"),
                             GetDouble(o, "nRate"), GetDouble(o, "aRate"), GetDouble(o, "append")};
    });
    GetArray(root, "accounts", records.accounts, [](const json& o) {
      return AccountRecord{
          GetInt<std::int32_t>(o, "id"),    GetText(o, "name"),     GetText(o, "acctNo"),
          GetText(o, "institution"),        GetText(o, "phone"),    GetText(o, "password"),
          GetInt<std::uint16_t>(o, "type"), GetDouble(o, "balance")};
    });
    GetArray(root, "transactions", records.transactions, [](const json& o) {
      // Transactions and schedules are filled member by member; each JSON key maps to the member
      // of the same name.
      TransactionRecord r;
      r.id = GetInt<std::int32_t>(o, "id");
      r.tDate = GetDate(o, "tDate");
      r.updateTime = GetDate(o, "updateTime");
      r.acct1 = GetInt<std::int32_t>(o, "acct1");
      r.acct2 = GetInt<std::int32_t>(o, "acct2");
      r.cate = GetInt<std::int32_t>(o, "cate");
      r.sum1 = GetDouble(o, "sum1");
      r.sum2 = GetDouble(o, "sum2");
      r.secuCode = GetText(o, "secuCode");
      r.price = GetDouble(o, "price");
      r.quantity = GetInt<std::int32_t>(o, "quantity");
      r.commission = GetDouble(o, "commission");
      r.fee = GetDouble(o, "fee");
      r.profit = GetDouble(o, "profit");
      r.pType = GetInt<std::uint16_t>(o, "pType");
      r.tType = GetInt<std::uint16_t>(o, "tType");
      r.description = GetText(o, "description");
      return r;
    });
    GetArray(root, "schedules", records.schedules, [](const json& o) {
      ScheduleRecord r;
      r.id = GetInt<std::int32_t>(o, "id");
      r.startDay = GetDate(o, "startDay");
      r.endDay = GetDate(o, "endDay");
      r.prevDay = GetDate(o, "prevDay");
      r.rate = GetInt<std::uint16_t>(o, "rate");
      r.ahead = GetInt<std::uint16_t>(o, "ahead");
      r.endFlag = GetInt<std::uint16_t>(o, "endFlag");
      r.note = GetText(o, "note");
      return r;
    });
    return true;
  } catch (const json::exception& e) {
    error = std::string("malformed JSON: ") + e.what();
  } catch (const JsonFieldError& e) {
    error = e.what();
  }
  // This line is reached only through a catch, and error has been set by then.
  return false;
}

}  // namespace quillo
