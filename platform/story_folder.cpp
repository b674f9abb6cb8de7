#include "platform/story_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "common/errors.h"
#include "common/file_system.h"
#include "common/file_names.h"

namespace vor::platform {
namespace {

constexpr const char* kScriptName = "dat\\1.txt";

std::optional<std::string> CanonicalPath(const std::string& path) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return std::nullopt;
  std::string canonical(resolved);
  std::free(resolved);
  return canonical;
}

// The folder above a canonical path; "/" above itself.
std::string Parent(const std::string& canonical) {
  const std::size_t slash = canonical.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : canonical.substr(0, slash);
}

std::optional<struct stat> StatOf(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return st;
}

bool SameFile(const std::string& a, const std::string& b) {
  const auto sa = StatOf(a), sb = StatOf(b);
  return sa && sb && sa->st_dev == sb->st_dev && sa->st_ino == sb->st_ino;
}

}  // namespace

bool PathExists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

std::optional<std::string> FindStoryFolder(const std::string& path) {
  const std::optional<std::string> canonical = CanonicalPath(path);
  if (!canonical) return std::nullopt;
  const std::optional<struct stat> st = StatOf(*canonical);
  if (!st) return std::nullopt;
  if (S_ISDIR(st->st_mode)) {
    if (FileExistsIn(*canonical, kScriptName)) return canonical;
    // The "dat" folder itself: the story is the folder above, if its "dat" is this one.
    const std::string above = Parent(*canonical);
    if (SameFile(ResolveFileNameIn(above, "dat"), *canonical) && FileExistsIn(above, kScriptName)) return above;
    return std::nullopt;
  }
  // The script itself: the story is two folders up, if its script is this file.
  const std::string story = Parent(Parent(*canonical));
  if (S_ISREG(st->st_mode) && SameFile(ResolveFileNameIn(story, kScriptName), *canonical)) return story;
  return std::nullopt;
}

std::string FolderOf(const std::string& path) {
  const std::optional<std::string> canonical = CanonicalPath(path);
  if (!canonical) return path;
  const std::optional<struct stat> st = StatOf(*canonical);
  return st && S_ISDIR(st->st_mode) ? *canonical : Parent(*canonical);
}

void EnterFolder(const std::string& folder) {
  if (::chdir(folder.c_str()) != 0) throw InOutError(IoCodeFromErrno(errno));
}

}  // namespace vor::platform
