/*
 * Tests the sync stamp held as text in SynSettings row 1, the last run time held in row 3, and
 * ResetMappingsOnStampChange. That function empties SynCate, SynAcct and SynTrans when the
 * handheld's stamp no longer matches the stored one. ReadSyncStamp gives -1 for a missing row and
 * 0 for text that is no number, while ReadLastRunTime gives none in both cases. Writing either
 * value updates its row in place, and neither write touches the other row.
 */
#include "sync/sync_stamp.h"

#include <gtest/gtest.h>

#include "handheld/staging_book.h"

namespace quillo {
namespace {

using test::StagingBook;

// StoredText returns row 1's Content exactly as stored, to check the written text format.
std::string StoredText(StagingBook&) {
  TLfQuery q;
  return q.LookupString("select * from SynSettings where ID=1", "Content");
}

TEST(SyncStamp, MissingRowThenInsertThenUpdate) {
  StagingBook book;
  TLfQuery q;
  EXPECT_EQ(ReadSyncStamp(q), -1);
  WriteSyncStamp(q, 2.5);  // noon on 1 January 1900
  EXPECT_EQ(StoredText(book), "2.5");
  EXPECT_EQ(ReadSyncStamp(q), 2.5);
  WriteSyncStamp(q, 45678.123456789012);
  EXPECT_EQ(book.Count("SynSettings"), 1);
  // The stamp is written with 15 significant digits, so 45678.123456789012 becomes
  // "45678.123456789". The second write updates row 1 instead of adding a row.
  EXPECT_EQ(StoredText(book), "45678.123456789");
}

TEST(SyncStamp, StoredStampReadsBackWithinTheTolerance) {
  StagingBook book;
  TLfQuery q;
  const TDateTime stamp = *EncodeDateTime({2024, 5, 6, 7, 8, 9, 123});
  WriteSyncStamp(q, stamp);
  // The stored text drops digits, so the read-back is compared through SameSyncStamp's tolerance
  // rather than for equality.
  EXPECT_TRUE(SameSyncStamp(ReadSyncStamp(q), stamp));
}

TEST(SyncStamp, TextThatIsNotANumberReadsAsZero) {
  StagingBook book;
  book.Exec("insert into SynSettings(ID,Content) values(1,\"abc\")");
  TLfQuery q;
  EXPECT_EQ(ReadSyncStamp(q), 0);
}

// The last run's time lives in row 3, beside the stamp, which it leaves alone.
TEST(SyncStamp, LastRunTimeBesideTheStamp) {
  StagingBook book;
  TLfQuery q;
  EXPECT_EQ(ReadLastRunTime(q), std::nullopt);
  WriteSyncStamp(q, 2.5);
  const TDateTime first = *EncodeDateTime({2026, 12, 1, 20, 15, 30, 0});
  WriteLastRunTime(q, first);
  EXPECT_EQ(book.Count("SynSettings"), 2);
  ASSERT_TRUE(ReadLastRunTime(q).has_value());
  // A tolerance of 1e-9 days, under 0.1 ms, absorbs rounding in the stored text.
  EXPECT_NEAR(*ReadLastRunTime(q), first, 1e-9);
  // Rewriting updates row 3 in place, since the row count stays at two, and leaves row 1's stamp
  // and text unchanged.
  WriteLastRunTime(q, first + 1);
  EXPECT_EQ(book.Count("SynSettings"), 2);
  EXPECT_NEAR(*ReadLastRunTime(q), first + 1, 1e-9);
  EXPECT_EQ(ReadSyncStamp(q), 2.5);
  EXPECT_EQ(StoredText(book), "2.5");
}

TEST(SyncStamp, LastRunTimeThatIsNoNumberIsNone) {
  StagingBook book;
  book.Exec("insert into SynSettings(ID,Content) values(3,\"abc\")");
  TLfQuery q;
  EXPECT_EQ(ReadLastRunTime(q), std::nullopt);
}

// Fills the three mapping tables with one pair each.
void FillMappings(StagingBook& book) {
  book.Exec("insert into SynCate(PDAID,DesktopID) values(1,2)");
  book.Exec("insert into SynAcct(PDAID,DesktopID,AcctType) values(1,2,1)");
  book.Exec("insert into SynTrans(PDAID,DesktopID) values(1,2)");
}

TEST(SyncStamp, ResetRule) {
  // kMs is one millisecond as a fraction of a TDateTime day.
  constexpr double kMs = 1.0 / 86400000.0;
  const double stored = 45678.5;
  // Traced rule: stamps half a millisecond apart match, while one millisecond or a day apart
  // reset. Version 0x12345678 skips the check, and a missing row means nothing to compare. Text
  // that is no number reads as 0, so only a nonzero handheld stamp resets.
  const struct {
    const char* what;
    std::uint32_t version;
    const char* content;  // nullptr: no row
    double handheld;
    bool emptied;
  } cases[] = {
      {"same stamp", 0x12345679, "45678.5", stored, false},
      {"half a millisecond apart", 0x12345679, "45678.5", stored + 0.5 * kMs, false},
      {"one millisecond apart", 0x12345679, "45678.5", stored + 1.0 * kMs, true},
      {"earlier by a day", 0x12345679, "45678.5", stored - 1, true},
      {"oldest format carries no stamp", 0x12345678, "45678.5", stored + 1, false},
      {"no stored stamp", 0xFFFFFFFF, nullptr, stored + 1, false},
      {"stored text is no number", 0x12345679, "abc", stored, true},
      {"stored text is no number, handheld stamp 0", 0x12345679, "abc", 0, false},
  };
  for (const auto& c : cases) {
    StagingBook book;
    FillMappings(book);
    if (c.content) {
      book.Exec(std::string("insert into SynSettings(ID,Content) values(1,\"") + c.content + "\")");
    }
    TLfQuery q;
    // 99 is a sentinel. dropped must change only when the tables are emptied, and then it holds
    // the three pairs removed.
    std::size_t dropped = 99;
    EXPECT_EQ(ResetMappingsOnStampChange(q, c.version, c.handheld, &dropped), c.emptied) << c.what;
    // One pair in each table went, or the count was left alone.
    EXPECT_EQ(dropped, c.emptied ? 3u : 99u) << c.what;
    const int expected = c.emptied ? 0 : 1;
    EXPECT_EQ(book.Count("SynCate"), expected) << c.what;
    EXPECT_EQ(book.Count("SynAcct"), expected) << c.what;
    EXPECT_EQ(book.Count("SynTrans"), expected) << c.what;
    // The reset never adds to or removes rows from SynSettings itself.
    EXPECT_EQ(book.Count("SynSettings"), c.content ? 1 : 0) << c.what;
  }
}

}  // namespace
}  // namespace quillo
