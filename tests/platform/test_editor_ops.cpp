// Editor operations the commands build on: copies that stop at the caller's buffer, deleting
// and inserting at the selection, and where a search starts.
#include "tests/support/Fixtures.h"

namespace {

using EditorOps = AppFixture;

TEST_F(EditorOps, CopiesNeverOverrunTheBuffer) {
  SetText("na\xC3\xAFve\r\nline");
  char buf[8] = "keep";
  EXPECT_FALSE(Editor().GetLine(buf, 0, 0));  // no room at all: untouched
  EXPECT_STREQ(buf, "keep");
  EXPECT_FALSE(Editor().GetLine(buf, 4, 0));  // "na" and not half of the two-byte character
  EXPECT_STREQ(buf, "na");
  EXPECT_TRUE(Editor().GetLine(buf, 7, 0));  // 6 bytes and the terminator
  EXPECT_STREQ(buf, "na\xC3\xAFve");
  EXPECT_FALSE(Editor().GetLine(buf, sizeof buf, 5));  // no such line
  EXPECT_STREQ(buf, "");

  Editor().GetSubText(buf, 4, 2, sizeof buf);  // end before start
  EXPECT_STREQ(buf, "");
  char text[6];
  Editor().GetText(text, sizeof text);
  EXPECT_STREQ(text, "na\xC3\xAFv");
  Editor().GetText(text, 3);
  EXPECT_STREQ(text, "na");
}

TEST_F(EditorOps, DeleteAndInsertAtTheSelection) {
  SetText("one two");
  Select(3, 3);
  EXPECT_FALSE(Editor().DeleteSelection());
  EXPECT_FALSE(Editor().IsModified());
  Select(4, 7);
  EXPECT_TRUE(Editor().DeleteSelection());
  EXPECT_EQ(Text(), "one ");
  Editor().Insert("2\r\nthree");
  EXPECT_EQ(Text(), "one 2\r\nthree");
  EXPECT_EQ(Selection(), std::make_pair(12, 12));  // the caret after the insertion
  EXPECT_TRUE(Editor().IsModified());
  EXPECT_EQ(Editor().GetNumLines(), 2);
}

TEST_F(EditorOps, SearchStartsAtTheSelectionsEndOrTheGivenPosition) {
  SetText("Caf\xC3\xA9 caf\xC3\xA9\r\nCAF\xC3\x89");
  Select(0, 2);  // inside the first word: it is not found again
  EXPECT_EQ(Editor().Search(-1, "caf\xC3\xA9", false), 5);
  EXPECT_EQ(Editor().Search(-1, "caf\xC3\xA9", false), 11);  // upper case, next line
  EXPECT_EQ(Selection(), std::make_pair(11, 15));
  EXPECT_EQ(Editor().Search(0, "CAF\xC3\x89", true), 11);
  EXPECT_EQ(Editor().Search(12, "CAF\xC3\x89", true), -1);
  EXPECT_EQ(Selection(), std::make_pair(11, 15));
}

}  // namespace
