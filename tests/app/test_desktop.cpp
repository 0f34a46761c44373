// What the editor adds for a writer at a desktop: Redo, Select All and Word Wrap in the Edit
// menu.
#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>

#include "resources/Ids.h"
#include "tests/app/ShellSupport.h"
#include "window/TestWindow.h"

namespace {

using EditMenu = AppFixture;

QStringList ItemTexts(QMenu* menu) {
  QStringList texts;
  for (QAction* a : menu->actions()) texts << (a->isSeparator() ? QStringLiteral("-") : a->text().section('\t', 0, 0));
  return texts;
}

TEST_F(EditMenu, ThePartsItemsThenRedoAndSelectAllThenWordWrap) {
  QAction* edit = nullptr;
  for (QAction* top : MenuBarOf(Window())->actions())
    if (top->text() == QStringLiteral("&Edit")) edit = top;
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(ItemTexts(edit->menu()).join('|').toStdString(),
            "&Undo|-|&Cut|C&opy|&Paste|&Delete|C&lear All|-|&Redo|Select &All|-|&Word Wrap");
  QAction* redo = FindAction(Window(), "&Edit", "&Redo");
  ASSERT_NE(redo, nullptr);
  EXPECT_EQ(redo->shortcuts(), (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                                    QKeySequence(Qt::CTRL | Qt::Key_Y)}));
  EXPECT_EQ(FindAction(Window(), "&Edit", "Select &All")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));
  QAction* wrap = FindAction(Window(), "&Edit", "&Word Wrap");
  ASSERT_NE(wrap, nullptr);
  EXPECT_TRUE(wrap->isCheckable());
  EXPECT_FALSE(wrap->isChecked());
}

// Redo is offered while Undo has left something to redo, Select All while there is text.
TEST_F(EditMenu, RedoAndSelectAllAreOfferedAsTheyApplyAndAct) {
  QAction* redo = FindAction(Window(), "&Edit", "&Redo");
  QAction* all = FindAction(Window(), "&Edit", "Select &All");
  EXPECT_FALSE(redo->isEnabled());
  EXPECT_FALSE(all->isEnabled());
  FocusEditor(Window());
  QTest::keyClicks(Editor().Widget(), "one two");
  EXPECT_TRUE(all->isEnabled());
  EXPECT_FALSE(redo->isEnabled());
  FindAction(Window(), "&Edit", "&Undo")->trigger();
  ASSERT_EQ(Text(), "");
  EXPECT_TRUE(redo->isEnabled());
  EXPECT_FALSE(all->isEnabled());
  redo->trigger();
  EXPECT_EQ(Text(), "one two");
  EXPECT_FALSE(redo->isEnabled());
  SetText("first\r\nsecond");
  all->trigger();
  EXPECT_EQ(Selection(), std::make_pair(0, 13));
  // The keys work on the editor as the items do.
  PressOnEditor(Window(), Qt::Key_Delete);
  EXPECT_EQ(Text(), "");
  PressOnEditor(Window(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text(), "first\r\nsecond");
  PressOnEditor(Window(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Text(), "");
}

// The rows a line is shown in.
int Rows(TEdit& editor, int line) {
  auto* plain = static_cast<QPlainTextEdit*>(editor.Widget());
  const QTextBlock b = plain->document()->findBlockByNumber(line);
  return b.layout()->lineCount();
}

TEST_F(EditMenu, WordWrapShowsALongLineInRowsAndKeepsItOneLine) {
  const std::string paragraph =
      "The boat sailed past the harbour wall while the gulls cried over the grey water and "
      "the children on the pier waved at the sailors who waved back at them.";
  SetText(paragraph + "\r\nshort");
  Window().Widget()->resize(300, 300);
  QAction* wrap = FindAction(Window(), "&Edit", "&Word Wrap");
  EXPECT_EQ(Rows(Editor(), 0), 1);
  wrap->trigger();
  EXPECT_TRUE(wrap->isChecked());
  EXPECT_EQ(GetMenuState(GetMenu(&Window()), CM_EDITWORDWRAP, MF_BYCOMMAND), MF_CHECKED);
  QCoreApplication::processEvents();
  EXPECT_GT(Rows(Editor(), 0), 2);
  // Only the showing changed.
  const int len = static_cast<int>(paragraph.size());
  EXPECT_EQ(Editor().GetNumLines(), 2);
  EXPECT_EQ(Editor().GetLineLength(0), len);
  EXPECT_EQ(Editor().GetLineFromPos(len - 1), 0);
  EXPECT_EQ(Editor().GetLineIndex(1), len + 2);
  char line[200];
  EXPECT_TRUE(Editor().GetLine(line, sizeof line, 0));
  EXPECT_EQ(std::string(line), paragraph);
  EXPECT_FALSE(Editor().IsModified());
  wrap->trigger();
  EXPECT_FALSE(wrap->isChecked());
  QCoreApplication::processEvents();
  EXPECT_EQ(Rows(Editor(), 0), 1);
}

}  // namespace
