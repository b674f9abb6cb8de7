/*
 * Wraps the Qt event loop for the engine: modal messages, a deferred termination flag, and pumping
 * that can wait up to a timeout.
 */
#include "app/qt_application.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "app/error_report.h"
#include "frontend/reading_modes.h"

namespace vor {

QtApplication::QtApplication() {
  wake_.setSingleShot(true);
  wake_.setTimerType(Qt::PreciseTimer);
}

void QtApplication::ShowMessage(const std::string& textUtf8, const std::string& captionUtf8) {
  // Reading modes are all stopped before the modal box blocks.
  TheReadingModes().StopAll();
  QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(captionUtf8), QString::fromStdString(textUtf8),
                  QMessageBox::Ok, BoxOwner());
  CentreOverOwner(box);
  box.exec();
}

void QtApplication::Terminate() {
  // Queued to the application object, so terminated_ becomes true only when a later pump processes
  // it.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [this] { terminated_ = true; }, Qt::QueuedConnection);
}

void QtApplication::ProcessPending() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void QtApplication::WaitForEvents(int timeoutMs) {
  // A zero timeout returns at once; a negative one starts no timer and waits until some event
  // arrives.
  if (timeoutMs == 0) return;
  if (timeoutMs > 0) wake_.start(timeoutMs);
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  // Stopped so that a pending timeout cannot end a later wait early.
  wake_.stop();
}

}  // namespace vor
