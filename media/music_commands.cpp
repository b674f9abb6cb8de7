/*
 * Turns media control command strings into calls on the music device; the only state it keeps is
 * the alias of the single open piece. mciSendStringA trims the command and splits it into words.
 * It gives "open" the raw text after the verb, so that a path with spaces survives. Every other
 * verb must first name the open alias before Play, Status or Close runs. A successful open must
 * come before anything else does something, and Close clears the alias so the next open is
 * accepted. Failures come back as the numeric codes below and never set the alias.
 */
#include "media/music_commands.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_names.h"
#include "media/music_device.h"

namespace vor {
namespace {

// The Windows media control error numbers, so that a caller sees the familiar codes.
constexpr std::uint32_t kUnrecognizedKeyword = 259;
constexpr std::uint32_t kUnrecognizedCommand = 261;
constexpr std::uint32_t kInvalidDeviceName = 263;
constexpr std::uint32_t kDeviceOpen = 265;
constexpr std::uint32_t kMissingCommandString = 267;
constexpr std::uint32_t kParamOverflow = 268;
constexpr std::uint32_t kMissingParameter = 273;
constexpr std::uint32_t kDuplicateAlias = 289;

// The alias of the open piece; empty when none is open. Only the one piece is needed.
std::string g_openAlias;

// Compares letters case-insensitively for A to Z only; every other byte, including the bytes of a
// multibyte path, must match exactly.
bool SameWord(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y);
         });
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsSpace(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !IsSpace(text[i])) ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

// The last " alias " in `text`, ignoring case: a path may itself contain the word.
std::size_t FindLastAlias(std::string_view text) {
  constexpr std::string_view kAlias = " alias ";
  if (text.size() < kAlias.size()) return std::string_view::npos;
  // The loop counts down from the last position where seven characters fit to position 0. For " a
  // alias b.mid alias Midi1" the second occurrence wins.
  for (std::size_t at = text.size() - kAlias.size() + 1; at-- > 0;)
    if (SameWord(text.substr(at, kAlias.size()), kAlias)) return at;
  return std::string_view::npos;
}

bool IsOpenAlias(std::string_view name) { return !g_openAlias.empty() && SameWord(name, g_openAlias); }

std::uint32_t Open(std::string_view arguments) {
  const std::size_t at = FindLastAlias(arguments);
  if (at == std::string_view::npos) return kMissingParameter;
  const std::string_view path = Trim(arguments.substr(0, at));
  // The 7 skips " alias ", and exactly one word may follow it.
  const std::vector<std::string_view> name = Words(arguments.substr(at + 7));
  if (path.empty() || name.size() != 1) return kMissingParameter;
  // Reopening the same alias answers duplicate alias, and opening under another name answers
  // device open; in both cases the first piece stays loaded.
  if (IsOpenAlias(name[0])) return kDuplicateAlias;
  if (!g_openAlias.empty()) return kDeviceOpen;
  const int error = Music().Open(ResolveFileName(path));
  if (error != 0) return static_cast<std::uint32_t>(error);
  g_openAlias = std::string(name[0]);
  return 0;
}

// "notify" (the only answer a caller gets is the status), "from 0", and "repeat", with
// which the piece goes round by itself until it is closed.
std::uint32_t Play(const std::vector<std::string_view>& words) {
  bool fromStart = false;
  bool notify = false;
  bool repeat = false;
  // Words 0 and 1 are the verb and the alias, which the caller has already checked. "from" counts
  // only when a literal "0" follows, and both words are consumed.
  for (std::size_t i = 2; i < words.size(); ++i) {
    if (SameWord(words[i], "notify")) {
      notify = true;
    } else if (SameWord(words[i], "repeat")) {
      repeat = true;
    } else if (SameWord(words[i], "from") && i + 1 < words.size() && words[i + 1] == "0") {
      fromStart = true;
      ++i;
    } else {
      return kUnrecognizedKeyword;
    }
  }
  // A bare "play Midi1", or one with only "repeat", is refused and nothing starts.
  if (!notify && !fromStart) return kUnrecognizedKeyword;
  // Looping is only ever switched on here; the device's Open leaves each new piece not looping.
  if (repeat) Music().SetLooping(true);
  Music().Play(fromStart);
  return 0;
}

std::uint32_t Reply(std::string_view reply, char* buffer, unsigned length) {
  if (!buffer || length == 0) return 0;
  // One byte is kept for the terminator. With length 4 and "stopped", the caller gets "sto" and
  // the overflow code.
  const std::size_t copied = std::min<std::size_t>(reply.size(), length - 1);
  std::memcpy(buffer, reply.data(), copied);
  buffer[copied] = '\0';
  return copied < reply.size() ? kParamOverflow : 0;
}

std::uint32_t Status(const std::vector<std::string_view>& words, char* buffer, unsigned length) {
  if (words.size() != 3 || !SameWord(words[2], "mode")) return kUnrecognizedKeyword;
  return Reply(Music().Sounding() ? "playing" : "stopped", buffer, length);
}

std::uint32_t Close(const std::vector<std::string_view>& words) {
  if (words.size() != 2) return kUnrecognizedKeyword;
  Music().Close();
  g_openAlias.clear();
  return 0;
}

}  // namespace

std::uint32_t mciSendStringA(const char* command, char* returnString, unsigned returnLength, void*) {
  // The reply is emptied first, so a caller that reads it after any error sees an empty string.
  if (returnString && returnLength > 0) returnString[0] = '\0';
  if (!command) return kMissingCommandString;
  const std::string_view text = Trim(command);
  const std::vector<std::string_view> words = Words(text);
  if (words.empty()) return kMissingCommandString;
  const std::string_view verb = words[0];

  // Open parses the text itself because a path may contain spaces that splitting into words would
  // break.
  if (SameWord(verb, "open")) return Open(text.substr(verb.size()));
  const bool known = SameWord(verb, "play") || SameWord(verb, "status") || SameWord(verb, "close");
  if (!known) return kUnrecognizedCommand;
  if (words.size() < 2) return kMissingParameter;
  // While nothing is open, every play, status and close answers invalid device name.
  if (!IsOpenAlias(words[1])) return kInvalidDeviceName;
  if (SameWord(verb, "play")) return Play(words);
  if (SameWord(verb, "status")) return Status(words, returnString, returnLength);
  return Close(words);
}

}  // namespace vor
