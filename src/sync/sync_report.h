#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/date_time.h"

namespace quillo {

// The change report of one run: what the run changed on each side, what it
// could not take over from the handheld, and the pairs whose two sides were
// both changed since the last successful run. The run owns one
// (TSynchronize::FReport), empties it when it starts and fills it as the
// reconciliations go; the windowed program shows it behind the final box,
// quillo-sync-cli prints it and writes it as JSON.
//
// How the reconciliations report:
// - every record they create, change or delete on one side:
//     Created / Changed / Deleted (side, kind, name)
//   where the side is the ledger that changed (kDesktop: the book;
//   kHandheld: the staging tables, so the new handheld file) and the name is
//   the account's or category's name or the transaction's description;
// - a handheld transaction the run could not take over (no category pair,
//   unknown security, a save the desktop refused), which is tried again at
//   every later run: Skip(handheld ID, why);
// - a pair whose two sides both changed since the last successful run, when
//   the later one overwrites the other: ChangedOnBothSides tells whether
//   the two update times make it one, RecordConflict keeps both versions and
//   the winner.
class SyncReport {
 public:
  // Why a handheld transaction was not taken over (Skip): its category has
  // no desktop pair; its security (the code follows) is not in the book; the
  // book refused to save it.
  static constexpr const char* kNoCategoryPair = "没有对应的收支分类";
  static constexpr const char* kUnknownSecurity = "账簿中没有这只证券：";
  static constexpr const char* kSaveRefused = "账簿不接受这笔交易记录";

  enum class Side { kDesktop, kHandheld };
  enum class Kind { kAccounts, kCategories, kTransactions };

  // Names kept per side and kind; the counts go on beyond them.
  static constexpr std::size_t kMaxNames = 50;

  struct Counts {
    int created = 0;
    int changed = 0;
    int deleted = 0;
    std::vector<std::string> names;  // at most kMaxNames, in the order recorded

    int Total() const { return created + changed + deleted; }
    bool operator==(const Counts&) const = default;
  };

  struct Skipped {
    std::int32_t handheld_id = 0;
    std::string why;
    bool operator==(const Skipped&) const = default;
  };

  // One side of a transaction as the user knows it: its date, its amount as
  // that side shows it, its description.
  struct TxVersion {
    TDateTime date = 0;
    double amount = 0;
    std::string description;
    bool operator==(const TxVersion&) const = default;
  };

  struct Conflict {
    TxVersion desktop;
    TxVersion handheld;
    Side winner = Side::kDesktop;
    bool operator==(const Conflict&) const = default;
  };

  // Forgets everything recorded, the time of the last successful run too.
  void Clear();

  void Created(Side side, Kind kind, const std::string& name);
  void Changed(Side side, Kind kind, const std::string& name);
  void Deleted(Side side, Kind kind, const std::string& name);

  // The name a transaction goes under: its description, or its date when it
  // has none.
  static std::string TransactionName(const std::string& description, TDateTime date);

  // The number of pairs the run dropped because the handheld ledger is
  // another one than the pairs belong to.
  void SetPairsReset(std::size_t pairs) { pairs_reset_ = pairs; }

  void Skip(std::int32_t handheld_id, const std::string& why);

  // The time of the last successful run on this book and handheld ledger;
  // none on the first run (no pair can then have changed on both sides).
  void SetLastRunTime(std::optional<TDateTime> time) { last_run_ = time; }
  std::optional<TDateTime> LastRunTime() const { return last_run_; }
  // True when both update times are later than the last successful run, at
  // whole seconds as update times are compared.
  bool ChangedOnBothSides(TDateTime desktop_update, TDateTime handheld_update) const;
  void RecordConflict(const TxVersion& desktop, const TxVersion& handheld, Side winner);

  const Counts& Of(Side side, Kind kind) const;
  std::size_t PairsReset() const { return pairs_reset_; }
  const std::vector<Skipped>& SkippedRows() const { return skipped_; }
  const std::vector<Conflict>& Conflicts() const { return conflicts_; }
  // True when the run changed nothing, reset nothing, skipped nothing and met
  // no conflict.
  bool NothingToReport() const;

  // The report as JSON:
  //   {"desktop": {"accounts": C, "categories": C, "transactions": C},
  //    "handheld": {...}, "pairsReset": n,
  //    "skipped": [{"handheldId": id, "why": text}],
  //    "conflicts": [{"desktop": V, "handheld": V, "winner": "desktop"|"handheld"}]}
  // with C = {"created": n, "changed": n, "deleted": n, "names": [...]} and
  // V = {"date": "YYYY-MM-DD", "amount": n, "description": text}.
  std::string ToJson() const;

  // The report as a plain list, one entry per line, for people: the counts
  // of each side and kind that changed (with the names), the pairs reset,
  // each skipped row and each conflict; one line saying nothing changed when
  // there is nothing to report.
  std::vector<std::string> Lines() const;

 private:
  Counts& At(Side side, Kind kind);
  void AddName(Counts& counts, const std::string& name);

  std::array<std::array<Counts, 3>, 2> counts_{};
  std::size_t pairs_reset_ = 0;
  std::vector<Skipped> skipped_;
  std::vector<Conflict> conflicts_;
  std::optional<TDateTime> last_run_;
};

}  // namespace quillo
