// A slot file in readable form, with the values that would not load cleanly flagged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "check/findings.h"

namespace vor::check {

struct SlotDump {
  std::string text;  // one field a line, UTF-8
  Findings findings;  // all on line 0: a slot file has no lines
};

// `bytes` is the slot file's content; `lineCount` the present story's entry count
// (the "#End" sentinel included), when a story is there to compare with.
SlotDump DumpSlot(std::string_view bytes, std::optional<std::int32_t> lineCount);

}  // namespace vor::check
