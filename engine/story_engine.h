// The scenario engine's operations, all working on the one `Engine` record.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/errors.h"
#include "engine/engine_state.h"
#include "common/shift_jis_text.h"

namespace vor {

// The script's name as the story gives it; the file-name resolver maps it to the disk.
inline constexpr const char* kScriptFileName = "dat\\1.txt";

// --- state and binding ---
void ConfigureEngine(std::int32_t maxMessageLines, std::int32_t lastChoiceIndex,
                     std::int32_t narrowChoiceWidth, std::int32_t wideChoiceWidth);
void BindEngine(Control* messageLabel, PictureControl* pictureImage, std::span<Control* const> choiceLabels,
                Control* pictureArea, Control* playPage, Control* dataMenuPage, std::span<Control* const> loadButtons);
void ResetEngine();
void HideChoices();
void ReleaseEngine();

// --- script loading ---
bool LoadScript(const std::string& fileName);
// The two halves of LoadScript, for a caller that must know the script loads before
// it changes anything: the stored lines with the "#End" sentinel, read and checked
// against every limit without touching the engine; then the table put in place, at
// line 0.
std::vector<std::string> ReadScriptTable(const std::string& fileName);
// The range error of a script line that cannot be stored (or of one line too many),
// with the line's number in the file, 1-based.
class ScriptLineError : public RangeError {
 public:
  explicit ScriptLineError(int line) : line_(line) {}
  int Line() const { return line_; }

 private:
  int line_;
};
void InstallScript(std::vector<std::string> table);
// The missing-script message, after which the program ends.
void ReportMissingScript();
void NormalizeAndSplit(const std::string& line, TokenArray& tokens);
bool FirstTokenIs(const std::string& line, std::string_view word, TokenArray& tokens);
// Whether the character at 1-based `position` of `text` is "@" (a label, or a jump
// target, when it is the first).
bool HasAtSignAt(std::string_view text, int position);
bool IsSkippableLine(std::string_view line);

// --- interpreter and message window ---
void AdvanceScript();
void AutoStepTick();
void ExecuteLine();
bool ExecuteCommand(const std::string& line, bool& stepPending);
void JumpToLabel(const std::string& label);
void AppendMessageLine(const std::string& line);
void ClearMessage();
void PlayMusicFile(const std::string& name);
// While held, "#Wave" starts nothing (a story run through quickly would only stutter);
// the step is otherwise the same, and so is everything a slot keeps.
void HoldSoundEffects(bool held);
// The line the next step executes once it has passed blank and label lines; at or past
// LineCount when the step would end the program.
std::int32_t NextStepLine();

// --- choice menu ---
bool ShowChoices();
void HighlightChoice(std::int32_t index);
void ClearHighlight();
void SelectChoice(std::int32_t index);

// --- data menu and save slots ---
void OpenDataMenu();
void CloseDataMenu();
void SaveToSlot(std::int32_t slot);
void LoadFromSlot(std::int32_t slot);
bool RestartScript();
// "save" + slot + ".dat", in the working directory.
std::string SlotFileName(std::int32_t slot);

}  // namespace vor
