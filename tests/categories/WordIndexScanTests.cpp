// The fast pass of the word index lookup finds the entries the exact reader finds: on the
// irregular bytes it hands over (carriage returns, 0x1A, 0x00, 0xFF, a bar inside a key, an at
// sign inside a file name), at the edges of the blocks it looks at, and on many generated
// indexes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "fuzz/WordIndexScanCheck.h"

namespace {

using Names = std::vector<std::string>;

struct Case {
  const char* what;
  std::string index;
  const char* word;
  Names expected;
};

std::string Filler(int entries) {
  std::string s;
  for (int i = 0; i < entries; ++i) s += "zz" + std::to_string(i) + "@Z.CAT|";
  return s;
}

const Case kCases[] = {
    {"plain entries",
     "pear@FRUIT.CAT|pear@TREES.CAT|oak@TREES.CAT|",
     "Pears",
     {"FRUIT.CAT", "TREES.CAT"}},
    {"the first key", "PEAR@A.CAT|", "pear", {"A.CAT"}},
    {"a bar inside a key is one of its bytes", "x|pear@A.CAT|pe|r@B.CAT|", "pe|r", {"B.CAT"}},
    {"a key behind a bar inside a key is no key", "zz|pear@A.CAT|pear@B.CAT|", "pear", {"B.CAT"}},
    {"an at sign inside a file name", "oak@A@pear.CAT|pear@B.CAT|", "pear", {"B.CAT"}},
    {"a carriage return is skipped", "oak@A.CAT|\r\npear@B.CAT|p\rear@C.CAT|", "pear", {"C.CAT"}},
    {"a line feed is a key's byte", "oak@A.CAT|\npear@B.CAT|", "\npea", {"B.CAT"}},
    {"0x1A ends the index", "pear@A.CAT|oak@B\x1A|pear@C.CAT|", "pear", {"A.CAT"}},
    {"0x00 ends the key's string", std::string("pe\0zz@A.CAT|pear@B.CAT|", 23), "pe", {"A.CAT"}},
    {"0xFF in a key ends the index", "pear@A.CAT|oa\xFFk@B.CAT|pear@C.CAT|", "pear", {"A.CAT"}},
    {"0xFF ends a file name; a key follows it", "oak@A.CAT\xFFpear@B.CAT|", "pear", {"B.CAT"}},
    {"a key that reaches the end", "oak@A.CAT|pear", "pear", {}},
    {"a file name that reaches the end", "oak@A.CAT|pear@B.CAT", "pear", {"B.CAT"}},
    {"an empty word matches an empty key", "oak@A.CAT|@B.CAT|@@C|", "", {"B.CAT", "@C"}},
    {"a short key ends where the word must", "cat@A.CAT|cats@B.CAT|ca@C.CAT|", "cat", {"A.CAT"}},
    {"a key of other bytes",
     "caf\xC3\xA9@A.CAT|CAF\xC3\xA9@B.CAT|",
     "caf\xC3\xA9s",
     {"A.CAT", "B.CAT"}},
    {"a first byte beyond ASCII, then an ASCII byte other than the word's",
     Filler(12) + "\xBDy@A.CAT|" + Filler(30),
     "\xBDx",
     {}},
    {"matches across the blocks the pass looks at",
     Filler(40) + "pear@A.CAT|" + Filler(3) + "PEAR@B.CAT|pe",
     "pear",
     {"A.CAT", "B.CAT"}},
    {"an irregular byte far behind the last match",
     "pear@A.CAT|" + Filler(60) + "\r" + Filler(2) + "pear@B|",
     "pear",
     {"A.CAT", "B"}},
};

TEST(WordIndexScan, FindsTheExactReadersEntries) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(scancheck::Matches(c.index, c.word, true), c.expected);
    EXPECT_EQ(scancheck::Matches(c.index, c.word, false), c.expected);
    std::string why;
    EXPECT_TRUE(scancheck::Agree(c.index, c.word, why)) << why;
  }
}

// The vector forms look at a key start with its bar before and its second byte after it, which
// may lie in the vector or step before or after: a matching key is placed at every offset
// across several of them, with a second byte of each kind the pass treats in its own way.
TEST(WordIndexScan, FindsAKeyAtEveryOffset) {
  const struct {
    const char* what;
    std::string key;
    const char* word;
  } kKeys[] = {
      {"a second letter", "pear", "pear"},
      {"a second byte beyond ASCII",
       "p\xC3\xA9"
       "ar",
       "p\xC3\xA9"
       "ar"},
      {"a carriage return as the second byte", "p\rear", "pear"},
      {"a key of one letter", "p", "p"},
  };
  for (const auto& k : kKeys) {
    SCOPED_TRACE(k.what);
    for (int offset = 4; offset < 300; ++offset) {
      // Entries "zz@Z|" and one of more 'z's before the key, which starts at offset.
      std::string index;
      while (static_cast<int>(index.size()) + 9 <= offset) index += "zz@Z|";
      index += std::string(static_cast<size_t>(offset - 3) - index.size(), 'z') + "@Z|";
      index += k.key + "@A.CAT|" + Filler(8);
      std::string why;
      ASSERT_TRUE(scancheck::Agree(index, k.word, why)) << why << " at offset " << offset;
      ASSERT_EQ(scancheck::Matches(index, k.word, true), Names{"A.CAT"}) << offset;
    }
  }
}

// Indexes of short fields drawn from the separators, the bytes handed over, letters of both
// cases and bytes of other characters, looked up for words taken from them.
TEST(WordIndexScan, AgreesWithTheExactReaderOnGeneratedIndexes) {
  std::mt19937 rng(2024);
  const std::string alphabet =
      std::string("pPeEaArRzZ@@@|||||\r\n\x1A\xFF\xC3\xA9", 24) + std::string(1, '\0');
  std::uniform_int_distribution<int> pick(0, static_cast<int>(alphabet.size()) - 1);
  std::uniform_int_distribution<int> length(0, 300), rare(0, 9);
  for (int round = 0; round < 3000; ++round) {
    std::string index;
    const int n = length(rng);
    while (static_cast<int>(index.size()) < n) {
      // Mostly regular entries, now and then any bytes.
      if (rare(rng) == 0) {
        index += alphabet[pick(rng)];
      } else {
        std::string key;
        for (int k = rare(rng) % 5; k >= 0; --k) key += "pPeaAzZr"[rare(rng) % 8];
        index += key + "@F" + std::to_string(round % 7) + "|";
      }
    }
    for (const char* word : {"pear", "PEAR", "pe", "p", "", "zap", "a"}) {
      std::string why;
      ASSERT_TRUE(scancheck::Agree(index, word, why))
          << why << " for \"" << word << "\" in round " << round;
    }
  }
}

}  // namespace
