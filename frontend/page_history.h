// The pages a reader has already seen, to look back on: the message pages in the order
// they left the screen and the choices taken, each as a page of its own, since the
// story began or a slot was loaded. Browsing them is a state of its own in which no
// input reaches the story, so that closing it leaves the live page as it was.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>

#include "engine/page_observer.h"

namespace vor {

struct HistoryPage {
  std::string text;    // the message page as shown, Shift-JIS; empty for a choice
  std::string choice;  // the caption of the choice taken, Shift-JIS; empty for text
};

class PageHistory : public PageObserver {
 public:
  // Enough for a long sitting; the oldest pages go first.
  static constexpr std::size_t kCapacity = 1000;

  void PageEnded(const std::string& text) override;
  void ChoiceTaken(const std::string& caption) override;
  // Forgets every page and closes the browsing.
  void StoryRestarted() override;

  std::size_t Count() const { return pages_.size(); }
  // 0 is the newest page; raises the range error past the oldest.
  const HistoryPage& Page(std::size_t back) const;

  bool Showing() const { return showing_; }
  // The page shown while browsing, as an index for Page().
  std::size_t ShownBack() const { return back_; }
  // Starts browsing at the newest page; false, and nothing changes, without pages.
  bool Open();
  // One page further back; stays at the oldest.
  void Older();
  // One page nearer the present; past the newest the browsing ends.
  void Newer();
  void Close();

  // Called after every change of what the browsing shows.
  std::function<void()> changed;

 private:
  void Changed() const;
  std::deque<HistoryPage> pages_;  // oldest first
  bool showing_ = false;
  std::size_t back_ = 0;
};

// The program's one history, fed by the engine once WatchPages() has run.
PageHistory& History();
void WatchPages();

// What the text area shows for a page, UTF-8 with "\r\n" line ends: the page's text,
// or the choice taken after a "▶".
std::string HistoryPageText(const HistoryPage& page);
// The mark that tells the reader this is the history and where: "履歴 3/12", the
// oldest page being the first.
std::string HistoryMark(const PageHistory& history);

}  // namespace vor
