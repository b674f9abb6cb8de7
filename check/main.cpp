// v_or-check: finds the faults of a story that the player would only show when a
// reader clicks into them.
#include <chrono>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "check/findings.h"
#include "check/name_folding.h"
#include "platform/desktop_devices.h"
#include "check/slot_dump.h"
#include "check/story_checker.h"
#include "check/story_graph.h"
#include "check/story_model.h"
#include "engine/story_engine.h"
#include "common/file_size_limits.h"
#include "common/file_system.h"
#include "common/file_names.h"
#include "platform/story_folder.h"

namespace {

constexpr int kUnreadable = 2;

const char* const kUsage =
    "Usage: v_or-check [--graph] [--watch] [--format=text|json] [--save FILE] [STORY]\n"
    "Checks the story STORY (default: the current folder), that is STORY/dat/1.txt and\n"
    "the pictures, music and sounds it names, as the v_or player would read them. STORY\n"
    "is what the player takes: the story's folder, its dat folder or its dat/1.txt.\n"
    "Prints one finding a line, FILE:LINE: error|warning: MESSAGE, or one line saying\n"
    "that nothing was found.\n"
    "\n"
    "  --graph      print the story's branches in Graphviz DOT instead\n"
    "  --watch      check again whenever the script or a file it names changes, and\n"
    "               print the findings anew after a line with the time; Ctrl+C ends\n"
    "  --format=json  print the findings as a JSON array of objects with the keys\n"
    "               file, line, severity, code and message\n"
    "  --save FILE  print a save slot file's fields and flag values that would not\n"
    "               load cleanly (positions compared with the story in FOLDER)\n"
    "  --help       show this text\n"
    "  --version    show the version\n"
    "\n"
    "Exit status: 0 no errors, 1 errors found, 2 the story or file cannot be read.\n";

struct Options {
  bool graph = false;
  bool watch = false;
  bool json = false;
  std::optional<std::string> save;
  std::string folder = ".";
  bool folderGiven = false;
  std::string shownFolder;  // empty for the current folder
};

// Findings name files under the story's folder as the author named it, so that an
// editor started anywhere opens the right file; a story named by its "dat" folder or
// its script is named by the folder above, so every way of naming it reads alike.
std::string ShownPath(const Options& options, const std::string& inFolder) {
  if (options.shownFolder.empty()) return vor::check::PathAsUtf8(inFolder);
  const std::string slash = options.shownFolder.ends_with('/') ? "" : "/";
  return vor::check::PathAsUtf8(options.shownFolder + slash + inFolder);
}

// The story folder as the author would write it, `levelsUp` folders above `named`.
std::string FolderAbove(const std::string& named, int levelsUp) {
  if (levelsUp == 0) return named == "." ? std::string() : named;
  std::filesystem::path path(named);
  for (int i = 0; i < levelsUp; ++i) path /= "..";
  const std::string folder = path.lexically_normal().generic_string();
  if (folder == "." || folder == "./") return {};
  return folder.ends_with('/') && folder.size() > 1 ? folder.substr(0, folder.size() - 1) : folder;
}

// Where the story that `options.folder` names lives, as the player finds it; empty
// after saying why there is none.
std::optional<std::string> FindStory(Options& options) {
  const std::optional<std::string> story = vor::platform::FindStoryFolder(options.folder);
  if (!story) return std::nullopt;
  std::error_code error;
  const bool isFolder = std::filesystem::is_directory(options.folder, error);
  const bool isStory = isFolder && std::filesystem::equivalent(options.folder, *story, error);
  options.shownFolder = FolderAbove(options.folder, isStory ? 0 : isFolder ? 1 : 2);
  return story;
}

void SayNoStory(const Options& options) {
  const std::string where = options.folderGiven
                                ? "at \"" + vor::check::Printable(vor::check::PathAsUtf8(options.folder)) + "\""
                                : std::string("in the current folder");
  std::cerr << "v_or-check: error: no story " << where
            << ": name a story's folder (one that holds dat/1.txt), its dat folder or its dat/1.txt\n";
}

void PrintFindings(const Options& options, const std::string& fileName, const vor::check::Findings& findings) {
  const std::vector<vor::check::Finding> sorted = findings.Sorted();
  if (!options.json) {
    for (const vor::check::Finding& finding : sorted) std::cout << FormatFinding(fileName, finding) << '\n';
    return;
  }
  std::cout << "[";
  for (std::size_t i = 0; i < sorted.size(); ++i)
    std::cout << (i ? ",\n " : "\n ") << FormatFindingJson(fileName, sorted[i]);
  std::cout << (sorted.empty() ? "]\n" : "\n]\n");
}

int CheckFolder(const Options& options, vor::check::CheckReport& report) {
  report = vor::check::CheckStory();
  const std::string shown = ShownPath(options, report.storyPath);
  // Shift-JIS is what stories are written in; anything else is said once, up front.
  if (!options.json && report.readable && report.encoding != vor::ScriptEncoding::ShiftJis)
    std::cout << vor::check::Printable(shown) << ": note: read as " << vor::ScriptEncodingName(report.encoding)
              << ", checked as the Shift-JIS it loads as\n";
  PrintFindings(options, shown, report.findings);
  if (!options.json && report.findings.Empty()) std::cout << vor::check::Printable(shown) << ": " << NothingFound(report.counts) << '\n';
  std::cout << std::flush;
  return report.ExitCode();
}

// What the files of a check looked like: whether each is there, its time and size.
using FileStates = std::vector<std::tuple<bool, std::filesystem::file_time_type, std::uintmax_t>>;

FileStates StatesOf(const std::vector<std::string>& files) {
  FileStates states;
  for (const std::string& file : files) {
    std::error_code error;
    const std::filesystem::file_time_type time = std::filesystem::last_write_time(file, error);
    const bool there = !error;
    const std::uintmax_t size = there && std::filesystem::is_regular_file(file, error) ? std::filesystem::file_size(file, error) : 0;
    states.emplace_back(there, there ? time : std::filesystem::file_time_type{}, error ? 0 : size);
  }
  return states;
}

std::string TimeOfDay() {
  const std::time_t now = std::time(nullptr);
  char text[16];
  std::strftime(text, sizeof text, "%H:%M:%S", std::localtime(&now));
  return text;
}

// Checks again whenever a file of the last check changes. Editors save by writing in
// several steps or by renaming a new file over the old one: a change is checked once
// the files have stayed alike for one more look.
[[noreturn]] void Watch(const Options& options, vor::check::CheckReport report) {
  constexpr auto kLook = std::chrono::milliseconds(300);
  FileStates seen = StatesOf(report.files);
  for (;;) {
    std::this_thread::sleep_for(kLook);
    FileStates now = StatesOf(report.files);
    if (now == seen) continue;
    do {
      seen = std::move(now);
      std::this_thread::sleep_for(kLook);
      now = StatesOf(report.files);
    } while (now != seen);
    if (!options.json) std::cout << "--- checked again at " << TimeOfDay() << " ---\n";
    CheckFolder(options, report);
    seen = StatesOf(report.files);
  }
}

int PrintGraph(const Options& options) {
  const vor::check::LoadedStory loaded = vor::check::LoadStory();
  if (loaded.outcome != vor::check::LoadOutcome::Loaded) {
    // Why it does not load is what the check says.
    const vor::check::CheckReport report = vor::check::CheckStory();
    PrintFindings(options, ShownPath(options, report.storyPath), report.findings);
    return report.readable ? 1 : kUnreadable;
  }
  std::cout << StoryGraph(*loaded.story);
  return 0;
}

int DumpSaveFile(const Options& options, const std::string& path, const std::string& shownName, bool withStory) {
  std::string bytes;
  if (const int code = vor::ReadWholeFile(path, bytes, vor::kMaxSlotFileBytes)) {
    std::cout << vor::check::Printable(vor::check::PathAsUtf8(shownName)) << ": error: cannot read the file (" << vor::check::IoProblem(code) << ")\n";
    return kUnreadable;
  }
  std::optional<std::int32_t> lineCount;
  if (withStory) {
    const vor::check::LoadedStory loaded = vor::check::LoadStory();
    if (loaded.outcome == vor::check::LoadOutcome::Loaded) lineCount = loaded.story->LineCount();
  }
  const vor::check::SlotDump dump = vor::check::DumpSlot(bytes, lineCount);
  if (!options.json) std::cout << dump.text;
  PrintFindings(options, vor::check::PathAsUtf8(shownName), dump.findings);
  return dump.findings.ErrorCount() > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  vor::platform::InstallDesktopDevices();
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (arg == "--version") {
      std::cout << "v_or-check " << VOR_VERSION << '\n';
      return 0;
    } else if (arg == "--graph") {
      options.graph = true;
    } else if (arg == "--watch") {
      options.watch = true;
    } else if (arg == "--format=json" || arg == "--format=text") {
      options.json = arg == "--format=json";
    } else if (arg == "--save" && i + 1 < argc) {
      options.save = argv[++i];
    } else if (!arg.starts_with("-") && !options.folderGiven) {
      options.folder = arg;
      options.folderGiven = true;
    } else {
      std::cerr << "v_or-check: unexpected argument \"" << arg << "\"\n" << kUsage;
      return kUnreadable;
    }
  }

  // The save file is named from where the checker was started; the story is read from
  // inside its folder, as the player reads it.
  std::string savePath;
  if (options.save) savePath = std::filesystem::absolute(*options.save).string();
  const std::optional<std::string> story = FindStory(options);
  // A slot file is read without a story too; its positions are then not compared.
  if (!story && !options.save) {
    SayNoStory(options);
    return kUnreadable;
  }
  if (story) {
    try {
      vor::platform::EnterFolder(*story);
    } catch (const vor::Error&) {
      std::cerr << "v_or-check: error: cannot enter the story's folder \"" << *story << "\"\n";
      return kUnreadable;
    }
  }
  if (options.save) return DumpSaveFile(options, savePath, *options.save, story.has_value());
  if (options.graph) return PrintGraph(options);
  vor::check::CheckReport report;
  const int status = CheckFolder(options, report);
  if (options.watch) Watch(options, std::move(report));
  return status;
}
