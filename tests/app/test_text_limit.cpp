// The editor's text keeps within what File Open reads, 32,766 bytes, counted as the file would
// be saved (its encoding and line breaks): typing past it beeps; any other insertion past it
// (paste, drop, Insert, Replace, a command's group of changes) changes nothing and says so.
// So the editor never saves a file it then refuses to open.
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <string>

#include "platform/Controls.h"
#include "platform/TestHooks.h"
#include "platform/Window.h"
#include "tests/app/ShellSupport.h"
#include "tests/support/CaseNames.h"
#include "tests/support/DialogDriver.h"

namespace {

constexpr int kLimit = 32766;
const char kRefused[] = "The text would pass 32,766 bytes; nothing was inserted.";

class TextLimit : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    ASSERT_TRUE(dir_.isValid());
  }

  // Opens a file of these bytes.
  void Open(const std::string& bytes) {
    const QString path = dir_.filePath("text.txt");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    f.close();
    ASSERT_TRUE(Window().ReplaceWith(path.toStdString().c_str()));
    path_ = path.toStdString();
  }

  QPlainTextEdit* Widget() { return qobject_cast<QPlainTextEdit*>(Editor().Widget()); }

  // Where the caret is, as the status line says it, and as it is.
  std::string Shown() {
    auto* label = Window().Widget()->findChild<QLabel*>(QStringLiteral("status.caret"));
    return label != nullptr ? label->text().toStdString() : "<no caret part>";
  }
  std::string Caret() {
    const QTextCursor c = Widget()->textCursor();
    return "Line " + std::to_string(c.blockNumber() + 1) + ", Column " +
           std::to_string(c.positionInBlock() + 1);
  }

  // The boxes that say an insertion was refused, once the events that tell them have run.
  int Refusals() {
    QCoreApplication::processEvents();
    int n = 0;
    for (const auto& box : Boxes()) {
      if (box.text != kRefused) continue;
      EXPECT_EQ(box.caption, "Tessarin");
      EXPECT_EQ(box.style, MB_OK | MB_ICONEXCLAMATION);
      ++n;
    }
    return n;
  }

  // Saves and opens the file again: it must be readable.
  void ExpectSavedAndReadable() {
    Window().Command(CM_FILESAVE);
    EXPECT_FALSE(Editor().IsModified());
    testhooks::ClearMessageBoxes();
    EXPECT_TRUE(Window().ReplaceWith(path_.c_str()));
    EXPECT_TRUE(Boxes().empty());
  }

  QTemporaryDir dir_;
  std::string path_;
};

// n bytes of text: lines of 99 letters a and a line break, then a last line of letters z
// (1 to 100 of them).
std::string Lines(int n, const std::string& lineBreak = "\n") {
  std::string text;
  const int line = 99 + static_cast<int>(lineBreak.size());
  while (n - static_cast<int>(text.size()) > line) text += std::string(99, 'a') + lineBreak;
  return text + std::string(static_cast<size_t>(n) - text.size(), 'z');
}

// How a file's bytes count: one more character of the kind inserted would take the text
// past the limit exactly when the file is saved this way.
struct CountCase {
  const char* what;
  std::string file;    // the file opened, kLimit - room bytes
  std::string fits;    // inserted at the end: fills the room exactly
  std::string passes;  // inserted after that: one byte too many
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.what; }

class Counting : public TextLimit, public testing::WithParamInterface<CountCase> {};

TEST_P(Counting, FillsUpToTheLimitAndNotAByteMore) {
  const CountCase& c = GetParam();
  Open(c.file);
  const int end = Editor().GetTextLen();
  Select(end, end);
  EXPECT_TRUE(Editor().Insert(c.fits.c_str()));
  const std::string full = Text();
  EXPECT_FALSE(Editor().Insert(c.passes.c_str()));
  EXPECT_EQ(Text(), full);
  EXPECT_EQ(Refusals(), 1);
  ExpectSavedAndReadable();
  EXPECT_EQ(QFile(QString::fromStdString(path_)).size(), kLimit);
}

INSTANTIATE_TEST_SUITE_P(
    Files, Counting,
    testing::Values(
        CountCase{"UTF-8 with line feeds", Lines(kLimit - 3), "abc", "d"},
        CountCase{"a line break counts as the file's: two bytes in a CRLF file",
                  Lines(kLimit - 4, "\r\n"), "ab\r\n", "\r\n"},
        CountCase{"an accent takes two bytes in UTF-8", Lines(kLimit - 4), "éé", "e"},
        CountCase{"and one in a Windows-1252 file", "\xE9" + Lines(kLimit - 3), "éé", "x"},
        CountCase{"a character Windows-1252 lacks makes the file UTF-8", "\xE9" + Lines(kLimit - 4),
                  "\xC4\x81", "x"},
        CountCase{"a UTF-8 byte order mark counts", "\xEF\xBB\xBF" + Lines(kLimit - 5), "ab", "c"}),
    ByDescription());

// Every way text reaches the editor, at a text one byte below the limit with a two-byte
// insertion: the text stays as it was, and the user hears of it (a beep for typing, the box
// for the rest).
struct WayCase {
  const char* what;
  std::function<void(TTestWindow&, QPlainTextEdit*)> insert;
  bool typed;
  int beeps = 1;
  std::string lineBreak = "\n";  // of the file
};

void PrintTo(const WayCase& c, std::ostream* os) { *os << c.what; }

class Ways : public TextLimit, public testing::WithParamInterface<WayCase> {};

TEST_P(Ways, PastTheLimitChangeNothing) {
  const WayCase& c = GetParam();
  Open(Lines(kLimit - 1, c.lineBreak));
  // The caret inside the text (line 2, column 50: a line break counts two); the status line
  // goes on showing where it is.
  Select(150, 150);
  const std::string before = Text();
  const int beeps = testhooks::Beeps();
  c.insert(Window(), qobject_cast<QPlainTextEdit*>(Editor().Widget()));
  EXPECT_EQ(Text(), before);
  EXPECT_FALSE(Editor().IsModified());
  EXPECT_EQ(testhooks::Beeps() - beeps, c.typed ? c.beeps : 0);
  EXPECT_EQ(Refusals(), c.typed ? 0 : 1);
  EXPECT_EQ(Shown(), Caret());
  if (!c.typed) {
    EXPECT_EQ(Shown(), "Line 2, Column 50");
  }
  // Undo and Redo bring back nothing past the limit either.
  Editor().Undo();
  Window().Command(CM_EDITREDO);
  EXPECT_EQ(Text(), before);
}

void Paste(TTestWindow&, QPlainTextEdit*) {
  QApplication::clipboard()->setText(QStringLiteral("xy"));
}

INSTANTIATE_TEST_SUITE_P(
    Insertions, Ways,
    testing::Values(
        WayCase{"typing a character in place of a selected one",
                [](TTestWindow& win, QPlainTextEdit* w) {
                  win.Editor->SetSelection(0, 1);
                  // A key whose text is a character of three bytes, for one byte.
                  QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                                  QStringLiteral("\u20AC"));
                  QCoreApplication::sendEvent(w, &press);
                },
                true},
        // The file's break takes two bytes, one more than the room left.
        WayCase{"Enter and Shift+Enter in a CRLF file",
                [](TTestWindow&, QPlainTextEdit* w) {
                  QTest::keyClick(w, Qt::Key_Return);
                  QTest::keyClick(w, Qt::Key_Return, Qt::ShiftModifier);
                },
                true, 2, "\r\n"},
        WayCase{"Edit Paste",
                [](TTestWindow& win, QPlainTextEdit* w) {
                  Paste(win, w);
                  win.Command(CM_EDITPASTE);
                },
                false},
        WayCase{"Ctrl+V",
                [](TTestWindow& win, QPlainTextEdit* w) {
                  Paste(win, w);
                  QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
                },
                false},
        WayCase{"a drop",
                [](TTestWindow&, QPlainTextEdit* w) {
                  QMimeData data;
                  data.setText(QStringLiteral("xy"));
                  // As a drag from another program arrives: it enters, moves, and drops.
                  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton,
                                        Qt::NoModifier);
                  QCoreApplication::sendEvent(w->viewport(), &enter);
                  QDragMoveEvent move(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton,
                                      Qt::NoModifier);
                  QCoreApplication::sendEvent(w->viewport(), &move);
                  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton,
                                  Qt::NoModifier);
                  QCoreApplication::sendEvent(w->viewport(), &drop);
                },
                false},
        WayCase{"Insert",
                [](TTestWindow& win, QPlainTextEdit*) { EXPECT_FALSE(win.Editor->Insert("xy")); },
                false},
        WayCase{"Replace All",
                [](TTestWindow& win, QPlainTextEdit*) {
                  EXPECT_EQ(win.Editor->ReplaceAll("z", "zz", true), -1);
                },
                false},
        // A command's changes are one group: when one insertion of it is refused, what it
        // changed before is taken back too, and it is told once.
        WayCase{"a group of changes",
                [](TTestWindow& win, QPlainTextEdit*) {
                  TEdit::EditGroup group(win.Editor);
                  win.Editor->SetSelection(0, 3);
                  EXPECT_TRUE(win.Editor->DeleteSelection());
                  EXPECT_TRUE(win.Editor->Insert("b"));
                  EXPECT_FALSE(win.Editor->Insert("wxyz"));  // one byte too many
                  EXPECT_FALSE(win.Editor->Insert("x"));  // it would fit, but the group is refused
                },
                false}),
    ByDescription());

// The Replace dialog's prompted replacements: the one past the limit ends the Replace, and the
// ones made before it are taken back.
TEST_F(TextLimit, PromptedReplaceEndsAtTheLimitAndChangesNothing) {
  Open(Lines(kLimit - 1));
  Select(0, 0);
  const std::string before = Text();
  testhooks::QueueDialogScript(DLG_REPLACE, [](TDialog& d) {
    DialogDriver drv(d);
    drv.TypeText(ID_FINDEDIT, "z");
    drv.TypeText(ID_REPLACEEDIT, "yy");
    drv.SetCheck(ID_REPLACEALLBOX, true);
    drv.SetCheck(ID_PROMPTBOX, true);
    drv.Click(IDOK);
  });
  testhooks::QueueMessageBoxAnswer(IDYES);  // the first "z" becomes "yy": it fits
  testhooks::QueueMessageBoxAnswer(IDYES);  // the second would pass the limit
  Window().Command(CM_EDITREPLACE);
  EXPECT_EQ(Text(), before);
  EXPECT_EQ(Refusals(), 1);
}

// Within the limit nothing changes: a paste that fits goes in.
TEST_F(TextLimit, APasteThatFitsGoesIn) {
  Open(Lines(kLimit - 2));
  Select(0, 0);
  QApplication::clipboard()->setText(QStringLiteral("xy"));
  Window().Command(CM_EDITPASTE);
  EXPECT_EQ(Text().substr(0, 3), "xya");
  EXPECT_EQ(testhooks::Beeps(), 0);
  EXPECT_EQ(Refusals(), 0);
  ExpectSavedAndReadable();
}

}  // namespace
