// File New: the save question decides about the text, but the program state is reset in any
// case, and the category type, double spacing and Replace by Category stay.
#include <cstring>

#include "platform/Windows.h"
#include "resources/Ids.h"
#include "state/ProgramState.h"
#include "tests/app/ShellSupport.h"

namespace {

struct NewCase {
  const char* name;
  bool modified;
  int answer;  // to the save question, when the text is modified
  bool textStays;
};

const NewCase kCases[] = {
    {"Unmodified", false, 0, false},
    {"AnsweredNo", true, IDNO, false},
    {"AnsweredCancel", true, IDCANCEL, true},
};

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

template <size_t N>
bool AllBytes(const char (&text)[N], char value) {
  for (char ch : text)
    if (ch != value) return false;
  return true;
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
  if (c.textStays) {
    EXPECT_EQ(Text(), "my a story\r\n");
    EXPECT_STREQ(Window().GetFileName(), path.c_str());
    EXPECT_TRUE(Editor().IsModified());
  } else {
    EXPECT_EQ(Text(), "");
    EXPECT_STREQ(Window().GetFileName(), "");
    EXPECT_EQ(Window().Widget()->windowTitle().toStdString(), "Tessarin - (Untitled)");
  }
  EXPECT_EQ(TempFiles::Read(path), "a story\n");

  // Reset, every byte of every row.
  EXPECT_EQ(Window().MergeDone, 0);
  EXPECT_TRUE(AllBytes(SwapWord, 0));
  EXPECT_TRUE(AllBytes(SwapCat, 0));
  EXPECT_EQ(Replace, 0);
  for (const auto& row : CatArray) ASSERT_TRUE(AllBytes(row, 0));
  for (const auto& row : SentArray) ASSERT_TRUE(AllBytes(row, 0));
  for (int16 e : WordsSelectedInd) EXPECT_EQ(e, -1);
  for (const auto& row : CatsSelectedPerWord)
    for (int16 e : row) ASSERT_EQ(e, -1);

  // Left as they were.
  EXPECT_STREQ(Directory, "BIZ");
  EXPECT_EQ(DoubleSpace, 1);
  EXPECT_EQ(Window().ReplaceByCat, 1);
  EXPECT_EQ(GetMenuState(GetMenu(&Window()), CM_REPBYCAT, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
  EXPECT_STREQ(Window().SelText, "marked");
  EXPECT_EQ(Window().CopyLines[0], 5);
  EXPECT_EQ(Window().MergeEnd, 42);
}

INSTANTIATE_TEST_SUITE_P(Files, FileNew, testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
