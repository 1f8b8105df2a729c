/*
 * Runs the linked GoogleTest tests with settings redirected to a private home.
 */
#include <gtest/gtest.h>

#include "test_env.h"

int main(int argc, char** argv)
{
    vantrell_test::UsePrivateHome();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
