// The application as the engine sees it in the browser: message boxes are elements of
// the page over the canvas, and ending the story stops the page's loop and sound.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "engine/application.h"
#include "frontend/error_text.h"

namespace vor::web {

class WebApplication : public Application {
 public:
  void ShowMessage(const std::string& textUtf8, const std::string& captionUtf8) override;
  void Terminate() override;
  bool Terminated() const { return terminated_; }

 private:
  bool terminated_ = false;
};

WebApplication& TheApplication();

// The standard error report (frontend/error_text.h): a box with the error icon and OK.
void ShowErrorReport(const std::exception& error);

// Runs `action`; an error it raises, of whatever kind, is reported and goes no further.
void Guarded(const std::function<void()>& action);

}  // namespace vor::web
