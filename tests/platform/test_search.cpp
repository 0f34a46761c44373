// Find, Replace and Next through their own dialogs.
#include "tests/support/DialogDriver.h"
#include "tests/support/Fixtures.h"

namespace {

using Search = AppFixture;

void QueueFind(const std::string& text, bool caseSensitive) {
  testhooks::QueueDialogScript("SEARCH_FIND", [=](TDialog& d) {
    DialogDriver drv(d);
    drv.TypeText(101, text);
    drv.SetCheck(102, caseSensitive);
    drv.PressKey(Qt::Key_Return);
  });
}

TEST_F(Search, FindThenNextThenNotFound) {
  SetText("a cat, a Cat\r\nand a CAT");
  Select(0, 0);
  QueueFind("cat", false);
  Window().Command(CM_EDITFIND);
  EXPECT_EQ(Selection(), std::make_pair(2, 5));
  Window().Command(CM_EDITFINDNEXT);
  EXPECT_EQ(Selection(), std::make_pair(9, 12));
  Window().Command(CM_EDITFINDNEXT);
  EXPECT_EQ(Selection(), std::make_pair(20, 23));
  Window().Command(CM_EDITFINDNEXT);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "\"cat\" not found.");
  EXPECT_EQ(Boxes()[0].caption, "Find error");
  EXPECT_EQ(Boxes()[0].owner, &Window());
}

TEST_F(Search, NotFoundShowsAtMostSixtyCharacters) {
  SetText("nothing here");
  const std::string longText(70, 'x');
  QueueFind(longText, true);
  Window().Command(CM_EDITFIND);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "\"" + std::string(60, 'x') + "\" not found.");
}

TEST_F(Search, ReplaceWithPromptAnswersAndReplaceAll) {
  SetText("cat cat cat");
  Select(0, 0);
  testhooks::QueueDialogScript("SEARCH_REPLACE", [](TDialog& d) {
    DialogDriver drv(d);
    drv.TypeText(101, "cat");
    drv.TypeText(103, "dog");
    drv.SetCheck(104, true);
    drv.SetCheck(105, true);
    drv.Click(1);
  });
  testhooks::QueueMessageBoxAnswer(IDYES);
  testhooks::QueueMessageBoxAnswer(IDNO);
  testhooks::QueueMessageBoxAnswer(IDYES);
  Window().Command(CM_EDITREPLACE);
  EXPECT_EQ(Text(), "dog cat dog");
  ASSERT_EQ(Boxes().size(), 3u);
  EXPECT_EQ(Boxes()[0].text, "Replace this occurrence?");
  EXPECT_EQ(Boxes()[0].caption, "Search/Replace");
  EXPECT_EQ(Boxes()[0].style, MB_YESNOCANCEL | MB_ICONQUESTION);
  Editor().Undo();  // replace all is one step
  EXPECT_EQ(Text(), "cat cat cat");
}

}  // namespace
