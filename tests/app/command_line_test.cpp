/*
 * Checks ParseCommandLine against a table of argument lists, each row giving the expected action,
 * error text, story, choose flag, watch flag and --at value. Rows for an Invalid result check only
 * the action and the error. The rest also check every parsed field, so a row that leaves watch or
 * at out asserts their defaults too.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace vor {
namespace {

using Action = CommandLine::Action;

TEST(CommandLine, FormsAndErrors) {
  struct Case {
    std::vector<std::string> arguments;
    Action action;
    std::optional<std::string> story;
    bool choose;
    std::string error;
    // The last two fields default so that rows without --watch or --at can stop after the error
    // text; those rows still assert false and no value.
    bool watch = false;
    std::optional<std::string> at = std::nullopt;
  } cases[] = {
      {{}, Action::Play, std::nullopt, false, ""},
      {{"forest"}, Action::Play, "forest", false, ""},
      {{"--choose"}, Action::Play, std::nullopt, true, ""},
      {{"--choose", "forest/dat/1.txt"}, Action::Play, "forest/dat/1.txt", true, ""},
      {{"forest", "--choose"}, Action::Play, "forest", true, ""},
      {{"--", "-story"}, Action::Play, "-story", false, ""},
      {{"-"}, Action::Play, "-", false, ""},
      {{"--help"}, Action::Help, std::nullopt, false, ""},
      {{"-h"}, Action::Help, std::nullopt, false, ""},
      {{"--version"}, Action::Version, std::nullopt, false, ""},
      {{"--version", "--help"}, Action::Help, std::nullopt, false, ""},
      {{"--bogus"}, Action::Invalid, std::nullopt, false, "unknown option \"--bogus\""},
      {{"-platform", "offscreen"}, Action::Invalid, std::nullopt, false, "unknown option \"-platform\""},
      {{"a", "b"}, Action::Invalid, std::nullopt, false, "more than one story: \"a\" and \"b\""},
      {{"--", "a", "--help"}, Action::Invalid, std::nullopt, false, "more than one story: \"a\" and \"--help\""},
      {{"--watch", "forest"}, Action::Play, "forest", false, "", true},
      {{"--at", "@north", "forest"}, Action::Play, "forest", false, "", false, "@north"},
      {{"forest", "--at", "120", "--watch"}, Action::Play, "forest", false, "", true, "120"},
      {{"--at=@north"}, Action::Play, std::nullopt, false, "", false, "@north"},
      {{"--at"}, Action::Invalid, std::nullopt, false, "--at needs a label or a line number"},
      {{"--at="}, Action::Invalid, std::nullopt, false, "--at needs a label or a line number"},
  };
  // Notable rows: "--version --help" yields Help, not Version. After "--" every word is a story,
  // so "-story" and "--help" count as stories. "--at" with no following word and "--at=" with an
  // empty value give the same error.
  for (const Case& c : cases) {
    const CommandLine command = ParseCommandLine(c.arguments);
    // Failures are labelled by the first argument, or "(none)" for an empty list; several rows
    // begin with "forest" or "--at", so a label may not single out one row.
    const std::string name = c.arguments.empty() ? "(none)" : c.arguments.front();
    EXPECT_EQ(command.action, c.action) << name;
    EXPECT_EQ(command.error, c.error) << name;
    // An Invalid command's other fields are not part of the contract, so they are left unchecked.
    if (c.action == Action::Invalid) continue;
    EXPECT_EQ(command.story, c.story) << name;
    EXPECT_EQ(command.choose, c.choose) << name;
    EXPECT_EQ(command.watch, c.watch) << name;
    EXPECT_EQ(command.at, c.at) << name;
  }
}

}  // namespace
}  // namespace vor
