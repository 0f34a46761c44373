// tessarin-cats generate on its own: counts against the sentences written, the order of
// --all, shards that make the whole, samples that are distinct, repeatable and uniform, the
// output formats, --unique, and the errors with their status.
#include <sys/stat.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/CaseNames.h"
#include "tests/support/CatsTool.h"
#include "tests/support/Fixtures.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class Generate : public testing::Test {
 protected:
  void SetUp() override {
    cats_.Categories({{"Size", {"huge", "tiny", "big"}},
                      {"Motion", {"walks", "trots"}},
                      {"Colour", {"red", "blue", "green", "grey"}},
                      {"Empty", {}}});
  }
  ToolResult Run(std::vector<std::string> args, const std::string& input = {}) {
    args.insert(args.begin(), {"generate", "-d", cats_.Path()});
    return RunCatsTool(TESSARIN_CATS_TOOL, args, input);
  }
  CategoryDir cats_;
};

const std::vector<std::string> kThreeWords = {"--word",          "big=Size,Empty", "--word",
                                              "runs=Motion",     "--word",         "red=Colour",
                                              "big red dog runs"};

std::vector<std::string> With(std::vector<std::string> head, const std::vector<std::string>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// The count is the number of sentences written, for every mode; --all is the full product.
TEST_F(Generate, CountsWhatIsWritten) {
  const struct {
    const char* mode;
    std::vector<std::string> words;
    size_t expected;
  } cases[] = {
      {"--simple", kThreeWords, 1 + 3 + 2 + 4},
      {"--complex",
       {"--word", "big=Size", "--word", "runs=Motion", "big red dog runs"},
       1 + 3 * (1 + 2) + 2},
      {"--complex", {"--word", "runs=Motion", "big red dog runs"}, 1 + 2},
      {"--all", kThreeWords, 4 * 3 * 5},
  };
  for (const auto& c : cases) {
    const ToolResult count = Run(With({c.mode, "--count"}, c.words));
    ASSERT_EQ(count.status, 0) << count.err;
    EXPECT_EQ(count.out, std::to_string(c.expected) + "\n") << c.mode;
    const ToolResult all = Run(With({c.mode, "--format", "lines"}, c.words));
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(Lines(all.out).size(), c.expected) << c.mode;
    EXPECT_NE(all.err.find(std::to_string(c.expected) + " sentences"), std::string::npos)
        << all.err;
  }
}

TEST_F(Generate, AllIsTheFullProductInItsOrder) {
  const ToolResult r = Run({"--all", "--format", "lines", "--word", "dog=Motion", "--word",
                            "big=Empty,Size", "big dog"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Lines(r.out),
            (std::vector<std::string>{"big dog", "big walks", "big trots", "huge dog", "huge walks",
                                      "huge trots", "tiny dog", "tiny walks", "tiny trots",
                                      "big dog", "big walks", "big trots"}));
}

// --all's lines are written apart from the other formats: they hold the sentences of the CSV
// rows, for chosen words first, last, side by side and within punctuation.
TEST_F(Generate, AllLinesAreTheSentencesOfTheOtherFormats) {
  const std::vector<std::vector<std::string>> cases = {
      kThreeWords,
      {"--word", "(big)=Size", "--word", "red!=Colour", "--word", "runs=Motion",
       "(big) red! dog runs."},
      {"--word", "big=Size", "--word", "runs=Motion", "--word", "1:red=Colour",
       "red big dog red runs"},
      {"--word", "dog=Motion,Size", "dog"},
  };
  for (const auto& words : cases) {
    const ToolResult lines = Run(With({"--all", "--format", "lines"}, words));
    const ToolResult csv = Run(With({"--all", "--format", "csv"}, words));
    ASSERT_EQ(lines.status, 0) << lines.err;
    ASSERT_EQ(csv.status, 0) << csv.err;
    std::vector<std::string> sentences;
    for (const std::string& row : Lines(csv.out)) sentences.push_back(row.substr(0, row.find(',')));
    sentences.erase(sentences.begin());  // the header
    EXPECT_EQ(Lines(lines.out), sentences) << words.back();
  }
}

// --all's records are written apart too: they are the records that the writer of the other
// runs (here --unique's, which builds each sentence) makes, line breaks and double spacing
// included, for chosen words before, across and after a line's break. No category holds its
// word, so --unique leaves nothing out.
TEST_F(Generate, AllRecordsAreTheRecordsOfEachSentence) {
  const std::string longer =
      "a large pink fox runs over the very long road to the old town where the people of the "
      "valley live";
  const std::vector<std::vector<std::string>> cases = {
      {"--word", "large=Size", "--word", "runs=Motion", "--word", "live=Motion", longer},
      {"--word", "town=Size,Colour", "--word", "valley=Motion", longer},
      // "über" in octal escapes: a hex escape would take the "be" that follows it.
      {"--word", "(large),=Size", "--word", "\303\274ber=Colour", "(large), \303\274ber fox"},
  };
  for (const auto& words : cases)
    for (const bool doubleSpace : {false, true}) {
      const std::vector<std::string> args =
          With(doubleSpace ? std::vector<std::string>{"--all", "--double-space"}
                           : std::vector<std::string>{"--all"},
               words);
      const ToolResult fast = Run(args);
      const ToolResult each = Run(With({"--unique"}, args));
      ASSERT_EQ(fast.status, 0) << fast.err;
      ASSERT_EQ(each.status, 0) << each.err;
      EXPECT_NE(fast.out.find("\r\n"), std::string::npos);
      EXPECT_EQ(fast.out, each.out) << words.back() << (doubleSpace ? ", double spaced" : "");
    }
}

TEST_F(Generate, ShardsTogetherAreTheWholeInOrder) {
  const std::vector<std::string> args = With({"--all", "--format", "lines"}, kThreeWords);
  const std::string whole = Run(args).out;
  for (int n : {1, 2, 7, 60, 61}) {
    std::string joined;
    for (int k = 1; k <= n; ++k) {
      const ToolResult r =
          Run(With({"--shard", std::to_string(k) + "/" + std::to_string(n)}, args));
      ASSERT_EQ(r.status, 0) << r.err;
      joined += r.out;
    }
    EXPECT_EQ(joined, whole) << n << " shards";
  }
}

TEST_F(Generate, SamplesAreDistinctRepeatableAndInOrder) {
  const std::vector<std::string> args = With({"--all", "--format", "lines"}, kThreeWords);
  const std::vector<std::string> whole = Lines(Run(args).out);
  std::map<std::string, size_t> at;
  for (size_t i = 0; i < whole.size(); ++i) at.emplace(whole[i], i);  // first index of each
  const ToolResult a = Run(With({"--sample", "10", "--seed", "42"}, args));
  const ToolResult b = Run(With({"--sample", "10", "--seed", "42"}, args));
  const ToolResult c = Run(With({"--sample", "10", "--seed", "43"}, args));
  ASSERT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(a.out, b.out);
  EXPECT_NE(a.out, c.out);
  // Distinct indexes in rising order: the sample is a subsequence of the whole.
  const std::vector<std::string> sample = Lines(a.out);
  ASSERT_EQ(sample.size(), 10u);
  size_t from = 0;
  for (const std::string& s : sample) {
    auto found = std::find(whole.begin() + static_cast<long>(from), whole.end(), s);
    ASSERT_NE(found, whole.end()) << s;
    from = static_cast<size_t>(found - whole.begin()) + 1;
  }
  // Without a seed the seed is told; a sample larger than the set writes the set once.
  const ToolResult told = Run(With({"--sample", "3"}, args));
  EXPECT_NE(told.err.find("seed "), std::string::npos) << told.err;
  EXPECT_EQ(Lines(Run(With({"--sample", "1000", "--seed", "1"}, args)).out), whole);
}

// Over fixed seeds every sentence of a small set is drawn about equally often.
TEST_F(Generate, SamplesAreUniform) {
  const std::vector<std::string> args = {"--all",       "--format", "lines",       "--word",
                                         "pink=Colour", "--word",   "runs=Motion", "pink dog runs"};
  const std::vector<std::string> whole = Lines(Run(args).out);
  ASSERT_EQ(whole.size(), 15u);
  std::map<std::string, int> seen;
  const int runs = 150, n = 4;
  for (int seed = 1; seed <= runs; ++seed) {
    const std::vector<std::string> got =
        Lines(Run(With({"--sample", std::to_string(n), "--seed", std::to_string(seed)}, args)).out);
    ASSERT_EQ(got.size(), static_cast<size_t>(n));
    ASSERT_EQ(std::set<std::string>(got.begin(), got.end()).size(), got.size());
    for (const std::string& s : got) ++seen[s];
  }
  const double expected = runs * n / 15.0;
  double chi2 = 0;
  for (const std::string& s : whole) chi2 += (seen[s] - expected) * (seen[s] - expected) / expected;
  // 14 degrees of freedom: 36.1 is exceeded by chance once in a thousand runs.
  EXPECT_LT(chi2, 36.1);
}

TEST_F(Generate, FormatsAndUnique) {
  const std::vector<std::string> words = {"--word", "big=Size", "big, \"dog\""};
  EXPECT_EQ(Run(With({"--format", "csv"}, words)).out,
            "sentence,big\r\n\"big, \"\"dog\"\"\",\r\n\"huge, \"\"dog\"\"\",huge\r\n"
            "\"tiny, \"\"dog\"\"\",tiny\r\n\"big, \"\"dog\"\"\",big\r\n");
  EXPECT_EQ(Run(With({"--format", "jsonl"}, {"--word", "dog=Motion", "a dog"})).out,
            "{\"sentence\":\"a dog\",\"words\":[null]}\n"
            "{\"sentence\":\"a walks\",\"words\":[\"walks\"]}\n"
            "{\"sentence\":\"a trots\",\"words\":[\"trots\"]}\n");
  // Size holds "big": --unique writes the original once, and --count says it counts before.
  EXPECT_EQ(Lines(Run(With({"--format", "lines", "--unique"}, words)).out).size(), 3u);
  EXPECT_EQ(Run(With({"--count", "--unique"}, words)).out, "4 (before duplicates are left out)\n");
}

TEST_F(Generate, EachInputLineIsARunAndABadLineStopsIt) {
  const ToolResult r = Run({"--format", "lines", "--word", "dog=Motion"}, "a dog\nthe dog\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Lines(r.out), (std::vector<std::string>{"a dog", "a walks", "a trots", "the dog",
                                                    "the walks", "the trots"}));
  const ToolResult bad =
      Run({"--format", "lines", "--word", "dog=Motion"}, "a dog\na cat\nb dog\n");
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(Lines(bad.out).size(), 3u);
  EXPECT_NE(bad.err.find("line 2: the word 'dog' is not in the sentence"), std::string::npos)
      << bad.err;
}

// Ten words of five categories of 23 words: 116^10 sentences, more than 2^64.
class GenerateBeyond64Bits : public Generate {
 protected:
  void SetUp() override {
    std::vector<std::pair<std::string, std::vector<std::string>>> categories;
    for (int c = 1; c <= 5; ++c) {
      categories.push_back({"C" + std::to_string(c), {}});
      for (int w = 1; w <= 23; ++w)
        categories.back().second.push_back("c" + std::to_string(c) + "w" + std::to_string(w));
    }
    cats_.Categories(categories);
    for (const char* word : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"})
      words_.insert(words_.end(), {"--word", std::string(word) + "=C1,C2,C3,C4,C5"});
    words_.push_back("a b c d e f g h i j");
  }
  std::vector<std::string> words_ = {"--all"};
};

// The counts of the whole, of shards and of a sample, exact past 64 bits.
TEST_F(GenerateBeyond64Bits, CountsAreExact) {
  const struct {
    std::vector<std::string> args;
    const char* count;
  } cases[] = {
      {{}, "441143507864991563776"},
      {{"--shard", "1/7"}, "63020501123570223397"},
      {{"--shard", "7/7"}, "63020501123570223396"},
      {{"--shard", "1/1000000000"}, "441143507865"},
      {{"--shard", "1000000000/1000000000"}, "441143507864"},
      {{"--sample", "5"}, "5"},
  };
  for (const auto& c : cases) {
    const ToolResult r = Run(With(With({"--count"}, c.args), words_));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, std::string(c.count) + "\n") << (c.args.empty() ? "" : c.args[1]);
    EXPECT_EQ(r.err, "");
  }
}

// A sample of a set past 64 bits is the documented draw of its seed, turned into sentences.
TEST_F(GenerateBeyond64Bits, ASampleIsTheDrawOfItsSeed) {
  const ToolResult r = Run(With({"--sample", "3", "--seed", "42", "--format", "lines"}, words_));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Lines(r.out), (std::vector<std::string>{
                              "c2w2 c2w22 c2w5 c2w17 c2w23 c5w2 c5w9 c3w11 c1w5 c5w22",
                              "c3w11 c5w19 c3w8 c1w5 c4w13 c3w16 c1w15 c4w12 c5w3 c2w6",
                              "c5w3 c5w6 c1w20 c5w11 c1w3 c4w20 c4w18 c1w9 c3w19 c2w20",
                          }));
  EXPECT_NE(r.err.find("3 of 441,143,507,864,991,563,776 sentences (sample)"), std::string::npos)
      << r.err;
}

struct ErrorCase {
  const char* what;
  std::vector<std::string> args;
  int status;
  const char* names;                             // a part of the message
  void (*damage)(const CategoryDir&) = nullptr;  // done to the directory first
};
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.what; }

class GenerateErrors : public Generate, public testing::WithParamInterface<ErrorCase> {};

// Nothing is written to -o, the message names the value, the status tells usage from failure.
TEST_P(GenerateErrors, NameTheValueAndWriteNothing) {
  const ErrorCase& c = GetParam();
  if (c.damage != nullptr) c.damage(cats_);
  QTemporaryDir work;
  const std::string out = work.filePath("out.txt").toStdString();
  const ToolResult r = Run(With({"-o", out}, c.args));
  EXPECT_EQ(r.status, c.status) << r.err;
  EXPECT_NE(r.err.find(c.names), std::string::npos) << r.err;
  struct stat st;
  EXPECT_NE(::stat(out.c_str(), &st), 0);
  EXPECT_EQ(
      QDir(work.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
      0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GenerateErrors,
    testing::Values(
        ErrorCase{"unknown category", {"--word", "dog=Noise", "a dog"}, 1, "'Noise'"},
        ErrorCase{"word not in the sentence", {"--word", "cat=Size", "a dog"}, 1, "'cat'"},
        ErrorCase{"word twice without position",
                  {"--word", "dog=Size", "dog bites dog"},
                  1,
                  "--word 1:dog=Size"},
        ErrorCase{
            "too many words for Complex",
            {"--complex", "--word", "a=Size", "--word", "b=Size", "--word", "c=Size", "a b c"},
            2,
            "at most 2"},
        ErrorCase{"bad shard", {"--shard", "3/2", "--word", "dog=Size", "a dog"}, 2, "'3/2'"},
        ErrorCase{"bad format", {"--format", "xml", "--word", "dog=Size", "a dog"}, 2, "'xml'"},
        ErrorCase{"unique with sample",
                  {"--unique", "--sample", "2", "--word", "dog=Size", "a dog"},
                  2,
                  "--unique"},
        ErrorCase{"a bad line of many",
                  {"--word", "dog=Size", "--input", "/no/such/file"},
                  1,
                  "'/no/such/file'"},
        // The index is read up to the last category named, so the file before it is told.
        ErrorCase{"a listed category file missing",
                  {"--all", "--word", "dog=Size,Empty", "a dog"},
                  1,
                  "Colour.CAT",
                  [](const CategoryDir& d) {
                    QFile::remove(QString::fromStdString(d.Path() + "/Colour.CAT"));
                  }},
        ErrorCase{"a named category's words missing",
                  {"--all", "--word", "dog=Sound", "a dog"},
                  1,
                  "'Sound'",
                  [](const CategoryDir& d) {
                    d.File("ODD.CAT", "Sound|bang|");
                    d.File("CATEGORY.NDX", "Size|ODD|");
                  }}),
    ByDescription());

// The index is read no further than the last category named: files after it are not opened,
// so a run over a few categories of a large directory reads a few files.
TEST_F(Generate, ReadsTheIndexUpToTheLastCategoryNamed) {
  for (const char* file : {"/Colour.CAT", "/Empty.CAT"})
    ASSERT_TRUE(QFile::remove(QString::fromStdString(cats_.Path() + file)));
  const ToolResult r =
      Run({"--all", "--format", "lines", "--word", "dog=Motion", "--word", "a=Size", "a dog"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Lines(r.out).size(), 4u * 3u) << r.out;
  EXPECT_EQ(r.err.find("Couldn't"), std::string::npos) << r.err;
}

// Standard output that refuses the bytes fails the run, whichever way the format is written.
TEST_F(Generate, AWriteThatFailsIsAFailure) {
  for (const char* format : {"lines", "records"}) {
    QProcess p;
    p.setStandardOutputFile(QStringLiteral("/dev/full"));
    p.start(QString::fromStdString(TESSARIN_CATS_TOOL),
            {"generate", "-d", QString::fromStdString(cats_.Path()), "--all", "--format", format,
             "--word", "big=Size", "--word", "runs=Motion", "big dog runs"});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 1) << format;
    EXPECT_TRUE(p.readAllStandardError().contains("cannot write")) << format;
  }
}

TEST_F(Generate, AnUnreadableDirectoryFails) {
  const ToolResult r = RunCatsTool(
      TESSARIN_CATS_TOOL, {"generate", "-d", "/no/such/dir", "--word", "dog=Size", "a dog"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("'/no/such/dir'"), std::string::npos) << r.err;
}

}  // namespace
