// The errors the player raises. Every message is the system's own text, in UTF-8;
// the window shows it in the standard error report.
#pragma once

#include <stdexcept>
#include <string>

namespace vor {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A table index outside the table's bounds.
class RangeError : public Error {
 public:
  RangeError();
};

// A failed open, read, write or close; the message comes from the code.
class InOutError : public Error {
 public:
  explicit InOutError(int code);
  int Code() const { return code_; }
  static std::string MessageFor(int code);

  static constexpr int kFileNotFound = 2;
  static constexpr int kInvalidFileName = 3;
  static constexpr int kTooManyOpenFiles = 4;
  static constexpr int kAccessDenied = 5;
  // Larger than its reader takes (see file_size_limits.h).
  static constexpr int kTooLarge = 8;
  static constexpr int kReadPastEnd = 100;
  static constexpr int kDiskFull = 101;

 private:
  int code_;
};

// What stands for an error that is not even a std::exception.
const std::exception& UnknownError();

// A picture that cannot be shown: an unknown extension or a file its decoder rejects.
class PictureError : public Error {
 public:
  using Error::Error;
};

// Checked access to the engine's fixed tables.
template <typename Table>
auto& At(Table& table, long long index) {
  if (index < 0 || static_cast<unsigned long long>(index) >= std::size(table)) throw RangeError();
  return table[static_cast<std::size_t>(index)];
}

}  // namespace vor
