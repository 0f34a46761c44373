// The word index's match rule on a table of cases: the first four characters, not bytes, and
// the letters a to z regardless of case. MatchForm, by which the marks look keys up, agrees.
#include <string>

#include <gtest/gtest.h>

#include "categories/MatchRule.h"

namespace {

TEST(MatchRule, FirstFourCharactersWithTheLettersAToZFolded) {
  const struct {
    const char* key;
    const char* word;
    bool matches;
  } cases[] = {
      // Plain ASCII.
      {"pear", "Pears", true},
      {"PEARL", "Pears", true},
      {"pear", "pea", false},
      {"CAT", "cat", true},
      {"cats", "cat", false},
      {"", "", true},
      {"a", "", false},
      {"{ab", "[ab", false},  // only letters fold
      // Characters beyond ASCII count once, whatever bytes they take.
      {"na\xC3\xAF"
       "f",
       "na\xC3\xAFve", false},                // naïf, naïve: equal in four bytes only
      {"na\xC3\xAFve", "na\xC3\xAF", false},  // naïve, naï: naï ends first
      {"na\xC3\xAFves", "na\xC3\xAFve", true},
      {"caf\xC3\xA9s", "caf\xC3\xA9", true},  // café is four characters
      {"caf\xC3\xA9", "Caf\xC3\xA9s", true},
      {"cafe", "caf\xC3\xA9", false},
      {"\xE2\x82\xACuro", "\xE2\x82\xACurope", true},  // € takes three bytes
      {"\xF0\x9F\x90\xB1\xF0\x9F\x90\xB1\xF0\x9F\x90\xB1\xF0\x9F\x90\xB1x",
       "\xF0\x9F\x90\xB1\xF0\x9F\x90\xB1\xF0\x9F\x90\xB1\xF0\x9F\x90\xB1y", true},
      {"\xF0\x9F\x90\xB1\xF0\x9F\x90\xB1\xF0\x9F\x90\xB1",
       "\xF0\x9F\x90\xB1\xF0\x9F\x90\xB1\xF0\x9F\x90\xB1\xF0\x9F\x90\xB1", false},
      // Only a to z fold: a capital beyond ASCII is another letter.
      {"\xC3\xA9"
       "clair",
       "\xC3\x89"
       "clair",
       false},
      {"\xC3\x89"
       "CLAIR",
       "\xC3\x89"
       "clairs",
       true},
      // A byte that begins no character is one of its own: an undecoded Windows-1252 é is no é.
      {"caf\xE9", "caf\xC3\xA9", false},
      {"caf\xE9", "CAF\xE9s", true},
      {"ab\xC3", "ab\xC3\xA9", false},  // a sequence cut short by the end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " / " + c.word);
    EXPECT_EQ(KeyMatches(c.key, c.word), c.matches);
    EXPECT_EQ(KeyMatches(c.word, c.key), c.matches);
    const std::string key(c.key), word(c.word);
    EXPECT_EQ(MatchForm(key.data(), static_cast<int>(key.size())) ==
                  MatchForm(word.data(), static_cast<int>(word.size())),
              c.matches);
  }
}

}  // namespace
