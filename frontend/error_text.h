// What the standard error report says, in every front end: the caption, and the text
// of an error that escapes a handler or a slot action.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace vor {

// The caption of error reports and the name the desktop lists the program under.
inline constexpr const char* kApplicationTitle = "v_or";

// The message with "." appended when its last character sorts after ".".
std::string ErrorReportText(std::string_view messageUtf8);

// What the report says of `error`: the program's own errors speak for themselves;
// anything else (memory running out, a fault of a library) gets a sentence a reader
// can make sense of.
std::string ErrorMessageOf(const std::exception& error);

// Runs `action`; an error it raises, of whatever kind, goes to `report` and no further.
void RunReportingErrors(const std::function<void()>& action, void (*report)(const std::exception&));

}  // namespace vor
