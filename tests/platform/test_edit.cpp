// The editor's positions: a line break counts two, whatever Qt counts.
#include <QPlainTextEdit>
#include <QStringList>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/qtcore/Utf8.h"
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
      {"ab\r\ncd", 2, 4, "\r\n", 0},  // the whole line break
      {"ab\r\ncd", 4, 6, "cd", 1},
      {"ab\r\ncd", 3, 6, "\r\ncd", 0},     // inside a break: the end of its line
      {"ab\r\ncd", 0, 99, "ab\r\ncd", 0},  // past the end: the end
      {"ab\r\n", 4, 4, "", 1},             // the empty last line after a final break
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
  EXPECT_EQ(Selection(), std::make_pair(23, 26));        // not found: the selection stays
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
    Editor().GetSubText(word, Editor().GetLineIndex(150), Editor().GetLineIndex(150) + 4,
                        sizeof word);
    EXPECT_STREQ(word, "line");
  }
  EXPECT_EQ(Editor().GetNumLines(), 201);
  EXPECT_EQ(Selection(),
            std::make_pair(Editor().GetLineIndex(150), Editor().GetLineIndex(150) + 4));
  Editor().Undo();
  EXPECT_EQ(Text(), "first");
}

// The editor reads only the part of the text an operation returns (a line, a word, the text
// from a search's start to its match); what it returns is what the whole text would give. The
// whole text (GetText) is the reference: a program position is an index into it, a position
// inside a line break is the end of its line, one past the end is the end.
class EditReads : public AppFixture {
 protected:
  QString whole_;

  void Load(const std::string& text) {
    SetText(text);
    whole_ = QString::fromStdString(Text());
  }
  int Adjust(int pos) const {
    pos = std::clamp(pos, 0, static_cast<int>(whole_.size()));
    if (pos > 0 && pos < whole_.size() && whole_[pos - 1] == '\r' && whole_[pos] == '\n') --pos;
    return pos;
  }
  static std::string Cut(const QString& text, int bufSize) {
    const QByteArray bytes = text.toUtf8();
    return bytes.left(Utf8Keep(bytes.constData(), static_cast<int>(bytes.size()), bufSize - 1))
        .toStdString();
  }
};

// Long lines (longer than a line read whole for a short part of it), short ones, many empty
// ones, and characters that a plain-text conversion would change or that take two positions.
const std::string kLongPart = [] {
  std::string s;
  // No piece of it repeats: a search finds the match it is after, not an earlier copy.
  for (int i = 0; i < 40; ++i)
    s += "W" + std::to_string(1000 + i * 7919 % 9000) +
         "\xC2\xA0"
         "caf\xC3\xA9 \xF0\x9F\x98\x80x ";
  return s;
}();
const std::string kReadTexts[] = {
    "a\xC2\xA0"
    "b\r\n\xE2\x80\xA8x\r\n\r\nd\xF0\x9F\x98\x80"
    "e",
    kLongPart + "\r\nshort\r\n" + kLongPart + kLongPart + "\r\n",
    std::string("top") +
        [] {
          std::string s;
          for (int i = 0; i < 60; ++i) s += "\r\n";
          return s;
        }() +
        "x\r\n" + kLongPart,
};

TEST_F(EditReads, GetSubTextAndGetLineFromPosAgreeWithTheWholeText) {
  std::mt19937 rng(7);
  for (const std::string& text : kReadTexts) {
    SCOPED_TRACE(text.substr(0, 20));
    Load(text);
    const int size = static_cast<int>(whole_.size());
    for (int pos = -1; pos <= size + 2; ++pos)
      ASSERT_EQ(Editor().GetLineFromPos(pos), whole_.left(Adjust(pos)).count('\n')) << pos;
    std::uniform_int_distribution<int> at(-1, size + 1), len(0, 40);
    for (int i = 0; i < 600; ++i) {
      const int start = at(rng);
      const int end = i % 5 == 0 ? at(rng) : start + len(rng);  // some ranges over many lines
      for (int bufSize : {1, 8, 60, 100000}) {
        std::string buf(static_cast<size_t>(bufSize), '?');
        Editor().GetSubText(buf.data(), start, end, bufSize);
        const std::string expected =
            end <= start ? ""
                         : Cut(whole_.mid(Adjust(start), Adjust(end) - Adjust(start)), bufSize);
        ASSERT_EQ(std::string(buf.c_str()), expected) << start << ".." << end << " in " << bufSize;
      }
    }
  }
}

TEST_F(EditReads, GetLineAgreesWithTheWholeText) {
  for (const std::string& text : kReadTexts) {
    SCOPED_TRACE(text.substr(0, 20));
    Load(text);
    const QStringList lines = whole_.split(QStringLiteral("\r\n"));
    ASSERT_EQ(Editor().GetNumLines(), lines.size());
    for (int n = 0; n < lines.size(); ++n)
      for (int size : {1, 2, 5, 199, 200, 700, 100000}) {
        std::string buf(static_cast<size_t>(size), '?');
        const bool whole = Editor().GetLine(buf.data(), size, n);
        EXPECT_EQ(std::string(buf.c_str()), Cut(lines[n], size)) << n << " in " << size;
        EXPECT_EQ(whole, lines[n].toUtf8().size() + 1 <= size) << n << " in " << size;
      }
  }
}

// Search reads a long line in pieces: matches that cross the pieces' ends, in either case.
TEST_F(EditReads, SearchAgreesWithTheWholeText) {
  std::mt19937 rng(11);
  for (const std::string& text : kReadTexts) {
    SCOPED_TRACE(text.substr(0, 20));
    Load(text);
    const int size = static_cast<int>(whole_.size());
    std::uniform_int_distribution<int> at(0, size - 1), len(1, 6);
    std::vector<std::pair<int, QString>> cases;  // start, needle
    for (int i = 0; i < 300; ++i) cases.emplace_back(at(rng), whole_.mid(at(rng), len(rng)));
    for (int start : {0, 200, 250, 255, 256, 300})
      for (int from : {250, 253, 255, 509, 1020}) cases.emplace_back(start, whole_.mid(from, 5));
    for (const auto& [start, piece] : cases) {
      if (piece.isEmpty() || piece.contains('\r') || piece.contains('\n')) continue;
      for (const bool caseSensitive : {true, false}) {
        const QByteArray needle = (caseSensitive ? piece : piece.toUpper()).toUtf8();
        const QString used = QString::fromUtf8(needle);
        const int expected = whole_.indexOf(
            used, Adjust(start), caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
        Select(0, 0);
        ASSERT_EQ(Editor().Search(start, needle.constData(), caseSensitive), expected)
            << start << " " << needle.toStdString();
        if (expected >= 0) {
          EXPECT_EQ(Selection(),
                    std::make_pair(expected, expected + static_cast<int>(used.size())));
        }
      }
    }
  }
}

// The editor reads from a copy of its text, kept between changes. Whatever changes the text
// (the editor's own calls, inside an edit group too, where the document tells of its changes
// only at the group's end; typing, Undo, Paste), what is read next is the document's text.
class EditCopy : public EditReads {
 public:
  // Open to the table of changes below.
  using AppFixture::Editor;
  using AppFixture::Select;

  QPlainTextEdit* Plain() { return qobject_cast<QPlainTextEdit*>(Editor().Widget()); }

  // Every read of the editor against the document's own blocks.
  void ExpectReadsAgree() {
    QStringList lines;
    for (QTextBlock b = Plain()->document()->begin(); b.isValid(); b = b.next()) lines << b.text();
    whole_ = lines.join(QStringLiteral("\r\n"));
    // Compared as UTF-8, as the editor hands them out: an edit may have split a surrogate pair.
    ASSERT_EQ(Text(), whole_.toUtf8().toStdString());
    ASSERT_EQ(Editor().GetNumLines(), lines.size());
    int start = 0;
    for (int n = 0; n < lines.size(); ++n) {
      ASSERT_EQ(Editor().GetLineIndex(n), start) << n;
      ASSERT_EQ(Editor().GetLineLength(n), lines[n].size()) << n;
      std::string line(static_cast<size_t>(lines[n].size()) * 3 + 1, '?');
      Editor().GetLine(line.data(), static_cast<int>(line.size()), n);
      ASSERT_EQ(QByteArray(line.c_str()), lines[n].toUtf8()) << n;
      for (int pos = start; pos < start + lines[n].size() + 2; ++pos) {
        ASSERT_EQ(Editor().GetLineFromPos(pos), n) << pos;
        char sub[16];
        Editor().GetSubText(sub, pos, pos + 3, sizeof sub);
        ASSERT_EQ(QByteArray(sub), whole_.mid(Adjust(pos), Adjust(pos + 3) - Adjust(pos)).toUtf8())
            << pos;
      }
      start += static_cast<int>(lines[n].size()) + 2;
    }
    const QString last = lines.back().right(2);
    if (!last.isEmpty() && !last.contains(QChar::LineSeparator)) {
      Select(0, 0);
      EXPECT_EQ(Editor().Search(-1, last.toUtf8().constData(), true),
                whole_.indexOf(last, 0, Qt::CaseSensitive));
    }
  }
};

TEST_F(EditCopy, ReadsFollowEveryKindOfChange) {
  struct Case {
    const char* name;
    std::function<void(EditCopy&)> change;  // may check the reads in between
  };
  const Case cases[] = {
      {"Insert with line breaks",
       [](EditCopy& t) {
         t.Select(2, 2);
         t.Editor().Insert("x\r\ny\rz");
       }},
      {"Insert of a paragraph separator (a line break to the document)",
       [](EditCopy& t) {
         t.Select(3, 9);
         t.Editor().Insert("p\xE2\x80\xA9q\xE2\x80\xA8r");
       }},
      {"Delete across lines",
       [](EditCopy& t) {
         t.Select(1, 12);
         t.Editor().DeleteSelection();
       }},
      {"Replace All", [](EditCopy& t) { t.Editor().ReplaceAll("o", "O\r\n", true); }},
      {"Clear", [](EditCopy& t) { t.Editor().Clear(); }},
      {"SetText", [](EditCopy& t) { t.Editor().SetText("new\r\ntext"); }},
      {"Undo and Redo",
       [](EditCopy& t) {
         t.Select(0, 0);
         t.Editor().Insert("ab");
         t.Editor().Undo();
         t.ExpectReadsAgree();
         t.Editor().Redo();
       }},
      {"typing in the widget (the line count stays)",
       [](EditCopy& t) {
         t.Select(4, 4);
         QTest::keyClicks(t.Plain(), "zz");
       }},
      {"a change of the document's own (the line count stays)",
       [](EditCopy& t) {
         QTextCursor c(t.Plain()->document());
         c.insertText(QStringLiteral("q"));
       }},
      {"Cut and Paste",
       [](EditCopy& t) {
         t.Select(0, 5);
         t.Editor().Cut();
         t.ExpectReadsAgree();
         t.Select(3, 3);
         t.Editor().Paste();
       }},
      {"changes in a group, read inside it",
       [](EditCopy& t) {
         TEdit::EditGroup group(&t.Editor());
         t.Select(9, 9);
         t.Editor().Insert("in\r\ngroup");
         t.ExpectReadsAgree();
         t.Select(0, 3);
         t.Editor().DeleteSelection();
         t.ExpectReadsAgree();
         t.Select(5, 5);
         t.Editor().Insert("s");
         t.ExpectReadsAgree();
         group.Show();
         group.Resume();
         t.Editor().ReplaceAll("s", "", true);
         t.ExpectReadsAgree();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetText("one two\r\n\r\nthree four\r\nfive");
    ExpectReadsAgree();  // the copy is read
    c.change(*this);
    ExpectReadsAgree();
  }
}

// Runs of edits at random places, in groups of three and alone, each read against the document
// at once.
TEST_F(EditCopy, ReadsFollowARunOfEdits) {
  const char* const pieces[] = {"a", "bc d", "\r\n", "e\r\n\r\nf", "\xC3\xA9\xF0\x9F\x98\x80", ""};
  std::mt19937 rng(5);
  const auto edit = [&](int step) {
    std::uniform_int_distribution<int> at(0, Editor().GetTextLen()), span(0, 6);
    const int from = at(rng);
    Select(from, from + (step % 3 == 0 ? span(rng) : 0));
    if (step % 5 == 4) Editor().DeleteSelection();
    else Editor().Insert(pieces[std::uniform_int_distribution<size_t>(0, 5)(rng)]);
  };
  SetText("start\r\nof\r\nthe text");
  for (int step = 0; step < 120; step += 4) {
    SCOPED_TRACE(step);
    {
      TEdit::EditGroup group(&Editor());
      for (int i = step; i < step + 3; ++i) {
        edit(i);
        ASSERT_NO_FATAL_FAILURE(ExpectReadsAgree());
      }
    }
    ASSERT_NO_FATAL_FAILURE(ExpectReadsAgree());
    edit(step + 3);
    ASSERT_NO_FATAL_FAILURE(ExpectReadsAgree());
  }
}

}  // namespace
