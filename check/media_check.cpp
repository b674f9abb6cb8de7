#include "check/media_check.h"

#include <map>
#include <optional>

#include "platform/errors.h"
#include "engine/plain_controls.h"
#include "engine/picture_view.h"
#include "platform/code_page.h"
#include "platform/file_io.h"
#include "platform/file_names.h"
#include "platform/smf.h"
#include "platform/sound_probe.h"

namespace vor::check {
namespace {

struct MediaVerdict {
  std::optional<Finding> found;     // a fallback name, or a missing file
  std::optional<Finding> playable;  // what the decoder says
};

const char* KindName(CommandWord command) {
  switch (command) {
    case CommandWord::Cg: return "picture";
    case CommandWord::Midi: return "music";
    default: return "sound";
  }
}

// The decoder's error, or nothing. JPEG pixels are decoded at the first drawing, so
// the picture is drawn once here.
std::optional<std::string> PictureProblem(const std::string& path) {
  try {
    PlainPictureControl control;
    LoadPictureFile(control, path);
    if (control.picture) control.picture->Draw();
  } catch (const Error& error) {
    return error.what();
  }
  return std::nullopt;
}

std::optional<std::string> MusicProblem(const std::string& path) {
  std::string bytes;
  if (const int code = platform::ReadWholeFile(platform::ResolveFileName(path), bytes))
    return InOutError::MessageFor(code);
  if (!platform::ParseStandardMidiFile(bytes)) return "not a Standard MIDI File";
  return std::nullopt;
}

std::optional<std::string> SoundProblem(const std::string& path) {
  if (!platform::SoundFileIsPlayable(path)) return "not a sound the player can load";
  return std::nullopt;
}

MediaVerdict Examine(CommandWord command, const std::string& argument) {
  MediaVerdict verdict;
  const std::string path = "dat\\" + argument;
  const std::string what = std::string(KindName(command)) + " " + Quoted(path);
  switch (platform::HowFound(path)) {
    case platform::NameMatch::Missing:
      verdict.found = Finding{0, Severity::Error, what + " does not exist (the player goes on silently without it)"};
      return verdict;
    case platform::NameMatch::Utf8Form:
      verdict.found = Finding{0, Severity::Warning,
                              what + " is found only under its UTF-8 name \"" + platform::ResolveFileName(path) +
                                  "\"; v_or falls back to that name, but the story asks for its Shift-JIS name: rename the file"};
      break;
    case platform::NameMatch::CaseFolded:
      verdict.found = Finding{0, Severity::Warning,
                              what + " is found only as \"" + platform::ResolveFileName(path) +
                                  "\", ignoring letter case"};
      break;
    case platform::NameMatch::Exact:
      break;
  }
  std::optional<std::string> problem;
  if (command == CommandWord::Cg)
    problem = PictureProblem(path);
  else if (command == CommandWord::Midi)
    problem = MusicProblem(path);
  else
    problem = SoundProblem(path);
  if (problem) verdict.playable = Finding{0, Severity::Error, what + " cannot be used: " + *problem};
  return verdict;
}

bool NamesAFile(const StoryLine& line) {
  return line.kind == LineKind::Command && !line.argument.empty() &&
         (line.command == CommandWord::Cg || line.command == CommandWord::Midi || line.command == CommandWord::Wave);
}

}  // namespace

void CheckMedia(const Story& story, Findings& findings) {
  std::map<std::pair<CommandWord, std::string>, MediaVerdict> verdicts;
  for (std::int32_t entry = 0; entry < story.LineCount(); ++entry) {
    const StoryLine& line = story.Line(entry);
    if (!NamesAFile(line)) continue;
    const auto key = std::make_pair(line.command, line.argument);
    auto it = verdicts.find(key);
    if (it == verdicts.end()) it = verdicts.emplace(key, Examine(line.command, line.argument)).first;
    for (const auto& finding : {it->second.found, it->second.playable})
      if (finding) findings.Add(Story::FileLine(entry), finding->severity, finding->message);
  }
}

}  // namespace vor::check
