#pragma once
// Compares two texts line by line for a test's expectation. Where they differ, the message
// names the first and last line that differ and shows a few lines of each side from there,
// not the whole texts (a list's output may run to hundreds of lines).
//     EXPECT_PRED_FORMAT2(SameText, result.out, expectedOut);

#include <gtest/gtest.h>

#include <string>

::testing::AssertionResult SameText(const char* actualExpression, const char* expectedExpression,
                                    const std::string& actual, const std::string& expected);

// text with every from replaced by to: another tool's output with its name in ours.
std::string Replaced(std::string text, const std::string& from, const std::string& to);
