#include "book/book_access.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "book/engine/database.h"

namespace quillo {
namespace {

// How long a write lock of another program may last before the book counts
// as locked (the engine waits as long for a lock during its statements).
constexpr int kLockWaitMs = 3000;

// No write permission for anyone. The process's own permission test alone
// would let root write anywhere, so the bits decide, as they do for the
// public database.
bool NoWriteBits(const struct stat& info) {
  return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string Obstacle(const std::string& path, const std::string& cause) {
  return "账簿 " + path + " 不能写入（" + cause + "），无法打开。账簿没有改动。";
}

}  // namespace

std::string BookWriteObstacle(const std::string& path) {
  struct stat file {};
  if (::stat(path.c_str(), &file) != 0) return "";
  const std::string folder = FolderOf(path);
  struct stat dir {};
  struct statvfs fs {};
  if (::statvfs(path.c_str(), &fs) == 0 && (fs.f_flag & ST_RDONLY) != 0) {
    return Obstacle(path, "所在的文件系统是只读的");
  }
  if (NoWriteBits(file) || ::access(path.c_str(), W_OK) != 0) {
    return Obstacle(path, "账簿文件是只读的");
  }
  // The engine writes its journal beside the book.
  if (::stat(folder.c_str(), &dir) == 0 &&
      (NoWriteBits(dir) || ::access(folder.c_str(), W_OK) != 0)) {
    return Obstacle(path, "账簿所在的文件夹是只读的");
  }
  if (engine::WriteLockedByAnother(path, kLockWaitMs)) {
    return Obstacle(path, "账簿正被另一个程序使用");
  }
  return "";
}

}  // namespace quillo
