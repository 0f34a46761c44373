// Find, Replace and Next through their own dialogs.
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>

#include "resources/Ids.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/Fixtures.h"

namespace {

using Search = AppFixture;

void QueueFind(const std::string& text, bool caseSensitive) {
  testhooks::QueueDialogScript(DLG_FIND, [=](TDialog& d) {
    DialogDriver drv(d);
    drv.TypeText(ID_FINDEDIT, text);
    drv.SetCheck(ID_CASEBOX, caseSensitive);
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

void QueueReplace(const std::string& find, const std::string& with, bool prompt, bool all) {
  testhooks::QueueDialogScript(DLG_REPLACE, [=](TDialog& d) {
    DialogDriver drv(d);
    drv.TypeText(ID_FINDEDIT, find);
    drv.TypeText(ID_REPLACEEDIT, with);
    drv.SetCheck(ID_PROMPTBOX, prompt);
    drv.SetCheck(ID_REPLACEALLBOX, all);
    drv.Click(1);
  });
}

// While "Replace this occurrence?" is up, the editor shows what it asks about: the match
// selected and scrolled into view, and the text with the replacements made so far (the
// document has told the editor of every change). The whole Replace is still one undo step.
TEST_F(Search, EachPromptShowsTheMatchAndTheTextAsItStands) {
  std::string text = "cat one\r\n";
  for (int i = 0; i < 150; ++i) text += "line " + std::to_string(i) + "\r\n";
  text += "cat two cat";
  SetText(text.substr(1));
  Select(0, 0);
  Editor().Insert("c");  // the user's own step, before the Replace
  Select(0, 0);
  auto* edit = qobject_cast<QPlainTextEdit*>(Editor().Widget());
  ASSERT_NE(edit, nullptr);
  QString told = edit->document()->toPlainText();  // the text as the editor was last told it
  QObject::connect(edit->document(), &QTextDocument::contentsChanged, edit,
                   [&] { told = edit->document()->toPlainText(); });

  struct Prompt {
    std::string selected;
    bool toldAll;
    bool inView;
  };
  std::vector<Prompt> prompts;
  testhooks::SetMessageBoxObserver([&](const testhooks::MessageBoxCall&) {
    const QTextCursor c = edit->textCursor();
    prompts.push_back({c.selectedText().toStdString(), told == edit->document()->toPlainText(),
                       edit->viewport()->rect().contains(edit->cursorRect(c).center())});
  });
  QueueReplace("cat", "lion", true, true);
  for (int answer : {IDNO, IDYES, IDYES}) testhooks::QueueMessageBoxAnswer(answer);
  Window().Command(CM_EDITREPLACE);

  ASSERT_EQ(prompts.size(), 3u);
  for (const Prompt& p : prompts) {
    EXPECT_EQ(p.selected, "cat");
    EXPECT_TRUE(p.toldAll);
    EXPECT_TRUE(p.inView);
  }
  EXPECT_GT(edit->verticalScrollBar()->value(), 0);  // the last matches are far down
  std::string replaced = text;
  replaced.replace(replaced.rfind("cat two cat"), 11, "lion two lion");
  EXPECT_EQ(Text(), replaced);
  Editor().Undo();
  EXPECT_EQ(Text(), text);
  Editor().Undo();  // the user's step stays a step of its own
  EXPECT_EQ(Text(), text.substr(1));
}

// Replace All without prompting replaces what Yes to every prompt would: from the selection's
// end on, each search going on behind the previous replacement, within lines; same text, same
// caret, one undo step.
TEST_F(Search, ReplaceAllDoesWhatYesToEveryPromptDoes) {
  struct Case {
    const char* what;
    std::string text;
    int from;  // the caret before the Replace
    std::string find, with;
    std::string result;
  };
  const Case cases[] = {
      {"letters regardless of case", "Cat cat CAT\r\ncAt", 0, "cat", "dog", "dog dog dog\r\ndog"},
      {"the replacement holds the searched text", "cat cat", 0, "cat", "cats", "cats cats"},
      {"matches do not overlap", "aaaaa", 0, "aa", "b", "bba"},
      {"from the caret on", "cat cat cat", 2, "cat", "dog", "cat dog dog"},
      {"an empty replacement", "x1x2x", 0, "x", "", "12"},
      {"characters of several units before the matches", "é😀 cat\r\n😀cat", 3, "cat", "dog",
       "é😀 dog\r\n😀dog"},
      {"a match at the end of one line and the start of the next", "xab\r\nabx", 0, "ab", "-",
       "x-\r\n-x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::pair<int, int> caret[2];
    for (bool prompt : {false, true}) {
      testhooks::SetTestMode(true);
      SetText(c.text);
      Select(c.from, c.from);
      QueueReplace(c.find, c.with, prompt, true);
      for (int i = 0; i < 10; ++i) testhooks::QueueMessageBoxAnswer(IDYES);
      Window().Command(CM_EDITREPLACE);
      EXPECT_EQ(Text(), c.result) << (prompt ? "with" : "without") << " prompting";
      caret[prompt] = Selection();
      if (c.result != c.text) {
        Editor().Undo();
        EXPECT_EQ(Text(), c.text);
      }
    }
    EXPECT_EQ(caret[0], caret[1]);
  }
}

TEST_F(Search, ReplaceAllWithoutAMatchSaysSo) {
  SetText("nothing here");
  QueueReplace("cat", "dog", false, true);
  Window().Command(CM_EDITREPLACE);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "\"cat\" not found.");
  EXPECT_EQ(Text(), "nothing here");
}

TEST_F(Search, ReplaceWithPromptAnswersAndReplaceAll) {
  SetText("cat cat cat");
  Select(0, 0);
  testhooks::QueueDialogScript(DLG_REPLACE, [](TDialog& d) {
    DialogDriver drv(d);
    drv.TypeText(ID_FINDEDIT, "cat");
    drv.TypeText(ID_REPLACEEDIT, "dog");
    drv.SetCheck(ID_PROMPTBOX, true);
    drv.SetCheck(ID_REPLACEALLBOX, true);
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
