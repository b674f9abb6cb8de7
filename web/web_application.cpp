/*
 * Implements the Application for the browser: messages and error reports become message boxes on
 * the page, and Terminate tells the page to stop only the first time it is called.
 */
#include "web/web_application.h"

#include <new>

#include "common/errors.h"
#include "web/page_bridge.h"

namespace vor::web {

void WebApplication::ShowMessage(const std::string& textUtf8, const std::string& captionUtf8) {
  PageShowMessage(textUtf8, captionUtf8, false);
}

void WebApplication::Terminate() {
  // Repeated calls do not notify the page again.
  if (terminated_) return;
  terminated_ = true;
  PageTerminate();
}

WebApplication& TheApplication() {
  static WebApplication app;
  return app;
}

void ShowErrorReport(const std::exception& error) {
  PageShowMessage(ErrorReportText(ErrorMessageOf(error)), kApplicationTitle, true);
}

void Guarded(const std::function<void()>& action) { RunReportingErrors(action, ShowErrorReport); }

}  // namespace vor::web
