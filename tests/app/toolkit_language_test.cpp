#include "app/toolkit_language.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLibraryInfo>
#include <QPushButton>
#include <QTranslator>

namespace vor {
namespace {

bool JapaneseInstalled() {
  return QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ja.qm"));
}

QString CancelText() {
  QDialogButtonBox box(QDialogButtonBox::Cancel);
  return box.button(QDialogButtonBox::Cancel)->text();
}

// Takes the translations out again, so that other tests see the toolkit as it was.
struct Installed {
  QTranslator* translator;
  ~Installed() {
    if (!translator) return;
    QCoreApplication::removeTranslator(translator);
    delete translator;
  }
};

TEST(ToolkitLanguage, StandardButtonsSpeakJapaneseToAJapaneseReader) {
  if (!JapaneseInstalled()) GTEST_SKIP() << "the toolkit's Japanese translations are not installed";
  ASSERT_EQ(CancelText(), QStringLiteral("Cancel"));
  const Installed japanese{InstallToolkitTranslations(QLocale(QLocale::Japanese, QLocale::Japan))};
  ASSERT_NE(japanese.translator, nullptr);
  EXPECT_EQ(CancelText(), QStringLiteral("キャンセル"));
  // The folder chooser's own labels, which the reader meets first with --choose.
  EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
  EXPECT_NE(QCoreApplication::translate("QFileDialog", "&Choose"), QStringLiteral("&Choose"));
}

TEST(ToolkitLanguage, ALanguageWithoutTranslationsKeepsEnglish) {
  const Installed none{InstallToolkitTranslations(QLocale(QLocale::Esperanto))};
  EXPECT_EQ(none.translator, nullptr);
  EXPECT_EQ(CancelText(), QStringLiteral("Cancel"));
}

// Run by ctest a second time with LANG=ja_JP.UTF-8 and LANGUAGE=ja, as a Japanese
// desktop starts the player: the reader's own locale picks the language.
TEST(ToolkitLanguage, FollowsTheReadersLocale) {
  if (QLocale(QLocale().uiLanguages().value(0)).language() != QLocale::Japanese)
    GTEST_SKIP() << "not run under a Japanese locale";
  if (!JapaneseInstalled()) GTEST_SKIP() << "the toolkit's Japanese translations are not installed";
  const Installed translations{InstallToolkitTranslations()};
  ASSERT_NE(translations.translator, nullptr);
  EXPECT_EQ(CancelText(), QStringLiteral("キャンセル"));
}

}  // namespace
}  // namespace vor
