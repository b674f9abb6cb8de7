/*
 * Forwards each page, choice and restart event to the one registered observer; until
 * SetPageObserver is given one, or after it is given null, every notification does nothing.
 */
#include "engine/page_observer.h"

namespace vor {
namespace {

PageObserver* g_observer = nullptr;

}  // namespace

void SetPageObserver(PageObserver* observer) { g_observer = observer; }

void NotifyPageEnded(const std::string& text) {
  if (g_observer != nullptr) g_observer->PageEnded(text);
}

void NotifyChoiceTaken(const std::string& caption) {
  if (g_observer != nullptr) g_observer->ChoiceTaken(caption);
}

void NotifyStoryRestarted() {
  if (g_observer != nullptr) g_observer->StoryRestarted();
}

}  // namespace vor
