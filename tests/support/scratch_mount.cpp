/*
 * Gives each ScratchMount a fresh folder and, once the process has a private mount namespace of
 * its own, a tmpfs of the given size on it; a refused step leaves the folder unmounted, with the
 * reason in why_.
 */
#include "support/scratch_mount.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace quillo::test {
namespace {

// Once per process: a mount namespace of its own, with nothing propagated
// back to the system's.
std::string PrivateNamespace() {
  // Static local: the lambda runs once, and its result, empty on success, is returned to every
  // later mount, refusals included.
  static const std::string refused = []() -> std::string {
    if (::unshare(CLONE_NEWNS) != 0) return std::string("unshare: ") + std::strerror(errno);
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      return std::string("mount --make-rprivate /: ") + std::strerror(errno);
    }
    return "";
  }();
  return refused;
}

}  // namespace

ScratchMount::ScratchMount(std::size_t bytes) : bytes_(bytes) {
  std::string pattern = (std::filesystem::temp_directory_path() / "quillo-mount-XXXXXX").string();
  // The folder is made before anything that can be refused, so the destructor removes it either
  // way.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  why_ = PrivateNamespace();
  if (!why_.empty()) return;
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  if (::mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
    why_ = std::string("mount tmpfs: ") + std::strerror(errno);
    return;
  }
  mounted_ = true;
}

ScratchMount::~ScratchMount() {
  if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

bool ScratchMount::RemountReadOnly() {
  if (!mounted_) return false;
  const std::string options = "size=" + std::to_string(bytes_);
  return ::mount("tmpfs", path_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, options.c_str()) == 0;
}

void ScratchMount::FillUpTo(std::size_t leave) {
  struct statvfs fs {};
  if (::statvfs(path_.c_str(), &fs) != 0) return;
  const std::size_t free_bytes = static_cast<std::size_t>(fs.f_bavail) * fs.f_frsize;
  if (free_bytes <= leave) return;
  const std::string filler = File("filler");
  FILE* out = std::fopen(filler.c_str(), "ab");
  if (out == nullptr) return;
  const std::string block(4096, 'x');
  // Only whole 4096-byte blocks are written, so up to leave + 4095 bytes stay free: with 10000
  // free and leave 1000, two blocks go in and 1808 bytes remain.
  for (std::size_t left = free_bytes - leave; left >= block.size(); left -= block.size()) {
    // Stops at the first short write, such as on a full file system.
    if (std::fwrite(block.data(), 1, block.size(), out) != block.size()) break;
  }
  std::fclose(out);
}

}  // namespace quillo::test
