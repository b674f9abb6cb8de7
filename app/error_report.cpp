/*
 * Shows errors that escape actions as a modal box over the main window, which SetBoxOwner records
 * in a file-level pointer. Guarded passes an action to RunReportingErrors with this box as the
 * reporter.
 */
#include "app/error_report.h"

#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <new>
#include <stdexcept>

#include "common/errors.h"
#include "frontend/reading_modes.h"

namespace vor {

namespace {

QWidget* g_boxOwner = nullptr;

}  // namespace

void SetBoxOwner(QWidget* window) { g_boxOwner = window; }

QWidget* BoxOwner() { return g_boxOwner != nullptr && g_boxOwner->isVisible() ? g_boxOwner : nullptr; }

void CentreOverOwner(QWidget& box) {
  QWidget* owner = BoxOwner();
  if (owner == nullptr) return;
  // Queued with zero delay, so the move comes after the box has shown and sized itself; the box is
  // the context, so its deletion cancels the move.
  QTimer::singleShot(0, &box, [&box, owner] {
    box.move(owner->frameGeometry().center() - QPoint(box.frameGeometry().width() / 2, box.frameGeometry().height() / 2));
  });
}

void ShowErrorReport(const std::exception& error) {
  TheReadingModes().StopAll();
  QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kApplicationTitle),
                  QString::fromStdString(ErrorReportText(ErrorMessageOf(error))), QMessageBox::Ok, BoxOwner());
  CentreOverOwner(box);
  box.exec();
}

void Guarded(const std::function<void()>& action) { RunReportingErrors(action, ShowErrorReport); }

}  // namespace vor
