// The editor's positions: a line break counts two, whatever Qt counts.
#include "tests/support/Fixtures.h"

namespace {

using EditPositions = AppFixture;

TEST_F(EditPositions, MapsPositionsAroundLineBreaks) {
  struct Case {
    const char* text;
    int start, end;
    const char* sub;
    int line;
  };
  const Case cases[] = {
      {"", 0, 0, "", 0},
      {"abc", 1, 3, "bc", 0},
      {"ab\r\ncd", 2, 4, "\r\n", 0},    // the whole line break
      {"ab\r\ncd", 4, 6, "cd", 1},
      {"ab\r\ncd", 3, 6, "\r\ncd", 0},  // inside a break: the end of its line
      {"ab\r\ncd", 0, 99, "ab\r\ncd", 0},  // past the end: the end
      {"ab\r\n", 4, 4, "", 1},           // the empty last line after a final break
      {"a\r\n\r\nb", 5, 6, "b", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SetText(c.text);
    char buf[64];
    Editor().GetSubText(buf, c.start, c.end, sizeof buf);
    EXPECT_STREQ(buf, c.sub);
    EXPECT_EQ(Editor().GetLineFromPos(c.start), c.line);
  }
}

TEST_F(EditPositions, LinesAndSearch) {
  SetText("The cat\r\nsat on\r\n\r\nthe mat");
  EXPECT_EQ(Editor().GetNumLines(), 4);
  EXPECT_EQ(Editor().GetLineIndex(1), 9);
  EXPECT_EQ(Editor().GetLineIndex(3), 19);
  EXPECT_EQ(Editor().GetLineLength(2), 0);
  EXPECT_EQ(Editor().GetTextLen(), 26);
  char small[4];
  EXPECT_FALSE(Editor().GetLine(small, sizeof small, 1));
  EXPECT_STREQ(small, "sat");
  char line[8];
  EXPECT_TRUE(Editor().GetLine(line, 7, 1));
  EXPECT_STREQ(line, "sat on");

  Editor().SetSelection(0, 0);
  EXPECT_EQ(Editor().Search(-1, "MAT", false), 23);
  EXPECT_EQ(Selection(), std::make_pair(23, 26));
  EXPECT_EQ(Editor().Search(-1, "mat", true), -1);
  EXPECT_EQ(Selection(), std::make_pair(23, 26));  // not found: the selection stays
  EXPECT_EQ(Editor().Search(0, "on\r\nthe", true), -1);  // never across a line break
  EXPECT_EQ(Editor().Search(0, "", true), -1);
}

TEST_F(EditPositions, EditGroupIsOneUndoStep) {
  SetText("one two");
  {
    TEdit::EditGroup group(&Editor());
    Editor().SetSelection(0, 3);
    Editor().DeleteSelection();
    Editor().Insert("three");
    Editor().SetSelection(99, 99);
    Editor().Insert("\r\nfour");
  }
  EXPECT_EQ(Text(), "three two\r\nfour");
  Editor().Undo();
  EXPECT_EQ(Text(), "one two");
}

// Inside a group the editor has not laid out its new lines yet: moving the caret there must
// not touch the layout (a Merge of a long category did).
TEST_F(EditPositions, EditGroupMovesTheCaretPastTheVisibleLines) {
  SetText("first");
  {
    TEdit::EditGroup group(&Editor());
    for (int i = 0; i < 200; ++i) {
      Editor().SetSelection(Editor().GetTextLen(), Editor().GetTextLen());
      Editor().Insert("\r\nline");
    }
    Editor().SetSelection(Editor().GetLineIndex(150), Editor().GetLineIndex(150) + 4);
    char word[8];
    Editor().GetSubText(word, Editor().GetLineIndex(150), Editor().GetLineIndex(150) + 4, sizeof word);
    EXPECT_STREQ(word, "line");
  }
  EXPECT_EQ(Editor().GetNumLines(), 201);
  EXPECT_EQ(Selection(), std::make_pair(Editor().GetLineIndex(150), Editor().GetLineIndex(150) + 4));
  Editor().Undo();
  EXPECT_EQ(Text(), "first");
}

}  // namespace
