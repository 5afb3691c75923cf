// main() of the tests without a window: GoogleTest in a home folder of the process's own.
#include <gtest/gtest.h>

#include "support/private_home.h"

int main(int argc, char* argv[]) {
    ::testing::InitGoogleTest(&argc, argv);
    const zellupo::test_support::PrivateHome home;
    return RUN_ALL_TESTS();
}
