// The toolkit's own texts, those of the folder chooser ("Look in", "Choose") and of the
// standard buttons, in the reader's language rather than always in English, from the
// translations that the system has installed for the toolkit.
#pragma once

#include <QLocale>

class QTranslator;

namespace vor {

// Installs the toolkit's translations for `locale`'s languages into the application,
// which owns them; null when none is installed, and the texts stay English.
QTranslator* InstallToolkitTranslations(const QLocale& locale = QLocale());

}  // namespace vor
