#include "check/findings.h"

#include <algorithm>

#include "platform/code_page.h"

namespace vor::check {

void Findings::Add(int line, Severity severity, std::string message) {
  all_.push_back({line, severity, std::move(message)});
}

std::vector<Finding> Findings::Sorted() const {
  std::vector<Finding> sorted = all_;
  std::stable_sort(sorted.begin(), sorted.end(), [](const Finding& a, const Finding& b) { return a.line < b.line; });
  return sorted;
}

int Findings::ErrorCount() const {
  return static_cast<int>(std::count_if(all_.begin(), all_.end(), [](const Finding& f) { return f.severity == Severity::Error; }));
}

std::string FormatFinding(std::string_view fileName, const Finding& finding) {
  std::string text(fileName);
  if (finding.line > 0) text += ":" + std::to_string(finding.line);
  text += finding.severity == Severity::Error ? ": error: " : ": warning: ";
  return text + finding.message;
}

std::string Quoted(std::string_view sjis) { return "\"" + platform::SjisToUtf8(sjis) + "\""; }

}  // namespace vor::check
