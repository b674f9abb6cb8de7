/*
 * Holds the one constant table that maps a control name and a mouse event to an engine operation.
 * Each handler forwards to an engine call, and the page controls ignore the tag. Groups of routes
 * are built per control and joined at compile time. FindRoute and Handles look up that table.
 */
#include "frontend/event_wiring.h"

#include <array>

#include "engine/story_engine.h"

namespace vor {
namespace {

using E = WindowEvent;

// A click or double click on any page control runs the next step.
void PageClick(std::int32_t) { AdvanceScript(); }
void PointerOffChoices(std::int32_t) { ClearHighlight(); }
void RightClick(std::int32_t) { OpenDataMenu(); }
void ChoiceClick(std::int32_t tag) { SelectChoice(tag); }
void ChoiceHover(std::int32_t tag) { HighlightChoice(tag); }
void Save(std::int32_t tag) { SaveToSlot(tag); }
void Load(std::int32_t tag) { LoadFromSlot(tag); }
void CloseMenu(std::int32_t) { CloseDataMenu(); }

// Each of the four page controls gets the same four routes.
constexpr auto PageRoutes(std::string_view control) {
  return std::array{EventRoute{control, E::Click, PageClick}, EventRoute{control, E::DoubleClick, PageClick},
                    EventRoute{control, E::MouseMove, PointerOffChoices},
                    EventRoute{control, E::ContextPopup, RightClick}};
}

constexpr auto ChoiceRoutes(std::string_view control) {
  return std::array{EventRoute{control, E::Click, ChoiceClick}, EventRoute{control, E::MouseMove, ChoiceHover},
                    EventRoute{control, E::ContextPopup, RightClick}};
}

template <typename... Groups>
constexpr auto Join(const Groups&... groups) {
  // The array's length is the sum of the group lengths, and the fold copies each group after the
  // one before it.
  std::array<EventRoute, (std::tuple_size_v<Groups> + ...)> all{};
  std::size_t at = 0;
  ((std::copy(groups.begin(), groups.end(), all.begin() + static_cast<std::ptrdiff_t>(at)), at += groups.size()), ...);
  return all;
}

constexpr auto MenuRoutes() {
  return std::array{
      EventRoute{"saveButton0", E::Click, Save},          EventRoute{"saveButton1", E::Click, Save},
      EventRoute{"saveButton2", E::Click, Save},          EventRoute{"loadButton0", E::Click, Load},
      EventRoute{"loadButton1", E::Click, Load},          EventRoute{"loadButton2", E::Click, Load},
      EventRoute{"cancelButton", E::Click, CloseMenu},
      // A right click anywhere on the data menu closes it.
      EventRoute{"dataMenuPage", E::ContextPopup, CloseMenu}, EventRoute{"dataMenuTitle", E::ContextPopup, CloseMenu},
      EventRoute{"saveButton0", E::ContextPopup, CloseMenu},  EventRoute{"saveButton1", E::ContextPopup, CloseMenu},
      EventRoute{"saveButton2", E::ContextPopup, CloseMenu},  EventRoute{"loadButton0", E::ContextPopup, CloseMenu},
      EventRoute{"loadButton1", E::ContextPopup, CloseMenu},  EventRoute{"loadButton2", E::ContextPopup, CloseMenu},
      EventRoute{"cancelButton", E::ContextPopup, CloseMenu},
  };
}

// Four page controls with four routes each, eight choice labels with three each, and the sixteen
// menu routes give 56 entries.
constexpr auto kRoutes =
    Join(PageRoutes("pictureArea"), PageRoutes("pictureImage"), PageRoutes("textArea"), PageRoutes("messageLabel"),
         ChoiceRoutes("choiceLabel0"), ChoiceRoutes("choiceLabel1"), ChoiceRoutes("choiceLabel2"),
         ChoiceRoutes("choiceLabel3"), ChoiceRoutes("choiceLabel4"), ChoiceRoutes("choiceLabel5"),
         ChoiceRoutes("choiceLabel6"), ChoiceRoutes("choiceLabel7"), MenuRoutes());

}  // namespace

std::span<const EventRoute> EventRoutes() { return kRoutes; }

// A linear scan that returns the first match; the pointer refers into the constant table, so it
// stays valid for the whole run.
const EventRoute* FindRoute(std::string_view control, WindowEvent event) {
  for (const EventRoute& route : kRoutes)
    if (route.control == control && route.event == event) return &route;
  return nullptr;
}

bool Handles(std::string_view control, WindowEvent event) { return FindRoute(control, event) != nullptr; }

}  // namespace vor
