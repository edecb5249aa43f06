// The closing-price step: which chosen file is sent, and the conversion of an
// XML closing-price file into the text form.
#include "sync/closing_price.h"

#include <gtest/gtest.h>

#include "platform/file_io.h"
#include "platform/paths.h"
#include "support/temp_dir.h"
#include "sync/synchronize.h"

namespace quillo {
namespace {

// One security as the XML carries it.
std::string Spj(const std::string& code, const std::string& name, const std::string& kind,
                const std::string& price) {
  // Builds one SPJ element: code in DM, name in JC, kind in CS, price in JG; LB1 and LB2 carry
  // letters that the converted lines never show.
  return "<SPJ><DM>" + code + "</DM><JC>" + name + "</JC><CS>" + kind +
         "</CS><LB1>A</LB1><LB2>B</LB2><JG>" + price + "</JG></SPJ>";
}

// The leading "<?" is what makes ConvertPriceXml take its argument as XML text rather than as a
// file name.
std::string Xml(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT>" + body + "</ROOT>";
}

// Enough securities to pass the lower size limit once converted.
std::string ManySecurities(int count) {
  std::string body;
  for (int i = 0; i < count; ++i) {
    body += Spj(std::to_string(600000 + i), "证券" + std::to_string(i), i % 2 ? "1" : "2", "10.5");
  }
  return body;
}

// Members are built in order: dir_ first, since both variables point into it, and sync_ last, once
// they are set.
class ClosingPriceTest : public ::testing::Test {
 protected:
  std::string Chosen(const std::string& name, const std::string& content) {
    const std::string path = dir_.File(name);
    test::WriteFile(path, content);
    return path;
  }
  // The step on `path`: what FPriceFileName became.
  std::string Prepare(const std::string& path) {
    // PreparePriceFile leaves in FPriceFileName the file to send, or an empty string when nothing
    // is sent.
    sync_.FPriceFileName = path;
    sync_.PreparePriceFile();
    return sync_.FPriceFileName;
  }
  std::string Converted() const { return dir_.File("XMLConvert.txt"); }

  test::TempDir dir_;
  test::ScopedEnv registry_{"QUILLO_REGISTRY", dir_.File("registry").c_str()};
  test::ScopedEnv home_{"QUILLO_HOME", dir_.Path().c_str()};
  TSynchronize sync_;
};

// The cases imply that each line ending counts two bytes and that the last line gets one: 1022
// bytes count 1024 and pass, 1021 plus CRLF counts 1023 and fails, 511 + CR + 510 counts 1025;
// 102398 plus CRLF counts 102400 and passes, 102399 counts 102401 and fails.
TEST_F(ClosingPriceTest, TextFilesAreMeasuredWithABreakAfterEveryLine) {
  const struct {
    const char* name;
    std::string content;
    bool sent;
  } cases[] = {
      {"1022 bytes, no final break", std::string(1022, 'a'), true},
      {"1021 bytes and a final break", std::string(1021, 'a') + "\r\n", false},
      {"1022 bytes and a final line feed", std::string(1022, 'a') + "\n", true},
      {"lone breaks count two", std::string(511, 'a') + "\r" + std::string(510, 'b'), true},
      {"102398 bytes and a break", std::string(102398, 'a') + "\r\n", true},
      {"102399 bytes and a break", std::string(102399, 'a') + "\r\n", false},
      {"empty", "", false},
  };
  for (const auto& c : cases) {
    const std::string path = Chosen("prices.txt", c.content);
    EXPECT_EQ(Prepare(path), c.sent ? path : "") << c.name;
  }
}

// The letter case of the extension does not matter; any other extension, none at all, a missing
// file or an empty path clears the name and writes no conversion.
TEST_F(ClosingPriceTest, OnlyTextAndXmlFilesThatExistAreKept) {
  const std::string text(2000, 'p');
  EXPECT_EQ(Prepare(Chosen("Prices.Txt", text)), dir_.File("Prices.Txt"));
  EXPECT_EQ(Prepare(Chosen("prices.csv", text)), "");
  EXPECT_EQ(Prepare(Chosen("prices", text)), "");
  EXPECT_EQ(Prepare(dir_.File("gone.txt")), "");
  EXPECT_EQ(Prepare(""), "");
  EXPECT_FALSE(FileExists(Converted()));
}

TEST_F(ClosingPriceTest, AnXmlFileIsSentAsItsConversion) {
  const std::string path =
      Chosen("prices.XML", Xml("<DATE>2026-12-11</DATE>" + Spj("600000", "浦发银行", "1", "10.5") +
                               Spj("000001", "平安银行", "2", "11.02") + ManySecurities(60)));
  // Kind 1 puts 8 before the code and kind 2 puts 7; the written file ends each line with CRLF.
  EXPECT_EQ(Prepare(path), Converted());
  const std::string text = ReadWholeFile(Converted()).value_or("");
  const std::string first_lines =
      "date,2026-12-11,0\r\n8600000,浦发银行,10.5\r\n7000001,平安银行,11.02\r\n7600000,证券0,10."
      "5\r\n";
  EXPECT_EQ(text.substr(0, first_lines.size()), first_lines);
  // The sixty extra securities lift the text past kMinPriceFileSize.
  EXPECT_GE(text.size(), kMinPriceFileSize);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

TEST_F(ClosingPriceTest, AConversionTooSmallIsNotSentNorWritten) {
  // One security converts to too little text: nothing is sent and no conversion file exists
  // afterwards.
  EXPECT_EQ(Prepare(Chosen("prices.xml", Xml(Spj("600000", "浦发银行", "1", "10.5")))), "");
  EXPECT_FALSE(FileExists(Converted()));
  // Without "<?" the text is taken for a file name, which does not exist.
  EXPECT_EQ(Prepare(Chosen("bare.xml", "<ROOT>" + ManySecurities(60) + "</ROOT>")), "");
}

TEST_F(ClosingPriceTest, ConversionCases) {
  // Only the form of today's date is checked, since its value changes daily.
  const std::string today = TodayPriceDate();
  ASSERT_EQ(today.size(), 10u);
  EXPECT_EQ(today[4], '-');
  // DATE and SPJ match only in upper case, the children of SPJ in any case; a single date is
  // trimmed, and two dates fall back to today.
  const struct {
    const char* name;
    std::string xml;
    std::string text;
  } cases[] = {
      {"one date", Xml("<DATE> 2026-12-11 </DATE>"), "date,2026-12-11,0"},
      {"two dates take today's", Xml("<DATE>1</DATE><X><DATE>2</DATE></X>"),
       "date," + today + ",0"},
      {"a date in lower case is none", Xml("<date>2026-12-11</date>"), "date," + today + ",0"},
      {"an spj in lower case is none", Xml("<spj><DM>1</DM><JG>2</JG></spj>"),
       "date," + today + ",0"},
      {"child names ignore letter case",
       Xml("<SPJ><dm>600000</dm><Jc>浦发</Jc><cs>1</cs><jG>9.9</jG></SPJ>"),
       "date," + today + ",0\r8600000,浦发,9.9"},
      // Each element stands on its own: nothing of the one before carries
      // over, and one without a code or a price is left out.
      {"no name", Xml(Spj("1", "甲", "1", "2") + "<SPJ><DM>3</DM><JG>4</JG></SPJ>"),
       "date," + today + ",0\r81,甲,2\r73,,4"},
      {"no code", Xml(Spj("1", "甲", "1", "2") + "<SPJ><JC>乙</JC><JG>4</JG></SPJ>"),
       "date," + today + ",0\r81,甲,2"},
      {"no price", Xml(Spj("1", "甲", "1", "2") + "<SPJ><DM>5</DM><JC>乙</JC></SPJ>"),
       "date," + today + ",0\r81,甲,2"},
      {"not XML", "<?xml version=\"1.0\"?><ROOT><SPJ>", "date," + today + ",0"},
      {"empty", "", ""},
      {"no such file", dir_.File("missing.xml"), ""},
  };
  // Results join lines with a lone CR; empty input and a missing file give empty text, while
  // broken XML still gives the date line.
  for (const auto& c : cases) EXPECT_EQ(sync_.ConvertPriceXml(c.xml), c.text) << c.name;

  // A file name is loaded.
  test::WriteFile(dir_.File("p.xml"), Xml("<DATE>d</DATE>" + Spj("1", "甲", "2", "3")));
  // Without "<?" the argument is read as a path, and the date text d is passed through as it
  // stands.
  EXPECT_EQ(sync_.ConvertPriceXml(dir_.File("p.xml")), "date,d,0\r71,甲,3");
}

TEST(PriceLines, SplitAndJoin) {
  EXPECT_EQ(SplitPriceLines("a\r\nb\rc\nd"), (std::vector<std::string>{"a", "b", "c", "d"}));
  // Empty lines between breaks are kept, but a final break adds no empty line; joining puts CRLF
  // after every line.
  EXPECT_EQ(SplitPriceLines("a\n\nb\r\n"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(JoinPriceLines({"a", "b"}), "a\r\nb\r\n");
  EXPECT_TRUE(SplitPriceLines("").empty());
}

}  // namespace
}  // namespace quillo
