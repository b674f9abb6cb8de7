/*
 * Watches the script and the picture and music on show, and takes up each change once it has
 * settled on the disk. Poll, the timer slot's action, first counts down a short notice, then looks
 * at the script, which is reloaded keeping the story's place, and at each medium, which is shown
 * or played again. A problem notice stays until a later success hides it; any other goes after
 * kShortNoticePolls looks.
 */
#include "frontend/live_reload.h"

#include <exception>

#include "common/file_names.h"
#include "engine/picture_view.h"
#include "engine/script_reload.h"
#include "engine/story_engine.h"
#include "frontend/main_loop.h"

namespace vor {
namespace {

constexpr const char* kKeptOld = "前の台本のまま続けます。";

std::optional<FileStamp> StampOf(const std::string& storyName) {
  if (storyName.empty()) return std::nullopt;
  return Files().StampOf(ResolveFileName(storyName));
}

// Prefixes the engine's name with the data folder to make a story name; an empty name stays empty,
// so nothing is watched while nothing is on show.
std::string InDataFolder(const std::string& name) { return name.empty() ? std::string() : "dat\\" + name; }

void ShowPictureAgain(const std::string&) { ShowCg(Engine.CurrentCg); }
void PlayMusicAgain(const std::string&) { PlayMusicFile(Engine.CurrentMidi); }

}  // namespace

void LiveReload::WatchedFile::Follow(const std::string& storyName) {
  name = storyName;
  known = seen = StampOf(storyName);
  quiet = 0;
}

// With known at A, a save to B sets seen to B; the next look at B counts 1 and the one after
// counts 2 and returns true, about 400 ms at the 200 ms interval; a file that goes back to A
// before then matches known and the count starts over.
bool LiveReload::WatchedFile::Settled() {
  const std::optional<FileStamp> now = StampOf(name);
  if (now == known || now != seen) {
    seen = now;
    quiet = 0;
    return false;
  }
  if (++quiet < kQuietPolls) return false;
  known = now;
  quiet = 0;
  return true;
}

void LiveReload::SetNotice(ReloadNotice* notice) { notice_ = notice; }

void LiveReload::Start(bool announce) {
  watching_ = true;
  script_.Follow(kScriptFileName);
  picture_.Follow(InDataFolder(Engine.CurrentCg));
  music_.Follow(InDataFolder(Engine.CurrentMidi));
  SetTimerInterval(kTimerSlot, kPollInterval);
  if (announce) Say("台本と素材の変更を見張ります（Shift+R で止めます）。", false);
}

// With announce the slot stays armed so that Poll can take the notice away and then disarm it;
// without, both happen here at once.
void LiveReload::Stop(bool announce) {
  watching_ = false;
  if (announce) {
    Say("変更の見張りを止めました。", false);
  } else {
    Quiet();
    SetTimerInterval(kTimerSlot, 0);
  }
}

void LiveReload::Toggle() {
  if (watching_)
    Stop(true);
  else
    Start(true);
}

void LiveReload::Say(const std::string& textUtf8, bool problem) {
  problemShown_ = problem;
  shortNoticeLeft_ = problem ? 0 : kShortNoticePolls;
  if (notice_ != nullptr) notice_->ShowNotice(textUtf8);
}

void LiveReload::Quiet() {
  if ((problemShown_ || shortNoticeLeft_ > 0) && notice_ != nullptr) notice_->HideNotice();
  problemShown_ = false;
  shortNoticeLeft_ = 0;
}

void LiveReload::Poll() {
  if (shortNoticeLeft_ > 0 && --shortNoticeLeft_ == 0 && notice_ != nullptr) notice_->HideNotice();
  if (!watching_) {
    // The slot stays armed only to take the last notice away.
    if (shortNoticeLeft_ == 0) SetTimerInterval(kTimerSlot, 0);
    return;
  }
  PollScript();
  PollMedia(picture_, InDataFolder(Engine.CurrentCg), ShowPictureAgain);
  PollMedia(music_, InDataFolder(Engine.CurrentMidi), PlayMusicAgain);
}

void LiveReload::PollScript() {
  if (!script_.Settled()) return;
  std::vector<std::string> table;
  try {
    table = ReadScriptTable(kScriptFileName);
  } catch (const ScriptLineError& e) {
    Say("台本の " + std::to_string(e.Line()) + " 行目を読めません（" + e.what() + "）。" + kKeptOld, true);
    return;
  } catch (const std::exception& e) {
    Say(std::string("台本を読めません（") + e.what() + "）。" + kKeptOld, true);
    return;
  }
  ReloadResult result;
  try {
    result = ReloadScriptKeepingPlace(std::move(table));
  } catch (const std::exception& e) {
    result.error = e.what();
  }
  if (result.error)
    Say("読み込み直した台本で：" + *result.error, true);
  else if (problemShown_)
    Quiet();
}

void LiveReload::PollMedia(WatchedFile& file, const std::string& current, void (*takeUp)(const std::string&)) {
  // A new name means the story showed another file, so it is followed as it stands and not taken
  // up.
  if (current != file.name) {
    file.Follow(current);
    return;
  }
  if (current.empty() || !file.Settled()) return;
  try {
    takeUp(current);
  } catch (const std::exception& e) {
    Say(e.what(), true);
    return;
  }
  if (problemShown_) Quiet();
}

LiveReload& TheLiveReload() {
  static LiveReload reload;
  return reload;
}

}  // namespace vor
