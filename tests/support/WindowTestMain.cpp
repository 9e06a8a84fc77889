#include <gtest/gtest.h>

#include <QApplication>

#include "GameStyle.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests needs no display.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  QApplication app(argc, argv);
  kavrone::ApplyGameLook();
  return RUN_ALL_TESTS();
}
