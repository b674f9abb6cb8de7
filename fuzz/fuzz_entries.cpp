#include "fuzz/fuzz_entries.h"

#include <array>
#include <bit>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "check/findings.h"
#include "check/name_folding.h"
#include "check/slot_dump.h"
#include "check/story_checker.h"
#include "engine/application.h"
#include "common/errors.h"
#include "engine/line_rules.h"
#include "engine/plain_controls.h"
#include "engine/read_marks.h"
#include "engine/story_engine.h"
#include "frontend/window_metrics.h"
#include "media/bmp_decoder.h"
#include "media/byte_source.h"
#include "media/icon_decoder.h"
#include "media/jpeg_decoder.h"
#include "media/metafile_decoder.h"
#include "media/picture_files.h"
#include "common/code_page.h"
#include "common/file_names.h"
#include "media/midi_sequencer.h"
#include "media/smf.h"

namespace vor::fuzz {
namespace {

// Pictures larger than this are only measured, not decoded: decoding them takes long
// and reaches no code that a smaller picture does not.
constexpr std::int64_t kMaxDecodedPixels = std::int64_t{1} << 22;

// Entries the engine's own story rules would never meet: a jump search per label
// line costs the whole table, so only the first labels are followed.
constexpr int kLabelsFollowed = 64;

// The story the slot entry loads its records against: text, a picture, a menu of two
// choices, music, a jump and a stop, so that every field of a record has something to
// point at.
constexpr const char* kSlotStory =
    "@start\r\n"
    "first line\r\n"
    "#Cg a.bmp\r\n"
    "left@one\r\n"
    "right@two\r\n"
    "@one\r\n"
    "#Midi a.mid\r\n"
    "#Goto @start\r\n"
    "@two\r\n"
    "#Stop\r\n";

// The player decodes only what its picture area shows; the whole picture is what the
// checker and a picture smaller than the area take.
constexpr ShowArea kPictureArea{window::kPictureAreaWidth, window::kPictureAreaHeight};

// Every pixel a decoder hands back is read into this sum, so that a pixel it never wrote
// is a read the sanitizers see, and the optimiser cannot skip decoding what nobody uses.
volatile std::uint32_t pixelSum;

void ReadEveryPixel(const Image& image) {
  std::uint32_t sum = static_cast<std::uint32_t>(image.width ^ image.height ^ image.left ^ image.top);
  for (const std::uint32_t pixel : image.pixels) sum += pixel;
  for (const std::uint32_t colour : image.palette) sum += colour;
  for (const std::uint8_t index : image.indices) sum += index;
  pixelSum = pixelSum + sum;
}

void ReadEveryPixel(const PicturePart& part) {
  ReadEveryPixel(part.image);
  pixelSum = pixelSum + static_cast<std::uint32_t>(part.width ^ part.height);
}

void ReadEverySample(std::span<const float> samples) {
  std::uint32_t sum = 0;
  for (const float sample : samples) sum += std::bit_cast<std::uint32_t>(sample);
  pixelSum = pixelSum + sum;
}

std::string_view AsText(Input bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

// Runs `action`; the program's own errors are how a reader refuses a file.
template <typename Action>
void Refusable(Action&& action) {
  try {
    action();
  } catch (const Error&) {
  }
}

// A private working folder, entered for the whole run, with the files that story
// names resolve against.
class Workspace {
 public:
  static Workspace& Get() {
    static Workspace workspace;
    return workspace;
  }

  void Write(const std::string& relative, std::string_view bytes) const {
    const std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  Workspace() : previous_(std::filesystem::current_path()) {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() / ("vor-fuzz-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
    std::filesystem::current_path(path_);
    // Names to resolve: letter case, a UTF-8 name, a folder, a Shift-JIS-looking one.
    Write("dat/Pic.BMP", "BM");
    Write("dat/\xE6\x9C\x9D.wav", "RIFF");  // 朝
    Write("dat/Sub/Inner.MID", "MThd");
    std::filesystem::create_directories(path_ / "dat/folder.jpg");
  }
  ~Workspace() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
  }

  std::filesystem::path path_;
  std::filesystem::path previous_;
};

// The engine as the window configures and binds it, on in-memory controls.
void PrepareEngine() {
  static PlainControl messageLabel, cgArea, playPage, menuPage;
  static PlainPictureControl cgImage;
  static std::array<PlainControl, 8> choiceLabels;
  static std::array<PlainControl, 3> loadButtons;
  static RecordingApplication app;
  Engine = EngineState{};
  SetApplication(&app);
  cgArea.width = window::kPictureAreaWidth;
  cgArea.height = window::kPictureAreaHeight;
  std::array<Control*, 8> labels;
  for (std::size_t i = 0; i < labels.size(); ++i) labels[i] = &choiceLabels[i];
  std::array<Control*, 3> buttons{&loadButtons[0], &loadButtons[1], &loadButtons[2]};
  window::ConfigureEngineForWindow();
  BindEngine(&messageLabel, &cgImage, labels, &cgArea, &playPage, &menuPage, buttons);
  ResetEngine();
}

void Bitmap(Input bytes) {
  Refusable([&] { ReadEveryPixel(DecodeBmpFile(bytes)); });
  Refusable([&] {
    MemorySource source(bytes);
    ReadEveryPixel(DecodeBmpPart(source, kPictureArea));
  });
}

void Icon(Input bytes) {
  Refusable([&] { ReadEveryPixel(DecodeIcon(bytes)); });
}

// The part the player shows, then the whole, which only a different canvas tells apart.
void WindowsMetafile(Input bytes) {
  Refusable([&] { ReadEveryPixel(RenderWindowsMetafilePart(bytes, kPictureArea)); });
  Refusable([&] { ReadEveryPixel(RenderWindowsMetafile(bytes)); });
}

void EnhancedMetafile(Input bytes) {
  Refusable([&] { ReadEveryPixel(RenderEnhancedMetafilePart(bytes, kPictureArea)); });
  Refusable([&] { ReadEveryPixel(RenderEnhancedMetafile(bytes)); });
}

void Jpeg(Input bytes) {
  Refusable([&] {
    // Odd lengths ask for the palette output of an 8-bit display; every other pair of
    // lengths for the part the picture area shows.
    const std::optional<ShowArea> area = bytes.size() % 4 < 2 ? std::optional(kPictureArea) : std::nullopt;
    JpegPicture picture(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), bytes.size() % 2 == 1, area);
    if (std::int64_t{picture.Width()} * picture.Height() > kMaxDecodedPixels) return;
    try {
      ReadEveryPixel(picture.Draw());
    } catch (const Error&) {
    }
    ReadEveryPixel(picture.Draw());  // later draws hand back what was decoded and raise nothing
  });
}

void Midi(Input bytes) {
  const std::optional<MidiPiece> piece = ParseStandardMidiFile(AsText(bytes));
  if (!piece) return;
  MidiSequencer sequencer(nullptr, 44100);
  sequencer.Load(std::make_shared<const MidiPiece>(*piece));
  sequencer.Play();
  std::array<float, 2 * 512> buffer;
  sequencer.Render(buffer.data(), 512);
  ReadEverySample(buffer);
  sequencer.Advance(UINT64_MAX);
  sequencer.PlayFromStart();
  sequencer.Render(buffer.data(), 512);
  ReadEverySample(buffer);
}

void Script(Input bytes) {
  Workspace::Get().Write("dat/1.txt", AsText(bytes));
  PrepareEngine();
  Refusable([] {
    if (!LoadScript(kScriptFileName)) return;
    TokenArray tokens, pieces;
    int labels = 0;
    for (std::int32_t i = 0; i < Engine.LineCount; ++i) {
      const std::string& line = At(Engine.ScriptLines, i);
      IsSkippableLine(line);
      CommandOf(line, tokens);
      Refusable([&] {
        if (SplitChoiceLine(line, pieces)) ChoiceTargetLabel(pieces[1]);
      });
      if (HasAtSignAt(line, 1) && labels++ < kLabelsFollowed)
        FindJumpTarget(Engine.ScriptLines, Engine.LineCount, i, line);
    }
  });
}

// The first visible choice: the only kind a reader can click.
std::optional<std::int32_t> VisibleChoice() {
  for (std::int32_t k = 0; k <= Engine.LastChoiceIndex; ++k)
    if (At(Engine.ChoiceLabels, k)->Visible()) return k;
  return std::nullopt;
}

// A slot file loaded over the small story, then the clicks and ticks that follow.
void Slot(Input bytes) {
  const Workspace& workspace = Workspace::Get();
  workspace.Write("dat/1.txt", kSlotStory);
  workspace.Write("save0.dat", AsText(bytes));
  PrepareEngine();
  Refusable([] { LoadScript(kScriptFileName); });
  Refusable([] { LoadFromSlot(0); });
  for (int step = 0; step < 12; ++step) {
    Refusable([] {
      AdvanceScript();
      AutoStepTick();
      if (Engine.ChoiceActive != 1) return;
      if (const auto choice = VisibleChoice()) {
        HighlightChoice(*choice);
        SelectChoice(*choice);
      }
    });
  }
  Refusable([] {
    SaveToSlot(1);
    LoadFromSlot(1);
  });
}

void Names(Input bytes) {
  Workspace::Get();
  const std::string name(AsText(bytes));
  ResolveFileName(name);
  FileExists(name);
  HowFound(name);
  PictureExtension(name);
  SjisToUtf8(name);
  SjisToUtf8Strict(name);
  Utf8ToSjis(name);
  check::PathAsUtf8(name);
  check::Printable(name);
  check::JsonString(name);
  check::NearestNames(name, {"@north", name.substr(0, name.size() / 2), "ｎｏｒｔｈ"});
}

// The checker over a story of these bytes, down to the printed lines: its findings
// quote the story's own bytes, so every one goes through both output forms.
void Check(Input bytes) {
  Workspace::Get().Write("dat/1.txt", AsText(bytes));
  const check::CheckReport report = check::CheckStory();
  for (const check::Finding& finding : report.findings.Sorted()) {
    check::FormatFinding(report.storyPath, finding);
    check::FormatFindingJson(report.storyPath, finding);
  }
}

void SlotDumpEntry(Input bytes) {
  check::DumpSlot(AsText(bytes), std::nullopt);
  // A story's entry count lies between 1 (the sentinel alone) and the table's size.
  const std::int32_t lineCount = bytes.empty() ? 1 : 1 + bytes.back() * 39;
  check::DumpSlot(AsText(bytes), lineCount);
}

// The one list of entries: the build makes a fuzzer of each line, and scripts/fuzz runs
// them all, so an entry stays on a line of its own in this form.
// clang-format off
// A read-marks file of the story it claims, so that the decoder gets past the header:
// the first eight bytes after the magic name the story.
void ReadMarksEntry(Input data) {
  const std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
  std::uint64_t story = 0;
  for (std::size_t i = 0; i < 8 && 8 + i < bytes.size(); ++i)
    story |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[8 + i])) << (8 * i);
  if (const auto marks = ReadMarks::Decode(bytes, story)) {
    if (marks->Encode(story) != bytes) std::abort();
    if (marks->Count() > kMaxReadMarks) std::abort();
  }
}

constexpr Entry kEntries[] = {
    {"bitmap", Bitmap},
    {"icon", Icon},
    {"wmf", WindowsMetafile},
    {"emf", EnhancedMetafile},
    {"jpeg", Jpeg},
    {"midi", Midi},
    {"script", Script},
    {"slot", Slot},
    {"names", Names},
    {"slot_dump", SlotDumpEntry},
    {"check", Check},
    {"read_marks", ReadMarksEntry},
};
// clang-format on

}  // namespace

std::span<const Entry> Entries() { return kEntries; }

const Entry* FindEntry(std::string_view name) {
  for (const Entry& entry : kEntries)
    if (name == entry.name) return &entry;
  return nullptr;
}

}  // namespace vor::fuzz
