#include <gtest/gtest.h>

#include <QApplication>

#include "EndProcess.h"
#include "GameStyle.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests needs no display.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  int status = 0;
  {
    QApplication app(argc, argv);
    kavrone::ApplyGameLook();
    status = RUN_ALL_TESTS();
  }
  // A window test may have opened a sound output.
  kavrone::EndProcess(status);
}
