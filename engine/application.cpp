/*
 * Holds the engine's current application; installing null, or installing nothing, falls back to a
 * recording default.
 */
#include "engine/application.h"

namespace vor {
namespace {
RecordingApplication defaultApplication;
Application* current = &defaultApplication;
}  // namespace

Application& App() { return *current; }

void SetApplication(Application* app) { current = app != nullptr ? app : &defaultApplication; }

}  // namespace vor
