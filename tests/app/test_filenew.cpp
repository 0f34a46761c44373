// File New: the save question decides about the text, but the program state is reset in any
// case, and the category type, double spacing and Replace by Category stay.
#include <algorithm>
#include <cstring>
#include <ostream>
#include <type_traits>
#include <utility>

#include "platform/Windows.h"
#include "resources/Ids.h"
#include "state/ProgramState.h"
#include "tests/app/ShellSupport.h"

namespace {

struct NewCase {
  const char* name;
  bool modified;
  int answer;  // to the save question, when the text is modified
  // The window afterwards: its text, whether it still holds the file, the text modified, and
  // its title (nullptr: not checked).
  const char* text;
  bool keepsFile;
  bool modifiedAfter;
  const char* title;
};

const NewCase kCases[] = {
    {"Unmodified", false, 0, "", false, false, "Tessarin - (Untitled)"},
    {"AnsweredNo", true, IDNO, "", false, false, "Tessarin - (Untitled)"},
    {"AnsweredCancel", true, IDCANCEL, "my a story\r\n", true, true, nullptr},
};

void PrintTo(const NewCase& c, std::ostream* os) { *os << c.name; }

class FileNew : public AppFixture, public testing::WithParamInterface<NewCase> {
 protected:
  // Every table and member File New resets, and those it leaves, filled with values no start
  // or reset gives them.
  void FillState() {
    std::memset(SwapWord, 'w', sizeof SwapWord - 1);
    std::memset(SwapCat, 'c', sizeof SwapCat - 1);
    Replace = 1;
    for (auto& row : CatArray) std::memset(row, 'k', sizeof row - 1);
    for (auto& row : SentArray) std::memset(row, 's', sizeof row - 1);
    for (int16& e : WordsSelectedInd) e = 3;
    for (auto& row : CatsSelectedPerWord)
      for (int16& e : row) e = 4;
    Window().MergeDone = 1;
    std::strcpy(Directory, "BIZ");
    DoubleSpace = 1;
    Window().ReplaceByCat = 1;
    CheckMenuItem(GetMenu(&Window()), CM_REPBYCAT, MF_BYCOMMAND | MF_CHECKED);
    std::strcpy(Window().SelText, "marked");
    Window().CopyLines[0] = 5;
    Window().MergeEnd = 42;
  }
};

// Every element of a table (of any rank) is value.
template <typename T, typename V>
bool AllOf(const T& table, V value) {
  if constexpr (std::is_array_v<T>) {
    return std::ranges::all_of(table, [value](const auto& e) { return AllOf(e, value); });
  } else {
    return table == value;
  }
}

// Reset, every byte of every row.
void ExpectReset(TTestWindow& w) {
  EXPECT_EQ(w.MergeDone, 0);
  EXPECT_EQ(Replace, 0);
  const std::pair<const char*, bool> tables[] = {
      {"SwapWord all zero", AllOf(SwapWord, '\0')},
      {"SwapCat all zero", AllOf(SwapCat, '\0')},
      {"CatArray all zero", AllOf(CatArray, '\0')},
      {"SentArray all zero", AllOf(SentArray, '\0')},
      {"WordsSelectedInd all -1", AllOf(WordsSelectedInd, int16{-1})},
      {"CatsSelectedPerWord all -1", AllOf(CatsSelectedPerWord, int16{-1})},
  };
  for (const auto& [what, holds] : tables) EXPECT_TRUE(holds) << what;
}

// Left as FillState set them.
void ExpectKept(TTestWindow& w) {
  EXPECT_STREQ(Directory, "BIZ");
  EXPECT_EQ(DoubleSpace, 1);
  EXPECT_EQ(w.ReplaceByCat, 1);
  EXPECT_EQ(GetMenuState(GetMenu(&w), CM_REPBYCAT, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
  EXPECT_STREQ(w.SelText, "marked");
  EXPECT_EQ(w.CopyLines[0], 5);
  EXPECT_EQ(w.MergeEnd, 42);
}

TEST_P(FileNew, ResetsTheProgramStateWhateverTheAnswer) {
  const NewCase& c = GetParam();
  TempFiles files;
  const std::string path = files.Write("story.txt", "a story\n");
  ASSERT_TRUE(Window().ReplaceWith(path.c_str()));
  if (c.modified) {
    Select(0, 0);
    Editor().Insert("my ");
    testhooks::QueueMessageBoxAnswer(c.answer);
  }
  FillState();

  QAction* item = FindAction(Window(), "&File", "&New");
  ASSERT_NE(item, nullptr);
  item->trigger();

  EXPECT_EQ(Boxes().size(), c.modified ? 1u : 0u);
  EXPECT_EQ(Text(), c.text);
  EXPECT_STREQ(Window().GetFileName(), c.keepsFile ? path.c_str() : "");
  EXPECT_EQ(Editor().IsModified(), c.modifiedAfter);
  if (c.title != nullptr) {
    EXPECT_EQ(Window().Widget()->windowTitle().toStdString(), c.title);
  }
  EXPECT_EQ(TempFiles::Read(path), "a story\n");
  ExpectReset(Window());
  ExpectKept(Window());
}

INSTANTIATE_TEST_SUITE_P(Files, FileNew, testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
