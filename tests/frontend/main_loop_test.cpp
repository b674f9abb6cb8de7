/*
 * Checks MainLoop's table of ten timer slots, made of an interval and a last-fired stamp per slot,
 * and the way Run and Step fire the slots that are due. FakeWorld scripts the world around the
 * loop: each pump sets the clock to the next reading, can end the loop, and logs every pump, fire,
 * media stop and reported error in order. Slots are numbered from 1 in calls while the arrays
 * index from 0. A slot is due when the unsigned difference between clock and stamp is more than
 * its interval and less than half the counter; firing stamps it with the current reading.
 */
#include "frontend/main_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace vor {
namespace {

// A scripted world: pass p's pump sets the clock to readings[p] (and may run an
// event); the loop ends after the pass whose pump delivers termination.
struct FakeWorld : EventPump {
  // Indexed by pass; once the readings run out, the clock keeps the last value it was given.
  std::vector<std::uint32_t> readings;
  std::size_t terminateAfterPass = 0;  // the pass (1-based) whose pump delivers it
  std::size_t passes = 0;
  std::uint32_t now = 0;
  bool terminated = false;
  std::vector<std::string> log;
  std::vector<int> waits;

  void ProcessPending() override {
    ++passes;
    log.push_back("pump");
    if (passes <= readings.size()) now = readings[passes - 1];
    if (passes == terminateAfterPass) terminated = true;
  }
  // Records the timeout of each sleep between passes; the tests expect -1 when no slot is armed.
  void WaitForEvents(int timeoutMs) override { waits.push_back(timeoutMs); }
  bool Terminated() const override { return terminated; }

  MainLoopServices Services() {
    MainLoopServices s;
    s.pump = this;
    s.clock = [this] { return now; };
    // Logs the clock at the moment of firing, so tests can check which reading a slot fired on.
    s.fire = [this](int slot) { log.push_back("fire " + std::to_string(slot) + " @" + std::to_string(now)); };
    s.stopMedia = [this] { log.push_back("stop media"); };
    s.reportError = [this](const std::exception& e) { log.push_back(std::string("report ") + e.what()); };
    return s;
  }
  std::vector<std::string> Fired() const {
    std::vector<std::string> out;
    for (const auto& entry : log)
      if (entry.rfind("fire", 0) == 0) out.push_back(entry);
    return out;
  }
};

MainLoop LoopStampedAt(std::uint32_t stamp) {
  MainLoop loop;
  // The clock here returns a constant, so every slot is stamped with the same value.
  loop.InitTimers([stamp] { return stamp; });
  return loop;
}

TEST(MainLoop, InitTimersArmsOnlyTheMusicPollAndStampsEverySlot) {
  std::uint32_t reading = 500;
  MainLoop loop;
  loop.InitTimers([&reading] { return reading++; });
  // Only slot 1 (index 0) starts armed, at 100 ms; a zero interval means off.
  EXPECT_EQ(loop.TimerIntervals, (std::array<std::int32_t, 10>{100, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  // The clock is read once per slot, in index order, and the reader counts up, so the stamps run
  // from 500 to 509.
  EXPECT_EQ(loop.TimerLastFired, (std::array<std::uint32_t, 10>{500, 501, 502, 503, 504, 505, 506, 507, 508, 509}));
  EXPECT_FALSE(loop.MainLoopStarted);
}

TEST(MainLoop, SetTimerIntervalIgnoresSlotsOutsideTheTableAndKeepsTheStamp) {
  MainLoop loop = LoopStampedAt(7);
  // Slots 0, 11, -1 and 1000 fall outside the 1-based range 1..10 and change nothing; slot 10
  // takes even a negative interval.
  for (int slot : {0, 11, -1, 1000}) loop.SetTimerInterval(slot, 50);
  loop.SetTimerInterval(2, 100);
  loop.SetTimerInterval(10, -5);
  EXPECT_EQ(loop.TimerIntervals, (std::array<std::int32_t, 10>{100, 100, 0, 0, 0, 0, 0, 0, 0, -5}));
  // Setting an interval does not restamp, so slot 2 keeps its stamp of 7.
  EXPECT_EQ(loop.TimerLastFired[1], 7u);
}

TEST(MainLoop, ASlotFiresOnlyWhenMoreThanItsIntervalHasPassed) {
  MainLoop loop = LoopStampedAt(1000);
  loop.SetTimerInterval(2, 100);
  FakeWorld world;
  // With stamps at 1000 and intervals of 100: at 1100 the difference is exactly 100, which is not
  // due. At 1101 it is 101, so both fire and restamp. Then 1150 gives 49 and 1201 gives 100, so
  // neither fires again.
  world.readings = {1100, 1101, 1150, 1201};
  world.terminateAfterPass = 4;
  loop.Run(world.Services());
  EXPECT_EQ(world.Fired(), (std::vector<std::string>{"fire 1 @1101", "fire 2 @1101"}));
  EXPECT_EQ(loop.TimerLastFired[0], 1101u);
  EXPECT_EQ(loop.TimerLastFired[1], 1101u);
}

TEST(MainLoop, SlotsKeepTheirRhythmAcrossTheWrapOfTheCounter) {
  const std::uint32_t start = 0xFFFFFF00u;  // 256 ms before the wrap
  MainLoop loop = LoopStampedAt(start);
  loop.SetTimerInterval(2, 100);
  FakeWorld world;
  // The readings step by 1 ms across the wrap of the 32-bit counter; unsigned subtraction keeps
  // the differences right, so both slots fire every 101 ms, at start+101, +202, +303 and +404.
  for (std::uint32_t t = start; t != start + 500; t += 1) world.readings.push_back(t);
  world.terminateAfterPass = world.readings.size();
  loop.Run(world.Services());
  std::vector<std::string> expected;
  for (std::uint32_t t : {start + 101, start + 202, start + 303, start + 404})
    for (int slot : {1, 2}) expected.push_back("fire " + std::to_string(slot) + " @" + std::to_string(t));
  EXPECT_EQ(world.Fired(), expected);
}

TEST(MainLoop, ALongPassFiresEachDueSlotOnceAndCountsOnFromThatPass) {
  MainLoop loop = LoopStampedAt(0);
  FakeWorld world;
  world.readings = {5000, 5050, 5101};
  world.terminateAfterPass = 3;
  loop.Run(world.Services());
  // Stamped at 0, the reading 5000 is 50 intervals late, yet slot 1 fires once and restamps at
  // 5000. Then 5050 is 50 later, which is not due, and 5101 is 101 later, which fires.
  EXPECT_EQ(world.Fired(), (std::vector<std::string>{"fire 1 @5000", "fire 1 @5101"}));
}

TEST(MainLoop, ADifferenceOfHalfTheCounterOrMoreIsNotDue) {
  MainLoop loop = LoopStampedAt(0);
  FakeWorld world;
  // 0x80000000 and 0xC0000000 are half and three quarters of the counter past the stamp, so they
  // count as not due. At 1000 the difference is 1000, which is due.
  world.readings = {0x80000000u, 0xC0000000u, 1000};
  world.terminateAfterPass = 3;
  loop.Run(world.Services());
  EXPECT_EQ(world.Fired(), (std::vector<std::string>{"fire 1 @1000"}));
}

TEST(MainLoop, SlotsOffOrOutsideTheTableNeverFire) {
  MainLoop loop = LoopStampedAt(0);
  // Slot 1 is turned off with 0, slot 3 with a negative interval, and 11 is ignored, leaving
  // nothing armed.
  loop.SetTimerInterval(1, 0);
  loop.SetTimerInterval(3, -100);
  loop.SetTimerInterval(11, 1);
  FakeWorld world;
  world.readings = {10, 1000, 100000};
  world.terminateAfterPass = 3;
  loop.Run(world.Services());
  EXPECT_TRUE(world.Fired().empty());
  // There are three passes but two waits: the loop sleeps only between passes, not after the one
  // that ends it.
  EXPECT_EQ(world.waits, (std::vector<int>{-1, -1}));
}

TEST(MainLoop, TerminationIsTestedAfterTheSlotsAndTheMediaStopAtTheEnd) {
  MainLoop loop = LoopStampedAt(0);
  loop.SetTimerInterval(2, 100);
  FakeWorld world;
  world.readings = {50, 200};
  world.terminateAfterPass = 2;
  loop.Run(world.Services());
  // Pass 1 at 50 fires nothing; pass 2 sets 200, fires slots 1 and 2, and only then sees
  // termination, after which the media stop.
  EXPECT_EQ(world.log, (std::vector<std::string>{"pump", "pump", "fire 1 @200", "fire 2 @200", "stop media"}));
  // Between the passes the loop slept until the slots were due: 101 ms after stamp 0.
  EXPECT_EQ(world.waits, (std::vector<int>{51}));
}

TEST(MainLoop, ASecondCallReturnsAtOnceWithoutPumpingOrStoppingTheMedia) {
  MainLoop loop = LoopStampedAt(0);
  FakeWorld world;
  // No readings, so the clock stays at 0 and the loop ends after one pump.
  world.terminateAfterPass = 1;
  loop.Run(world.Services());
  world.log.clear();
  loop.Run(world.Services());
  // MainLoopStarted stays set after the first Run, and a second Run pumps, fires and stops
  // nothing.
  EXPECT_TRUE(world.log.empty());
  EXPECT_TRUE(loop.MainLoopStarted);
}

// A host with a loop of its own steps the same table without any pump: the slots fire
// as they would under Run, and the wait it is told is the one Run would sleep.
TEST(MainLoop, AStepFiresTheDueSlotsWithoutPumpingAndTellsTheWait) {
  FakeWorld world;
  MainLoop loop = LoopStampedAt(1000);
  loop.SetTimerInterval(2, 30);
  const MainLoopServices services = world.Services();
  world.now = 1050;
  // Stamps are at 1000. Slot 1 (100 ms) has had 50 and waits; slot 2 (30 ms) has had 50, fires and
  // restamps at 1050. The next due times are 1050+31 for slot 2 and 1000+101 for slot 1, so the
  // wait is the smaller, 31.
  EXPECT_EQ(loop.Step(world.now, services), 31) << "slot 2, just stamped, is due after 31 ms";
  EXPECT_EQ(world.Fired(), (std::vector<std::string>{"fire 2 @1050"}));
  world.now = 1101;
  // At 1101 slot 1 has had 101 and slot 2 has had 51, so both fire and restamp at 1101. The wait
  // is min(101, 31) = 31.
  EXPECT_EQ(loop.Step(world.now, services), 31);
  EXPECT_EQ(world.Fired(), (std::vector<std::string>{"fire 2 @1050", "fire 1 @1101", "fire 2 @1101"}));
  EXPECT_EQ(world.passes, 0u) << "a step leaves the window's events to the host";
}

TEST(MainLoop, AnErrorInASlotActionIsReportedAndTheLoopGoesOn) {
  MainLoop loop = LoopStampedAt(0);
  loop.SetTimerInterval(2, 100);
  FakeWorld world;
  world.readings = {101, 202};
  world.terminateAfterPass = 2;
  MainLoopServices services = world.Services();
  const auto record = services.fire;
  // Wraps the logging fire so slot 1 throws after being logged.
  services.fire = [&](int slot) {
    record(slot);
    if (slot == 1) throw std::runtime_error("broken");
  };
  loop.Run(services);
  EXPECT_EQ(world.Fired(),
            (std::vector<std::string>{"fire 1 @101", "fire 2 @101", "fire 1 @202", "fire 2 @202"}));
  // The throw is reported on each of the two passes; slot 2 still fires after slot 1 throws, and
  // slot 1 is restamped all the same, so it fires on the next pass too.
  EXPECT_EQ(std::count(world.log.begin(), world.log.end(), "report broken"), 2);
  EXPECT_EQ(loop.TimerLastFired[0], 202u);
}

}  // namespace
}  // namespace vor
