#pragma once

#include <string>

namespace quillo {

// What keeps an existing book file from being written, as a message for the
// person ("" when nothing does): the file or its folder has no write
// permission for anyone, the file system is mounted read-only, the process
// may not write there, or another program holds the book's write lock. Such a
// book is not damaged, and opening it must leave it alone. Writes nothing.
std::string BookWriteObstacle(const std::string& path);

}  // namespace quillo
