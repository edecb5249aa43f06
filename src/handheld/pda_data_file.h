#pragma once

#include <cstdint>
#include <string>

#include "handheld/handheld_records.h"
#include "handheld/header_image.h"
#include "platform/date_time.h"

namespace quillo {

// The handheld ledger file of one sync run: reads it into the staging tables
// of the open book, keeps its header between reading and writing, and writes
// a new file from the staging tables.
class TPDADataFile {
 public:
  // Reads `file_name`. Mode 1 reads the header only (no check, nothing
  // staged); any other mode also checks the file and refills the seven
  // staging tables and the last-ID counters. 0 = success, -1 = the file
  // cannot be opened, -2 = not a valid handheld file (version, record sizes,
  // a section or the start of a note outside the file, or a file larger than
  // the largest handheld file, which is refused before it is read). A header stamp
  // that is not a valid date, a record date that is not valid and a value
  // the staging tables cannot hold raise EHandheldFileError; the counters and
  // the staging tables are untouched then. Staging runs under a savepoint:
  // an engine error leaves every staging table as it was.
  std::int32_t LoadFromFile(const std::string& file_name, std::int32_t mode);

  // Writes a new handheld file from the header image, the stamp, the counters
  // and the staging tables: sections from position 208 without gaps, the note
  // area after them. 0 = success, -1 = the file cannot be replaced or
  // created (it is then left as it was). A staging table that the file cannot
  // describe raises EHandheldFileError, and so does a failing statement;
  // nothing is written then.
  std::int32_t SaveToFile(const std::string& file_name);

  // Why the last LoadFromFile or SaveToFile returned -1 or -2, in words for
  // the person or the command line; empty after a success.
  const std::string& LastError() const { return last_error_; }

  // The handheld password as text; empty when the handheld has none.
  std::string GetPassword() const;
  std::uint32_t GetVersion() const { return header_.Version(); }

  TDateTime SyncStamp() const { return sync_stamp_; }
  void SetSyncStamp(TDateTime value) { sync_stamp_ = value; }

  const HeaderImage& Header() const { return header_; }

 private:
  void Stage(const HandheldRecords& records);
  HandheldRecords ReadStaging();

  HeaderImage header_;
  TDateTime sync_stamp_ = 0;
  std::string last_error_;
};

}  // namespace quillo
