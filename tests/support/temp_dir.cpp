/*
 * Creates a fresh folder under the system temporary directory and makes it the working directory
 * while the object lives. On destruction it returns to the previous working directory and deletes
 * the folder. Write and Read take paths relative to that folder.
 */
#include "tests/support/temp_dir.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vor::test {

// The working directory is captured before it changes, so the destructor can return to it.
TempDir::TempDir() : previous_(std::filesystem::current_path()) {
  std::string pattern = (std::filesystem::temp_directory_path() / "vor-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so `pattern` must be writable; afterwards it holds the
  // created name.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  std::filesystem::current_path(path_);
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
  // Owner permissions are restored first so that remove_all can delete contents a test made
  // unreadable. Errors are ignored so the destructor never throws.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDir::Write(const std::string& relative, std::string_view bytes) const {
  const std::filesystem::path file = path_ / relative;
  std::filesystem::create_directories(file.parent_path());
  // trunc replaces any existing file of that name.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return file;
}

std::string TempDir::Read(const std::string& relative) const {
  std::ifstream in(path_ / relative, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

std::filesystem::path TestData(const std::string& relative) {
  const std::filesystem::path file = std::filesystem::path(VOR_TESTDATA_DIR) / relative;
  // An empty path tells the caller the corpus file is not there.
  return std::filesystem::exists(file) ? file : std::filesystem::path();
}

}  // namespace vor::test
