// Start-up: the main window's caption, editor, menu and program state, and the error box when
// the main window cannot be made.
#include <QCoreApplication>
#include <QMetaObject>
#include <QTextBrowser>
#include <QUrl>

#include <cstring>

#include "platform/Application.h"
#include "platform/Dialog.h"
#include "platform/HelpWindow.h"
#include "platform/Windows.h"
#include "resources/Ids.h"
#include "state/ProgramState.h"
#include "tests/app/ShellSupport.h"

namespace {

using StartUp = AppFixture;

bool AllZero(const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i)
    if (p[i] != 0) return false;
  return true;
}

TEST_F(StartUp, CaptionEditorDirectoryAndState) {
  EXPECT_EQ(Window().Widget()->windowTitle().toStdString(), "Tessarin - (Untitled)");
  EXPECT_TRUE(Window().Widget()->isVisible());
  EXPECT_STREQ(Window().GetFileName(), "");
  EXPECT_EQ(Text(), "");
  EXPECT_FALSE(Editor().IsModified());
  EXPECT_STREQ(Directory, "GEN1");
  EXPECT_EQ(Window().ReplaceByCat, 0);
  EXPECT_EQ(Window().MergeDone, 0);
  EXPECT_EQ(GetMenuState(GetMenu(&Window()), CM_REPBYCAT, MF_BYCOMMAND) & MF_CHECKED, 0u);
  EXPECT_EQ(Replace, 0);
  EXPECT_EQ(DoubleSpace, 0);
  EXPECT_TRUE(AllZero(SwapWord, sizeof SwapWord));
  EXPECT_TRUE(AllZero(SwapCat, sizeof SwapCat));
  EXPECT_TRUE(AllZero(CatArray, sizeof CatArray));
  EXPECT_TRUE(AllZero(SentArray, sizeof SentArray));
  EXPECT_TRUE(AllZero(WordsSelectedInd, sizeof WordsSelectedInd));
  EXPECT_TRUE(AllZero(CatsSelectedPerWord, sizeof CatsSelectedPerWord));
  EXPECT_NE(App().HAccTable, nullptr);
  EXPECT_FALSE(Window().Widget()->windowIcon().isNull());
  EXPECT_TRUE(Boxes().empty());
}

// The menu as the user sees it: popups, items in order ("-" for a separator, "> " before the
// items of a nested popup), each with its mnemonic and the shortcut text after a tab (the old
// key, then the Linux key where the Edit item has one).
TEST_F(StartUp, MenuHasEveryItemWithMnemonicAndShortcutText) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
      {"&File", {"&New", "&Open...", "&Save", "Save &As...", "Recent &Files", "-", "E&xit"}},
      {"&Edit",
       {"&Undo\tAlt+BkSp, Ctrl+Z", "-", "&Cut\tShift+Del, Ctrl+X", "C&opy\tCtrl+Ins, Ctrl+C",
        "&Paste\tShift+Ins, Ctrl+V", "&Delete\tDel", "C&lear All\tCtrl+Del", "-", "&Redo",
        "Select &All", "-", "&Word Wrap"}},
      {"&Search", {"&Find...", "&Replace...", "&Next\tF3"}},
      {"&Create",
       {"&Merge...\tCtrl+Shift+M", "&Auto Merge", "> &Simple...\tCtrl+Shift+J",
        "> &Complex...\tCtrl+Shift+X", "-", "&Substitute Highlighted Word...\tCtrl+Shift+R",
        "&Find Word to Substitute...\tCtrl+Shift+I", "-", "&Replace by Category",
        "W&hole Word Matches", "-", "&Category Type...\tCtrl+Shift+Y", "&Edit Categories...", "-",
        "Show Category &Words"}},
      {"&Help",
       {"&Read Me", "&Getting Started", "General &Functions", "&Tessarin Theory", "&Ordering", "-",
        "&About"}},
  };
  QMenuBar* bar = MenuBarOf(Window());
  ASSERT_NE(bar, nullptr);
  std::vector<std::pair<std::string, std::vector<std::string>>> actual;
  for (QAction* top : bar->actions()) {
    ASSERT_NE(top->menu(), nullptr) << top->text().toStdString();
    std::vector<std::string> items;
    for (QAction* a : top->menu()->actions()) {
      if (a->isSeparator()) {
        items.push_back("-");
        continue;
      }
      items.push_back(a->text().toStdString());
      // The items added beside the old menu are offered only as they apply: Redo with
      // nothing to redo, Select All with no text and Recent Files with no file yet are greyed
      // at the start.
      const bool greyedAtStart = a->text() == QStringLiteral("&Redo") ||
                                 a->text() == QStringLiteral("Select &All") ||
                                 a->text() == QStringLiteral("Recent &Files");
      EXPECT_EQ(a->isEnabled(), !greyedAtStart) << items.back();
      EXPECT_FALSE(a->isChecked()) << items.back();
      if (a->menu() != nullptr)
        for (QAction* sub : a->menu()->actions()) items.push_back("> " + sub->text().toStdString());
    }
    actual.emplace_back(top->text().toStdString(), items);
  }
  EXPECT_EQ(actual, expected);
}

// Each item sends its own command: the Help items reach their handlers (seen in the program
// they start), the other shell items theirs, Exit closes the window.
TEST_F(StartUp, MenuItemsSendTheirCommands) {
  const struct {
    const char* item;
    const char* document;
  } help[] = {
      {"&Read Me", "tsreadme"},           {"&Getting Started", "tsstart"},
      {"General &Functions", "tsgenerl"}, {"&Tessarin Theory", "tstheory"},
      {"&Ordering", "tsorder"},
  };
  for (const auto& h : help) {
    SCOPED_TRACE(h.item);
    QAction* a = FindAction(Window(), "&Help", h.item);
    ASSERT_NE(a, nullptr);
    a->trigger();
    ASSERT_NE(HelpBrowser(), nullptr);
    EXPECT_NE(HelpBrowser()->source().fileName().indexOf(h.document), -1);
  }
  EXPECT_TRUE(testhooks::ProgramStarts().empty());

  FindAction(Window(), "&Create", "&Edit Categories...")->trigger();
  ASSERT_EQ(testhooks::ProgramStarts().size(), 1u);
  ASSERT_EQ(testhooks::ProgramStarts().back().args.size(), 1u);  // the category directory

  FindAction(Window(), "&Help", "&About")->trigger();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].owner, nullptr);

  bool categoryType = false;
  testhooks::QueueDialogScript(DLG_CATEGORYTYPE, [&categoryType](TDialog& d) {
    categoryType = true;
    d.Destroy(IDCANCEL);
  });
  FindAction(Window(), "&Create", "&Category Type...")->trigger();
  EXPECT_TRUE(categoryType);

  QAction* exit = FindAction(Window(), "&File", "E&xit");
  ASSERT_NE(exit, nullptr);
  exit->trigger();
  EXPECT_FALSE(Window().Widget()->isVisible());
}

// The Edit items act on the editor, as their keys do.
TEST_F(StartUp, EditItemsActOnTheEditor) {
  const struct {
    const char* item;
    int selStart, selEnd;  // in "one two three"
    const char* text;
  } cases[] = {
      {"&Cut", 4, 8, "one three"},
      {"&Delete", 0, 4, "two three"},
      {"&Delete", 3, 3, "one two three"},  // nothing marked: nothing deleted
      {"C&lear All", 5, 5, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    SetText("one two three");
    Select(c.selStart, c.selEnd);
    QAction* a = FindAction(Window(), "&Edit", c.item);
    ASSERT_NE(a, nullptr);
    a->trigger();
    EXPECT_EQ(Text(), c.text);
  }
  // Cut, then Paste twice, then Undo of the last Paste; Copy leaves the text.
  SetText("ab");
  Select(0, 1);
  FindAction(Window(), "&Edit", "&Cut")->trigger();
  FindAction(Window(), "&Edit", "&Paste")->trigger();
  FindAction(Window(), "&Edit", "&Paste")->trigger();
  EXPECT_EQ(Text(), "aab");
  FindAction(Window(), "&Edit", "&Undo")->trigger();
  EXPECT_EQ(Text(), "ab");
  Select(0, 2);
  FindAction(Window(), "&Edit", "C&opy")->trigger();
  Select(2, 2);
  FindAction(Window(), "&Edit", "&Paste")->trigger();
  EXPECT_EQ(Text(), "abab");
}

// A main window that cannot be made: its menu resource does not exist.
class NoMenuApp : public TTestApp {
 public:
  NoMenuApp() : TTestApp("Tessarin", nullptr, nullptr, "", SW_SHOWNORMAL) {}
  void InitMainWindow() override {
    TTestApp::InitMainWindow();
    MainWindow->AssignMenu("NO_SUCH_MENU");
  }
};

TEST(StartUpFailure, ErrorBoxAndNoMessageLoop) {
  ZeroProgramState();
  NoMenuApp app;
  // Should the message loop be entered, this ends it at once and tells the test.
  QObject guard;
  bool loopEntered = false;
  QMetaObject::invokeMethod(
      &guard,
      [&loopEntered] {
        loopEntered = true;
        QCoreApplication::exit(99);
      },
      Qt::QueuedConnection);
  testhooks::QueueMessageBoxAnswer(IDYES);
  const int status = app.Run();
  EXPECT_FALSE(loopEntered);
  EXPECT_NE(status, 0);
  EXPECT_EQ(status, app.Status);
  ASSERT_EQ(testhooks::MessageBoxes().size(), 1u);
  const testhooks::MessageBoxCall& box = testhooks::MessageBoxes()[0];
  EXPECT_EQ(box.text,
            "Error received: error code = " + std::to_string(status) + "\nOK to proceed ?");
  EXPECT_EQ(box.caption, "Tessarin");
  EXPECT_EQ(box.style, MB_YESNO | MB_ICONSTOP);
  EXPECT_EQ(box.owner, nullptr);
  // The accelerator table is loaded whatever happened before.
  EXPECT_NE(app.HAccTable, nullptr);
}

}  // namespace
