// Keys on the editor: the accelerator table's six keys, the editor's own keys beside them, and
// the usual Linux keys of the File and Search commands.
#include <QApplication>
#include <QClipboard>

#include "platform/Windows.h"
#include "resources/Ids.h"
#include "state/ProgramState.h"
#include "tests/app/ShellSupport.h"
#include "tests/support/DialogDriver.h"

namespace {

// Sends real key presses to the focused editor and checks what they did through the text, the
// selection, the clipboard, the message boxes and the program's global state. The plain editing
// keys run from a table, one test per row; keys that need a dialog, a file or undo history have
// tests of their own. Where a key opens a dialog, its script or answer has to be queued before the
// key is pressed, because the result is checked straight after the press.
class Keys : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    // Needs the window that the base SetUp makes, so it comes second.
    FocusEditor(Window());
  }
  static std::string Clipboard() { return QApplication::clipboard()->text().toStdString(); }
  static void SetClipboard(const std::string& text) {
    QApplication::clipboard()->setText(QString::fromStdString(text));
  }
};

// One key press and its outcome. The selection's end is exclusive: 4 to 7 is "two", and equal
// numbers mean a bare caret, so Delete at 3, 3 removes the space and gives "onetwo three".
struct EditKeyCase {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  int selStart, selEnd;   // in "one two three"
  const char* text;       // the editor's text afterwards
  const char* clipboard;  // the clipboard afterwards (it holds "clip" before)
};

const EditKeyCase kEditKeys[] = {
    // The accelerator table's keys.
    {"ShiftDeleteCuts", Qt::Key_Delete, Qt::ShiftModifier, 4, 7, "one  three", "two"},
    {"CtrlInsertCopies", Qt::Key_Insert, Qt::ControlModifier, 4, 7, "one two three", "two"},
    {"ShiftInsertPastes", Qt::Key_Insert, Qt::ShiftModifier, 4, 7, "one clip three", "clip"},
    {"CtrlDeleteClearsAll", Qt::Key_Delete, Qt::ControlModifier, 4, 4, "", "clip"},
    // Delete is the editor's own key: it deletes and leaves the clipboard alone.
    {"DeleteDeletesTheSelection", Qt::Key_Delete, Qt::NoModifier, 4, 7, "one  three", "clip"},
    {"DeleteDeletesAtTheCaret", Qt::Key_Delete, Qt::NoModifier, 3, 3, "onetwo three", "clip"},
    // Qt's usual editing keys keep working.
    {"CtrlXCuts", Qt::Key_X, Qt::ControlModifier, 0, 4, "two three", "one "},
    {"CtrlCCopies", Qt::Key_C, Qt::ControlModifier, 8, 13, "one two three", "three"},
    {"CtrlVPastes", Qt::Key_V, Qt::ControlModifier, 0, 3, "clip two three", "clip"},
};

class EditKeys : public Keys, public testing::WithParamInterface<EditKeyCase> {};

TEST_P(EditKeys, ActOnTheEditor) {
  const EditKeyCase& c = GetParam();
  SetText("one two three");
  // The clipboard is shared by the whole application, so each case sets it anew. A "clip" that
  // survives shows that a deleting key did not cut.
  SetClipboard("clip");
  Select(c.selStart, c.selEnd);
  PressOnEditor(Window(), c.key, c.modifiers);
  EXPECT_EQ(Text(), c.text);
  EXPECT_EQ(Clipboard(), c.clipboard);
  EXPECT_TRUE(Boxes().empty());
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Keys, EditKeys, testing::ValuesIn(kEditKeys),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Keys, ClearAllIsUndone) {
  SetText("one two");
  PressOnEditor(Window(), Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(Text(), "");
  // One undo has to bring back the whole text, so clearing must stay in the undo history.
  PressOnEditor(Window(), Qt::Key_Backspace, Qt::AltModifier);
  EXPECT_EQ(Text(), "one two");
}

TEST_F(Keys, AltBackspaceAndCtrlZUndoTyping) {
  SetText("one");
  Select(3, 3);
  QTest::keyClicks(Window().Editor->Widget(), " two");
  ASSERT_EQ(Text(), "one two");
  // The four typed characters go in a single undo step.
  PressOnEditor(Window(), Qt::Key_Backspace, Qt::AltModifier);
  EXPECT_EQ(Text(), "one");
  // Fresh typing after an undo gives Ctrl+Z a step of its own to take back: "one!" becomes "one"
  // again.
  QTest::keyClicks(Window().Editor->Widget(), "!");
  ASSERT_EQ(Text(), "one!");
  PressOnEditor(Window(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text(), "one");
}

TEST_F(Keys, CtrlFFindsAndF3FindsNext) {
  // The line end counts as two positions, 11 and 12, so the three matches start at 0, 8 and 13.
  SetText("cat dog cat\r\ncat");
  Select(0, 0);
  testhooks::QueueDialogScript(DLG_FIND, [](TDialog& d) {
    DialogDriver drv(d);
    drv.TypeText(ID_FINDEDIT, "cat");
    drv.PressKey(Qt::Key_Return);
  });
  PressOnEditor(Window(), Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(Selection(), std::make_pair(0, 3));
  // No second script is queued: F3 reuses the text of the last search.
  PressOnEditor(Window(), Qt::Key_F3);
  EXPECT_EQ(Selection(), std::make_pair(8, 11));
  PressOnEditor(Window(), Qt::Key_F3);
  EXPECT_EQ(Selection(), std::make_pair(13, 16));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(Keys, F3WithoutASearchAsksForOne) {
  SetText("a cat");
  Select(0, 0);
  testhooks::QueueDialogScript(DLG_FIND, [](TDialog& d) {
    DialogDriver drv(d);
    drv.TypeText(ID_FINDEDIT, "cat");
    drv.Click(1);
  });
  PressOnEditor(Window(), Qt::Key_F3);
  EXPECT_EQ(Selection(), std::make_pair(2, 5));
}

TEST_F(Keys, CtrlNIsTheProgramsFileNew) {
  SetText("text");
  // Values other than the cleared ones, so that the checks below can see the reset.
  std::strcpy(SwapWord, "horse");
  Replace = 1;
  PressOnEditor(Window(), Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(Text(), "");
  EXPECT_STREQ(SwapWord, "");
  EXPECT_EQ(Replace, 0);
  EXPECT_EQ(WordsSelectedInd[0], -1);
}

TEST_F(Keys, CtrlOCtrlSAndCtrlShiftSAskForFiles) {
  TempFiles files;
  const std::string path = files.Write("a.txt", "old\n");
  testhooks::QueueFileDialogAnswer(path);
  PressOnEditor(Window(), Qt::Key_O, Qt::ControlModifier);  // File Open
  ASSERT_STREQ(Window().GetFileName(), path.c_str());
  // The file's "\n" is "\r\n" in the editor and turns back into "\n" on saving.
  ASSERT_EQ(Text(), "old\r\n");

  // Selects "old" without its line end, so typing replaces the word alone.
  Select(0, 3);
  QTest::keyClicks(Window().Editor->Widget(), "new");
  PressOnEditor(Window(), Qt::Key_S, Qt::ControlModifier);  // File Save: no dialog
  EXPECT_EQ(TempFiles::Read(path), "new\n");

  const std::string other = files.Path("b.txt");
  testhooks::QueueFileDialogAnswer(other);
  PressOnEditor(Window(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);  // Save As
  EXPECT_EQ(TempFiles::Read(other), "new\n");
  EXPECT_STREQ(Window().GetFileName(), other.c_str());

  const auto& dialogs = testhooks::FileDialogs();
  // Exactly two dialogs, Open and Save As, prove that the plain Ctrl+S between them asked for no
  // name. It also guards the indexing below.
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_FALSE(dialogs[0].save);
  EXPECT_TRUE(dialogs[1].save);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(Keys, CtrlQExits) {
  PressOnEditor(Window(), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_FALSE(Window().Widget()->isVisible());
}

}  // namespace
