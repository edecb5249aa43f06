#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quillo {

// The size a closing-price text must have to be sent, counted with a
// carriage return and line feed after every line: at least kMinPriceFileSize
// bytes and less than kPriceFileSizeLimit.
inline constexpr std::size_t kMinPriceFileSize = 1024;
inline constexpr std::size_t kPriceFileSizeLimit = 102401;

// The lines of a text; a line ends at a carriage return, a line feed, or
// both. A break at the very end starts no further line.
std::vector<std::string> SplitPriceLines(const std::string& text);
// The lines, each followed by a carriage return and line feed.
std::string JoinPriceLines(const std::vector<std::string>& lines);

bool PriceTextSizeAccepted(std::size_t size);

// Today's date as the converted closing-price file carries it when the XML
// names none: "yyyy-mm-dd", whatever the locale.
std::string TodayPriceDate();

}  // namespace quillo
