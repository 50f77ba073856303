// What a command-line program's refusal of bad input looks like: exit
// status 1 and one line, "PROGRAM: WHAT".
#ifndef VELDERAN_TESTS_SUPPORT_TONELINEREFUSAL_H_
#define VELDERAN_TESTS_SUPPORT_TONELINEREFUSAL_H_

#include <gtest/gtest.h>

#include <string>

#include "support/TShellCommand.h"

// `result` is `program`'s refusal in one line, and the line holds `message`.
inline void ExpectOneLineRefusal(const TShellResult& result, const std::string& program, const std::string& message) {
  EXPECT_EQ(result.Status, 1);
  EXPECT_NE(result.Output.find(message), std::string::npos) << result.Output;
  EXPECT_EQ(result.Output.find('\n'), result.Output.size() - 1) << result.Output;
  EXPECT_EQ(result.Output.rfind(program + ": ", 0), 0u) << result.Output;
}

#endif  // VELDERAN_TESTS_SUPPORT_TONELINEREFUSAL_H_
