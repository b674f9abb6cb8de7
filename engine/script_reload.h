// A script edited while the story plays takes the place of the old one, and the reader
// stays where they were: the page on show is shown again as the new script has it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vor {

enum class ReloadOutcome {
  Unchanged,     // the stored lines are the same; nothing was touched
  SamePage,      // the reader's page was run again from its start in the new script
  NearestLabel,  // the page is gone; the story went on from the nearest label above it
};

struct ReloadResult {
  ReloadOutcome outcome = ReloadOutcome::Unchanged;
  // The message of the first error a step raised on the way (a picture that no longer
  // decodes, say); the steps after it still ran.
  std::optional<std::string> error;
};

// Installs `table` (a script table as ReadScriptTable returns it) in place of the
// script the engine runs, and brings the reader back to their page: the old and new
// lines are matched, the page is run again from where it begins in the new script up
// to where the reader was, quietly (no sound effect plays, music that already plays
// goes on, "#End" is not run). A page none of whose lines are left takes the reader to
// the nearest label above where it was, as a "#Goto" there would; the story then waits
// as it does after any step. Slots and the data menu are not touched.
ReloadResult ReloadScriptKeepingPlace(std::vector<std::string> table);

}  // namespace vor
