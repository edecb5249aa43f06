/*
 * Converts text between UTF-8, UTF-16 and the desktop code page GB18030. UTF-8 and UTF-16 are
 * converted by hand through DecodeUtf8 and AppendUtf8, which turn malformed input into U+FFFD. The
 * desktop code page goes through iconv in Convert. CutToDesktopBytes converts to GB18030, walks
 * whole characters with DesktopCharLength and converts the kept prefix back.
 */
#include "platform/code_page.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>

namespace quillo {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 character at `pos`; advances `pos`. Overlong forms,
// surrogates and truncated sequences give U+FFFD and consume one byte.
char32_t DecodeUtf8(std::string_view s, std::size_t& pos) {
  // Precondition: pos < s.size().
  const auto b0 = static_cast<unsigned char>(s[pos]);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  int extra = 0;
  char32_t cp = 0;
  char32_t min = 0;
  // The lead byte gives the number of continuation bytes, its payload bits and the smallest code
  // point that length may hold; e.g. 0xE4 gives 2 extra bytes and payload 4.
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, cp = b0 & 0x07, min = 0x10000;
  } else {
    ++pos;
    return kReplacement;
  }
  for (int i = 1; i <= extra; ++i) {
    // A sequence cut off by the end of the text yields U+FFFD.
    if (pos + i >= s.size()) {
      ++pos;
      return kReplacement;
    }
    const auto b = static_cast<unsigned char>(s[pos + i]);
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return kReplacement;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Rejects overlong forms (C0 80 decodes to 0, below 0x80), values above U+10FFFF and surrogates.
  // Only the lead byte is consumed, so each following continuation byte then decodes to U+FFFD on
  // its own.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return kReplacement;
  }
  pos += extra + 1;
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  // Encodes in 1 to 4 bytes by range; callers here pass only decoded or replacement code points.
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Runs iconv over the whole input. Bytes that cannot be converted are skipped
// one at a time and `replacement` is emitted in their place.
std::string Convert(const char* to, const char* from, std::string_view in,
                    std::string_view replacement) {
  iconv_t cd = iconv_open(to, from);
  // When the conversion cannot be opened, the input is returned unchanged.
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
  std::string out;
  out.reserve(in.size() * 2 + 4);
  char* src = const_cast<char*>(in.data());
  std::size_t src_left = in.size();
  char buffer[4096];
  while (src_left > 0) {
    char* dst = buffer;
    std::size_t dst_left = sizeof buffer;
    const std::size_t rc = iconv(cd, &src, &src_left, &dst, &dst_left);
    out.append(buffer, static_cast<std::size_t>(dst - buffer));
    if (rc == static_cast<std::size_t>(-1)) {
      // E2BIG only means the buffer filled; the output so far is kept and the loop goes on.
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL (a truncated sequence at the end): skip one byte.
      out.append(replacement);
      ++src;
      --src_left;
    }
  }
  char* dst = buffer;
  std::size_t dst_left = sizeof buffer;
  // Flushes any shift state the converter still holds.
  iconv(cd, nullptr, nullptr, &dst, &dst_left);
  out.append(buffer, static_cast<std::size_t>(dst - buffer));
  iconv_close(cd);
  return out;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const char32_t cp = DecodeUtf8(utf8, pos);
    // Example: U+1F600 gives 0xD83D 0xDE00.
    if (cp >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size() * 3);
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t cp = utf16[i];
    // A high surrogate is joined with a following low surrogate; an unpaired half of either kind
    // becomes U+FFFD.
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      if (i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
        ++i;
      } else {
        cp = kReplacement;
      }
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
      cp = kReplacement;
    }
    AppendUtf8(out, cp);
  }
  return out;
}

std::string Utf8ToDesktop(std::string_view utf8) {
  // Malformed UTF-8 is first made well-formed, so iconv sees only text it can
  // convert: GB18030 covers all of Unicode.
  std::string clean;
  clean.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) AppendUtf8(clean, DecodeUtf8(utf8, pos));
  return Convert("GB18030", "UTF-8", clean, "?");
}

std::string DesktopToUtf8(std::string_view desktop) {
  return Convert("UTF-8", "GB18030", desktop, "\xEF\xBF\xBD");
}

std::size_t DesktopByteLength(std::string_view utf8) {
  return Utf8ToDesktop(utf8).size();
}

std::size_t DesktopCharLength(std::string_view desktop, std::size_t pos) {
  const std::size_t left = desktop.size() - pos;
  const auto b0 = static_cast<unsigned char>(desktop[pos]);
  // A byte below 0x81, or 0xFF, is one byte. After a lead byte, a second byte in 0x30..0x39 marks
  // a four-byte character, and anything else a two-byte one. Precondition: pos < desktop.size().
  if (b0 < 0x81 || b0 == 0xFF) return 1;
  if (left < 2) return 0;
  const auto b1 = static_cast<unsigned char>(desktop[pos + 1]);
  if (b1 >= 0x30 && b1 <= 0x39) return left < 4 ? 0 : 4;
  return 2;
}

std::string CutToDesktopBytes(std::string_view utf8, std::size_t max_bytes) {
  const std::string desktop = Utf8ToDesktop(utf8);
  // Text that already fits is returned as it is, without a round trip.
  if (desktop.size() <= max_bytes) return std::string(utf8);
  std::size_t pos = 0;
  while (pos < desktop.size()) {
    const std::size_t width = DesktopCharLength(desktop, pos);
    // Stops at the first character that would pass the limit or is cut off; e.g. max_bytes 3 over
    // two 2-byte characters keeps 2 bytes.
    if (width == 0 || pos + width > max_bytes) break;
    pos += width;
  }
  return DesktopToUtf8(std::string_view(desktop).substr(0, pos));
}

std::u16string CutToUtf16Units(std::u16string_view utf16, std::size_t max_units) {
  if (utf16.size() <= max_units) return std::u16string(utf16);
  std::size_t n = max_units;
  // Drops a trailing high surrogate so a pair is never split; e.g. max 3 ending on a high
  // surrogate keeps 2 units.
  if (n > 0 && utf16[n - 1] >= 0xD800 && utf16[n - 1] <= 0xDBFF) --n;
  return std::u16string(utf16.substr(0, n));
}

std::size_t Utf8CharCount(std::string_view utf8) {
  std::size_t count = 0;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    // Each malformed byte counts as one character, matching the one U+FFFD it decodes to.
    DecodeUtf8(utf8, pos);
    ++count;
  }
  return count;
}

}  // namespace quillo
