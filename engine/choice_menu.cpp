// The choice menu: runs of "caption@label" lines become up to eight captions over the
// text area; the one under the pointer is shown inverted; a click jumps to its label.
#include "common/errors.h"
#include "engine/line_rules.h"
#include "engine/page_observer.h"
#include "engine/story_engine.h"

namespace vor {
namespace {

Control* ChoiceLabel(std::int32_t index) { return At(Engine.ChoiceLabels, index); }

// Colours are read from the message label at every change, never kept.
void ShowNormal(Control* label) {
  label->SetColor(Engine.MessageLabel->Color());
  label->SetFontColor(Engine.MessageLabel->FontColor());
}

void ShowInverted(Control* label) {
  label->SetColor(Engine.MessageLabel->FontColor());
  label->SetFontColor(Engine.MessageLabel->Color());
}

std::int32_t LeftColumnCount() { return (Engine.LastChoiceIndex + 1) / 2; }

}  // namespace

void HideChoices() {
  for (std::int32_t k = 0; k <= Engine.LastChoiceIndex; ++k) {
    Control* label = ChoiceLabel(k);
    label->SetVisible(false);
    ShowNormal(label);
    if (k < LeftColumnCount()) label->SetWidth(Engine.WideChoiceWidth);
  }
  Engine.HighlightedChoice = -1;
}

bool ShowChoices() {
  std::int32_t n = 0;
  TokenArray pieces;
  while (n <= Engine.LastChoiceIndex) {
    if (!SplitChoiceLine(At(Engine.ScriptLines, Engine.CurrentLine), pieces)) break;
    if (n == LeftColumnCount()) {
      for (std::int32_t k = 0; k < LeftColumnCount(); ++k) ChoiceLabel(k)->SetWidth(Engine.NarrowChoiceWidth);
    }
    ChoiceLabel(n)->SetCaption(pieces[0]);
    At(Engine.ChoiceTargets, n) = ChoiceTargetLabel(pieces[1]);
    ++Engine.CurrentLine;
    ++n;
  }
  if (n == 0) return false;
  --Engine.CurrentLine;
  Engine.ChoiceActive = 1;
  ClearMessage();
  Engine.PageStartLine = Engine.CurrentLine - (n - 1);
  for (std::int32_t k = 0; k < n; ++k) ChoiceLabel(k)->SetVisible(true);
  return true;
}

void HighlightChoice(std::int32_t index) {
  if (index == Engine.HighlightedChoice) return;
  if (Engine.HighlightedChoice >= 0) ShowNormal(ChoiceLabel(Engine.HighlightedChoice));
  ShowInverted(ChoiceLabel(index));
  Engine.HighlightedChoice = index;
}

void ClearHighlight() {
  if (Engine.HighlightedChoice == -1) return;
  ShowNormal(ChoiceLabel(Engine.HighlightedChoice));
  Engine.HighlightedChoice = -1;
}

void SelectChoice(std::int32_t index) {
  // A bad index still fails where it always did, after the menu is hidden.
  if (index >= 0 && static_cast<std::size_t>(index) < Engine.ChoiceLabels.size() &&
      Engine.ChoiceLabels[static_cast<std::size_t>(index)] != nullptr)
    NotifyChoiceTaken(Engine.ChoiceLabels[static_cast<std::size_t>(index)]->Caption());
  HideChoices();
  --Engine.CurrentLine;
  JumpToLabel(At(Engine.ChoiceTargets, index));
  ++Engine.CurrentLine;
  Engine.ChoiceActive = 0;
  Engine.StepPending = true;
}

}  // namespace vor
