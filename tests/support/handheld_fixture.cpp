/*
 * Converts between handheld ledger files and their JSON form for tests, through the handheld JSON
 * and file modules.
 */
#include "support/handheld_fixture.h"

#include <gtest/gtest.h>

#include "handheld/handheld_file.h"
#include "handheld/handheld_json.h"

namespace quillo::test {

std::string HandheldFileFromJson(const std::string& json) {
  HeaderImage header;
  HandheldRecords records;
  FileLayout layout;
  std::string bytes, error;
  // EXPECT rather than ASSERT: a refusal marks the test failed, and whatever bytes were built are
  // still returned.
  EXPECT_TRUE(HandheldFromJson(json, header, records, layout, error)) << error;
  EXPECT_TRUE(WriteHandheldBytes(header, records, layout, bytes, error)) << error;
  return bytes;
}

std::string HandheldFileToJson(const std::string& bytes) {
  const HeaderImage header(bytes);
  HandheldRecords records;
  EXPECT_EQ(ReadHandheldRecords(bytes, header, records).status, FileReadStatus::kOk);
  std::string json, error;
  EXPECT_TRUE(HandheldToJson(header, records, json, error)) << error;
  return json;
}

}  // namespace quillo::test
