#pragma once

#include <clocale>
#include <gtest/gtest.h>

// Runs a test with the process switched to German, as a host that calls
// setlocale(LC_ALL, "") does for a German user: the C library then writes and
// reads a decimal comma and gives system texts in German. Skips when the locale
// is not installed; the C locale is restored afterwards.
struct GermanLocale : testing::Test
{
    void SetUp() override
    {
        if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
            GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};
