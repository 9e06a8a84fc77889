#include <gtest/gtest.h>

#include "EndProcess.h"

// The main of the tests that build sound outputs: the process ends only
// once no output is still opening inside the sound library.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  kavrone::EndProcess(RUN_ALL_TESTS());
}
