// Where the read marks of the story in the working folder live between runs: one small
// file per story in "v_or" below the XDG data folder ($XDG_DATA_HOME, by default
// ~/.local/share), never in the story's folder, which may be read-only or shared.
#pragma once

#include <cstdint>
#include <string>

#include "engine/read_marks.h"

namespace vor {

class ReadMarksStore {
 public:
  // Reads the marks of the story in the working folder and hands them to the engine.
  ReadMarksStore();
  // Writes what changed and takes the marks back from the engine.
  ~ReadMarksStore();
  ReadMarksStore(const ReadMarksStore&) = delete;
  ReadMarksStore& operator=(const ReadMarksStore&) = delete;

  // Writes the marks if anything changed. A failure is not the reader's concern: the
  // marks only make skipping stop sooner next time.
  void Write();

  const std::string& Path() const { return path_; }
  ReadMarks& Marks() { return marks_; }

 private:
  std::string path_;
  std::uint64_t story_ = 0;
  ReadMarks marks_;
};

}  // namespace vor
