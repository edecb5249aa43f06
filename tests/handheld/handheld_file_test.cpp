/*
 * Checks the binary handheld file format end to end. WriteHandheldBytes lays records out after a
 * 208-byte header and fills the section descriptors of the HeaderImage it is given, and
 * ReadHandheldRecords walks those descriptors back into HandheldRecords. Round-trip tests compare
 * whole record sets, and layout tests read single fields at fixed byte offsets with the
 * little-endian getters. Patch tests change the header or the bytes after writing to check which
 * inputs read as kNotValid, kBadValue or still kOk. The HeaderImage tests pin the header's field
 * offsets and its password rule on their own.
 */
#include "handheld/handheld_file.h"

#include <gtest/gtest.h>

#include "handheld/little_endian.h"

namespace quillo {
namespace {

// The result of EncodeDateTime is dereferenced without a check, so only valid calendar values may
// be passed; the defaults make At(y, mo, d) midnight of that day.
TDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  return *EncodeDateTime({y, mo, d, h, mi, s, ms});
}

// The header is taken by reference because the writer fills its descriptors and offsets, and later
// tests read those back from it. A failed write records a test failure carrying the writer's error
// text.
std::string Write(HeaderImage& header, const HandheldRecords& records,
                  const FileLayout& layout = {}) {
  std::string out, error;
  EXPECT_TRUE(WriteHandheldBytes(header, records, layout, out, error)) << error;
  return out;
}

// The header is parsed from the file's own first bytes, unlike the patch tests, which hand the
// reader a separately edited HeaderImage.
FileReadResult Read(const std::string& file, HandheldRecords& out) {
  return ReadHandheldRecords(file, HeaderImage(file), out);
}

const std::uint8_t* Bytes(const std::string& s, std::size_t pos) {
  return reinterpret_cast<const std::uint8_t*>(s.data()) + pos;
}

// One record of every kind, with text at and beyond the field widths,
// surrogate pairs, negative and fractional numbers and dates with
// milliseconds.
HandheldRecords Sample() {
  HandheldRecords r;
  r.rates = {{7, "活期利率", 0.0072}, {-1, std::string(24, 'r'), -1.5}};
  // Category IDs carry a word in each half: 5<<16 has a low half of 0 and (5<<16)+3 a low half of
  // 3, as CategoryWordIds checks.
  r.categories = {{5 << 16, "食品", 1}, {(5 << 16) + 3, "早餐😀", 0}};
  r.prices = {{"600036", "招商银行", 12.34567}};
  r.stockRates = {{"默认", 0.001, 0.002, 0.003, 0.004, 5}};
  r.accounts = {{3, "现金", "6225 8888", "招商银行深圳分行", "95555", "1234", 4, -12.5}};
  TransactionRecord t;
  // ID and pType sit at the top of 16 bits and cate near the top of 32, and the 40-character
  // description fills its field.
  t.id = 65535;
  t.tDate = At(2005, 3, 4, 15, 30, 12, 500);
  t.updateTime = At(2005, 3, 4, 16, 0, 0, 750);
  t.acct1 = 3;
  t.acct2 = -2;
  t.cate = 0x7FFF0001;
  t.sum1 = 1e15;
  t.sum2 = -0.0001;
  t.secuCode = "600036";
  t.price = 9.99;
  t.quantity = -300;
  t.commission = 5;
  t.fee = 1.25;
  t.profit = -7;
  t.pType = 65535;
  t.tType = 2;
  t.description = std::string(40, 'd');
  r.transactions = {t};
  // Schedule 2 uses date-time 0 and an empty note, and schedule 3 uses a leap day and a note with
  // a surrogate pair, so the note area holds 4+1, 1 and 4+1, that is 11 UTF-16 units.
  r.schedules = {{1, At(2024, 1, 1), At(2024, 12, 31), At(2023, 12, 1), 1, 2, 3, "每月还款"},
                 {2, At(1899, 12, 30), At(1899, 12, 30), At(1899, 12, 30), 0, 0, 0, ""},
                 {3, At(2024, 2, 29), At(2024, 3, 1), At(2024, 2, 1), 65535, 0, 1, "a😀b"}};
  return r;
}

TEST(HandheldFile, WrittenRecordsReadBackIdentically) {
  HeaderImage header;
  // Any version value works, because the writer copies the header fields it does not lay out.
  header.SetVersion(0x12345679);
  const HandheldRecords records = Sample();
  const std::string file = Write(header, records);
  HandheldRecords back;
  ASSERT_EQ(Read(file, back).status, FileReadStatus::kOk);
  // Whole-structure equality also shows that text written at full field width comes back without a
  // terminator.
  EXPECT_EQ(back, records);
}

TEST(HandheldFile, RecordFieldsLieWhereTheLayoutSays) {
  HeaderImage header;
  HandheldRecords records;
  records.transactions = Sample().transactions;
  records.accounts = Sample().accounts;
  const std::string file = Write(header, records);
  // Accounts come before transactions in section order, so with the default layout the account
  // record starts right after the 208-byte header.
  const std::size_t acct = 208;
  EXPECT_EQ(GetI32(Bytes(file, acct)), 3);
  // Text is stored as UTF-16 units. The 24-unit name takes bytes 4 to 51, so acctNo starts at 52,
  // institution at 100, the 16-unit phone at 148 and the 8-unit password at 180.
  EXPECT_EQ(GetU16(Bytes(file, acct + 4)), u'现');
  EXPECT_EQ(GetU16(Bytes(file, acct + 52)), u'6');
  EXPECT_EQ(GetU16(Bytes(file, acct + 100)), u'招');
  EXPECT_EQ(GetU16(Bytes(file, acct + 148)), u'9');
  EXPECT_EQ(GetU16(Bytes(file, acct + 180)), u'1');
  // Type is a 16-bit word at 196. Bytes 198 and 199 are skipped, so the balance double sits at 200
  // and the record ends at 208.
  EXPECT_EQ(GetU16(Bytes(file, acct + 196)), 4);
  EXPECT_EQ(GetF64(Bytes(file, acct + 200)), -12.5);
  // The transaction record follows the single 208-byte account record.
  const std::size_t t = 208 + 208;
  EXPECT_EQ(GetI32(Bytes(file, t)), 65535);
  // Each date is eight 16-bit fields. tDate takes bytes 4 to 19 with its milliseconds last, at 18,
  // and UpdateTime takes bytes 20 to 35.
  EXPECT_EQ(GetU16(Bytes(file, t + 4)), 2005);  // tDate.year
  EXPECT_EQ(GetU16(Bytes(file, t + 18)), 500);  // tDate.milliseconds
  EXPECT_EQ(GetU16(Bytes(file, t + 34)), 750);  // UpdateTime.milliseconds
  EXPECT_EQ(GetI32(Bytes(file, t + 36)), 3);
  EXPECT_EQ(GetI32(Bytes(file, t + 40)), -2);
  EXPECT_EQ(GetI32(Bytes(file, t + 44)), 0x7FFF0001);
  EXPECT_EQ(GetF64(Bytes(file, t + 48)), 1e15);
  EXPECT_EQ(GetF64(Bytes(file, t + 56)), -0.0001);
  EXPECT_EQ(GetU16(Bytes(file, t + 64)), u'6');
  EXPECT_EQ(GetF64(Bytes(file, t + 80)), 9.99);
  // Quantity is a signed 32-bit value at 88. The next four bytes are skipped, so commission starts
  // at 96, after the 8-unit secuCode at 64 and the price at 80.
  EXPECT_EQ(GetI32(Bytes(file, t + 88)), -300);
  EXPECT_EQ(GetF64(Bytes(file, t + 96)), 5);
  EXPECT_EQ(GetF64(Bytes(file, t + 104)), 1.25);
  EXPECT_EQ(GetF64(Bytes(file, t + 112)), -7);
  EXPECT_EQ(GetU16(Bytes(file, t + 120)), 65535);
  EXPECT_EQ(GetU16(Bytes(file, t + 122)), 2);
  // The description field runs 40 units, bytes 124 to 203, so the 40 'd's fill it exactly.
  EXPECT_EQ(GetU16(Bytes(file, t + 124)), u'd');
  EXPECT_EQ(GetU16(Bytes(file, t + 124 + 78)), u'd');  // full field, no terminator
  EXPECT_EQ(GetU32(Bytes(file, t + 204)), 0u);         // padding
}

TEST(HandheldFile, DescriptorsOfTheExampleLayout) {
  HandheldRecords r;
  r.rates.resize(3);
  r.categories.resize(10);
  r.stockRates.resize(2);
  r.accounts.resize(4);
  r.transactions.resize(100);
  r.schedules.resize(1);
  HeaderImage header;
  const std::string file = Write(header, r);
  const HeaderImage written(file);
  // Offsets count from the data start, and each equals the previous offset plus recordSize times
  // recordCount. Rates end at 3*64=192 and categories at 192+10*68=872. Empty prices stay at 872,
  // stock rates end at 872+2*88=1048, accounts at 1048+4*208=1880 and transactions at
  // 1880+100*208=22680.
  const SectionDescriptor expected[] = {{0, 64, 3, 0},    {192, 68, 10, 0},  {872, 48, 0, 0},
                                        {872, 88, 2, 0},  {1048, 208, 4, 0}, {1880, 208, 100, 0},
                                        {22680, 68, 1, 0}};
  for (Section s : kAllSections) {
    EXPECT_EQ(written.Descriptor(s), expected[SectionIndex(s)]) << SectionIndex(s);
  }
  EXPECT_EQ(written.DataStart(), 208);
  // The note area follows the last schedule; the one empty note is its
  // terminator.
  EXPECT_EQ(written.NoteAreaOffset(), 22680u + 68);
  // 22748 is the end of the single 68-byte schedule, and the 2 extra bytes are its empty note's
  // terminator.
  EXPECT_EQ(file.size(), 208u + 22748 + 2);
}

TEST(HandheldFile, EmptyFileIsTheHeaderAlone) {
  HeaderImage header;
  const std::string file = Write(header, {});
  EXPECT_EQ(file.size(), 208u);
  for (Section s : kAllSections) {
    // With no records every offset and count is 0, while recordSize still gives each section's
    // fixed size.
    EXPECT_EQ(header.Descriptor(s).offset, 0u);
    EXPECT_EQ(header.Descriptor(s).recordCount, 0);
    EXPECT_EQ(header.Descriptor(s).recordSize, RecordSizeOf(s));
  }
  HandheldRecords back;
  EXPECT_EQ(Read(file, back).status, FileReadStatus::kOk);
  EXPECT_EQ(back, HandheldRecords{});
}

TEST(HandheldFile, WriterKeepsTheHeaderBytesItDoesNotLayOut) {
  HeaderImage header;
  header.SetVersion(0xFFFFFFFF);
  header.SetSyncStamp({2024, 5, 6, 1, 7, 8, 9, 123});
  // Every reserved byte is distinct and nonzero, so a shifted or zeroed copy would not compare
  // equal.
  std::array<std::uint8_t, kReservedSize> reserved;
  for (std::size_t i = 0; i < reserved.size(); ++i) reserved[i] = static_cast<std::uint8_t>(i + 1);
  header.SetReserved(reserved);
  header.SetPassword(u"secret");
  // The writer replaces this descriptor's offset, size and count, but the expected value below
  // shows that it keeps lastId 77.
  header.SetDescriptor(Section::kPrices, {999, 1, 2, 77});
  const HeaderImage before = header;
  const std::string file = Write(header, {});
  const HeaderImage written(file);
  EXPECT_EQ(written.Version(), 0xFFFFFFFF);
  EXPECT_EQ(written.SyncStamp(), before.SyncStamp());
  EXPECT_EQ(written.Reserved(), reserved);
  EXPECT_EQ(written.PasswordUnits(), u"secret");
  EXPECT_EQ(written.Descriptor(Section::kPrices), (SectionDescriptor{0, 48, 0, 77}));
  // Bytes 22 up to the first descriptor at 120 must pass through unchanged, whatever they hold.
  EXPECT_TRUE(std::equal(file.begin() + 22, file.begin() + 120, before.Raw().begin() + 22));
}

TEST(HandheldFile, NotesCountUtf16UnitsWithStoredTerminators) {
  HandheldRecords r = Sample();
  HeaderImage header;
  const std::string file = Write(header, r);
  // Descriptor offsets are relative to the data start, hence the added 208.
  const std::size_t sched = 208 + header.Descriptor(Section::kSchedules).offset;
  // "每月还款": 4 units + terminator; "": terminator; "a😀b": 4 units + terminator.
  EXPECT_EQ(GetU32(Bytes(file, sched + 60)), 0u);
  EXPECT_EQ(GetU16(Bytes(file, sched + 64)), 5);
  EXPECT_EQ(GetU32(Bytes(file, sched + 68 + 60)), 5u);
  EXPECT_EQ(GetU16(Bytes(file, sched + 68 + 64)), 1);
  EXPECT_EQ(GetU32(Bytes(file, sched + 136 + 60)), 6u);
  EXPECT_EQ(GetU16(Bytes(file, sched + 136 + 64)), 5);
  const std::size_t notes = 208 + header.NoteAreaOffset();
  EXPECT_EQ(notes, sched + 3 * 68);
  // The note area is the last part of the file: 11 units of 2 bytes.
  EXPECT_EQ(file.size(), notes + 2 * 11);
  EXPECT_EQ(GetU16(Bytes(file, notes)), u'每');
  // Unit 4 of the first note, at byte 8, is its terminator. The third note starts at unit 6, byte
  // 12, and its emoji begins with a high surrogate at byte 14.
  EXPECT_EQ(GetU16(Bytes(file, notes + 8)), 0);
  EXPECT_EQ(GetU16(Bytes(file, notes + 12)), u'a');
  EXPECT_EQ(GetU16(Bytes(file, notes + 14)), 0xD83D);
}

TEST(HandheldFile, LongNotesAreCutTo1024Units) {
  HandheldRecords r;
  // 1023 'n's plus a two-unit surrogate pair make 1025 units, one more than the limit.
  r.schedules = {{1, 0, 0, 0, 0, 0, 0, std::string(1023, 'n') + "😀"}};
  HeaderImage header;
  const std::string file = Write(header, r);
  HandheldRecords back;
  ASSERT_EQ(Read(file, back).status, FileReadStatus::kOk);
  // The pair would end at unit 1025: it is dropped whole.
  EXPECT_EQ(back.schedules[0].note, std::string(1023, 'n'));
}

TEST(HandheldFile, ReadsSectionsAtTheirDescribedPositions) {
  // A data start after the header, a gap before the note area and a schedule
  // section more than 65535 bytes after the data start.
  HandheldRecords r = Sample();
  // 400 transactions of 208 bytes push the schedules 83200 bytes past the data start, which a
  // 16-bit offset could not reach.
  r.transactions.assign(400, r.transactions[0]);
  for (std::size_t i = 0; i < r.transactions.size(); ++i) {
    r.transactions[i].id = static_cast<std::int32_t>(i + 1);
  }
  HeaderImage header;
  FileLayout layout;
  // Both layout values move sections away from their packed positions, so the reader has to follow
  // the descriptors rather than recompute them.
  layout.dataStart = 300;
  layout.noteAreaOffset = 100000;
  const std::string file = Write(header, r, layout);
  EXPECT_GT(header.Descriptor(Section::kSchedules).offset, 65535u);
  HandheldRecords back;
  ASSERT_EQ(Read(file, back).status, FileReadStatus::kOk);
  EXPECT_EQ(back, r);
}

TEST(HandheldFile, WrongRecordSizeIsNotValid) {
  for (Section s : kAllSections) {
    HeaderImage header;
    std::string file = Write(header, {});
    auto d = header.Descriptor(s);
    // Each pass changes one section's record size by 4 bytes, so that section alone differs from
    // what the reader expects.
    d.recordSize = s == Section::kSchedules ? 72 : d.recordSize + 4;
    header.SetDescriptor(s, d);
    // The header is copied back into the file's first kHeaderSize bytes because Read parses the
    // header from the file.
    file.replace(0, kHeaderSize, reinterpret_cast<const char*>(header.Raw().data()), kHeaderSize);
    HandheldRecords back;
    EXPECT_EQ(Read(file, back).status, FileReadStatus::kNotValid) << SectionIndex(s);
  }
}

// A file whose header is patched after writing, to describe what no writer
// would produce.
struct Patch {
  const char* what;
  // May edit the header, the bytes or both; the loop then copies the header into the bytes and
  // also passes it to the reader.
  void (*apply)(HeaderImage&, std::string&);
};

TEST(HandheldFile, SectionsAndNotesOutsideTheFileAreNotValid) {
  const Patch patches[] = {
      {"file ends inside the last schedule",
       [](HeaderImage&, std::string& f) { f.resize(208 + 3 * 68 + 2 - 1); }},
      {"file ends inside the first rate",
       [](HeaderImage& h, std::string& f) { f.resize(h.DataStart() + 10); }},
      {"transaction offset at the end of the 32-bit range",
       [](HeaderImage& h, std::string&) {
         auto d = h.Descriptor(Section::kTransactions);
         // An offset at the top of the 32-bit range must still be refused, since adding the
         // 208-byte record would pass 2^32.
         d.offset = 0xFFFFFFFF;
         h.SetDescriptor(Section::kTransactions, d);
       }},
      {"count larger than the file holds",
       [](HeaderImage& h, std::string&) {
         auto d = h.Descriptor(Section::kAccounts);
         // 0xFFFF accounts of 208 bytes would need 13631280 bytes, far past the file's end.
         d.recordCount = 0xFFFF;
         h.SetDescriptor(Section::kAccounts, d);
       }},
      {"data start past the end", [](HeaderImage& h, std::string&) { h.SetDataStart(0xFFFF); }},
      {"note area past the end",
       [](HeaderImage& h, std::string&) { h.SetNoteAreaOffset(0xFFFFFFF0); }},
      {"note offset past the end",
       [](HeaderImage&, std::string& f) {
         // This locates the first of Sample's three schedule records from the end, behind 22 bytes
         // of notes, and sets its 32-bit note offset.
         const std::size_t sched = f.size() - 2 * 11 - 3 * 68;
         PutU32(reinterpret_cast<std::uint8_t*>(f.data()) + sched + 60, 0xFFFFFFFF);
       }},
  };
  for (const auto& p : patches) {
    HeaderImage header;
    std::string file = Write(header, Sample());
    HeaderImage patched(file);
    p.apply(patched, file);
    // The same patched header goes into the bytes and to the reader as its argument.
    file.replace(0, kHeaderSize, reinterpret_cast<const char*>(patched.Raw().data()), kHeaderSize);
    HandheldRecords back;
    EXPECT_EQ(ReadHandheldRecords(file, patched, back).status, FileReadStatus::kNotValid) << p.what;
  }
}

// A note runs to its terminator, at most 1025 units and at most to the file's
// end, whatever its NoteLength says: another writer may count it in code-page
// bytes or leave it 0.
struct NoteCase {
  const char* what;
  void (*apply)(std::string& file);
  // The three notes expected after the patch, in schedule order.
  std::vector<std::string> notes;
};

// The schedule records of Sample()'s file: three, before 11 note units.
std::uint8_t* Schedule(std::string& file, int index) {
  // Counts back from the end of the file: 22 bytes of notes, then three 68-byte records.
  return reinterpret_cast<std::uint8_t*>(file.data()) + file.size() - 2 * 11 - 3 * 68 + 68 * index;
}

TEST(HandheldFile, NotesAreReadToTheirTerminatorWhateverTheirLength) {
  // The reader ignores the stored length, so every case still yields Sample's notes unless the
  // offset moves. A cut or missing last terminator ends that note at the end of the file. An
  // offset of 11 lands just past the 11 note units, so the third note reads empty.
  const NoteCase cases[] = {
      {"length counted in code-page bytes",
       [](std::string& f) { PutU16(Schedule(f, 0) + 64, 9); },
       {"每月还款", "", "a😀b"}},
      {"length 0", [](std::string& f) { PutU16(Schedule(f, 0) + 64, 0); }, {"每月还款", "", "a😀b"}},
      {"length shorter than the note",
       [](std::string& f) { PutU16(Schedule(f, 2) + 64, 2); },
       {"每月还款", "", "a😀b"}},
      {"length past the end",
       [](std::string& f) { PutU16(Schedule(f, 2) + 64, 7); },
       {"每月还款", "", "a😀b"}},
      {"file ends inside the last terminator",
       [](std::string& f) { f.resize(f.size() - 1); },
       {"每月还款", "", "a😀b"}},
      {"file ends where the last terminator would be",
       [](std::string& f) { f.resize(f.size() - 2); },
       {"每月还款", "", "a😀b"}},
      {"last note starts at the file's end",
       [](std::string& f) { PutU32(Schedule(f, 2) + 60, 11); },
       {"每月还款", "", ""}},
  };
  for (const NoteCase& c : cases) {
    HeaderImage header;
    std::string file = Write(header, Sample());
    c.apply(file);
    HandheldRecords back;
    // None of these files is refused; only the note text is checked.
    ASSERT_EQ(Read(file, back).status, FileReadStatus::kOk) << c.what;
    ASSERT_EQ(back.schedules.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(back.schedules[i].note, c.notes[i]) << c.what;
  }
}

TEST(HandheldFile, ANoteWithoutATerminatorEndsAfter1025Units) {
  HandheldRecords r;
  // 1024 units fit the write limit, so the writer stores them whole, followed by a terminator.
  r.schedules = {{1, 0, 0, 0, 0, 0, 0, std::string(1024, 'n')}};
  HeaderImage header;
  std::string file = Write(header, r);
  file.resize(file.size() - 2);  // the terminator gone: more text follows
  // Ten little-endian 'y' units follow with no zero unit. The reader stops after 1025 units, so
  // only one 'y' comes back.
  for (int i = 0; i < 10; ++i) file.append("y\0", 2);
  HandheldRecords back;
  ASSERT_EQ(Read(file, back).status, FileReadStatus::kOk);
  EXPECT_EQ(back.schedules[0].note, std::string(1024, 'n') + "y");
}

TEST(HandheldFile, EmptySectionsAreNotReadWhereverTheyPoint) {
  HeaderImage header;
  std::string file = Write(header, {});
  auto d = header.Descriptor(Section::kRates);
  // Only the HeaderImage passed to the reader is edited. With a count of 0 the wild offset is
  // never followed, so the read is kOk.
  d.offset = 0xFFFFFFFF;
  header.SetDescriptor(Section::kRates, d);
  HandheldRecords back;
  EXPECT_EQ(ReadHandheldRecords(file, header, back).status, FileReadStatus::kOk);
}

TEST(HandheldFile, InvalidRecordDateIsABadValue) {
  HandheldRecords r = Sample();
  HeaderImage header;
  std::string file = Write(header, r);
  // Month 13 fails the date check, and the message numbers the failing transaction from 1.
  const std::size_t t = 208 + header.Descriptor(Section::kTransactions).offset;
  PutU16(reinterpret_cast<std::uint8_t*>(file.data()) + t + 20 + 2, 13);  // UpdateTime month
  HandheldRecords back;
  const FileReadResult result = Read(file, back);
  EXPECT_EQ(result.status, FileReadStatus::kBadValue);
  EXPECT_NE(result.message.find("transaction record 1"), std::string::npos) << result.message;
}

TEST(HandheldFile, CategoryWordIds) {
  // The low 16 bits are the word unless they are zero; then the high 16 bits are used, so 5<<16
  // gives 5 and 0xFFFF0000 gives 0xFFFF.
  EXPECT_EQ(CategoryWordId(5 << 16), 5);
  EXPECT_EQ(CategoryWordId((5 << 16) + 3), 3);
  EXPECT_EQ(CategoryWordId((7 << 16) + 2), 2);
  EXPECT_EQ(CategoryWordId(static_cast<std::int32_t>(0xFFFF0000u)), 0xFFFF);
}

TEST(HandheldFile, MoreThan65535RecordsCannotBeWritten) {
  HandheldRecords r;
  // Descriptor counts are 16-bit, so 65536 prices cannot be described and the write fails with a
  // message naming the limit.
  r.prices.resize(65536);
  HeaderImage header;
  std::string out, error;
  EXPECT_FALSE(WriteHandheldBytes(header, r, {}, out, error));
  EXPECT_NE(error.find("65535"), std::string::npos);
}

}  // namespace
}  // namespace quillo

namespace quillo {
namespace {

TEST(HeaderImage, PasswordIsEmptyWhenItsFirstUnitIsZero) {
  std::string bytes(kHeaderSize, '\0');
  // "\0x" then "y": whatever follows a zero first unit is no password.
  bytes[kPasswordPos + 2] = 'x';
  bytes[kPasswordPos + 4] = 'y';
  EXPECT_EQ(HeaderImage(bytes).PasswordUnits(), u"");
  // With 'p' as its first unit, the password runs on through 'x' and 'y' to the zero units after
  // them.
  bytes[kPasswordPos] = 'p';
  EXPECT_EQ(HeaderImage(bytes).PasswordUnits(), u"pxy");
}

TEST(HeaderImage, FieldsLieAtTheirOffsetsLittleEndian) {
  HeaderImage h;
  h.SetVersion(0x12345679);
  h.SetDataStart(0x00D0);
  // Each descriptor is a 32-bit offset, a 16-bit size, a 16-bit count and a 32-bit last ID, 12
  // bytes in all. The transaction descriptor is the sixth and starts at 180.
  h.SetDescriptor(Section::kTransactions, {0x01020304, 208, 0xFFFF, 0x0A0B0C0D});
  h.SetNoteAreaOffset(0xA1B2C3D4);
  const auto& b = h.Raw();
  // Little-endian: the lowest byte, 0x79, comes first and the highest, 0x12, is at byte 3.
  // dataStart is a 16-bit word at byte 4.
  EXPECT_EQ(b[0], 0x79);
  EXPECT_EQ(b[3], 0x12);
  EXPECT_EQ(b[4], 0xD0);
  EXPECT_EQ(b[5], 0x00);
  EXPECT_EQ(b[180], 0x04);  // transaction descriptor: offset
  EXPECT_EQ(b[184], 208);   // record size
  EXPECT_EQ(b[186], 0xFF);  // record count
  EXPECT_EQ(b[188], 0x0D);  // last ID
  EXPECT_EQ(b[191], 0x0A);
  // The note area offset fills the header's last four bytes, 204 to 207.
  EXPECT_EQ(b[204], 0xD4);
  EXPECT_EQ(b[207], 0xA1);
}

}  // namespace
}  // namespace quillo
