#include "check/media_check.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <new>
#include <optional>

#include "check/name_folding.h"
#include "check/picture_diagnosis.h"
#include "frontend/window_metrics.h"
#include "engine/picture_view.h"
#include "engine/plain_controls.h"
#include "media/picture_files.h"
#include "common/code_page.h"
#include "common/errors.h"
#include "common/file_size_limits.h"
#include "common/file_system.h"
#include "common/file_names.h"
#include "media/smf.h"
#include "platform/sound_probe.h"

namespace vor::check {
namespace {

struct MediaVerdict {
  std::optional<Finding> found;     // a fallback name, or a missing file
  std::optional<Finding> playable;  // what the decoder says
  std::optional<Finding> shown;     // how much of a picture shows
  std::optional<Finding> unseen;    // damage where the picture area does not reach
};

const char* KindName(CommandWord command) {
  switch (command) {
    case CommandWord::Cg: return "picture";
    case CommandWord::Midi: return "music";
    default: return "sound";
  }
}

std::string Span(int size, int area) {
  if (size <= area) return "all";
  const int from = -((area - size) / 2);  // the picture's left or top in the area, negated
  return std::to_string(from) + "-" + std::to_string(from + area - 1);
}

// The picture area centres the picture and clips it.
std::optional<Finding> PictureFit(const std::string& what, int width, int height) {
  if (width <= window::kPictureAreaWidth && height <= window::kPictureAreaHeight) return std::nullopt;
  return Finding{0, Severity::Warning,
                 what + " is " + std::to_string(width) + "x" + std::to_string(height) +
                     ", larger than the picture area of " + std::to_string(window::kPictureAreaWidth) + "x" +
                     std::to_string(window::kPictureAreaHeight) + ": only its centre shows (columns " +
                     Span(width, window::kPictureAreaWidth) + ", rows " + Span(height, window::kPictureAreaHeight) +
                     ")",
                 "picture-too-large"};
}

// The decoder's error, with what the file shows of its cause, or nothing. JPEG pixels
// are decoded at the first drawing, so the picture is drawn once here. With an area,
// only the part it shows is decoded, as the player does.
std::optional<std::string> DecodeProblem(const std::string& path, const std::optional<ShowArea>& area,
                                         std::optional<std::pair<int, int>>& size) {
  try {
    PlainPictureControl control;
    LoadPictureFile(control, path, area);
    if (control.picture) {
      size.emplace(control.picture->Width(), control.picture->Height());
      control.picture->Draw();
    }
  } catch (const Error& error) {
    std::string problem = ReaderSees(error.what());
    std::string bytes;
    if (ReadWholeFile(ResolveFileName(path), bytes, kMaxPictureFileBytes) == 0)
      if (const auto reason = PictureRejectionReason(bytes, PictureExtension(path))) problem += " (" + *reason + ")";
    return problem;
  } catch (const std::bad_alloc&) {
    return "not enough memory to decode it";
  } catch (const std::exception& error) {
    // Not one of the player's own errors: still a finding, never the end of the check.
    return std::string("the decoder failed: ") + error.what();
  }
  return std::nullopt;
}

// A picture is judged as the reader meets it: by the part the picture area shows.
// Damage where the area does not reach is never seen, so it is worth a warning only.
std::optional<std::string> PictureProblem(const std::string& path, const std::string& what, MediaVerdict& verdict) {
  std::optional<std::pair<int, int>> size;
  const ShowArea area{window::kPictureAreaWidth, window::kPictureAreaHeight};
  if (std::optional<std::string> problem = DecodeProblem(path, area, size)) return problem;
  if (!size) return std::nullopt;
  verdict.shown = PictureFit(what, size->first, size->second);
  if (!verdict.shown) return std::nullopt;
  std::optional<std::pair<int, int>> wholeSize;
  if (const std::optional<std::string> unseen = DecodeProblem(path, std::nullopt, wholeSize))
    verdict.unseen = Finding{0, Severity::Warning,
                             what + " is damaged outside the part the picture area shows, which the reader never sees: "
                                    "a program that shows it whole may refuse it (" + *unseen + ")",
                             "picture-damage-unseen"};
  return std::nullopt;
}

std::optional<std::string> MusicProblem(const std::string& path) {
  std::string bytes;
  if (const int code = ReadWholeFile(ResolveFileName(path), bytes, kMaxMidiFileBytes))
    return IoProblem(code);
  if (!ParseStandardMidiFile(bytes)) return "not a Standard MIDI File";
  return std::nullopt;
}

std::optional<std::string> SoundProblem(const std::string& path) {
  if (!platform::SoundFileIsPlayable(path)) return "not a sound the player can load";
  return std::nullopt;
}

// The names in "dat\\" by their folded form, read once however many names are missing.
// Names that differ from a missing one only in letter case or width are what the
// author probably meant; the resolver already forgives letter case in ASCII, so what
// is left is mostly width.
class DatFolder {
 public:
  std::string LikelyMeant(const std::string& path) {
    if (!names_) Read();
    const std::string written = SjisToUtf8(path.substr(4));
    const auto found = names_->find(FoldCaseAndWidth(written));
    if (found != names_->end())
      return "; did you mean \"" + found->second + "\"? file names tell " + HowNamesDiffer(found->second, written) +
             " apart";
    // As with labels, only the first few hundred missing names are searched for.
    if (++searched_ > kNamesSearched) return "";
    const std::vector<std::string> near = NearestNames(written, all_);
    if (near.empty()) return "";
    return "; did you mean " + EitherOf(near) + "?";
  }

 private:
  void Read() {
    names_.emplace();
    std::error_code error;
    for (std::filesystem::directory_iterator it(ResolveFileName("dat"), error), end; !error && it != end;
         it.increment(error)) {
      const std::string name = DiskNameAsUtf8(it->path().filename().string());
      names_->emplace(FoldCaseAndWidth(name), name);
      all_.push_back(name);
    }
    std::sort(all_.begin(), all_.end());
  }

  static constexpr std::size_t kNamesSearched = 300;
  std::optional<std::map<std::string, std::string>> names_;
  std::vector<std::string> all_;
  std::size_t searched_ = 0;
};

MediaVerdict Examine(CommandWord command, const std::string& argument, DatFolder& folder) {
  MediaVerdict verdict;
  const std::string path = "dat\\" + argument;
  const std::string what = std::string(KindName(command)) + " " + Quoted(argument);
  switch (HowFound(path)) {
    case NameMatch::Missing:
      verdict.found = Finding{0, Severity::Error,
                              what + " does not exist" + folder.LikelyMeant(path) + " (the player goes on silently without it)",
                              "missing-file"};
      return verdict;
    case NameMatch::Utf8Form:
      verdict.found = Finding{0, Severity::Warning,
                              what + " is found only under its UTF-8 name \"" + PathAsUtf8(ResolveFileName(path)) +
                                  "\"; v_or falls back to that name, but the story asks for its Shift-JIS name: rename the file",
                              "file-name-utf8"};
      break;
    case NameMatch::CaseFolded:
      verdict.found = Finding{0, Severity::Warning,
                              what + " is found only as \"" + PathAsUtf8(ResolveFileName(path)) +
                                  "\", ignoring letter case",
                              "file-name-case"};
      break;
    case NameMatch::Exact:
      break;
  }
  std::optional<std::string> problem;
  if (command == CommandWord::Cg)
    problem = PictureProblem(path, what, verdict);
  else if (command == CommandWord::Midi)
    problem = MusicProblem(path);
  else
    problem = SoundProblem(path);
  if (problem) verdict.playable = Finding{0, Severity::Error, what + " cannot be used: " + *problem, "unusable-file"};
  return verdict;
}

bool NamesAFile(const StoryLine& line) {
  return line.kind == LineKind::Command && !line.argument.empty() &&
         (line.command == CommandWord::Cg || line.command == CommandWord::Midi || line.command == CommandWord::Wave);
}

}  // namespace

std::size_t CheckMedia(const Story& story, Findings& findings) {
  std::map<std::pair<CommandWord, std::string>, MediaVerdict> verdicts;
  DatFolder folder;
  for (std::int32_t entry = 0; entry < story.LineCount(); ++entry) {
    const StoryLine& line = story.Line(entry);
    if (!NamesAFile(line)) continue;
    const auto key = std::make_pair(line.command, line.argument);
    auto it = verdicts.find(key);
    if (it == verdicts.end()) it = verdicts.emplace(key, Examine(line.command, line.argument, folder)).first;
    for (const auto& finding : {it->second.found, it->second.playable, it->second.shown, it->second.unseen})
      if (finding) findings.Add(Story::FileLine(entry), finding->severity, finding->code, finding->message);
  }
  return verdicts.size();
}

}  // namespace vor::check
