#include "frontend/main_loop.h"

#include <limits>

#include "common/errors.h"
#include "engine/story_engine.h"
#include "frontend/live_reload.h"
#include "media/music.h"
#include "media/sound_effects.h"
#include "common/clock.h"
#include "frontend/reading_modes.h"

namespace vor {

void MainLoop::InitTimers(const std::function<std::uint32_t()>& clock) {
  for (int slot = 1; slot <= kTimerSlotCount; ++slot) {
    At(TimerLastFired, slot - 1) = clock();
    At(TimerIntervals, slot - 1) = 0;
  }
  At(TimerIntervals, kMusicPollSlot - 1) = 100;
}

void MainLoop::SetTimerInterval(std::int32_t slot, std::int32_t interval) {
  if (slot < 1 || slot > kTimerSlotCount) return;
  At(TimerIntervals, slot - 1) = interval;
}

std::int32_t MainLoop::Elapsed(std::uint32_t now, std::uint32_t stamp) {
  return static_cast<std::int32_t>(now - stamp);  // modulo 2^32, read as signed
}

void MainLoop::FireDueSlots(std::uint32_t now, const MainLoopServices& services) {
  for (int slot = 1; slot <= kTimerSlotCount; ++slot) {
    const std::int32_t interval = At(TimerIntervals, slot - 1);
    if (interval <= 0) continue;
    if (Elapsed(now, At(TimerLastFired, slot - 1)) <= interval) continue;
    // A failing action must not end the loop: the music would stop looping and a
    // pending automatic step would never run again.
    try {
      services.fire(slot);
    } catch (const std::exception& e) {
      services.reportError(e);
    } catch (...) {
      services.reportError(UnknownError());
    }
    At(TimerLastFired, slot - 1) = now;
  }
}

int MainLoop::MillisecondsUntilDue(std::uint32_t now) const {
  long long soonest = -1;
  for (int slot = 1; slot <= kTimerSlotCount; ++slot) {
    const std::int32_t interval = At(TimerIntervals, slot - 1);
    if (interval <= 0) continue;
    const std::int32_t elapsed = Elapsed(now, At(TimerLastFired, slot - 1));
    // Due once elapsed exceeds the interval; a stamp "in the future" (elapsed negative)
    // stays not due until the counter has come round, so waiting is bounded by the
    // interval plus one instead.
    long long wait = static_cast<long long>(interval) + 1 - elapsed;
    if (elapsed < 0) wait = static_cast<long long>(interval) + 1;
    if (wait < 0) wait = 0;
    if (soonest < 0 || wait < soonest) soonest = wait;
  }
  if (soonest > std::numeric_limits<int>::max()) soonest = std::numeric_limits<int>::max();
  return static_cast<int>(soonest);
}

int MainLoop::Step(std::uint32_t now, const MainLoopServices& services) {
  FireDueSlots(now, services);
  return MillisecondsUntilDue(now);
}

void MainLoop::Run(const MainLoopServices& services) {
  if (MainLoopStarted) return;
  MainLoopStarted = true;
  for (;;) {
    services.pump->ProcessPending();
    const int wait = Step(services.clock(), services);
    if (services.pump->Terminated()) break;
    // Sleep instead of spinning: nothing can change before the next event or the
    // next due slot, and the next pass starts with a fresh pump and reading.
    services.pump->WaitForEvents(wait);
  }
  services.stopMedia();
}

namespace {

MainLoop theLoop;
EventPump* platformPump = nullptr;
std::function<void(const std::exception&)> platformReport = [](const std::exception&) {};

void FireProgramSlot(int slot) {
  if (slot == kMusicPollSlot) MidiPoll();
  if (slot == kAutoStepSlot) AutoStepTick();
  if (slot == ReadingModes::kTimerSlot) TheReadingModes().Tick(timeGetTime());
  if (slot == LiveReload::kTimerSlot) TheLiveReload().Poll();
}

}  // namespace

MainLoop& TheMainLoop() { return theLoop; }

void InitTimers() { theLoop.InitTimers(timeGetTime); }

void SetTimerInterval(std::int32_t slot, std::int32_t interval) { theLoop.SetTimerInterval(slot, interval); }

void SetMainLoopPlatform(EventPump* pump, std::function<void(const std::exception&)> reportError) {
  platformPump = pump;
  platformReport = std::move(reportError);
}

MainLoopServices ProgramServices() {
  MainLoopServices services;
  services.pump = platformPump;
  services.clock = timeGetTime;
  services.fire = FireProgramSlot;
  services.stopMedia = [] {
    WaveStop();
    MidiClose();
  };
  services.reportError = platformReport;
  return services;
}

void RunMainLoop() {
  if (platformPump == nullptr) return;
  theLoop.Run(ProgramServices());
}

int StepMainLoop() { return theLoop.Step(timeGetTime(), ProgramServices()); }

}  // namespace vor
