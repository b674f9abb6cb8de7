#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "media/midi_sequencer.h"
#include "platform/midi_synth.h"
#include "tests/support/midi_file.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wave_samples.h"

namespace vor::platform {
namespace {

constexpr int kRate = 44100;
constexpr int kBlock = 512;

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::filesystem::path> DemoFiles(const std::string& extension) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(VOR_DEMO_DIR) / "dat"))
    if (entry.path().extension() == extension) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// The whole piece as the audio device would take it, block by block, with a second of
// release tails after its end.
std::vector<float> RenderPiece(MidiSynth& synth, const std::string& bytes) {
  auto piece = ParseStandardMidiFile(bytes);
  EXPECT_TRUE(piece);
  if (!piece) return {};
  MidiSequencer sequencer(&synth, kRate);
  sequencer.Load(std::make_shared<const MidiPiece>(std::move(*piece)));
  sequencer.PlayFromStart();
  std::vector<float> samples;
  std::vector<float> block(2 * kBlock);
  const std::uint64_t frames = sequencer.EndSample() + kRate;
  for (std::uint64_t done = 0; done < frames; done += kBlock) {
    sequencer.Render(block.data(), kBlock);
    samples.insert(samples.end(), block.begin(), block.end());
  }
  return samples;
}

double Peak(const std::vector<float>& samples) {
  double peak = 0;
  for (float s : samples) peak = std::max(peak, static_cast<double>(std::abs(s)));
  return peak;
}

TEST(MusicLevelTest, DemoMusicPeaksWithinSixDecibelsOfTheDemoEffects) {
  MidiSynth synth(kRate);
  if (!synth.HasSoundFont()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  double loudestEffect = -1000;
  for (const auto& file : DemoFiles(".wav")) {
    const double peak = test::PeakDbfs(test::WaveSamples(ReadFile(file)));
    std::cout << file.filename().string() << ": peak " << peak << " dBFS\n";
    loudestEffect = std::max(loudestEffect, peak);
  }
  const auto pieces = DemoFiles(".mid");
  ASSERT_FALSE(pieces.empty());
  for (const auto& file : pieces) {
    const double peak = test::PeakDbfs(RenderPiece(synth, ReadFile(file)));
    std::cout << file.filename().string() << ": peak " << peak << " dBFS\n";
    EXPECT_LE(std::abs(peak - loudestEffect), 6.0) << file.filename();
    EXPECT_LT(peak, 0.0) << file.filename();
  }
}

struct Level {
  double rmsDb = 0;         // over the piece and its release tails
  std::size_t sounding = 0;  // frames that reach the lowest step of a 16-bit sample
};

Level Measure(const std::vector<float>& samples) {
  Level level;
  double sum = 0;
  for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
    sum += samples[i] * samples[i] + samples[i + 1] * samples[i + 1];
    if (std::max(std::abs(samples[i]), std::abs(samples[i + 1])) >= 1.0f / 32768) ++level.sounding;
  }
  level.rmsDb = 10 * std::log10(std::max(sum / static_cast<double>(samples.size()), 1e-30));
  return level;
}

// The General MIDI pieces of the corpus, from the loudest (many notes struck hard on
// five channels) to the quietest. At the player's gain the limiter leaves them alone,
// so each keeps the level the synthesiser gives it against every other.
TEST(MusicLevelTest, CorpusPiecesKeepTheSynthesisersBalance) {
  MidiSynth synth(kRate);
  if (!synth.HasSoundFont()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  const char* const names[] = {"Avgvst_KunioShuffle.mid", "Avgvst_Lullaby.mid", "Avgvst_CoarseSands.mid",
                               "Yubatake_Temple.mid",     "MIDIOkFormat0.mid",  "MIDIOkFormat1.mid",
                               "MIDIOkFormat1-lyrics.mid", "MIDIOkFormat2.mid"};
  double leastChange = 1000, mostChange = -1000;
  int measured = 0;
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const std::filesystem::path file = test::TestData(std::string("midi/") + name);
    if (file.empty()) continue;
    const std::string bytes = ReadFile(file);
    synth.SetLimiting(false);
    const Level own = Measure(RenderPiece(synth, bytes));
    synth.SetLimiting(true);
    const std::uint64_t limitedBefore = synth.LimitedFrames();
    const Level played = Measure(RenderPiece(synth, bytes));
    const double limitedShare = static_cast<double>(synth.LimitedFrames() - limitedBefore) / own.sounding;
    const double change = played.rmsDb - own.rmsDb;
    std::cout << name << ": " << own.rmsDb << " dB, limited on " << 100 * limitedShare << " % of "
              << own.sounding << " sounding frames, level changed by " << change << " dB\n";
    ASSERT_GT(own.sounding, 0u);
    EXPECT_LE(limitedShare, 0.01);
    leastChange = std::min(leastChange, change);
    mostChange = std::max(mostChange, change);
    ++measured;
  }
  if (measured == 0) GTEST_SKIP() << "no MIDI corpus";
  EXPECT_LE(mostChange - leastChange, 1.0) << "the balance between two pieces moved";
}

// Sixteen notes struck at once at full velocity, one on every channel, with volume and
// expression at their maximum: the loudest the synthesiser is asked for.
TEST(MusicLevelTest, SixteenNotesAtFullVelocityDoNotClip) {
  MidiSynth synth(kRate);
  if (!synth.HasSoundFont()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  for (int channel = 0; channel < 16; ++channel) {
    const auto status = [channel](int kind) { return static_cast<std::uint8_t>(kind | channel); };
    synth.Send({0, status(0xC0), static_cast<std::uint8_t>(channel == 9 ? 0 : 48 + channel), 0});
    synth.Send({0, status(0xB0), 7, 127});
    synth.Send({0, status(0xB0), 11, 127});
    synth.Send({0, status(0xB0), 10, 64});
    synth.Send({0, status(0x90), static_cast<std::uint8_t>(channel == 9 ? 49 : 36 + channel), 127});
  }
  std::vector<float> samples(2 * kRate);
  synth.Render(samples.data(), kRate);
  std::cout << "sixteen notes: peak " << test::PeakDbfs(samples) << " dBFS\n";
  EXPECT_LT(Peak(samples), 1.0);
  EXPECT_GT(Peak(samples), 0.5) << "still loud";
}

// The reader's music level scales what the synthesiser renders, and so what is already
// playing: half the volume is half the amplitude, 6 dB down; none is silence.
TEST(MusicLevelTest, TheVolumeScalesThePieceAsItPlays) {
  MidiSynth synth(kRate);
  if (!synth.HasSoundFont()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  const auto demo = DemoFiles(".mid");
  ASSERT_FALSE(demo.empty());
  auto piece = ParseStandardMidiFile(ReadFile(demo.front()));
  ASSERT_TRUE(piece);
  MidiSequencer sequencer(&synth, kRate);
  sequencer.Load(std::make_shared<const MidiPiece>(std::move(*piece)));
  sequencer.PlayFromStart();
  // Two seconds into the piece, then the same two seconds again at each level, so that
  // every level measures the same notes.
  constexpr int kFrames = 2 * kRate;
  std::vector<float> warmUp(2 * kFrames);
  sequencer.Render(warmUp.data(), kFrames);
  struct Case {
    int percent;
    double expectedDb;
  };
  const Case cases[] = {{100, 0.0}, {50, -6.02}, {25, -12.04}, {0, -1000}};
  double fullDb = 0;
  for (const Case& c : cases) {
    sequencer.PlayFromStart();
    synth.SetVolume(static_cast<float>(c.percent) / 100.0f);
    std::vector<float> samples(2 * kFrames);
    sequencer.Render(samples.data(), kFrames);
    const Level level = Measure(samples);
    if (c.percent == 100) fullDb = level.rmsDb;
    std::cout << "music at " << c.percent << " %: " << level.rmsDb << " dB\n";
    if (c.percent == 0) {
      EXPECT_EQ(Peak(samples), 0.0);
    } else {
      EXPECT_NEAR(level.rmsDb - fullDb, c.expectedDb, 0.5) << c.percent;
    }
  }
}

}  // namespace
}  // namespace vor::platform
