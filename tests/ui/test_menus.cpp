// The menu as it shows: Replace by Category and Show Category Words are check items from the
// start, and the Edit items
// show the Linux keys beside the old ones, as the File items show theirs.
#include <QAction>
#include <QKeySequence>

#include "resources/Ids.h"
#include "tests/app/ShellSupport.h"
#include "window/TestWindow.h"

namespace {

using Menus = AppFixture;

const char* const kCheckItems[] = {"&Replace by Category", "Show Category &Words"};

TEST_F(Menus, CheckItemsShowTheirEmptyCheckMarkFromTheStart) {
  for (const char* text : kCheckItems) {
    QAction* item = FindAction(Window(), "&Create", text);
    ASSERT_NE(item, nullptr) << text;
    EXPECT_TRUE(item->isCheckable()) << text;  // drawn with its check box before the first toggle
    EXPECT_FALSE(item->isChecked()) << text;
    item->trigger();
    EXPECT_TRUE(item->isChecked()) << text;
    item->trigger();
    EXPECT_TRUE(item->isCheckable()) << text;
    EXPECT_FALSE(item->isChecked()) << text;
  }
  EXPECT_EQ(GetMenuState(GetMenu(&Window()), CM_REPBYCAT, MF_BYCOMMAND), MF_UNCHECKED);
}

// No other item is a check item (Word Wrap, of the Edit menu, is one too).
TEST_F(Menus, OnlyTheSwitchesAreCheckItems) {
  for (QAction* top : MenuBarOf(Window())->actions()) {
    for (QAction* a : top->menu()->actions()) {
      if (a->text() != QStringLiteral("&Replace by Category") &&
          a->text() != QStringLiteral("W&hole Word Matches") &&
          a->text() != QStringLiteral("Show Category &Words") &&
          a->text() != QStringLiteral("&Word Wrap")) {
        EXPECT_FALSE(a->isCheckable()) << a->text().toStdString();
      }
    }
  }
}

TEST_F(Menus, EditItemsShowTheLinuxKeysBesideTheOldOnes) {
  const struct {
    const char* item;
    const char* shown;
    QKeySequence key;
  } cases[] = {
      {"&Undo", "Alt+BkSp, Ctrl+Z", QKeySequence(Qt::CTRL | Qt::Key_Z)},
      {"&Cut", "Shift+Del, Ctrl+X", QKeySequence(Qt::CTRL | Qt::Key_X)},
      {"C&opy", "Ctrl+Ins, Ctrl+C", QKeySequence(Qt::CTRL | Qt::Key_C)},
      {"&Paste", "Shift+Ins, Ctrl+V", QKeySequence(Qt::CTRL | Qt::Key_V)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    QAction* a = FindAction(Window(), "&Edit", c.item);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text().section('\t', 1).toStdString(), c.shown);
    EXPECT_EQ(a->shortcut(), c.key);
  }
  // Delete's old key is the Linux key; Clear All has none.
  EXPECT_EQ(FindAction(Window(), "&Edit", "&Delete")->text().toStdString(), "&Delete\tDel");
  EXPECT_EQ(FindAction(Window(), "&Edit", "C&lear All")->text().toStdString(),
            "C&lear All\tCtrl+Del");
}

// The keys shown act: Ctrl+Z undoes (the editor's own key and the item's agree).
TEST_F(Menus, TheShownLinuxKeysAct) {
  FocusEditor(Window());
  SetText("one");
  Select(3, 3);
  QTest::keyClicks(Editor().Widget(), " two");
  ASSERT_EQ(Text(), "one two");
  PressOnEditor(Window(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text(), "one");
  Select(0, 3);
  PressOnEditor(Window(), Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(Text(), "");
  PressOnEditor(Window(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Text(), "one");
}

}  // namespace
