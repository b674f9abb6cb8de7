/*
 * Tests the stored preferences and the widgets that show them: a configuration file read back with
 * odd values clamped or replaced by defaults, the preferences dialog that hands each change at
 * once to its changed callback, the dialog's placement over its window, and the reading mark in
 * the window's corner. The fixture points the user-scope settings path at a temporary folder and
 * resets the global ThePreferences() before and after each test, so no test sees another's values.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QSettings>
#include <QSlider>
#include <QTest>
#include <QWidget>

#include "app/preferences_dialog.h"
#include "app/reading_mark.h"
#include "app/user_preferences.h"
#include "tests/support/temp_dir.h"

namespace vor::test {
namespace {

class PreferencesTest : public ::testing::Test {
 protected:
  PreferencesTest() {
    // The stored file is then v_or/v_or.conf under the temporary folder, which the first test
    // writes by hand and Conf() reads back.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(dir.Path().string()));
    ThePreferences() = Preferences{};
  }
  ~PreferencesTest() override { ThePreferences() = Preferences{}; }

  std::string Conf() const { return dir.Read("v_or/v_or.conf"); }

  TempDir dir;
};

TEST_F(PreferencesTest, StoredValuesComeBackAndOddOnesFallBackToTheirDefaults) {
  // Every sound value here is out of range or unreadable: 250 is clamped to 100, abc falls back to
  // 100, and yes is not taken as true.
  dir.Write("v_or/v_or.conf",
            "[window]\nzoom=3\nsmoothPictures=false\n[sound]\nmusicVolume=250\neffectsVolume=abc\nmuted=yes\n"
            "[reading]\nautoSpeed=2\nskipUnread=true\n");
  const Preferences p = StoredPreferences();
  EXPECT_EQ(p.musicVolume, 100) << "clamped";
  EXPECT_EQ(p.effectsVolume, 100) << "unreadable";
  EXPECT_FALSE(p.muted) << "only true or false are taken";
  EXPECT_EQ(p.autoReadSpeed, 2);
  EXPECT_TRUE(p.skipUnread);
  EXPECT_FALSE(p.smoothPictures);
  Preferences changed = p;
  changed.effectsVolume = 25;
  StorePreferences(changed);
  EXPECT_EQ(StoredPreferences().effectsVolume, 25);
  // Storing rewrites the file, yet the zoom line written by hand in the window group survives it.
  EXPECT_NE(Conf().find("zoom=3"), std::string::npos) << "the zoom is kept: " << Conf();
}

TEST_F(PreferencesTest, TheDialogAppliesEveryChangeAtOnceAndKeepsIt) {
  QWidget window;
  window.setGeometry(200, 150, 206, 190);
  std::vector<Preferences> applied;
  int zoomAsked = 0;
  // zoom always reads 1 and setZoom only records what it is asked; the empty fullScreen callbacks
  // leave the full-screen box disabled; changed stores each value, so StoredPreferences reads back
  // what the dialog set.
  PreferencesDialog dialog(window, {.zoom = [] { return 1; },
                                    .setZoom = [&](int zoom) { zoomAsked = zoom; },
                                    .fullScreen = {},
                                    .setFullScreen = {},
                                    .changed = [&](const Preferences& p) {
                                      applied.push_back(p);
                                      StorePreferences(p);
                                    }});
  window.show();
  dialog.Open();
  EXPECT_EQ(dialog.parentWidget(), &window);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("設定"));
  EXPECT_TRUE(applied.empty()) << "opening changes nothing";

  dialog.musicVolume->setValue(50);
  dialog.effectsVolume->setValue(25);
  dialog.muted->setChecked(true);
  dialog.autoReadSpeed->setValue(8);
  dialog.skipUnread->setChecked(true);
  dialog.smoothPictures->setChecked(true);
  dialog.zoom->setCurrentIndex(2);
  // Seven widgets change but only six callbacks come, because the zoom combo goes through setZoom
  // instead; index 2 asks for zoom 3, one more than the index.
  ASSERT_EQ(applied.size(), 6u);
  const Preferences& p = ThePreferences();
  EXPECT_EQ(p.musicVolume, 50);
  EXPECT_EQ(p.effectsVolume, 25);
  EXPECT_TRUE(p.muted);
  EXPECT_EQ(p.autoReadSpeed, 8);
  EXPECT_TRUE(p.skipUnread);
  EXPECT_TRUE(p.smoothPictures);
  EXPECT_EQ(zoomAsked, 3);
  // Muting wins over the volume: with music at 50 the gain is still 0.
  EXPECT_EQ(MusicGain(p), 0.0f);
  EXPECT_EQ(StoredPreferences().musicVolume, 50);
  EXPECT_TRUE(StoredPreferences().smoothPictures);
  EXPECT_FALSE(dialog.fullScreen->isEnabled()) << "no full screen to switch";

  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
}

TEST_F(PreferencesTest, TheDialogOpensCentredOverItsWindow) {
  QWidget window;
  window.setGeometry(300, 200, 206, 190);
  window.show();
  // With no callbacks at all, the zoom box is disabled.
  PreferencesDialog dialog(window, {});
  dialog.Open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  const QPoint offset = dialog.frameGeometry().center() - window.frameGeometry().center();
  // A few pixels of slack allow for the window frame around each.
  EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y();
  EXPECT_FALSE(dialog.zoom->isEnabled()) << "no zoom to change";
}

TEST_F(PreferencesTest, TheMarkShowsTheModeInTheTopRightCorner) {
  QWidget window;
  window.resize(206, 190);
  window.show();
  ReadingMark mark(window);
  struct Case {
    ReadingMode mode;
    bool shown;
    QString text;
  };
  const Case cases[] = {{ReadingMode::Skip, true, QStringLiteral("スキップ")},
                        {ReadingMode::Auto, true, QStringLiteral("オート")},
                        {ReadingMode::Off, false, QString()}};
  for (const Case& c : cases) {
    mark.Show(c.mode);
    EXPECT_EQ(mark.isVisible(), c.shown);
    if (!c.shown) continue;
    EXPECT_EQ(mark.text(), c.text);
    // Top 2 and right() at width minus 3 leave a two-pixel margin, since QRect::right() is left
    // plus width minus one.
    EXPECT_EQ(mark.geometry().top(), 2);
    EXPECT_EQ(mark.geometry().right(), window.width() - 3);
    EXPECT_TRUE(mark.testAttribute(Qt::WA_TransparentForMouseEvents));
  }
  mark.Show(ReadingMode::Skip);
  // Doubling the window's size checks that the mark moves with the right edge.
  window.resize(412, 380);
  EXPECT_EQ(mark.geometry().right(), window.width() - 3) << "follows the window's size";
}

}  // namespace
}  // namespace vor::test
