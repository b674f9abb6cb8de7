/*
 * Reads and writes the reader's display choices in the toolkit's settings store, under "v_or" as
 * both organisation and application. Full screen is read from the store on each call, while
 * smoothing is cached after its first read.
 */
#include "app/display_settings.h"

#include "app/user_preferences.h"

#include <QSettings>
#include <optional>

namespace vor {
namespace {

QSettings Configuration() { return QSettings(QStringLiteral("v_or"), QStringLiteral("v_or")); }

const QString kFullScreenKey = QStringLiteral("window/fullScreen");
const QString kSmoothKey = QString::fromUtf8(kSmoothPicturesKey);

// Stays empty until the first read or set; after that the store is not read again.
std::optional<bool> g_smooth;

}  // namespace

bool StoredFullScreen() { return Configuration().value(kFullScreenKey, false).toBool(); }

void StoreFullScreen(bool fullScreen) {
  QSettings settings = Configuration();
  settings.setValue(kFullScreenKey, fullScreen);
  settings.sync();
}

bool SmoothPictures() {
  if (!g_smooth) g_smooth = Configuration().value(kSmoothKey, false).toBool();
  return *g_smooth;
}

void SetSmoothPictures(bool smooth) {
  g_smooth = smooth;
  QSettings settings = Configuration();
  settings.setValue(kSmoothKey, smooth);
  settings.sync();
}

}  // namespace vor
