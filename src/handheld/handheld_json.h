#pragma once

#include <string>
#include <string_view>

#include "handheld/handheld_file.h"

namespace quillo {

// The JSON form of a handheld file, used by the quillo-handheld tool and by
// tests to build files. Top level: version, dataStart, syncStamp
// ("YYYY-MM-DDTHH:MM:SS.mmm"), reserved (96 hex digits), password,
// noteAreaOffset, lastIds {rates, categories, prices, stockRates, accounts,
// transactions, schedules} and one array per section.

// False with `error` set when the header's sync stamp is not a valid date.
// JSON has no NaN or infinity: such amounts come out as null (which
// HandheldFromJson reads as 0).
bool HandheldToJson(const HeaderImage& header, const HandheldRecords& records, std::string& out,
                    std::string& error);

// Reads the JSON form. A missing field is 0 or empty; dataStart and
// noteAreaOffset go to `layout` (when given), everything else of the header
// to `header`. False with `error` set on malformed JSON (text nested more
// than 64 levels deep included) or a field of the wrong kind.
bool HandheldFromJson(std::string_view text, HeaderImage& header, HandheldRecords& records,
                      FileLayout& layout, std::string& error);

}  // namespace quillo
