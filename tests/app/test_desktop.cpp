// What the editor adds for a writer at a desktop: Redo, Select All and Word Wrap in the Edit
// menu, and the status line.
#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>

#include "platform/Dialog.h"
#include "resources/Ids.h"
#include "tests/app/ShellSupport.h"
#include "tests/support/DialogDriver.h"
#include "window/TestWindow.h"

namespace {

using EditMenu = AppFixture;

// Flattens a menu to its texts in order, with "-" for a separator and the shortcut after the tab
// cut off.
QStringList ItemTexts(QMenu* menu) {
  QStringList texts;
  for (QAction* a : menu->actions())
    texts << (a->isSeparator() ? QStringLiteral("-") : a->text().section('\t', 0, 0));
  return texts;
}

TEST_F(EditMenu, ThePartsItemsThenRedoAndSelectAllThenWordWrap) {
  QAction* edit = nullptr;
  for (QAction* top : MenuBarOf(Window())->actions())
    if (top->text() == QStringLiteral("&Edit")) edit = top;
  ASSERT_NE(edit, nullptr);
  // One joined string checks the texts, their order and the places of the separators together.
  EXPECT_EQ(ItemTexts(edit->menu()).join('|').toStdString(),
            "&Undo|-|&Cut|C&opy|&Paste|&Delete|C&lear All|-|&Redo|Select &All|-|&Word Wrap");
  QAction* redo = FindAction(Window(), "&Edit", "&Redo");
  ASSERT_NE(redo, nullptr);
  // The list comparison depends on order: Ctrl+Shift+Z must come first, as the action's primary
  // shortcut.
  EXPECT_EQ(redo->shortcuts(), (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                                    QKeySequence(Qt::CTRL | Qt::Key_Y)}));
  EXPECT_EQ(FindAction(Window(), "&Edit", "Select &All")->shortcut(),
            QKeySequence(Qt::CTRL | Qt::Key_A));
  QAction* wrap = FindAction(Window(), "&Edit", "&Word Wrap");
  ASSERT_NE(wrap, nullptr);
  EXPECT_TRUE(wrap->isCheckable());
  EXPECT_FALSE(wrap->isChecked());
}

// Redo is offered while Undo has left something to redo, Select All while there is text.
TEST_F(EditMenu, RedoAndSelectAllAreOfferedAsTheyApplyAndAct) {
  QAction* redo = FindAction(Window(), "&Edit", "&Redo");
  QAction* all = FindAction(Window(), "&Edit", "Select &All");
  // The window starts with an empty text and no undo history, so neither item applies yet.
  EXPECT_FALSE(redo->isEnabled());
  EXPECT_FALSE(all->isEnabled());
  FocusEditor(Window());
  QTest::keyClicks(Editor().Widget(), "one two");
  EXPECT_TRUE(all->isEnabled());
  EXPECT_FALSE(redo->isEnabled());
  // One Undo must take back the whole typed run, since the next check expects an empty text.
  FindAction(Window(), "&Edit", "&Undo")->trigger();
  ASSERT_EQ(Text(), "");
  EXPECT_TRUE(redo->isEnabled());
  EXPECT_FALSE(all->isEnabled());
  redo->trigger();
  EXPECT_EQ(Text(), "one two");
  EXPECT_FALSE(redo->isEnabled());
  SetText("first\r\nsecond");
  all->trigger();
  // A line break counts two characters: 5 for "first", 2 for the break and 6 for "second" make 13.
  EXPECT_EQ(Selection(), std::make_pair(0, 13));
  // The keys work on the editor as the items do.
  PressOnEditor(Window(), Qt::Key_Delete);
  EXPECT_EQ(Text(), "");
  // Undo brings back the text that Delete removed, and Ctrl+Y below removes it again.
  PressOnEditor(Window(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text(), "first\r\nsecond");
  PressOnEditor(Window(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Text(), "");
}

// The rows a line is shown in.
int Rows(TEdit& editor, int line) {
  auto* plain = static_cast<QPlainTextEdit*>(editor.Widget());
  // A text block is one hard line, numbered from 0; its layout's line count is the number of rows
  // it is wrapped into.
  const QTextBlock b = plain->document()->findBlockByNumber(line);
  return b.layout()->lineCount();
}

TEST_F(EditMenu, WordWrapShowsALongLineInRowsAndKeepsItOneLine) {
  const std::string paragraph =
      "The boat sailed past the harbour wall while the gulls cried over the grey water and "
      "the children on the pier waved at the sailors who waved back at them.";
  SetText(paragraph + "\r\nshort");
  // Narrow enough that the paragraph cannot fit in one row once wrapping is on.
  Window().Widget()->resize(300, 300);
  QAction* wrap = FindAction(Window(), "&Edit", "&Word Wrap");
  EXPECT_EQ(Rows(Editor(), 0), 1);
  wrap->trigger();
  EXPECT_TRUE(wrap->isChecked());
  EXPECT_EQ(GetMenuState(GetMenu(&Window()), CM_EDITWORDWRAP, MF_BYCOMMAND), MF_CHECKED);
  // Lets pending resize and layout events run before the rows are counted.
  QCoreApplication::processEvents();
  // Only a lower bound, because the exact number of rows depends on the font.
  EXPECT_GT(Rows(Editor(), 0), 2);
  // Only the showing changed.
  const int len = static_cast<int>(paragraph.size());
  EXPECT_EQ(Editor().GetNumLines(), 2);
  EXPECT_EQ(Editor().GetLineLength(0), len);
  EXPECT_EQ(Editor().GetLineFromPos(len - 1), 0);
  // The second line starts behind the paragraph and its two-character line break.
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

// The status line, with the category types' directories in the user's data home: type i
// holds i + 1 categories.
class StatusLine : public AppFixture {
 protected:
  // The data home and its directories must be in place before the base SetUp, so that the window's
  // first count already finds them. Each type gets a different count, so a status line that read
  // the wrong directory would show a wrong number.
  void SetUp() override {
    ASSERT_TRUE(home_.isValid());
    qputenv("XDG_DATA_HOME", home_.path().toLocal8Bit());
    for (int i = 0; i < 7; ++i) Categories(kTypes[i], i + 1);
    AppFixture::SetUp();
  }
  void TearDown() override {
    AppFixture::TearDown();
    qputenv("XDG_DATA_HOME", saved_);
  }

  static constexpr const char* kTypes[] = {"GEN1", "GEN2", "GEN3", "BIZ", "SCI", "HOME", "ALL"};

  // A category directory of count categories under the data home, or at an absolute path.
  std::string Categories(const std::string& name, int count) {
    // A leading "/" marks an absolute path; name must not be empty, as its first character is
    // read.
    const QString dir = name.front() == '/'
                            ? QString::fromStdString(name)
                            : home_.path() + "/tessarin/categories/" + QString::fromStdString(name);
    QDir().mkpath(dir);
    // The index lists each category name followed by "|": a count of 2 gives "CAT0|CAT1|", beside
    // the files CAT0.CAT and CAT1.CAT. Calling again with a larger count rewrites the index and
    // adds the further files.
    QByteArray index;
    for (int k = 0; k < count; ++k) {
      const QByteArray cat = "CAT" + QByteArray::number(k);
      index += cat + "|";
      Write(dir + "/" + cat + ".CAT", cat + " words|one|two|");
    }
    Write(dir + "/CATEGORY.NDX", index);
    return dir.toStdString();
  }
  // Returns void because ASSERT_TRUE needs it; a failed open ends only this call.
  static void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }

  // Finds a part of the status line by its Qt object name. A missing label gives a text such as
  // "<no status.caret>", so the comparison fails with a readable message instead of using a null
  // pointer.
  std::string Part(const char* name) {
    auto* label = Window().Widget()->findChild<QLabel*>(QString::fromLatin1(name));
    return label != nullptr ? label->text().toStdString() : "<no " + std::string(name) + ">";
  }
  std::string Categories() { return Part("status.categories"); }

  // Category Type through its dialog: the button, then OK; for Other the directory typed.
  void ChooseType(int button, const std::string& typed = "") {
    // The script may hold button and typed by reference because the trigger below runs the dialog
    // before ChooseType returns.
    testhooks::QueueDialogScript(DLG_CATEGORYTYPE, [&](TDialog& dialog) {
      DialogDriver d(dialog);
      d.Click(button);
      // For Other, OK goes on to the Directories dialog, so the script for that one has to be
      // queued before OK is clicked.
      if (button == ID_RBOTHER)
        testhooks::QueueDialogScript(DLG_DIRECTORIES, [typed](TDialog& dirs) {
          DialogDriver dd(dirs);
          dd.TypeText(ID_DIREDIT, typed);
          dd.Click(ID_DIROK);
        });
      d.Click(IDOK);
    });
    FindAction(Window(), "&Create", "&Category Type...")->trigger();
  }

 private:
  QTemporaryDir home_;
  // Read when the fixture is constructed, before SetUp puts the temporary folder in the variable.
  QByteArray saved_ = qgetenv("XDG_DATA_HOME");
};

TEST_F(StatusLine, NamesEachCategoryTypeWithItsCount) {
  // General 1 is the type in force at the start, before any choice is made.
  EXPECT_EQ(Categories(), "General 1 (GEN1): 1 category");
  // General 1 comes last, so that going back to it from another type is checked as well.
  const struct {
    int button;
    const char* shown;
  } cases[] = {
      {ID_RBGEN2, "General 2 (GEN2): 2 categories"},
      {ID_RBGEN3, "General 3 (GEN3): 3 categories"},
      {ID_RBBUSINESS, "Business (BIZ): 4 categories"},
      {ID_RBSCIENCE, "Science (SCI): 5 categories"},
      {ID_RBHOME, "Home (HOME): 6 categories"},
      {ID_RBALL, "All (ALL): 7 categories"},
      {ID_RBGEN1, "General 1 (GEN1): 1 category"},
  };
  for (const auto& c : cases) {
    ChooseType(c.button);
    EXPECT_EQ(Categories(), c.shown);
  }
}

TEST_F(StatusLine, OtherShowsTheDirectoryOrThatItCannotBeRead) {
  TempFiles files;
  // The path is absolute, so this directory is written outside the data home.
  const std::string mine = Categories(files.Path("mine"), 12);
  ChooseType(ID_RBOTHER, mine);
  EXPECT_EQ(Categories(), "Other: " + mine + ": 12 categories");
  ChooseType(ID_RBOTHER, files.Path("gone"));
  EXPECT_EQ(Categories(),
            "Other: " + files.Path("gone") + ": cannot be read (Couldn't Open Category Index!)");
  // As the loader reads it: the categories before a file that cannot be opened.
  QFile::remove(QString::fromStdString(mine + "/CAT5.CAT"));
  ChooseType(ID_RBOTHER, mine);
  // CAT0 to CAT4 are read before the removed CAT5, which makes 5; CAT6 to CAT11 still exist but
  // are not counted.
  EXPECT_EQ(Categories(), "Other: " + mine + ": 5 categories, then Couldn't Open Category File! " +
                              mine + "/CAT5.CAT");
  // Paths are shown with "/", as a typed old path has "\".
  ChooseType(ID_RBOTHER, "C:\\CATS");
  EXPECT_EQ(Categories(), "Other: C:/CATS: cannot be read (Couldn't Open Category Index!)");
  EXPECT_TRUE(Boxes().empty());  // counting tells nothing in boxes
}

// A change to the directory shows after the next Create command and when the user comes back
// to the window (from the category editor, say).
TEST_F(StatusLine, CountIsTakenAgainAfterACommandAndOnActivation) {
  Categories("GEN1", 3);
  // The directory now holds three categories, but changing it on disk does not by itself refresh
  // the status line.
  EXPECT_EQ(Categories(), "General 1 (GEN1): 1 category");
  // This command only flips a switch and opens no dialog, so no script has to be queued for it.
  FindAction(Window(), "&Create", "&Replace by Category")->trigger();
  EXPECT_EQ(Categories(), "General 1 (GEN1): 3 categories");
  FocusEditor(Window());
  // A second window takes the activation away, so that the later FocusEditor is a real return to
  // the editor's window.
  QWidget other;
  other.show();
  QApplication::setActiveWindow(&other);
  QCoreApplication::processEvents();
  ASSERT_EQ(QApplication::activeWindow(), &other);
  Categories("GEN1", 4);
  // Losing the activation has not led to a new count; only the return below does.
  EXPECT_EQ(Categories(), "General 1 (GEN1): 3 categories");
  FocusEditor(Window());
  EXPECT_EQ(Categories(), "General 1 (GEN1): 4 categories");
}

TEST_F(StatusLine, CaretOnHardLinesAndModified) {
  const std::string longLine(300, 'x');
  SetText("one\r\n" + longLine + " end");
  Window().Command(CM_EDITWORDWRAP);  // rows do not count
  Window().Widget()->resize(300, 300);
  EXPECT_EQ(Part("status.modified"), "");
  // The second line starts at position 5, after "one" and its break. The caret stands 303
  // characters into it, behind the x's and " en", and columns count from 1, hence 304.
  Select(5 + 300 + 3, 5 + 300 + 3);
  EXPECT_EQ(Part("status.caret"), "Line 2, Column 304");
  FocusEditor(Window());
  QTest::keyClick(Editor().Widget(), Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(Part("status.caret"), "Line 1, Column 1");
  QTest::keyClicks(Editor().Widget(), "ab");
  EXPECT_EQ(Part("status.caret"), "Line 1, Column 3");
  EXPECT_EQ(Part("status.modified"), "Modified");
  // Clearing the flag alone must empty the part, with no change to the text.
  Editor().ClearModify();
  EXPECT_EQ(Part("status.modified"), "");
}

// A text replaced by another (File New, a file read) starts unmodified, and so does the part.
TEST_F(StatusLine, ModifiedClearsWithANewOrReadText) {
  TempFiles files;
  const std::string path = files.Write("story.txt", "a story\n");
  FocusEditor(Window());
  QTest::keyClicks(Editor().Widget(), "ab");
  ASSERT_EQ(Part("status.modified"), "Modified");
  // Answers the question that File New asks about the modified text; it must be queued before the
  // command runs.
  testhooks::QueueMessageBoxAnswer(IDNO);
  FindAction(Window(), "&File", "&New")->trigger();
  ASSERT_FALSE(Editor().IsModified());
  EXPECT_EQ(Part("status.modified"), "");

  // Types again so that the file is read over a modified text, and the part has something to
  // clear.
  QTest::keyClicks(Editor().Widget(), "cd");
  ASSERT_EQ(Part("status.modified"), "Modified");
  ASSERT_TRUE(Window().ReplaceWith(path.c_str()));
  ASSERT_FALSE(Editor().IsModified());
  EXPECT_EQ(Part("status.modified"), "");
}

}  // namespace
