#include "platform/story_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>

#include "common/errors.h"
#include "common/file_system.h"
#include "common/file_names.h"

namespace vor::platform {
namespace {

constexpr const char* kScriptName = "dat\\1.txt";

// `path` made absolute and its "." and ".." taken out as written, without following
// links: the story is where the reader named it, even when its "dat" folder or its
// script is a link into another story, so that the slots stay beside what was named.
std::optional<std::string> AsWritten(const std::string& path) {
  if (path.empty()) return std::nullopt;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) return std::nullopt;
  std::string normal = absolute.lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

// The folder above an absolute path; "/" above itself.
std::string Parent(const std::string& absolute) {
  const std::size_t slash = absolute.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : absolute.substr(0, slash);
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
  const std::optional<std::string> named = AsWritten(path);
  if (!named) return std::nullopt;
  const std::optional<struct stat> st = StatOf(*named);
  if (!st) return std::nullopt;
  if (S_ISDIR(st->st_mode)) {
    if (FileExistsIn(*named, kScriptName)) return named;
    // The "dat" folder itself: the story is the folder above, if its "dat" is this one.
    const std::string above = Parent(*named);
    if (SameFile(ResolveFileNameIn(above, "dat"), *named) && FileExistsIn(above, kScriptName)) return above;
    return std::nullopt;
  }
  // The script itself: the story is two folders up, if its script is this file.
  const std::string story = Parent(Parent(*named));
  if (S_ISREG(st->st_mode) && SameFile(ResolveFileNameIn(story, kScriptName), *named)) return story;
  return std::nullopt;
}

std::string FolderOf(const std::string& path) {
  const std::optional<std::string> named = AsWritten(path);
  if (!named) return path;
  const std::optional<struct stat> st = StatOf(*named);
  return st && S_ISDIR(st->st_mode) ? *named : Parent(*named);
}

void EnterFolder(const std::string& folder) {
  if (::chdir(folder.c_str()) != 0) throw InOutError(IoCodeFromErrno(errno));
}

}  // namespace vor::platform
