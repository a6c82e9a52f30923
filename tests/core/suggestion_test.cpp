/*
 * Checks a spelling helper on one table: the nearest key for a mistyped word, and the message
 * built from it.
 */
#include "core/suggestion.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace karvo {

namespace {

TEST(Suggestion, TheClosestCandidateWithinAFewEditsIsSuggested) {
  const std::vector<std::string> keys{"crossover", "fun_types", "replications", "kind", "seed"};
  struct Case {
    std::string given;
    std::string closest;
  };
  const Case cases[] = {
      {"crosover", "crossover"},   // a character left out
      {"corssover", "crossover"},  // two swapped
      {"fun_type", "fun_types"},   // one short
      {"replication", "replications"},
      {"kindd", "kind"},
      {"sed", "seed"},
      {"colour", ""},  // nothing near
      {"kind", ""},    // a candidate itself
      {"x", ""},
      {"", ""},
      {std::string(300, 'c'), ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(closest_candidate(c.given, keys), c.closest) << c.given;
    // An empty expected key stands for no suggestion, so the message must be empty too; for "sed"
    // it must be "; did you mean 'seed'?".
    EXPECT_EQ(did_you_mean(c.given, keys),
              c.closest.empty() ? "" : "; did you mean '" + c.closest + "'?")
        << c.given;
  }
}

}  // namespace

}  // namespace karvo
