/*
 * Accumulates one run's change report and renders it as indented JSON or as lines of text for the
 * user. Counts live in a two-by-three grid indexed by the Side and Kind enum values, each cell
 * holding created, changed and deleted tallies and a capped list of names. Skipped rows and
 * conflicts are kept in the order they were recorded. Both renderers walk kSides and kKinds in the
 * same order, desktop before handheld and accounts, categories, transactions, so the JSON keys and
 * the text lines come out in that order.
 */
#include "sync/sync_report.h"

#include <nlohmann/json.hpp>

#include "platform/format.h"
#include "sync/update_time_rule.h"

namespace quillo {
namespace {

using Json = nlohmann::ordered_json;

constexpr SyncReport::Side kSides[] = {SyncReport::Side::kDesktop, SyncReport::Side::kHandheld};
constexpr SyncReport::Kind kKinds[] = {SyncReport::Kind::kAccounts, SyncReport::Kind::kCategories,
                                       SyncReport::Kind::kTransactions};

const char* SideKey(SyncReport::Side side) {
  return side == SyncReport::Side::kDesktop ? "desktop" : "handheld";
}

const char* SideText(SyncReport::Side side) {
  return side == SyncReport::Side::kDesktop ? "账簿" : "PDA";
}

const char* KindKey(SyncReport::Kind kind) {
  switch (kind) {
    case SyncReport::Kind::kAccounts:
      return "accounts";
    case SyncReport::Kind::kCategories:
      return "categories";
    // kTransactions falls to this default.
    default:
      return "transactions";
  }
}

const char* KindText(SyncReport::Kind kind) {
  switch (kind) {
    case SyncReport::Kind::kAccounts:
      return "账户";
    case SyncReport::Kind::kCategories:
      return "收支分类";
    default:
      return "交易记录";
  }
}

Json VersionJson(const SyncReport::TxVersion& version) {
  return {{"date", FormatDateText(version.date)},
          {"amount", version.amount},
          {"description", version.description}};
}

std::string VersionText(const SyncReport::TxVersion& version) {
  return Format("%s %g '%s'", {FormatDateText(version.date), version.amount, version.description});
}

}  // namespace

void SyncReport::Clear() {
  *this = SyncReport();
}

SyncReport::Counts& SyncReport::At(Side side, Kind kind) {
  // The enum values index the grid directly: Side::kHandheld with Kind::kCategories is
  // counts_[1][1].
  return counts_[static_cast<std::size_t>(side)][static_cast<std::size_t>(kind)];
}

const SyncReport::Counts& SyncReport::Of(Side side, Kind kind) const {
  return counts_[static_cast<std::size_t>(side)][static_cast<std::size_t>(kind)];
}

void SyncReport::AddName(Counts& counts, const std::string& name) {
  // Names past kMaxNames are dropped but the counts still rise: 60 creations keep 50 names and
  // count 60.
  if (counts.names.size() < kMaxNames) counts.names.push_back(name);
}

void SyncReport::Created(Side side, Kind kind, const std::string& name) {
  Counts& counts = At(side, kind);
  ++counts.created;
  AddName(counts, name);
}

void SyncReport::Changed(Side side, Kind kind, const std::string& name) {
  Counts& counts = At(side, kind);
  ++counts.changed;
  AddName(counts, name);
}

void SyncReport::Deleted(Side side, Kind kind, const std::string& name) {
  Counts& counts = At(side, kind);
  ++counts.deleted;
  AddName(counts, name);
}

std::string SyncReport::TransactionName(const std::string& description, TDateTime date) {
  return description.empty() ? FormatDateText(date) : description;
}

void SyncReport::Skip(std::int32_t handheld_id, const std::string& why) {
  skipped_.push_back({handheld_id, why});
}

bool SyncReport::ChangedOnBothSides(TDateTime desktop_update, TDateTime handheld_update) const {
  // Without a last run time (a first run, or pairs just reset) nothing counts as changed on both
  // sides.
  if (!last_run_) return false;
  const std::int64_t run = UpdateTimeSeconds(*last_run_);
  // Strictly later, in whole seconds: an update in the same second as the stored run time is not
  // counted.
  return UpdateTimeSeconds(desktop_update) > run && UpdateTimeSeconds(handheld_update) > run;
}

void SyncReport::RecordConflict(const TxVersion& desktop, const TxVersion& handheld, Side winner) {
  conflicts_.push_back({desktop, handheld, winner});
}

bool SyncReport::NothingToReport() const {
  for (Side side : kSides) {
    for (Kind kind : kKinds) {
      if (Of(side, kind).Total() != 0) return false;
    }
  }
  return pairs_reset_ == 0 && skipped_.empty() && conflicts_.empty();
}

std::string SyncReport::ToJson() const {
  Json report;
  for (Side side : kSides) {
    Json& of_side = report[SideKey(side)];
    of_side = Json::object();
    for (Kind kind : kKinds) {
      const Counts& counts = Of(side, kind);
      of_side[KindKey(kind)] = {{"created", counts.created},
                                {"changed", counts.changed},
                                {"deleted", counts.deleted},
                                {"names", counts.names}};
    }
  }
  report["pairsReset"] = pairs_reset_;
  // Set as arrays first, so that with nothing recorded the key still appears as an empty array.
  report["skipped"] = Json::array();
  for (const Skipped& row : skipped_) {
    report["skipped"].push_back({{"handheldId", row.handheld_id}, {"why", row.why}});
  }
  report["conflicts"] = Json::array();
  for (const Conflict& conflict : conflicts_) {
    report["conflicts"].push_back({{"desktop", VersionJson(conflict.desktop)},
                                   {"handheld", VersionJson(conflict.handheld)},
                                   {"winner", SideKey(conflict.winner)}});
  }
  // Indented by two spaces; ordered_json keeps the keys in insertion order.
  return report.dump(2);
}

std::vector<std::string> SyncReport::Lines() const {
  std::vector<std::string> lines;
  if (NothingToReport()) {
    // An empty report still yields one line, so a caller always has something to show.
    lines.emplace_back("没有需要同步的修改");
    return lines;
  }
  for (Side side : kSides) {
    for (Kind kind : kKinds) {
      const Counts& counts = Of(side, kind);
      // A side and kind with nothing recorded produces no line.
      if (counts.Total() == 0) continue;
      std::string line =
          Format("%s中的%s：新增 %d，修改 %d，删除 %d",
                 {SideText(side), KindText(kind), counts.created, counts.changed, counts.deleted});
      if (!counts.names.empty()) {
        std::string names;
        for (const std::string& name : counts.names) {
          if (!names.empty()) names += "、";
          names += name;
        }
        // The suffix marks names cut off by kMaxNames: a total of 60 with 50 names gets it, while
        // 3 changes with 3 names do not.
        if (static_cast<std::size_t>(counts.Total()) > counts.names.size()) names += " 等";
        line += "（" + names + "）";
      }
      lines.push_back(line);
    }
  }
  if (pairs_reset_ != 0) {
    lines.push_back(Format("PDA数据已不是上次同步的数据，清除了 %d 个配对",
                           {static_cast<long long>(pairs_reset_)}));
  }
  for (const Skipped& row : skipped_) {
    lines.push_back(Format("PDA交易记录 %d 未能同步到账簿：%s", {row.handheld_id, row.why}));
  }
  for (const Conflict& conflict : conflicts_) {
    lines.push_back(Format("两边都修改过的交易记录，以%s为准：账簿 %s，PDA %s",
                           {SideText(conflict.winner), VersionText(conflict.desktop),
                            VersionText(conflict.handheld)}));
  }
  return lines;
}

}  // namespace quillo
