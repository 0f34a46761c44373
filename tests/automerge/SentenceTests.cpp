// The editor's text cut into sentence words, and one sentence written in the output's line
// format, compared byte for byte.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "automerge/core/SentenceRecords.h"
#include "tests/automerge/AutoMergeFixture.h"
#include "tests/support/CaseNames.h"

namespace {

using Sentence = AutoMergeTest;

std::vector<std::string> Slots() {
  std::vector<std::string> words;
  for (int i = 0; i < kSentSlots && SentArray[i][0] != '\0'; ++i) {
    EXPECT_NE(std::memchr(SentArray[i], '\0', kSentWordSize), nullptr) << "slot " << i;
    words.emplace_back(SentArray[i], strnlen(SentArray[i], kSentWordSize));
  }
  return words;
}

std::string Words(int n, const std::string& prefix) {
  std::string text;
  for (int i = 0; i < n; ++i) text += prefix + std::to_string(i) + " ";
  return text;
}

std::vector<std::string> Repeat(int n, const std::string& word) {
  return std::vector<std::string>(static_cast<size_t>(n), word);
}

std::string Times(int n, const std::string& s) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct LoadCase {
  const char* what;
  std::string text;
  std::vector<std::string> words;
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.what; }

class LoadSentenceCases : public Sentence, public testing::WithParamInterface<LoadCase> {};

TEST_P(LoadSentenceCases, CutsTheTextIntoSlots) {
  std::memset(SentArray, 0, sizeof SentArray);
  SetText(GetParam().text);
  Window().LoadSentence();
  EXPECT_EQ(Slots(), GetParam().words);
}

std::vector<std::string> Numbered(int n, const std::string& prefix) {
  std::vector<std::string> words;
  for (int i = 0; i < n; ++i) words.push_back(prefix + std::to_string(i));
  return words;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LoadSentenceCases,
    testing::Values(
        LoadCase{"punctuation stays with its word, line breaks separate",
                 "  Hello,   world.\r\nNext line",
                 {"Hello,", "world.", "Next", "line"}},
        LoadCase{"a tab joins two words", "one\ttwo three", {"one\ttwo", "three"}},
        LoadCase{"only the first 999 characters count",
                 std::string(990, ' ') + "abcdefghijklmnop" + std::string(100, ' ') + "late" +
                     std::string(90, ' '),
                 {"abcdefghi"}},
        LoadCase{"characters, not bytes: 999 of them, words of 19",
                 [] {
                   std::string text;
                   for (int i = 0; i < 49; ++i) text += Times(19, "€") + " ";  // 980 characters
                   return text + std::string(25, 'x');
                 }(),
                 Concat(Repeat(49, Times(19, "€")), {std::string(19, 'x')})},
        LoadCase{"an empty text", "", {}}, LoadCase{"line breaks only", "\r\n\r\n  \r\n", {}},
        // The commands refuse such texts first; called on its own it stays within the table.
        LoadCase{"past the table: 50 slots are filled, a long word is cut to 19",
                 "abcdefghijklmnopqrstuvwxyz " + Words(60, "w"),
                 [] {
                   std::vector<std::string> w{"abcdefghijklmnopqrs"};
                   for (const std::string& s : Numbered(49, "w")) w.push_back(s);
                   return w;
                 }()}),
    ByDescription());

// A sentence copy holding these words.
void Fill(SentenceCopy& copy, const std::vector<std::string>& words) {
  std::memset(copy, 0, sizeof copy);
  for (size_t i = 0; i < words.size() && i < kSentSlots; ++i) {
    ASSERT_LT(words[i].size(), sizeof copy[i]);
    std::memcpy(copy[i], words[i].data(), words[i].size());
  }
}

std::string Written(TTestWindow& window, const SentenceCopy& copy) {
  FILE* f = std::tmpfile();
  EXPECT_NE(f, nullptr);
  window.WriteOneSentence(f, copy);
  std::rewind(f);
  std::string bytes;
  for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f)) bytes += static_cast<char>(c);
  std::fclose(f);
  return bytes;
}

struct WriteCase {
  const char* what;
  std::vector<std::string> words;
  int doubleSpace;
  std::string bytes;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.what; }

class WriteCases : public Sentence, public testing::WithParamInterface<WriteCase> {};

TEST_P(WriteCases, WritesTheLineFormat) {
  SentenceCopy copy;
  Fill(copy, GetParam().words);
  DoubleSpace = static_cast<int16>(GetParam().doubleSpace);
  EXPECT_EQ(Written(Window(), copy), GetParam().bytes);
}

// "wFrom wFrom+1 ... wTo ": the numbered words, each with its space.
std::string Run(int from, int to) {
  std::string out;
  for (int i = from; i <= to; ++i) out += "w" + std::to_string(i) + " ";
  return out;
}

const std::string kWord32(32, 'L');

INSTANTIATE_TEST_SUITE_P(
    Sentences, WriteCases,
    testing::Values(
        WriteCase{"six words on one line",
                  {"the", "cat", "sat", "on", "the", "mat"},
                  0,
                  "the cat sat on the mat  \r\n"},
        WriteCase{"six words double spaced",
                  {"the", "cat", "sat", "on", "the", "mat"},
                  1,
                  "the cat sat on the mat  \r\n\r\n"},
        WriteCase{"one word", {"word"}, 0, "word  \r\n"},
        WriteCase{"sixteen words break before the sixteenth", Repeat(16, "abcd"), 0,
                  Times(15, "abcd ") + "\r\nabcd  \r\n"},
        WriteCase{"fifteen words end with a line of one space", Repeat(15, "abcd"), 0,
                  Times(15, "abcd ") + "\r\n \r\n"},
        WriteCase{"a break inside a record stays single when double spaced", Repeat(15, "abcd"), 1,
                  Times(15, "abcd ") + "\r\n \r\n\r\n"},
        // w0 to w9 take 3 characters with their space, w10 to w49 four: the line has passed
        // 70 before w21 (74) and, on the second line, before w39 (72).
        WriteCase{"fifty words end at the end of the table", Numbered(50, "w"), 0,
                  Run(0, 20) + "\r\n" + Run(21, 38) + "\r\n" + Run(39, 49) + " \r\n"},
        WriteCase{"a sentence word of 19 three-byte characters is written whole",
                  {Times(19, "€"), "b"},
                  0,
                  Times(19, "€") + " b  \r\n"},
        WriteCase{"a category word of 32 characters is written whole",
                  {"big", kWord32, "runs"},
                  0,
                  "big " + kWord32 + " runs  \r\n"},
        WriteCase{"a long word right at 70 characters stays on the line",
                  Concat(Repeat(14, "abcd"), {kWord32}), 0,
                  Times(14, "abcd ") + kWord32 + " \r\n \r\n"},
        // Two bytes a character: a count of bytes would break after the eighth word.
        WriteCase{"the break counts characters, not bytes", Repeat(16, "éééé"), 0,
                  Times(15, "éééé ") + "\r\néééé  \r\n"},
        // A character beyond the Basic Multilingual Plane counts two, as the editor counts it:
        // "\U0001F600\U0001F600" takes as much of the line as "abcd".
        WriteCase{"a character of four bytes counts two", Repeat(16, "\U0001F600\U0001F600"), 0,
                  Times(15, "\U0001F600\U0001F600 ") + "\r\n\U0001F600\U0001F600  \r\n"},
        // 70 characters of three bytes, then the widest word a copy holds: a category word
        // within 56 bytes of a sentence word's punctuation.
        WriteCase{"the widest word after 70 three-byte characters is written whole",
                  Concat(Repeat(14, "€€€€"), {Times(14, "«") + kWord32 + Times(28, ")")}), 0,
                  Times(14, "€€€€ ") + Times(14, "«") + kWord32 + Times(28, ")") + " \r\n \r\n"}),
    ByDescription());

// The bytes of one record of copy, by WriteRecord or by a writer that follows the copy.
template <typename WriteTo>
std::string RecordBytes(WriteTo write) {
  char* buf = nullptr;
  size_t size = 0;
  FILE* f = ::open_memstream(&buf, &size);
  write(f);
  std::fclose(f);
  std::string bytes(buf, size);
  std::free(buf);
  return bytes;
}

// A writer told of each change writes what WriteRecord writes of the copy, over seeded runs of
// changes: words that break lines, used that empty (the sentence ends earlier) or fill (it
// ends later, up to the end of the table), used of bytes that count no characters (lines cut
// at the line's most), bytes left behind a slot's terminator, fresh copies and copies of the
// other copy with its writer.
TEST(RecordWriter, WritesWhatWriteRecordWritesAfterEachChange) {
  const std::string pool[] = {"",
                              "a",
                              "abcd",
                              "éééé",
                              "\U0001F600x",
                              kWord32,
                              std::string(kCopyWordSize - 1, 'x'),
                              std::string(kCopyWordSize - 1, '\x80'),
                              Times(29, "€")};
  std::mt19937 rng(2024);
  const auto draw = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  struct Tracked {
    SentenceCopy words;
    automerge::RecordWriter writer;
  };
  auto tracked = std::make_unique<Tracked[]>(2);
  const auto put = [&](SentenceCopy& copy, int k, const std::string& word) {
    // The bytes behind the terminator are left as they were.
    std::memcpy(copy[k], word.data(), word.size());
    if (word.size() < sizeof copy[k]) copy[k][word.size()] = '\0';
  };
  for (int run = 0; run < 40; ++run) {
    const int used = run % 4 == 0 ? kSentSlots : 1 + draw(12);
    for (int t = 0; t < 2; ++t) {
      std::memset(tracked[t].words, 'z', sizeof(SentenceCopy));
      for (int k = 0; k < kSentSlots; ++k) put(tracked[t].words, k, k < used ? "w" : "");
      tracked[t].writer.Changed(0);
    }
    for (int step = 0; step < 60; ++step) {
      Tracked& t = tracked[static_cast<size_t>(draw(2))];
      const int what = draw(10);
      if (what == 0) {
        Tracked& other = &t == &tracked[0] ? tracked[1] : tracked[0];
        automerge::CopyWhole(t.words, other.words);
        t.writer.CopyFrom(other.writer);
      } else {
        const int k = what == 1 ? kSentSlots - 1 : draw(std::min(kSentSlots, used + 2));
        put(t.words, k, pool[draw(static_cast<int>(std::size(pool)))]);
        t.writer.Changed(k);
      }
      const bool doubleSpace = draw(2) == 1;
      const std::string expected =
          RecordBytes([&](FILE* f) { automerge::WriteRecord(f, t.words, doubleSpace); });
      ASSERT_EQ(RecordBytes([&](FILE* f) { t.writer.Write(f, t.words, doubleSpace); }), expected)
          << "run " << run << ", step " << step;
    }
  }
}

}  // namespace
