// What the window does once its controls are built, whichever toolkit built them: the
// pages are placed, the engine is bound to the controls and the story starts.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/controls.h"
#include "frontend/window_metrics.h"

namespace vor {

// The host's side: its controls by name, and its client area.
class WindowHost {
 public:
  virtual ~WindowHost() = default;
  // Raises the range error for an unknown name.
  virtual Control& ControlNamed(std::string_view name) = 0;
  virtual PictureControl& PictureNamed(std::string_view name) = 0;
  virtual void SetClientSize(int width, int height) = 0;
};

struct BoundControls {
  std::array<Control*, window::kChoiceLabels> choiceLabels{};
  std::array<Control*, 3> loadButtons{};
};

// What the author asked for on the command line.
struct StartOptions {
  std::optional<std::string> at;  // a label or a line to start at (see start_place.h)
  bool watch = false;             // live reload from the start
};

// Stops any sound, places the pages, binds the engine, loads the script and takes the
// first step; the automatic step is armed only once the script has loaded. `bound` is
// filled before the first step, which may raise the error of a failing command.
void StartWindow(WindowHost& host, BoundControls& bound, const StartOptions& options = {});

}  // namespace vor
