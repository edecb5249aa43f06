// The closing-price step of a run and the conversion of an XML closing-price
// file into the text form the handheld reads.
#include <pugixml.hpp>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/date_time.h"
#include "platform/file_io.h"
#include "platform/format.h"
#include "platform/path_helpers.h"
#include "platform/paths.h"
#include "platform/ui_host.h"
#include "sync/closing_price.h"
#include "sync/synchronize.h"

namespace quillo {
namespace {

// Only ASCII letters change case, so bytes of other encodings pass through unchanged.
std::string UpperAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// Element names compared this way ignore ASCII case, so <dm> and <DM> both count.
bool SameAsciiText(const char* a, const char* b) {
  return UpperAscii(a) == UpperAscii(b);
}

// The extension of the file name, dot included, in upper case.
std::string UpperExtension(const std::string& path) {
  // Only the file name is searched, so a dot in a folder name is not taken for an extension.
  // Example: "prices.v2.xml" gives ".XML", and a name without a dot gives an empty string.
  const std::string name = ExtractFileName(path);
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : UpperAscii(name.substr(dot));
}

// Collects the text and CDATA of the node and of all nested elements in document order; comments
// and processing instructions add nothing.
void AppendText(const pugi::xml_node& node, std::string& out) {
  for (pugi::xml_node part = node.first_child(); part; part = part.next_sibling()) {
    if (part.type() == pugi::node_pcdata || part.type() == pugi::node_cdata) {
      out += part.value();
    } else if (part.type() == pugi::node_element) {
      AppendText(part, out);
    }
  }
}

// The text content of an element: all its text, without the white space
// around it.
std::string TextOf(const pugi::xml_node& node) {
  std::string text;
  AppendText(node, text);
  // Example: "\n  12.50 \n" becomes "12.50", and text made only of white space becomes empty.
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Every element of exactly that name, in document order.
std::vector<pugi::xml_node> ElementsNamed(const pugi::xml_document& document, const char* name) {
  std::vector<pugi::xml_node> found;
  struct Collector : pugi::xml_tree_walker {
    const char* wanted;
    std::vector<pugi::xml_node>* out;
    bool for_each(pugi::xml_node& node) override {
      // The name is compared exactly, letter case included, unlike the child names inside an SPJ
      // element.
      if (node.type() == pugi::node_element && std::string(node.name()) == wanted) {
        out->push_back(node);
      }
      // Returning true keeps the walk going through the whole document.
      return true;
    }
  } collector;
  collector.wanted = name;
  collector.out = &found;
  const_cast<pugi::xml_document&>(document).traverse(collector);
  return found;
}

}  // namespace

// CR, LF and CRLF each end one line, and a CRLF counts as a single break. Example: "a\r\nb\rc\n"
// gives "a", "b", "c" with no trailing empty line, while "a\n\nb" keeps its empty middle line.
// Empty text gives no lines.
std::vector<std::string> SplitPriceLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

std::string JoinPriceLines(const std::vector<std::string>& lines) {
  std::string text;
  // Every line, the last one included, ends with CRLF, and an empty list gives an empty string.
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

bool PriceTextSizeAccepted(std::size_t size) {
  // The lower bound is inclusive and the upper bound exclusive.
  return size >= kMinPriceFileSize && size < kPriceFileSizeLimit;
}

std::string TodayPriceDate() {
  const auto today = DecodeDateTime(Now());
  // A clock value that cannot be decoded gives an empty date. Otherwise the date is a zero-padded
  // four-digit year, two-digit month and two-digit day, joined by hyphens.
  if (!today) return std::string();
  return Format("%.4d-%.2d-%.2d", {today->year, today->month, today->day});
}

std::string TSynchronize::ConvertPriceXml(const std::string& xml) {
  if (xml.empty()) return std::string();
  try {
    pugi::xml_document document;
    // Text containing "<?" is parsed as XML itself; any other text is treated as a file path.
    if (xml.find("<?") != std::string::npos) {
      document.load_buffer(xml.data(), xml.size());
    } else {
      if (!FileExists(xml)) return std::string();
      document.load_file(xml.c_str());
    }
    // A document that does not parse has no elements to find.

    const std::vector<pugi::xml_node> dates = ElementsNamed(document, "DATE");
    // Exactly one DATE element supplies the header date. With none, or with several, today's date
    // is used instead.
    std::string result =
        "date," + (dates.size() == 1 ? TextOf(dates.front()) : TodayPriceDate()) + ",0";

    UiHost& ui = CurrentUiHost();
    for (const pugi::xml_node& spj : ElementsNamed(document, "SPJ")) {
      ui.ProcessMessages();
      // Each element stands on its own values: one without a code or without
      // a price names no security and is left out.
      std::string dm, jc, cs, lb1, lb2, jg;
      // Only direct children count, and a later child of the same name overwrites an earlier one.
      for (pugi::xml_node child = spj.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        const char* name = child.name();
        if (SameAsciiText(name, "DM")) {
          dm = TextOf(child);
        } else if (SameAsciiText(name, "JC")) {
          jc = TextOf(child);
        } else if (SameAsciiText(name, "CS")) {
          cs = TextOf(child);
        } else if (SameAsciiText(name, "LB1")) {
          lb1 = TextOf(child);
        } else if (SameAsciiText(name, "LB2")) {
          lb2 = TextOf(child);
        } else if (SameAsciiText(name, "JG")) {
          jg = TextOf(child);
        }
      }
      if (dm.empty() || jg.empty()) continue;
      // The code gets the prefix "8" when CS is exactly "1", and "7" otherwise, including when CS
      // is missing. Example: DM 600000, CS 1 and JG 10.5 add the line "8600000,<JC>,10.5".
      dm = (cs == "1" ? "8" : "7") + dm;
      // Lines are separated by a bare CR here; PreparePriceFile normalises the breaks afterwards.
      result += "\r" + dm + "," + jc + "," + jg;
    }
    return result;
  } catch (...) {
    // Any exception during parsing or traversal gives an empty result, the same as empty input.
    return std::string();
  }
}

void TSynchronize::PreparePriceFile() {
  // An empty name or a missing file clears FPriceFileName, so no price file is set.
  if (FPriceFileName.empty() || !FileExists(FPriceFileName)) {
    FPriceFileName.clear();
    return;
  }
  const auto content = ReadWholeFile(FPriceFileName);
  if (!content) {
    FPriceFileName.clear();
    return;
  }
  // The breaks are normalised to CRLF, with a final break added, before any size check. A TXT file
  // is measured on this normalised text, while the file itself is kept as chosen.
  const std::string joined = JoinPriceLines(SplitPriceLines(*content));
  const std::string extension = UpperExtension(FPriceFileName);
  // The extension is already in upper case, so ".txt" and ".Txt" match too.
  if (extension == ".TXT") {
    // The chosen file goes to the device byte for byte.
    if (!PriceTextSizeAccepted(joined.size())) FPriceFileName.clear();
    return;
  }
  if (extension != ".XML") {
    FPriceFileName.clear();
    return;
  }
  // The XML result is normalised again because ConvertPriceXml separates its lines with CR alone.
  const std::string text = JoinPriceLines(SplitPriceLines(ConvertPriceXml(joined)));
  if (!PriceTextSizeAccepted(text.size())) {
    FPriceFileName.clear();
    return;
  }
  const std::string converted = IncludeTrailingBackslash(WorkingFolder()) + kConvertedPriceFileName;
  // Both names point at the converted file before it is written, and a failed write throws with
  // that path in the message.
  converted_price_file_ = converted;
  FPriceFileName = converted;
  // A converted file left from before is removed before the new text is written.
  if (FileExists(converted)) std::remove(converted.c_str());
  if (!WriteFileAtomically(converted, text)) {
    throw std::runtime_error("不能写入收盘价文件：" + converted);
  }
}

}  // namespace quillo
