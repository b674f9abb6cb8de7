// What the checker found, one finding a line, in the form compilers use so that
// editors and terminals can jump to the line: "dat/1.txt:12: error: message".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vor::check {

enum class Severity { Warning, Error };

struct Finding {
  int line = 0;  // 1-based line of the file; 0 for the file as a whole
  Severity severity = Severity::Error;
  std::string message;  // UTF-8
};

class Findings {
 public:
  void Error(int line, std::string message) { Add(line, Severity::Error, std::move(message)); }
  void Warning(int line, std::string message) { Add(line, Severity::Warning, std::move(message)); }
  void Add(int line, Severity severity, std::string message);

  // In line order; findings on one line keep the order they were made in.
  std::vector<Finding> Sorted() const;
  int ErrorCount() const;
  bool Empty() const { return all_.empty(); }

 private:
  std::vector<Finding> all_;
};

// "FILE:LINE: error: MESSAGE", or "FILE: error: MESSAGE" for line 0.
std::string FormatFinding(std::string_view fileName, const Finding& finding);

// Story text (Shift-JIS bytes) in double quotes, as UTF-8.
std::string Quoted(std::string_view sjis);

}  // namespace vor::check
