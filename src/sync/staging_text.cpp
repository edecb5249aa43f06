/*
 * Cuts text to what a staging column or a handheld field can hold without splitting a character.
 */
#include "sync/staging_text.h"

#include "platform/code_page.h"

namespace quillo {

std::string CutToCharacters(const std::string& text, std::size_t characters) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xC0) == 0x80) continue;  // inside a character
    // Stops at the lead byte of the first character past the limit: 'aé' cut to 1 character
    // returns 'a'.
    if (count == characters) return text.substr(0, i);
    ++count;
  }
  return text;
}

void SetStagingText(TField& field, const std::string& text) {
  const int size = field.Size();
  field.SetAsString(size > 0 ? CutToCharacters(text, static_cast<std::size_t>(size)) : text);
}

std::string CutForHandheldField(const std::string& text, std::size_t units) {
  return Utf16ToUtf8(CutToUtf16Units(Utf8ToUtf16(text), units));
}

}  // namespace quillo
