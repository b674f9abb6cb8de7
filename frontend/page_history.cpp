/*
 * Keeps the engine's ended pages and taken choices in a deque capped at kCapacity, newest at the
 * back, and lets the reader browse them by back_, a count of pages back from the newest. Each
 * change of what the browsing shows goes through Changed to the `changed` hook.
 */
#include "frontend/page_history.h"

#include "common/code_page.h"
#include "common/errors.h"

namespace vor {

void PageHistory::PageEnded(const std::string& text) {
  // Blank lines and menus clear a page that is often empty already.
  if (text.empty()) return;
  pages_.push_back(HistoryPage{text, {}});
  // When the shown page was the oldest of a full history, back_ cannot grow after the pop, so the
  // view moves on to the page that is now oldest.
  if (pages_.size() > kCapacity) pages_.pop_front();
  // While browsing, the same page stays in view: it moved one further back.
  if (showing_ && back_ + 1 < pages_.size()) ++back_;
}

void PageHistory::ChoiceTaken(const std::string& caption) {
  pages_.push_back(HistoryPage{{}, caption});
  if (pages_.size() > kCapacity) pages_.pop_front();
  if (showing_ && back_ + 1 < pages_.size()) ++back_;
}

void PageHistory::StoryRestarted() {
  pages_.clear();
  if (showing_) Close();
}

const HistoryPage& PageHistory::Page(std::size_t back) const {
  if (back >= pages_.size()) throw RangeError();
  return pages_[pages_.size() - 1 - back];
}

bool PageHistory::Open() {
  if (pages_.empty()) return false;
  showing_ = true;
  back_ = 0;
  Changed();
  return true;
}

void PageHistory::Older() {
  if (!showing_ || back_ + 1 >= pages_.size()) return;
  ++back_;
  Changed();
}

void PageHistory::Newer() {
  if (!showing_) return;
  if (back_ == 0) {
    Close();
    return;
  }
  --back_;
  Changed();
}

void PageHistory::Close() {
  if (!showing_) return;
  showing_ = false;
  back_ = 0;
  Changed();
}

void PageHistory::Changed() const {
  if (changed) changed();
}

PageHistory& History() {
  static PageHistory history;
  return history;
}

void WatchPages() { SetPageObserver(&History()); }

std::string HistoryPageText(const HistoryPage& page) {
  if (page.choice.empty()) return SjisToUtf8(page.text);
  return "▶ " + SjisToUtf8(page.choice) + "\r\n";
}

std::string HistoryMark(const PageHistory& history) {
  const std::size_t count = history.Count();
  // Browsing 12 pages at back_ 9 gives "履歴 3/12"; when not browsing, the mark shows the count
  // twice.
  const std::size_t number = history.Showing() && count > 0 ? count - history.ShownBack() : count;
  return "履歴 " + std::to_string(number) + "/" + std::to_string(count);
}

}  // namespace vor
