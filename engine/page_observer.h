// Who wants to know when a page of the story leaves the screen: a front end keeps the
// pages for the reader to look back on. Watching changes nothing in the engine.
#pragma once

#include <string>

namespace vor {

class PageObserver {
 public:
  virtual ~PageObserver() = default;
  // The message page `text` (Shift-JIS, lines ending "\r\n") is about to be cleared or
  // replaced; empty when the page held nothing.
  virtual void PageEnded(const std::string& text) = 0;
  // The reader took the choice captioned `caption` (Shift-JIS).
  virtual void ChoiceTaken(const std::string& caption) = 0;
  // The engine went back to its idle state: a story starts or a slot is loaded.
  virtual void StoryRestarted() = 0;
};

// None by default; the observer must outlive its registration.
void SetPageObserver(PageObserver* observer);

// The engine's calls.
void NotifyPageEnded(const std::string& text);
void NotifyChoiceTaken(const std::string& caption);
void NotifyStoryRestarted();

}  // namespace vor
