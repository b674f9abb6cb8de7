/*
 * Reads and writes the preferences under fixed keys in the user's configuration, one key per
 * field. StoredPreferences falls back to the default of each value that is missing or does not
 * parse, then sanitizes the whole set. StorePreferences writes every field and syncs at once.
 */
#include "app/user_preferences.h"

#include <QSettings>

namespace vor {
namespace {

// Each call opens the same organisation and application settings, so reads and writes reach one
// file.
QSettings Configuration() { return QSettings(QStringLiteral("v_or"), QStringLiteral("v_or")); }

const QString kMusicVolume = QStringLiteral("sound/musicVolume");
const QString kEffectsVolume = QStringLiteral("sound/effectsVolume");
const QString kMuted = QStringLiteral("sound/muted");
const QString kAutoReadSpeed = QStringLiteral("reading/autoSpeed");
const QString kSkipUnread = QStringLiteral("reading/skipUnread");

// toInt reports whether it parsed, so a missing key or text such as "abc" gives the fallback.
int IntOr(const QSettings& settings, const QString& key, int fallback) {
  bool valid = false;
  const int value = settings.value(key).toInt(&valid);
  return valid ? value : fallback;
}

// Only "true" and "false" are taken: anything else a hand may have written keeps the
// default rather than turning a setting on by accident.
bool BoolOr(const QSettings& settings, const QString& key, bool fallback) {
  const QString text = settings.value(key).toString();
  if (text == QStringLiteral("true")) return true;
  if (text == QStringLiteral("false")) return false;
  return fallback;
}

}  // namespace

Preferences StoredPreferences() {
  const QSettings settings = Configuration();
  // A default-constructed Preferences supplies each fallback.
  const Preferences defaults;
  Preferences p;
  p.musicVolume = IntOr(settings, kMusicVolume, defaults.musicVolume);
  p.effectsVolume = IntOr(settings, kEffectsVolume, defaults.effectsVolume);
  p.muted = BoolOr(settings, kMuted, defaults.muted);
  p.autoReadSpeed = IntOr(settings, kAutoReadSpeed, defaults.autoReadSpeed);
  p.skipUnread = BoolOr(settings, kSkipUnread, defaults.skipUnread);
  p.smoothPictures = BoolOr(settings, QString::fromUtf8(kSmoothPicturesKey), defaults.smoothPictures);
  // Values that parse are still passed through Sanitized before they are used.
  return Sanitized(p);
}

void StorePreferences(const Preferences& p) {
  QSettings settings = Configuration();
  settings.setValue(kMusicVolume, p.musicVolume);
  settings.setValue(kEffectsVolume, p.effectsVolume);
  settings.setValue(kMuted, p.muted);
  settings.setValue(kAutoReadSpeed, p.autoReadSpeed);
  settings.setValue(kSkipUnread, p.skipUnread);
  settings.setValue(QString::fromUtf8(kSmoothPicturesKey), p.smoothPictures);
  // Writes the changes now instead of waiting for the settings object to go.
  settings.sync();
}

}  // namespace vor
