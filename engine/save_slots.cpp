// The data menu and the three save slots.
#include "common/errors.h"
#include "engine/save_record.h"
#include "engine/story_engine.h"
#include "engine/picture_view.h"
#include "media/music.h"
#include "media/sound_effects.h"
#include "common/file_system.h"
#include "common/file_names.h"

namespace vor {
namespace {

constexpr const char* kBrokenSlotMessage = "セーブデータが壊れています";

SaveRecord RecordFromEngine() {
  SaveRecord r;
  r.CurrentLine = Engine.CurrentLine;
  r.MessageText = Engine.MessageText;
  r.MessageLineCount = Engine.MessageLineCount;
  r.Stopped = Engine.Stopped;
  for (std::int32_t k = 0; k <= Engine.LastChoiceIndex; ++k) {
    const Control* label = At(Engine.ChoiceLabels, k);
    At(r.ChoiceVisible, k) = label->Visible() ? 1 : 0;
    At(r.ChoiceCaptions, k) = label->Caption();
    At(r.ChoiceWidths, k) = label->Width();
    At(r.ChoiceTargets, k) = At(Engine.ChoiceTargets, k);
  }
  r.ChoiceActive = Engine.ChoiceActive;
  r.CurrentCg = Engine.CurrentCg;
  r.CurrentMidi = Engine.CurrentMidi;
  return r;
}

void RecordToEngine(const SaveRecord& r) {
  Engine.CurrentLine = r.CurrentLine;
  Engine.PageStartLine = -1;
  Engine.MessageText = r.MessageText;
  Engine.MessageLineCount = r.MessageLineCount;
  Engine.Stopped = r.Stopped;
  for (std::int32_t k = 0; k <= Engine.LastChoiceIndex; ++k) {
    Control* label = At(Engine.ChoiceLabels, k);
    label->SetVisible(At(r.ChoiceVisible, k) != 0);
    label->SetCaption(At(r.ChoiceCaptions, k));
    label->SetWidth(At(r.ChoiceWidths, k));
    At(Engine.ChoiceTargets, k) = At(r.ChoiceTargets, k);
  }
  Engine.ChoiceActive = r.ChoiceActive;
  Engine.CurrentCg = r.CurrentCg;
  Engine.CurrentMidi = r.CurrentMidi;
}

// Values the engine could not act on safely are refused whole. A position past the end
// of the present script is not among them: a slot made against a longer version of
// the story loads, and its next step ends the program.
void CheckRecord(const SaveRecord& r) {
  if (!RecordFlaw(r, {Engine.MaxMessageLines, Engine.LastChoiceIndex}).empty()) throw Error(kBrokenSlotMessage);
}

}  // namespace

std::string SlotFileName(std::int32_t slot) { return "save" + std::to_string(slot) + ".dat"; }

void OpenDataMenu() {
  if (Engine.StepPending) return;
  Engine.DataMenuPage->SetVisible(true);
  Engine.PlayPage->SetVisible(false);
  for (std::int32_t slot = 0; slot < kSlotCount; ++slot)
    Engine.LoadButtons[static_cast<std::size_t>(slot)]->SetVisible(FileExists(SlotFileName(slot)));
}

void CloseDataMenu() {
  Engine.PlayPage->SetVisible(true);
  Engine.DataMenuPage->SetVisible(false);
}

void SaveToSlot(std::int32_t slot) {
  const std::string bytes = RecordFromEngine().Encode();
  // The new record replaces the slot only once it is whole on the disk.
  if (const int code = ReplaceFile(ResolveFileName(SlotFileName(slot)), bytes))
    throw InOutError(code);
  CloseDataMenu();
}

void LoadFromSlot(std::int32_t slot) {
  std::string bytes;
  if (const int code = ReadRecord(ResolveFileName(SlotFileName(slot)), SaveRecord::kSize, bytes))
    throw InOutError(code);
  const SaveRecord record = SaveRecord::Decode(bytes);
  CheckRecord(record);
  // Without a script the program ends, as at start-up.
  if (!FileExists(kScriptFileName)) {
    RestartScript();
    return;
  }
  // The script is read and checked whole before anything stops or changes, so that a
  // refused load leaves the page, the picture, the music and the position as they were.
  std::vector<std::string> table = ReadScriptTable(kScriptFileName);
  WaveStop();
  MidiClose();
  ResetEngine();
  InstallScript(std::move(table));
  RecordToEngine(record);
  Engine.MessageLabel->SetCaption(Engine.MessageText);
  ShowCg(Engine.CurrentCg);
  PlayMusicFile(Engine.CurrentMidi);
  CloseDataMenu();
}

bool RestartScript() {
  WaveStop();
  MidiClose();
  ResetEngine();
  return LoadScript(kScriptFileName);
}

}  // namespace vor
