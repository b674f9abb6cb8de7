// Which mouse event on which control runs which engine operation: the one wiring table
// every front end follows. No other control and no other event has a handler.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace vor {

enum class WindowEvent { Click, DoubleClick, MouseMove, ContextPopup };

struct EventRoute {
  std::string_view control;
  WindowEvent event;
  // The engine operation; `tag` is the control's tag (the choice or slot number).
  void (*action)(std::int32_t tag);
};

std::span<const EventRoute> EventRoutes();

// The route for `event` on `control`; null when nothing handles it.
const EventRoute* FindRoute(std::string_view control, WindowEvent event);

// Whether `control` answers `event` at all, so that a toolkit tracks the pointer only
// where a movement does something.
bool Handles(std::string_view control, WindowEvent event);

}  // namespace vor
