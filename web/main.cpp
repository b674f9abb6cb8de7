// The engine's entry points for the page: the page calls these and nothing else. The
// page owns the loop (one pass per animation frame) and the audio callback.
#include <emscripten.h>

#include <cstdint>
#include <string_view>

#include "common/errors.h"
#include "common/file_system.h"
#include "frontend/key_bindings.h"
#include "frontend/main_loop.h"
#include "media/music.h"
#include "media/music_device.h"
#include "media/sound_device.h"
#include "media/sound_effects.h"
#include "web/web_application.h"
#include "web/web_audio.h"
#include "web/web_file_system.h"
#include "web/web_window.h"

using namespace vor;
using namespace vor::web;

namespace {

struct KeyName {
  std::string_view code;
  InputKey key;
};

// Keys by their place on the keyboard (KeyboardEvent.code), whatever the layout.
constexpr KeyName kKeys[] = {
    {"Space", InputKey::Space},        {"Enter", InputKey::Return},     {"NumpadEnter", InputKey::Enter},
    {"PageDown", InputKey::PageDown},  {"ArrowUp", InputKey::Up},       {"ArrowDown", InputKey::Down},
    {"Escape", InputKey::Escape},      {"Digit1", InputKey::Digit1},    {"Digit2", InputKey::Digit2},
    {"Digit3", InputKey::Digit3},      {"Digit4", InputKey::Digit4},    {"Digit5", InputKey::Digit5},
    {"Digit6", InputKey::Digit6},      {"Digit7", InputKey::Digit7},    {"Digit8", InputKey::Digit8},
    {"Numpad1", InputKey::Digit1},     {"Numpad2", InputKey::Digit2},   {"Numpad3", InputKey::Digit3},
    {"Numpad4", InputKey::Digit4},     {"Numpad5", InputKey::Digit5},   {"Numpad6", InputKey::Digit6},
    {"Numpad7", InputKey::Digit7},     {"Numpad8", InputKey::Digit8},
};

bool Running() { return !TheApplication().Terminated(); }

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void vor_start() {
  UseFileSystem(PageFileSystem());
  UseMusicDevice(PageMusic());
  UseSoundDevice(PageSound());
  SetMainLoopPlatform(nullptr, [](const std::exception& e) { ShowErrorReport(e); });
  TheWindow().Start();
  TheWindow().Draw(true);
}

// One pass of the main loop; returns 0 once the story has ended.
EMSCRIPTEN_KEEPALIVE int vor_frame() {
  if (Running()) Guarded([] { StepMainLoop(); });
  TheWindow().Draw(false);
  return Running() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void vor_redraw() { TheWindow().Draw(true); }

// The end of the story: the sound stops before the music closes.
EMSCRIPTEN_KEEPALIVE void vor_stop_media() {
  WaveStop();
  MidiClose();
}

EMSCRIPTEN_KEEPALIVE void vor_mouse_down(int x, int y, int button, int clicks) {
  if (Running()) TheWindow().MouseDown(x, y, button == 0 ? MouseButton::Left : MouseButton::Right, clicks);
}

EMSCRIPTEN_KEEPALIVE void vor_mouse_up(int x, int y, int button) {
  if (Running()) TheWindow().MouseUp(x, y, button == 0 ? MouseButton::Left : MouseButton::Right);
}

EMSCRIPTEN_KEEPALIVE void vor_mouse_move(int x, int y) {
  if (Running()) TheWindow().MouseMove(x, y);
}

EMSCRIPTEN_KEEPALIVE void vor_context_menu(int x, int y) {
  if (Running()) TheWindow().ContextMenu(x, y);
}

// Returns whether the key is one of the player's.
EMSCRIPTEN_KEEPALIVE int vor_key(const char* code) {
  for (const KeyName& name : kKeys) {
    if (name.code != code) continue;
    if (Running()) Guarded([&] { PerformKey(name.key); });
    return 1;
  }
  return 0;
}

EMSCRIPTEN_KEEPALIVE void vor_wheel_notch() {
  if (Running()) Guarded([] { PerformKey(InputKey::WheelDown); });
}

EMSCRIPTEN_KEEPALIVE void vor_start_audio(int sampleRate) { StartAudio(sampleRate); }

EMSCRIPTEN_KEEPALIVE void vor_render_audio(float* out, int frames) { RenderAudio(out, frames); }

// A slot write that the browser's storage refused after the fact.
EMSCRIPTEN_KEEPALIVE void vor_report_io_error(int code) { ShowErrorReport(InOutError(code)); }

// For the page's tests and diagnostics: the control under a client point.
EMSCRIPTEN_KEEPALIVE const char* vor_control_at(int x, int y) {
  static std::string name;
  name = TheWindow().ControlAt(x, y);
  return name.c_str();
}

}  // extern "C"

