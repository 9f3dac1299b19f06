/*
 * Prepares the engine once, then hands control to GoogleTest.
 */
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    testhost::EnsureProcessSetUp();
    return RUN_ALL_TESTS();
}
