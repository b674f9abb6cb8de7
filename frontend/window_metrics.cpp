/*
 * Configures the engine with the window's message and choice metrics.
 */
#include "frontend/window_metrics.h"

#include "engine/story_engine.h"

namespace vor::window {

void ConfigureEngineForWindow() {
  ConfigureEngine(kMessageLines, kChoiceLabels - 1, kNarrowChoiceWidth, kWideChoiceWidth);
}

}  // namespace vor::window
