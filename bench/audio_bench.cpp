// Figures for the music path: how long a piece takes to open and start once the
// SoundFont is loaded, how long a looping piece is silent between its end and its next
// round, how loud the music comes out, and whether pieces keep their balance.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio_device.h"
#include "platform/desktop_devices.h"
#include "media/music_commands.h"
#include "media/midi_sequencer.h"
#include "platform/midi_synth.h"
#include "media/smf.h"

namespace {

using namespace vor;
using namespace vor::platform;
using Clock = std::chrono::steady_clock;

constexpr int kRate = 44100;
constexpr int kDeviceBlock = 512;                 // frames per audio callback
constexpr int kPollFrames = kRate / 10;           // the main loop's 100 ms music poll

// A real song from the corpus when there is one, else a made-up piece of 2.5 s.
std::string SongPath(const char* name) {
  const std::filesystem::path corpus = std::filesystem::path(VOR_TESTDATA_DIR) / "midi" / name;
  if (std::filesystem::exists(corpus)) return corpus.string();
  const std::string made = (std::filesystem::temp_directory_path() / "vor-bench-song.mid").string();
  const char bytes[] = "MThd\0\0\0\6\0\0\0\1\1\xE0MTrk\0\0\0\x0E\0\x90\x3C\x64\x83\x87\x40\x80\x3C\0\0\xFF\x2F\0";
  std::ofstream(made, std::ios::binary).write(bytes, sizeof bytes - 1);
  return made;
}

double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_OpenAndStartWithSoundFontLoaded(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const std::string open = "open " + SongPath("Avgvst_KunioShuffle.mid") + " alias Midi1";
  const auto first = Clock::now();
  vor::platform::InstallDesktopDevices();
  mciSendStringA(open.c_str(), nullptr, 0, nullptr);  // loads the SoundFont, once per run
  state.counters["first_open_ms"] = Millis(Clock::now() - first);
  mciSendStringA("close Midi1", nullptr, 0, nullptr);
  state.counters["on_device"] = OpenAudioDevice() ? 1 : 0;

  double worst = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    mciSendStringA(open.c_str(), nullptr, 0, nullptr);
    mciSendStringA("play Midi1 notify", nullptr, 0, nullptr);
    worst = std::max(worst, Millis(Clock::now() - start));
    state.PauseTiming();
    mciSendStringA("close Midi1", nullptr, 0, nullptr);
    state.ResumeTiming();
  }
  state.counters["worst_ms"] = worst;
  ShutdownAudio();
}
BENCHMARK(BM_OpenAndStartWithSoundFontLoaded)->Unit(benchmark::kMillisecond)->Iterations(50);

// Offline: the device renders block after block with the piece looping, while the poll
// looks every 100 ms at every phase between the two and restarts the piece if it finds
// it stopped; the gap runs from the piece's last event to the first sample of the
// piece's next round, whichever of the two started it.
void BM_LoopGap(benchmark::State& state) {
  std::ifstream in(SongPath("Avgvst_Lullaby.mid"), std::ios::binary);
  auto piece = ParseStandardMidiFile(std::string(std::istreambuf_iterator<char>(in), {}));
  if (!piece) {
    state.SkipWithError("song does not parse");
    return;
  }
  MidiSynth synth(kRate);
  MidiSequencer sequencer(&synth, kRate);
  sequencer.Load(std::make_shared<const MidiPiece>(std::move(*piece)));
  sequencer.SetLooping(true);
  std::vector<float> block(2 * kDeviceBlock);
  double worst = 0, total = 0;
  int trials = 0;
  for (auto _ : state) {
    for (int phase = 0; phase < kPollFrames; phase += kPollFrames / 50) {
      sequencer.PlayFromStart();
      std::uint64_t rendered = 0;
      std::uint64_t nextPoll = static_cast<std::uint64_t>(phase);
      std::uint64_t roundStart = 0;
      while (roundStart == 0) {
        for (; nextPoll < rendered && roundStart == 0; nextPoll += kPollFrames)
          if (!sequencer.Playing()) roundStart = rendered;  // takes effect with the next block
        if (roundStart != 0) break;
        sequencer.Render(block.data(), kDeviceBlock);
        rendered += kDeviceBlock;
        if (sequencer.Rounds() > 0) roundStart = rendered - sequencer.Position();
      }
      const double gap = 1000.0 * static_cast<double>(roundStart - sequencer.EndSample()) / kRate;
      worst = std::max(worst, gap);
      total += gap;
      ++trials;
    }
  }
  state.counters["gap_mean_ms"] = total / trials;
  state.counters["gap_max_ms"] = worst;
  state.counters["piece_s"] = static_cast<double>(sequencer.EndSample()) / kRate;
}
BENCHMARK(BM_LoopGap)->Unit(benchmark::kMillisecond)->Iterations(1);

// The highest sample of each demo piece, rendered offline as the device takes it, in dB
// below full scale; the demo's sound effects peak between -6 and 0 dBFS.
void BM_DemoMusicPeak(benchmark::State& state) {
  const std::filesystem::path demo = std::filesystem::path(__FILE__).parent_path() / "../demo/dat";
  MidiSynth synth(kRate);
  if (!synth.HasSoundFont()) {
    state.SkipWithError("no SoundFont");
    return;
  }
  std::vector<float> block(2 * kDeviceBlock);
  for (auto _ : state) {
    for (const char* name : {"asa.mid", "yoru.mid"}) {
      std::ifstream in(demo / name, std::ios::binary);
      auto piece = ParseStandardMidiFile(std::string(std::istreambuf_iterator<char>(in), {}));
      if (!piece) continue;
      MidiSequencer sequencer(&synth, kRate);
      sequencer.Load(std::make_shared<const MidiPiece>(std::move(*piece)));
      sequencer.PlayFromStart();
      float peak = 0;
      for (std::uint64_t done = 0; done < sequencer.EndSample() + kRate; done += kDeviceBlock) {
        sequencer.Render(block.data(), kDeviceBlock);
        for (float s : block) peak = std::max(peak, std::abs(s));
      }
      state.counters[std::string(name) + "_peak_dbfs"] = 20.0 * std::log10(std::max(peak, 1e-9f));
    }
  }
}
BENCHMARK(BM_DemoMusicPeak)->Unit(benchmark::kMillisecond)->Iterations(1);

// Every General MIDI piece of the corpus rendered twice through the player's
// synthesiser, as the player plays it and with the limiter off (the synthesiser's own
// output): the level of each, how much of it the limiter touched, and how far the
// balance between any two pieces moved.
void BM_CorpusMusicBalance(benchmark::State& state) {
  const std::filesystem::path corpus = std::filesystem::path(VOR_TESTDATA_DIR) / "midi";
  MidiSynth synth(kRate);
  if (!synth.HasSoundFont() || !std::filesystem::exists(corpus)) {
    state.SkipWithError("no SoundFont or no MIDI corpus");
    return;
  }
  const char* const names[] = {"Avgvst_KunioShuffle.mid", "Avgvst_Lullaby.mid", "Avgvst_CoarseSands.mid",
                               "Yubatake_Temple.mid",     "MIDIOkFormat0.mid",  "MIDIOkFormat1.mid",
                               "MIDIOkFormat1-lyrics.mid", "MIDIOkFormat2.mid"};
  struct Rendered {
    double rmsDb = 0, peakDbfs = 0;
    std::uint64_t sounding = 0;
  };
  const auto render = [&synth](const std::string& bytes) {
    Rendered r;
    auto piece = ParseStandardMidiFile(bytes);
    if (!piece) return r;
    MidiSequencer sequencer(&synth, kRate);
    sequencer.Load(std::make_shared<const MidiPiece>(std::move(*piece)));
    sequencer.PlayFromStart();
    std::vector<float> block(2 * kDeviceBlock);
    double sum = 0, peak = 0;
    std::uint64_t frames = 0;
    for (; frames < sequencer.EndSample() + kRate; frames += kDeviceBlock) {
      sequencer.Render(block.data(), kDeviceBlock);
      for (int i = 0; i < kDeviceBlock; ++i) {
        const float left = block[2 * i], right = block[2 * i + 1];
        sum += left * left + right * right;
        const float m = std::max(std::abs(left), std::abs(right));
        peak = std::max<double>(peak, m);
        if (m >= 1.0f / 32768) ++r.sounding;
      }
    }
    r.rmsDb = 10 * std::log10(std::max(sum / (2.0 * static_cast<double>(frames)), 1e-30));
    r.peakDbfs = 20 * std::log10(std::max(peak, 1e-9));
    return r;
  };
  for (auto _ : state) {
    double leastChange = 1000, mostChange = -1000, worstLimited = 0;
    for (const char* name : names) {
      std::ifstream in(corpus / name, std::ios::binary);
      const std::string bytes(std::istreambuf_iterator<char>(in), {});
      synth.SetLimiting(false);
      const Rendered own = render(bytes);
      synth.SetLimiting(true);
      const std::uint64_t limitedBefore = synth.LimitedFrames();
      const Rendered played = render(bytes);
      const double limitedPct =
          own.sounding ? 100.0 * static_cast<double>(synth.LimitedFrames() - limitedBefore) / own.sounding : 0;
      const std::string key = std::filesystem::path(name).stem().string();
      state.counters[key + "_own_rms_db"] = own.rmsDb;
      state.counters[key + "_own_peak_dbfs"] = own.peakDbfs;
      state.counters[key + "_limited_pct"] = limitedPct;
      leastChange = std::min(leastChange, played.rmsDb - own.rmsDb);
      mostChange = std::max(mostChange, played.rmsDb - own.rmsDb);
      worstLimited = std::max(worstLimited, limitedPct);
    }
    state.counters["balance_moved_db"] = mostChange - leastChange;
    state.counters["worst_limited_pct"] = worstLimited;
  }
}
BENCHMARK(BM_CorpusMusicBalance)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
