// One QApplication for every test of the window layer (offscreen platform).
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "tests/support/devices.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  // Zoom keys and full screen are remembered; never in the configuration of whoever
  // runs the tests.
  QTemporaryDir configuration;
  qputenv("XDG_CONFIG_HOME", configuration.path().toLocal8Bit());
  QApplication toolkit(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  vor::test::InstallDevices();
  return RUN_ALL_TESTS();
}
