// tessarin-cats generate writes the very bytes of the editor's Auto Merge: the editor's
// command, its dialogs operated through their real controls, and the tool on the same
// sentence, words, categories, directory and double spacing.
#include <string>
#include <vector>

#include "resources/Ids.h"
#include "tests/automerge/AutoMergeFixture.h"
#include "tests/support/CaseNames.h"
#include "tests/support/CatsTool.h"

namespace {

struct SameCase {
  const char* what;
  int command;
  std::string sentence;
  // Zero-based positions in the sentence, while a position in the tool's arguments counts from
  // one.
  std::vector<int> items;              // word dialog items clicked
  // One inner list for each entry of items, in the same order. The numbers are rows of the
  // categories written by the test: 0 Size, 1 Motion, 2 Empty, 3 Long.
  std::vector<std::vector<int>> cats;  // category rows added per chosen word
  bool doubleSpace;
  std::vector<std::string> args;  // the tool's mode and words
};

void PrintTo(const SameCase& c, std::ostream* os) { *os << c.what; }

class GenerateMatchesEditor : public AutoMergeTest, public testing::WithParamInterface<SameCase> {};

TEST_P(GenerateMatchesEditor, ByteForByte) {
  const SameCase& c = GetParam();
  CategoryDir cats;
  // Besides plain words there is a category without words, a word of 32 characters and one with
  // characters outside ASCII, so that both programs must treat these alike.
  cats.Categories({{"Size", {"huge", "tiny"}},
                   {"Motion", {"walks", "trots"}},
                   {"Empty", {}},
                   {"Long", {std::string(32, 'L'), "«grand»"}}});
  cats.Use();
  const std::string editorOut = WorkPath("editor.txt");
  Window().SetFileName(editorOut.c_str());
  SetText(c.sentence);
  // The answers for the dialogs are given before Window().Command, which runs the whole merge.
  ChooseWords(c.items);
  // Double spacing is passed to the last category dialog only, the others getting false. OK stores
  // the check box each time, so the last dialog decides.
  for (size_t i = 0; i < c.cats.size(); ++i)
    ChooseCategories(c.cats[i], c.doubleSpace && i + 1 == c.cats.size());
  Window().Command(c.command);
  // A box would mean that the editor asked or refused something, and its file would then be no
  // fair measure for the tool.
  ASSERT_TRUE(Boxes().empty());
  const std::string editor = ReadFile(editorOut);
  // Without this, two empty outputs would compare equal and the test would pass without having
  // compared a sentence.
  ASSERT_FALSE(editor.empty());

  const std::string toolOut = WorkPath("tool.txt");
  std::vector<std::string> args = {"generate", "-d", cats.Path(), "-o", toolOut};
  if (c.doubleSpace) args.push_back("--double-space");
  args.insert(args.end(), c.args.begin(), c.args.end());
  args.push_back(c.sentence);
  const ToolResult r = RunCatsTool(TESSARIN_CATS_TOOL, args);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFile(toolOut), editor);
}

// Sixteen words and 96 characters, so even the unchanged sentence passes 70 characters and has to
// be broken.
const std::string kLongSentence =
    "one two three four five six seven eight nine ten eleven twelve thirteen fourteen "
    "fifteen sixteen";

// The arguments name the same choices as the clicks but vary in form: big stands for "(big),",
// while runs. is given with its full stop. The fourth case leaves out the mode and must match the
// Simple command. In the last, 3:dog is the word at item 2, and the position is needed because dog
// occurs twice.
INSTANTIATE_TEST_SUITE_P(
    Cases, GenerateMatchesEditor,
    testing::Values(SameCase{"Simple with punctuation around the words",
                             CM_SIMPLEAUTOMERGE,
                             "(big), dog runs.",
                             {0, 2},
                             {{0}, {1, 3}},
                             false,
                             {"--simple", "--word", "big=Size", "--word", "runs.=Motion,Long"}},
                    SameCase{
                        "Complex with an empty category",
                        CM_COMPLEXAUTOMERGE,
                        "big dog runs",
                        {0, 2},
                        {{2, 0}, {1, 2}},
                        false,
                        {"--complex", "--word", "big=Empty,Size", "--word", "runs=Motion,Empty"}},
                    SameCase{"Complex double spaced, the words given out of order",
                             CM_COMPLEXAUTOMERGE,
                             "«big» dog \"runs!\"",
                             {0, 2},
                             {{0}, {1}},
                             true,
                             {"--complex", "--word", "runs=Motion", "--word", "big=Size"}},
                    SameCase{"Simple, lines broken after 70 characters",
                             CM_SIMPLEAUTOMERGE,
                             kLongSentence,
                             {1, 15},
                             {{3}, {3}},
                             false,
                             {"--word", "two=Long", "--word", "sixteen=Long"}},
                    SameCase{"the same word twice, named by position",
                             CM_SIMPLEAUTOMERGE,
                             "dog bites dog",
                             {2},
                             {{1}},
                             true,
                             {"--word", "3:dog=Motion"}}),
    ByDescription());

}  // namespace
