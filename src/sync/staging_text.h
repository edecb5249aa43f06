#pragma once

#include <cstddef>
#include <string>

#include "book/lf_query.h"

namespace quillo {

// Sets a text column of a staging row, cut to the column's size (characters)
// without splitting a character: a desktop text may be longer than the
// staging table holds (an account name of 100 bytes, a description of 100),
// and a value the column refuses would fail the run, and every later run.
void SetStagingText(TField& field, const std::string& text);

// The longest prefix of `text` with at most `characters` characters.
std::string CutToCharacters(const std::string& text, std::size_t characters);

// What a text field of `units` UTF-16 units in the handheld file keeps of
// `text`.
std::string CutForHandheldField(const std::string& text, std::size_t units);

}  // namespace quillo
