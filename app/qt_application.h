// The application as the engine and the main loop see it, on top of QApplication:
// modal messages, the termination request and the event pump.
#pragma once

#include <QTimer>

#include "frontend/main_loop.h"
#include "engine/application.h"

namespace vor {

class QtApplication : public Application, public EventPump {
 public:
  QtApplication();

  void ShowMessage(const std::string& textUtf8, const std::string& captionUtf8) override;
  // Delivered by a later pump, not at once, so that the pass in progress completes.
  void Terminate() override;

  void ProcessPending() override;
  void WaitForEvents(int timeoutMs) override;
  bool Terminated() const override { return terminated_; }

 private:
  bool terminated_ = false;
  QTimer wake_;
};

}  // namespace vor
