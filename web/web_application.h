// The application as the engine sees it in the browser: message boxes are elements of
// the page over the canvas, and ending the story stops the page's loop and sound.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "engine/application.h"

namespace vor::web {

inline constexpr const char* kApplicationTitle = "v_or";

class WebApplication : public Application {
 public:
  void ShowMessage(const std::string& textUtf8, const std::string& captionUtf8) override;
  void Terminate() override;
  bool Terminated() const { return terminated_; }

 private:
  bool terminated_ = false;
};

WebApplication& TheApplication();

// The standard error report, with the desktop's texts: the message, with "." appended
// when its last character sorts after "."; a box with the error icon and OK.
std::string ErrorReportText(std::string_view messageUtf8);
std::string ErrorMessageOf(const std::exception& error);
void ShowErrorReport(const std::exception& error);

// Runs `action`; an error it raises, of whatever kind, is reported and goes no further.
void Guarded(const std::function<void()>& action);

}  // namespace vor::web
