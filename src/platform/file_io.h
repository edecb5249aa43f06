#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace quillo {

// Why ReadWholeFile gave nothing.
enum class ReadFileError {
  kMissing,     // no file of that name
  kCannotOpen,  // it exists but cannot be opened for reading
  kNotAFile,    // a folder
  kCannotRead,  // reading failed part way
  kTooLarge,    // more bytes than the caller accepts
};

// The whole content of a file, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

// The same, refusing a file of more than `limit` bytes: a regular file by its
// size before anything is read, any other (a pipe, a device) as soon as the
// reading passes the limit. `error` (when given) says why nothing came back.
std::optional<std::string> ReadWholeFile(const std::string& path, std::uint64_t limit,
                                         ReadFileError* error = nullptr);

// A short English description of `error` for messages.
const char* ReadFileErrorText(ReadFileError error);

// Replaces `path` with `content` so that a reader sees either the old or the
// new file, never a half-written one: the bytes go to a temporary file in the
// same folder, are flushed to disk, and the temporary file is renamed over
// the file. A symbolic link is written through (the file it leads to is
// replaced, the link stays); a replaced file keeps its mode, a new one gets
// the mode the umask leaves. A temporary file left by a writer that was killed
// is removed on the next write. False (and the file untouched) when any step
// fails.
bool WriteFileAtomically(const std::string& path, const std::string& content);

}  // namespace quillo
