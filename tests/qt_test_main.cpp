// main() of the tests that need a QApplication.
#include <gtest/gtest.h>

#include "support/test_application.h"

int main(int argc, char* argv[])
{
    test_support::TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
