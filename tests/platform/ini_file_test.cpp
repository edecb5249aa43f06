/*
 * Reads a preferences file through TLFIniFile, matching section and key names regardless of letter
 * case. SetUp writes a file that starts with a UTF-8 byte-order mark and a comment, holds a decoy
 * section with the same key name, and carries string, number and flag values. Each read call takes
 * the path from FileName. Other tests cover a missing file and the 1023-byte cap on values.
 */
#include <gtest/gtest.h>

#include "platform/lf_ini_file.h"
#include "support/temp_dir.h"

namespace quillo {
namespace {

class IniFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The [Other] section also has Name, so matching has to respect the section. A second Name
    // later in [larkfield] checks that the first match wins.
    test::WriteFile(dir_.File("Larkfield.ini"),
                    "\xEF\xBB\xBF; the desktop program's preferences\n"
                    "[Other]\nName=wrong\n"
                    "[larkfield]\n"
                    "  Name  =  现金账户  \n"
                    "Quoted=\"  spaced  \"\n"
                    "Empty=\n"
                    "Number=42\nNegative=-7\nHex=0x10\nBig=99999999999\nTrailing=12abc\n"
                    "True=1\nFalse=0\nWordTrue=true\nYes=yes\nTwo=2\n"
                    "Name=second\n");
    ini_.FileName = dir_.File("Larkfield.ini");
  }
  test::TempDir dir_;
  TLFIniFile ini_;
};

TEST_F(IniFileTest, ReadString) {
  EXPECT_EQ(ini_.ReadString("LARKFIELD", "name", "d"), "现金账户");  // first match, trimmed
  // Quotes keep the spaces inside them, while an unquoted value is trimmed.
  EXPECT_EQ(ini_.ReadString("Larkfield", "Quoted", "d"), "  spaced  ");
  // An empty value counts as absent and gives the default.
  EXPECT_EQ(ini_.ReadString("Larkfield", "Empty", "d"), "d");
  EXPECT_EQ(ini_.ReadString("Larkfield", "Missing", "d"), "d");
  EXPECT_EQ(ini_.ReadString("Missing", "Name", "d"), "d");
}

// Only plain decimal text is read. Hex, a number beyond int range, trailing letters, an empty
// value, a missing key and text all give the default 5.
TEST_F(IniFileTest, ReadInteger) {
  struct Case {
    const char* key;
    int expected;
  } cases[] = {{"Number", 42},  {"Negative", -7}, {"Hex", 5},     {"Big", 5},
               {"Trailing", 5}, {"Empty", 5},     {"Missing", 5}, {"Name", 5}};
  for (const auto& c : cases)
    EXPECT_EQ(ini_.ReadInteger("Larkfield", c.key, 5), c.expected) << c.key;
}

// Each def is chosen so the result shows which texts are read: "1" and "0" override the default,
// while "true", "yes", "2" and an empty value return it.
TEST_F(IniFileTest, ReadBool) {
  struct Case {
    const char* key;
    bool def;
    bool expected;
  } cases[] = {{"True", false, true},    {"False", true, false}, {"WordTrue", false, false},
               {"Yes", true, true},      {"Two", false, false},  {"Empty", true, true},
               {"Missing", false, false}};
  for (const auto& c : cases)
    EXPECT_EQ(ini_.ReadBool("Larkfield", c.key, c.def), c.expected) << c.key;
}

TEST(IniFileMissingTest, AMissingFileGivesTheDefaults) {
  TLFIniFile ini;
  ini.FileName = "/nonexistent/Larkfield.ini";
  EXPECT_EQ(ini.ReadString("Larkfield", "Name", "d"), "d");
  EXPECT_EQ(ini.ReadInteger("Larkfield", "Name", 3), 3);
  EXPECT_TRUE(ini.ReadBool("Larkfield", "Name", true));
}

TEST(IniFileLimitTest, ValuesAreCutTo1023BytesWithoutSplittingACharacter) {
  test::TempDir dir;
  const std::string plain(1030, 'b');
  // Cutting at 1023 bytes would end inside 现, so the whole character is dropped, leaving 1021
  // bytes.
  const std::string split = std::string(1021, 'b') + "现金";  // 现 spans bytes 1022..1024
  test::WriteFile(dir.File("x.ini"), "[s]\nplain=" + plain + "\nsplit=" + split + "\n");
  TLFIniFile ini;
  ini.FileName = dir.File("x.ini");
  EXPECT_EQ(ini.ReadString("s", "plain", ""), plain.substr(0, 1023));
  EXPECT_EQ(ini.ReadString("s", "split", ""), std::string(1021, 'b'));
}

}  // namespace
}  // namespace quillo
