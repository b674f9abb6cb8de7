// Live reload for authors: while it is on, the script and the picture and music on show
// are looked at on a timer slot of the main loop, and a change that has settled on the
// disk is taken up without a click. Toolkit-free; a front end supplies the notice.
#pragma once

#include "frontend/main_loop.h"

#include <cstdint>
#include <optional>
#include <string>

#include "common/file_system.h"

namespace vor {

// One short line for the author, shown where it takes neither keys nor clicks from the
// story (a bar at the bottom of the window); shown until hidden or replaced.
class ReloadNotice {
 public:
  virtual ~ReloadNotice() = default;
  virtual void ShowNotice(const std::string& textUtf8) = 0;
  virtual void HideNotice() = 0;
};

class LiveReload {
 public:
  // Slots 1 and 2 are the music poll and the automatic step.
  static constexpr int kTimerSlot = kLiveReloadSlot;
  static constexpr std::int32_t kPollInterval = 200;
  // A change is taken up once the file has looked the same this many looks after it
  // changed: editors that save in several steps are done by then.
  static constexpr int kQuietPolls = 2;
  // How long a notice that tells of no problem stays, in looks.
  static constexpr int kShortNoticePolls = 12;

  // Not owned; null for none.
  void SetNotice(ReloadNotice* notice);

  // Begins watching the files as they are now; `announce` says so in the notice.
  void Start(bool announce = false);
  void Stop(bool announce = false);
  // On when off, off when on, with a notice either way (the window's key).
  void Toggle();
  bool Watching() const { return watching_; }

  // One look at the files; the timer slot's action.
  void Poll();

 private:
  struct WatchedFile {
    std::string name;  // a story name ("dat\\1.txt"); empty for none
    std::optional<FileStamp> known;
    std::optional<FileStamp> seen;
    int quiet = 0;

    void Follow(const std::string& storyName);
    // True once, when a change has settled.
    bool Settled();
  };

  void PollScript();
  void PollMedia(WatchedFile& file, const std::string& current, void (*takeUp)(const std::string&));
  void Say(const std::string& textUtf8, bool problem);
  void Quiet();

  WatchedFile script_;
  WatchedFile picture_;
  WatchedFile music_;
  bool watching_ = false;
  bool problemShown_ = false;
  int shortNoticeLeft_ = 0;
  ReloadNotice* notice_ = nullptr;
};

// The program's one.
LiveReload& TheLiveReload();

}  // namespace vor
