// What the checker found, one finding a line, in the form compilers use so that
// editors and terminals can jump to the line: "dat/1.txt:12: error: message"; or as
// JSON objects for tools.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vor::check {

enum class Severity { Warning, Error };

struct Finding {
  int line = 0;  // 1-based line of the file; 0 for the file as a whole
  Severity severity = Severity::Error;
  std::string message;  // UTF-8
  std::string code;     // a short stable name of the kind of finding, for tools
};

class Findings {
 public:
  // Every finding has a code: tools sort and filter by it.
  void Error(int line, const char* code, std::string message) { Add(line, Severity::Error, code, std::move(message)); }
  void Warning(int line, const char* code, std::string message) {
    Add(line, Severity::Warning, code, std::move(message));
  }
  void Add(int line, Severity severity, std::string code, std::string message);

  // In line order; findings on one line keep the order they were made in.
  std::vector<Finding> Sorted() const;
  int ErrorCount() const;
  bool Empty() const { return all_.empty(); }

 private:
  std::vector<Finding> all_;
};

// "FILE:LINE: error: MESSAGE", or "FILE: error: MESSAGE" for line 0.
std::string FormatFinding(std::string_view fileName, const Finding& finding);

// {"file": ..., "line": ..., "severity": ..., "code": ..., "message": ...}
std::string FormatFindingJson(std::string_view fileName, const Finding& finding);

// `text` as a JSON string, quotes included: always valid UTF-8, whatever `text` holds;
// control characters are escaped, and a byte that is not UTF-8 becomes the text \xNN.
std::string JsonString(std::string_view text);

// `text` safe to print to a terminal: control characters (which could move the cursor,
// retitle the window or ring the bell) and bytes that are not UTF-8 are written as
// \xNN, or \uNNNN for the C1 controls; everything else is kept.
std::string Printable(std::string_view text);

// Story text (Shift-JIS bytes) in double quotes, as UTF-8.
std::string Quoted(std::string_view sjis);

// What the reader's box says, for a finding that explains it: the reader sees 「TEXT」.
std::string ReaderSees(std::string_view boxText);

// An input/output error code of the file functions in the checker's words.
std::string IoProblem(int code);

// UTF-8 names in double quotes, as choices: "\"a\"", "\"a\" or \"b\"", "\"a\", \"b\" or \"c\"";
// at most three.
std::string EitherOf(const std::vector<std::string>& names);

// A number with thousands separators: 9,998.
std::string Count(std::size_t n);

// "1, 4, 9" or, past `shown` items, "1, 4, 9, 12, 15 and 9,993 more": long lists stay
// one short line whatever the story.
std::string ShortList(const std::vector<std::string>& items, std::size_t shown = 5);

}  // namespace vor::check
