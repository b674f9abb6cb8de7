// The standard error report: how an error that escapes a handler or a slot action is
// shown before the program goes on.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "frontend/error_text.h"

class QWidget;

namespace vor {

// The player's window, over which every box opens and to which it belongs while it is
// shown; none before it shows and after it is gone.
void SetBoxOwner(QWidget* window);
QWidget* BoxOwner();
// Centres `box` over the owner once it shows at its final size; a box sizes itself
// while it is shown, after the toolkit has placed it by its first guess.
void CentreOverOwner(QWidget& box);

// A modal box: error icon, OK, captioned with the application title.
void ShowErrorReport(const std::exception& error);

// Runs `action`; an error it raises, of whatever kind, is reported and goes no further.
void Guarded(const std::function<void()>& action);

}  // namespace vor
