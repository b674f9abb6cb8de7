/*
 * Brings a freshly built window to its starting state and starts the story. Sound stops, the
 * client area is sized, and both pages are placed and hidden before the play page is shown. The
 * choice labels and load buttons are then looked up by name into `bound` and given their index as
 * tag, and the engine is configured, bound and reset before the script loads. The automatic-step
 * timer is armed on both the normal and the throwing path of the first step, but not when the
 * script fails to load.
 */
#include "frontend/window_start.h"

#include <string>

#include "common/errors.h"
#include "engine/story_engine.h"
#include "engine/start_place.h"
#include "frontend/live_reload.h"
#include "frontend/main_loop.h"
#include "frontend/page_history.h"
#include "media/music.h"
#include "media/sound_effects.h"

namespace vor {
namespace {

// With left and top at −1, a 208×192 page over the 206×190 client area leaves one pixel of the
// page outside each edge.
void PlacePage(Control& page) {
  page.SetLeft(-1);
  page.SetTop(-1);
  page.SetWidth(window::kPageWidth);
  page.SetHeight(window::kPageHeight);
  page.SetVisible(false);
}

}  // namespace

void StartWindow(WindowHost& host, BoundControls& bound, const StartOptions& options) {
  MidiClose();
  WaveStop();
  host.SetClientSize(window::kClientWidth, window::kClientHeight);
  InitTimers();
  // The definition hides the play page and shows the data menu; placing both hides both, and only
  // the play page is shown again.
  PlacePage(host.ControlNamed("playPage"));
  host.ControlNamed("pictureImage").SetVisible(false);
  host.ControlNamed("messageLabel").SetCaption("");
  PlacePage(host.ControlNamed("dataMenuPage"));
  host.ControlNamed("playPage").SetVisible(true);
  // Names choiceLabel0 to choiceLabel7 must exist in the host, because ControlNamed raises for an
  // unknown name. Each tag is set to its index.
  for (int i = 0; i < static_cast<int>(bound.choiceLabels.size()); ++i) {
    Control& label = host.ControlNamed("choiceLabel" + std::to_string(i));
    At(bound.choiceLabels, i) = &label;
    label.SetTag(i);
  }
  // The tags written here (0, 1, 2) match the ones in the window definition.
  for (int i = 0; i < static_cast<int>(bound.loadButtons.size()); ++i) {
    Control& button = host.ControlNamed("loadButton" + std::to_string(i));
    At(bound.loadButtons, i) = &button;
    button.SetTag(i);
  }
  window::ConfigureEngineForWindow();
  BindEngine(&host.ControlNamed("messageLabel"), &host.PictureNamed("pictureImage"), bound.choiceLabels,
             &host.ControlNamed("pictureArea"), &host.ControlNamed("playPage"), &host.ControlNamed("dataMenuPage"),
             bound.loadButtons);
  WatchPages();
  ResetEngine();
  // A script that fails to load leaves live reload off and the automatic step unarmed.
  if (!LoadScript(kScriptFileName)) return;
  if (options.watch) TheLiveReload().Start();
  // A first step that fails (say, a broken first picture) is reported, and the story
  // still gets its automatic-step tick: the engine counts the failed command as done.
  try {
    if (options.at) StartAt(FindStartPlace(Engine.ScriptLines, Engine.LineCount, *options.at));
    AdvanceScript();
  } catch (...) {
    SetTimerInterval(kAutoStepSlot, 100);
    throw;
  }
  SetTimerInterval(kAutoStepSlot, 100);
}

}  // namespace vor
