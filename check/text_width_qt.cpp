// The window measures and draws its labels with the toolkit's font machinery, so the
// checker measures with the same: the same face matching, fallback faces for missing
// characters, synthetic bold and pixel rounding give the same widths. It needs no
// display: the toolkit runs on its offscreen platform.
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QStringList>
#include <map>
#include <memory>
#include <utility>

#include "check/text_width.h"

namespace vor::check {
namespace {

// The toolkit's own notes (about its runtime folder, for one) are no findings.
void QuietNotes(QtMsgType, const QMessageLogContext&, const QString&) {}

void EnsureToolkit() {
  if (QCoreApplication::instance()) return;
  qInstallMessageHandler(QuietNotes);
  static int argc = 3;
  static char name[] = "v_or-check";
  static char platformOption[] = "-platform";
  static char platform[] = "offscreen";
  static char* argv[] = {name, platformOption, platform, nullptr};
  // Lives as long as the process: the toolkit does not like to end after main.
  static QGuiApplication* application = new QGuiApplication(argc, argv);
  (void)application;
}

QFont WindowFont(window::Font wanted) {
  static const QStringList families = [] {
    QStringList present;
    const QStringList installed = QFontDatabase::families();
    for (const char* family : window::kFontFamilies)
      if (installed.contains(QString::fromUtf8(family))) present << QString::fromUtf8(family);
    return present;
  }();
  QFont font;
  font.setFamilies(families);
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(wanted.pixelHeight);
  font.setBold(wanted.bold);
  return font;
}

}  // namespace

std::optional<int> TextWidth(std::string_view utf8, window::Font font) {
  EnsureToolkit();
  // Kept past main like the toolkit they belong to.
  static auto* metrics = new std::map<std::pair<int, bool>, std::unique_ptr<QFontMetrics>>;
  auto& entry = (*metrics)[{font.pixelHeight, font.bold}];
  if (!entry) entry = std::make_unique<QFontMetrics>(WindowFont(font));
  return entry->horizontalAdvance(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

}  // namespace vor::check
