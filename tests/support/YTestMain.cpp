#include <gtest/gtest.h>

#include "tests/support/YOwnTestHome.h"

// The main of every test program: the tests run against a home of their own.
int main(int argc, char** argv)
{
    UseOwnTestHome(argc > 0 ? argv[0] : nullptr);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
