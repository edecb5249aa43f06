#pragma once

#include <optional>
#include <string>

namespace quillo {

// The whole content of a file, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Replaces `path` with `content` so that a reader sees either the old or the
// new file, never a half-written one: the bytes go to a temporary file in the
// same folder, are flushed to disk, and the temporary file is renamed over
// `path`. False (and `path` untouched) when any step fails.
bool WriteFileAtomically(const std::string& path, const std::string& content);

}  // namespace quillo
