/*
 * Turns the program's arguments into one CommandLine by walking them left to right and filling its
 * fields. The first problem met ends the walk and returns an Invalid command that carries a
 * one-line error; otherwise the filled command is returned. UsageText is the help text printed
 * with it.
 */
#include "app/command_line.h"

namespace vor {
namespace {

// Only the action and the message are set; every other field keeps its default, so a caller must
// check the action first.
CommandLine Invalid(std::string error) {
  CommandLine command;
  command.action = CommandLine::Action::Invalid;
  command.error = std::move(error);
  return command;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine command;
  // Set by "--": after it every argument, even one that starts with '-', is taken as the story.
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // A lone "-" is one character long, so it counts as a story, not an option.
    const bool isOption = !optionsEnded && argument.size() > 1 && argument.front() == '-';
    if (!isOption) {
      // A second story is an error that names both: "a b" gives more than one story: "a" and "b".
      if (command.story) return Invalid("more than one story: \"" + *command.story + "\" and \"" + argument + "\"");
      command.story = argument;
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--help" || argument == "-h") {
      // Help wins over Version in either order: "--version --help" and "--help --version" both end
      // as Help.
      command.action = CommandLine::Action::Help;
    } else if (argument == "--version") {
      if (command.action != CommandLine::Action::Help) command.action = CommandLine::Action::Version;
    } else if (argument == "--choose") {
      command.choose = true;
    } else if (argument == "--watch") {
      command.watch = true;
    } else if (argument == "--at" || argument.starts_with("--at=")) {
      std::string place;
      if (argument == "--at") {
        // "--at" as the last argument has no value to take.
        if (i + 1 >= arguments.size()) return Invalid("--at needs a label or a line number");
        place = arguments[++i];
      } else {
        place = argument.substr(5);
      }
      // "--at=" and "--at @" are refused; "--at=@start" keeps "@start" from substr(5).
      if (place.empty() || place == "@") return Invalid("--at needs a label or a line number");
      command.at = place;
    } else {
      // An unknown option makes the whole command Invalid, even after --help.
      return Invalid("unknown option \"" + argument + "\"");
    }
  }
  return command;
}

std::string UsageText() {
  return "Usage: v_or [--choose] [--watch] [--at PLACE] [STORY]\n"
         "Plays the story in STORY: a story folder (the one that holds dat/1.txt), its dat\n"
         "folder, or its dat/1.txt. Without STORY, plays the story in the current folder.\n"
         "The save slots save0.dat to save2.dat are written in the story folder.\n"
         "\n"
         "  --choose   without STORY, pick the story folder in a folder chooser\n"
         "  --watch    reload the script, pictures and music when they change on disk,\n"
         "             keeping the reader's page (Shift+R in the window turns it on and off)\n"
         "  --at PLACE start at a label (@name) or at a line of dat/1.txt (from 1), with\n"
         "             the last picture and music the script names above it\n"
         "  --help     show this text\n"
         "  --version  show the version\n";
}

}  // namespace vor
