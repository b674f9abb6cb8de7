#include "check/findings.h"

#include <algorithm>
#include <cstdio>

#include "platform/code_page.h"

namespace vor::check {

void Findings::Add(int line, Severity severity, std::string code, std::string message) {
  all_.push_back({line, severity, std::move(message), std::move(code)});
}

std::vector<Finding> Findings::Sorted() const {
  std::vector<Finding> sorted = all_;
  std::stable_sort(sorted.begin(), sorted.end(), [](const Finding& a, const Finding& b) { return a.line < b.line; });
  return sorted;
}

int Findings::ErrorCount() const {
  return static_cast<int>(std::count_if(all_.begin(), all_.end(), [](const Finding& f) { return f.severity == Severity::Error; }));
}

namespace {

const char* SeverityName(Severity severity) { return severity == Severity::Error ? "error" : "warning"; }

}  // namespace

std::string FormatFinding(std::string_view fileName, const Finding& finding) {
  std::string text(fileName);
  if (finding.line > 0) text += ":" + std::to_string(finding.line);
  text += ": ";
  text += SeverityName(finding.severity);
  return text + ": " + finding.message;
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string FormatFindingJson(std::string_view fileName, const Finding& finding) {
  return "{\"file\": " + JsonString(fileName) + ", \"line\": " + std::to_string(finding.line) +
         ", \"severity\": \"" + SeverityName(finding.severity) + "\", \"code\": " + JsonString(finding.code) +
         ", \"message\": " + JsonString(finding.message) + "}";
}

std::string Quoted(std::string_view sjis) { return "\"" + platform::SjisToUtf8(sjis) + "\""; }

std::string ReaderSees(std::string_view boxText) {
  std::string text = "the reader sees 「";
  text += boxText;
  text += "」";
  return text;
}

std::string IoProblem(int code) {
  switch (code) {
    case 2: return "no such file";
    case 3: return "not a valid file name";
    case 4: return "too many open files";
    case 5: return "access denied";
    case 100: return "the file ends early";
    case 101: return "the disk is full";
    default: return "input/output error " + std::to_string(code);
  }
}

std::string Count(std::size_t n) {
  std::string digits = std::to_string(n);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

std::string ShortList(const std::vector<std::string>& items, std::size_t shown) {
  std::string text;
  const std::size_t listed = std::min(items.size(), shown);
  for (std::size_t i = 0; i < listed; ++i) {
    if (i > 0) text += ", ";
    text += items[i];
  }
  if (items.size() > listed) text += " and " + Count(items.size() - listed) + " more";
  return text;
}

}  // namespace vor::check
