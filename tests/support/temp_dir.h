// A temporary working folder for one test: created empty, entered, and removed with
// everything in it when the test ends. Story names resolve relative to it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vor::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Writes `bytes` to `relative` (folders made as needed) and returns its full path.
  std::filesystem::path Write(const std::string& relative, std::string_view bytes) const;
  std::string Read(const std::string& relative) const;

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

// The real-world media corpus, or an empty path when it is absent.
std::filesystem::path TestData(const std::string& relative);

}  // namespace vor::test
