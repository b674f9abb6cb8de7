// What the engine asks of the application around it: a modal message box and the
// request to terminate. The window layer installs its own; without one, requests are
// only remembered (tests and the story checker look at them).
#pragma once

#include <string>

namespace vor {

class Application {
 public:
  virtual ~Application() = default;
  // A modal box with one OK button and no icon; returns when the reader closes it.
  virtual void ShowMessage(const std::string& textUtf8, const std::string& captionUtf8) = 0;
  // Asks the application to end; the main loop ends once the request is delivered.
  virtual void Terminate() = 0;
};

// The application that engine operations talk to; never null.
Application& App();
// Installs `app` (not owned); null puts back the remembering default.
void SetApplication(Application* app);

// The default application: remembers what was asked of it.
class RecordingApplication : public Application {
 public:
  std::string lastMessage;
  std::string lastCaption;
  int messages = 0;
  bool terminateRequested = false;

  void ShowMessage(const std::string& textUtf8, const std::string& captionUtf8) override {
    lastMessage = textUtf8;
    lastCaption = captionUtf8;
    ++messages;
  }
  void Terminate() override { terminateRequested = true; }
};

}  // namespace vor
