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

// The last code point of UTF-8 text; 0 for empty text.
char32_t LastCodePoint(std::string_view utf8) {
  if (utf8.empty()) return 0;
  std::size_t start = utf8.size() - 1;
  while (start > 0 && (static_cast<unsigned char>(utf8[start]) & 0xC0) == 0x80) --start;
  const QString last = QString::fromUtf8(utf8.data() + start, static_cast<qsizetype>(utf8.size() - start));
  const auto codePoints = last.toUcs4();
  return codePoints.isEmpty() ? 0 : codePoints.front();
}

}  // namespace

std::string ErrorReportText(std::string_view messageUtf8) {
  std::string text(messageUtf8);
  if (LastCodePoint(messageUtf8) > U'.') text += '.';
  return text;
}

std::string ErrorMessageOf(const std::exception& error) {
  if (dynamic_cast<const Error*>(&error) != nullptr) return error.what();
  if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) return "メモリが不足しています";
  const std::string detail = error.what();
  return "予期しないエラーが発生しました" + (detail.empty() ? std::string() : " (" + detail + ")");
}

void SetBoxOwner(QWidget* window) { g_boxOwner = window; }

QWidget* BoxOwner() { return g_boxOwner != nullptr && g_boxOwner->isVisible() ? g_boxOwner : nullptr; }

void CentreOverOwner(QWidget& box) {
  QWidget* owner = BoxOwner();
  if (owner == nullptr) return;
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

void Guarded(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    ShowErrorReport(e);
  } catch (...) {
    ShowErrorReport(UnknownError());
  }
}

}  // namespace vor
