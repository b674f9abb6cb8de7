#include "app/toolkit_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace vor {

QTranslator* InstallToolkitTranslations(const QLocale& locale) {
  auto* translator = new QTranslator(QCoreApplication::instance());
  // The locale's languages in the reader's order of preference (LANGUAGE first), each
  // from the most specific name down: qtbase_ja_JP, then qtbase_ja.
  if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return nullptr;
  }
  QCoreApplication::installTranslator(translator);
  return translator;
}

}  // namespace vor
