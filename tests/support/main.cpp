/*
 * Test entry point: reads the gtest flags and installs the devices before any test runs.
 */
#include <gtest/gtest.h>

#include "tests/support/devices.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  vor::test::InstallDevices();
  return RUN_ALL_TESTS();
}
