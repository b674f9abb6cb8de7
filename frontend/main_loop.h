// The main loop and its ten polled timer slots. Toolkit-free: the window layer hands
// in an event pump, so the loop's rules can be driven by a fake pump and clock.
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <functional>

namespace vor {

constexpr int kTimerSlotCount = 10;

// Who owns which slot: the story's own two, then what a front end adds.
inline constexpr int kMusicPollSlot = 1;
inline constexpr int kAutoStepSlot = 2;
inline constexpr int kReadingModesSlot = 3;
inline constexpr int kLiveReloadSlot = 4;

// What the loop needs of the window toolkit.
class EventPump {
 public:
  virtual ~EventPump() = default;
  // Dispatches every pending window event and returns once none is left.
  virtual void ProcessPending() = 0;
  // Sleeps until a window event arrives or `timeoutMs` has passed; -1 waits for an
  // event only. Events that arrive may be dispatched here.
  virtual void WaitForEvents(int timeoutMs) = 0;
  // Whether a termination request has been delivered.
  virtual bool Terminated() const = 0;
};

// Everything the loop touches outside itself.
struct MainLoopServices {
  EventPump* pump = nullptr;
  std::function<std::uint32_t()> clock;
  // The action of a due slot (1..10).
  std::function<void(int slot)> fire;
  // Run once when the loop ends: stop the sound, then close the music.
  std::function<void()> stopMedia;
  // Shows an error that a slot action raised; the loop then goes on.
  std::function<void(const std::exception&)> reportError;
};

// The table of slots and the loop over it. The program has one (the free functions
// below); tests build their own.
class MainLoop {
 public:
  std::array<std::int32_t, kTimerSlotCount> TimerIntervals{};
  std::array<std::uint32_t, kTimerSlotCount> TimerLastFired{};
  bool MainLoopStarted = false;

  void InitTimers(const std::function<std::uint32_t()>& clock);
  void SetTimerInterval(std::int32_t slot, std::int32_t interval);
  // Only the first call loops; it returns once termination has been delivered.
  void Run(const MainLoopServices& services);

  // One pass for a host that runs its own loop (a browser, once per animation frame):
  // fires the slots due at `now` and returns milliseconds until the next falls due, -1
  // when none is armed. Run makes the same pass after pumping the window's events.
  int Step(std::uint32_t now, const MainLoopServices& services);

  // One pass after the pump: fires the due slots against the reading `now`.
  void FireDueSlots(std::uint32_t now, const MainLoopServices& services);
  // Milliseconds until the first armed slot falls due after `now`; -1 when none is armed.
  int MillisecondsUntilDue(std::uint32_t now) const;

 private:
  static std::int32_t Elapsed(std::uint32_t now, std::uint32_t stamp);
};

// The program's loop, wired to the real clock and media.
MainLoop& TheMainLoop();
void InitTimers();
void SetTimerInterval(std::int32_t slot, std::int32_t interval);
// `pump` and `reportError` come from the window layer.
void SetMainLoopPlatform(EventPump* pump, std::function<void(const std::exception&)> reportError);
void RunMainLoop();
// The program's loop, one pass at a time, for a host whose own loop dispatches the
// window's events; returns milliseconds until the next slot falls due, -1 for none.
int StepMainLoop();

}  // namespace vor
