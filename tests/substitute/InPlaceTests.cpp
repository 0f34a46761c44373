// The editor's context menu on a word, Show Category Words and the capitals that substitution
// keeps, through the real editor widget: right clicks through the window, keys, menu clicks.
#include <fcntl.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QFocusEvent>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QVariant>
#include <QWindow>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "categories/CategoryReader.h"
#include "resources/Ids.h"
#include "state/ProgramState.h"
#include "tests/substitute/SubstituteFixture.h"
#include "tests/support/CaseNames.h"

namespace {

using subtest::Choose;
using subtest::Script;

// Drives the real editor window and checks the word menu, the marks under category words and the
// text that a substitution leaves. A test writes category files or takes the fixture's, sets the
// text, then clicks, types or sends a command; the helpers turn the open menu into strings and the
// painted marks into position pairs to compare. Menu and marks are two answers to one question,
// whether a word has offers, so several suites ask both and demand that they agree. Dialog scripts
// and message box answers have to be queued before the command that needs them, because the
// command runs through its dialogs before it returns.
class InPlace : public subtest::SubstituteTest {
 protected:
  // Qt's own view of the editor. Its positions count UTF-16 units and one for a line break, so
  // they differ from byte offsets after a letter such as é.
  QPlainTextEdit* Plain() { return qobject_cast<QPlainTextEdit*>(Editor().Widget()); }

  // The middle of the character at column col of line line, in the viewport.
  QPoint PointOf(int line, int col) {
    const QTextBlock b = Plain()->document()->findBlockByNumber(line);
    QTextCursor c(b);
    c.setPosition(b.position() + col);
    // cursorRect gives the caret in viewport coordinates. The carets before and behind the
    // character enclose it, so carets at x = 40 and x = 48 give the point x = 44.
    const QRect left = Plain()->cursorRect(c);
    c.setPosition(b.position() + col + 1);
    const QRect right = Plain()->cursorRect(c);
    return {(left.left() + right.left()) / 2, left.center().y()};
  }

  // A right click at a point of the viewport, through the window as the window system
  // delivers it, so that Qt makes the context menu event itself.
  QMenu* RightClickAt(const QPoint& p) {
    QWidget* frame = Window().Widget();
    // The click goes to the top-level window, so the point is moved from the viewport's
    // coordinates to the frame's.
    const QPoint at = Plain()->viewport()->mapTo(frame, p);
    QTest::mouseClick(frame->windowHandle(), Qt::RightButton, {}, at);
    return OpenMenu();
  }
  QMenu* RightClick(int line, int col) { return RightClickAt(PointOf(line, col)); }

  // The menu comes up through the event loop, so pending events run before it is looked for. The
  // result is null when no popup is open or the popup is no menu.
  static QMenu* OpenMenu() {
    QCoreApplication::processEvents();
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
  }

  // An open submenu is the active popup before its parent is, so closing one at a time until none
  // is left takes down the whole chain.
  static void CloseMenus() {
    while (QWidget* w = QApplication::activePopupWidget()) w->close();
    QCoreApplication::processEvents();
  }

  // The program's entries of a menu (those before the separator above the editor's own, which
  // begin with Undo), as texts: a submenu as "TITLE: word word", a disabled entry in brackets.
  static std::vector<std::string> Entries(QMenu* menu) {
    std::vector<std::string> out;
    // No menu gives an empty list, which a test then reports as a difference instead of crashing.
    if (menu == nullptr) return out;
    for (QAction* a : menu->actions()) {
      if (a->isSeparator() || a->text().startsWith("&Undo")) break;
      // A single & in a Qt menu text marks the access key, so a real one is written doubled and is
      // turned back here.
      std::string e = a->text().replace("&&", "&").toStdString();
      if (QMenu* sub = a->menu()) {
        e += ":";
        for (QAction* w : sub->actions()) e += " " + w->text().replace("&&", "&").toStdString();
      } else if (!a->isEnabled()) {
        // The brackets make a disabled entry differ from an enabled one with the same text, as
        // kNone expects.
        e = "[" + e + "]";
      }
      out.push_back(e);
    }
    return out;
  }

  // Compares the raw text, without undoing "&&" as Entries does, so it finds just entries that
  // have no ampersand. Null when there is none.
  static QAction* EntryOf(QMenu* menu, const std::string& text) {
    for (QAction* a : menu->actions())
      if (a->text().toStdString() == text) return a;
    return nullptr;
  }

  // Chooses an entry of an open menu: a submenu is opened from the keyboard (the mouse opens
  // it only after a delay) and returned; an item is clicked.
  static QMenu* ClickEntry(QMenu* menu, const std::string& text) {
    // ASSERT macros can't be used in a function that returns a value, so each check is an EXPECT
    // followed by a return. Nested calls hand the null on: a submenu that wasn't found is reported
    // by the outer call too and nothing is dereferenced.
    EXPECT_NE(menu, nullptr) << text;
    if (menu == nullptr) return nullptr;
    QAction* a = EntryOf(menu, text);
    EXPECT_NE(a, nullptr) << text;
    if (a == nullptr) return nullptr;
    if (a->menu() != nullptr) {
      // The Right key opens the submenu of the highlighted entry, so the entry has to be made
      // active first.
      menu->setActiveAction(a);
      QTest::keyClick(menu, Qt::Key_Right);
      EXPECT_EQ(QApplication::activePopupWidget(), a->menu()) << text;
      return a->menu();
    }
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
    // Lets the effects of the choice that are still queued run before the caller reads the text.
    // An item has no submenu to go on in, hence the null.
    QCoreApplication::processEvents();
    return nullptr;
  }

  // The words marked with the dotted underline as the editor paints them (Qt positions),
  // which the painting leaves in the viewport's property "marked".
  std::vector<std::pair<int, int>> Marks() {
    QCoreApplication::processEvents();
    QWidget* viewport = Plain()->viewport();
    // Emptied first, so that a paint which leaves no marks can't be mistaken for an earlier one
    // that did.
    viewport->setProperty("marked", QVariantList());
    // repaint paints before it returns; update would merely queue the paint, and the property
    // would be read too early.
    viewport->repaint();
    std::vector<std::pair<int, int>> out;
    // Each mark is stored as a point: x is the first position and y the one behind the last, so
    // "cat" in "The cat sat." is (4, 7).
    for (const QVariant& v : viewport->property("marked").toList())
      out.emplace_back(v.toPoint().x(), v.toPoint().y());
    return out;
  }

  // MF_CHECKED while the item is ticked, 0 while it isn't.
  unsigned ShowState() { return GetMenuState(GetMenu(&Window()), CM_SHOWCATWORDS, MF_BYCOMMAND); }
};

// ---- The context menu ----

const std::string kCatMenu = "ANIMALS: cat dog tiger horse";
const std::string kPetsMenu = "PETS: cat hamster";
// The bytes at the end are one ellipsis character in UTF-8, not three full stops.
const std::string kCategories = "Categories\xE2\x80\xA6";
const std::string kNone = "[Word not found in any category]";

struct MenuCase {
  const char* what;
  std::string text;
  int line, col;  // the character right-clicked
  // In menu order. An empty list means the program adds nothing and the menu starts with the
  // editor's own entries.
  std::vector<std::string> entries;
};

void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.what; }

class WordMenu : public InPlace, public testing::WithParamInterface<MenuCase> {};

// Columns count from 0: in "The cat sat." the c of "cat" is column 4, the blank before it 3 and
// the full stop 11. On a blank or a full stop there is no word, so even "Categories" is missing;
// on a word without a category it is there below the disabled entry. Brackets are no delimiters,
// so "(cat)" is looked up with them and not found.
const MenuCase kMenuCases[] = {
    {"a word of two categories", "The cat sat.", 0, 5, {kCatMenu, kPetsMenu, kCategories}},
    {"its first letter", "The cat sat.", 0, 4, {kCatMenu, kPetsMenu, kCategories}},
    {"a word of no category", "The cat sat.", 0, 1, {kNone, kCategories}},
    {"the start of a line", "x\r\ncat sat", 1, 0, {kCatMenu, kPetsMenu, kCategories}},
    {"the end of a line", "sat cat\r\nx", 0, 6, {kCatMenu, kPetsMenu, kCategories}},
    {"next to a full stop", "The dog.", 0, 6, {kCatMenu, kCategories}},
    {"between delimiters",
     "red,green;blue",
     0,
     6,
     {"COLOURS: red green blue noir blanc", kCategories}},
    {"a hyphen belongs to the word",
     "a well-known cat",
     0,
     6,
     {"VERBS: sat ran well-known superb", kCategories}},
    {"other punctuation belongs to it too", "(cat)", 0, 2, {kNone, kCategories}},
    {"four shared characters offer nothing", "superbly", 0, 0, {kNone, kCategories}},
    {"a capital word is offered with capitals",
     "Cat",
     0,
     1,
     {"ANIMALS: Cat Dog Tiger Horse", "PETS: Cat Hamster", kCategories}},
    {"a word of two bytes per letter", "du thé", 0, 4, {"DRINKS: thé café", kCategories}},
    {"a blank: the editor's own menu only", "The cat sat.", 0, 3, {}},
    {"a full stop: the editor's own menu only", "The cat sat.", 0, 11, {}},
};

TEST_P(WordMenu, OffersTheCategoriesOfTheWordUnderThePointer) {
  const MenuCase& c = GetParam();
  SetText(c.text);
  QMenu* menu = RightClick(c.line, c.col);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(Entries(menu), c.entries);
  // The editor's own entries follow.
  bool copy = false;
  // Checked for each row, including those without program entries, so the editor's own menu can't
  // get lost.
  for (QAction* a : menu->actions()) copy = copy || a->text().startsWith("&Copy");
  EXPECT_TRUE(copy);
  CloseMenus();
  // Opening and closing the menu has to leave the text alone, line ends included.
  EXPECT_EQ(Text(), c.text);
  EXPECT_TRUE(Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, WordMenu, testing::ValuesIn(kMenuCases), ByDescription());

// ---- The word itself and its forms ----

// A small directory of base words, and the forms table of its irregular forms.
const std::vector<std::pair<std::string, std::vector<std::string>>> kFormCats = {
    {"PETS", {"cat", "dog", "mouse", "pony", "fox"}},
    {"FAMILY", {"child", "man"}},
    {"BODY", {"tooth", "foot"}},
    {"MOVES", {"walk", "run", "stop", "swim"}},
    {"SPORTS", {"run", "race"}},
    {"SIZES", {"big", "small", "large"}},
    {"TOOLS", {"hammer", "saw"}},
    {"SEEING", {"see", "look"}},
};
// A line holds a base word and its forms, parted by tabs, each form behind a letter and a colon.
// "swum" is found under n of "swim", so the n form of "run" is offered beside it, which is "run"
// again. A word without a line, such as "walk", gets its forms by the regular rules.
const char kFormsTable[] =
    "# irregular forms\n"
    "child\tp:children\n"
    "foot\tp:feet\n"
    "man\tp:men\n"
    "mouse\tp:mice\ts:mouses\n"
    "run\tp:runs\ts:runs\td:ran\tn:run\tg:running\n"
    "see\ts:sees\td:saw\tn:seen\tg:seeing\n"
    "swim\ts:swims\td:swam\tn:swum\tg:swimming\n"
    "tooth\tp:teeth\n";

struct FormCase {
  const char* what;
  std::string word;
  std::vector<std::string> entries;  // the menu's categories, without "Categories..."
  // False leaves FORMS.TXT out, so the regular rules stand alone: "mouse" then becomes "mouses",
  // and "mice" leads to nothing.
  bool withTable = true;
};

void PrintTo(const FormCase& c, std::ostream* os) { *os << c.what; }

class WordForms : public InPlace, public testing::WithParamInterface<FormCase> {};

// The clicked word is traced to its base and form, and the whole category is then shown in that
// form: "dogs" is the plural of "dog", so PETS reads cats, dogs, mice, ponies, foxes. A base held
// by two categories offers both, as "ran" does for MOVES and SPORTS. A word that a category holds
// itself wins over a form: "saw" stays the tool, though the table also has it as a form of "see".
// Without the table the rules turn "see" into "seed".
const FormCase kFormCases[] = {
    {"the word itself", "dog", {"PETS: cat dog mouse pony fox"}},
    {"only four shared letters", "catalogue", {kNone}},
    {"a regular plural", "dogs", {"PETS: cats dogs mice ponies foxes"}},
    {"a plural in -es", "foxes", {"PETS: cats dogs mice ponies foxes"}},
    {"a plural in -ies", "ponies", {"PETS: cats dogs mice ponies foxes"}},
    {"an irregular plural", "mice", {"PETS: cats dogs mice ponies foxes"}},
    {"teeth", "teeth", {"BODY: teeth feet"}},
    {"children", "children", {"FAMILY: children men"}},
    {"a past in -ed", "walked", {"MOVES: walked ran stopped swam"}},
    {"a doubled consonant", "stopped", {"MOVES: walked ran stopped swam"}},
    {"an irregular past", "ran", {"MOVES: walked ran stopped swam", "SPORTS: ran raced"}},
    {"an irregular participle", "swum", {"MOVES: walked run stopped swum"}},
    {"an -ing form",
     "running",
     {"MOVES: walking running stopping swimming", "SPORTS: running racing"}},
    {"a base in two categories", "runs", {"MOVES: walks runs stops swims", "SPORTS: runs races"}},
    {"a comparative", "bigger", {"SIZES: bigger smaller larger"}},
    {"a superlative", "largest", {"SIZES: biggest smallest largest"}},
    {"capitals", "Dogs", {"PETS: Cats Dogs Mice Ponies Foxes"}},
    {"a word a category holds is not taken for a form", "saw", {"TOOLS: hammer saw"}},
    {"no forms table: the rules", "dogs", {"PETS: cats dogs mouses ponies foxes"}, false},
    {"no forms table: no irregular forms", "mice", {kNone}, false},
    {"no forms table: a regular past", "looked", {"SEEING: seed looked"}, false},
};

TEST_P(WordForms, AreOfferedInTheWordsForm) {
  const FormCase& c = GetParam();
  CategoryDir dir;
  dir.Categories(kFormCats);
  if (c.withTable) dir.File("FORMS.TXT", kFormsTable);
  dir.Use();
  SetText(c.word);
  std::vector<std::string> entries = Entries(RightClick(0, 1));
  CloseMenus();
  ASSERT_FALSE(entries.empty());
  // The Categories entry closes the menu in every row. It is taken off here so that the rows list
  // just what depends on the word.
  EXPECT_EQ(entries.back(), kCategories);
  entries.pop_back();
  EXPECT_EQ(entries, c.entries);
  // Marked exactly when offered.
  Window().Command(CM_SHOWCATWORDS);
  const bool offered = c.entries.front() != kNone;
  std::vector<std::pair<int, int>> marked;
  // The byte length serves as a Qt position because the words of these rows are plain ASCII.
  if (offered) marked.emplace_back(0, static_cast<int>(c.word.size()));
  EXPECT_EQ(Marks(), marked);
  EXPECT_TRUE(Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, WordForms, testing::ValuesIn(kFormCases), ByDescription());

TEST_F(InPlace, ChoosingAFormReplacesTheWordWithIt) {
  CategoryDir dir;
  dir.Categories(kFormCats);
  dir.File("FORMS.TXT", kFormsTable);
  dir.Use();
  SetText("Two dogs slept.");
  // The inner call opens the submenu of PETS and the outer one clicks in it. Column 5 is the o of
  // "dogs".
  ClickEntry(ClickEntry(RightClick(0, 5), "PETS"), "mice");
  EXPECT_EQ(Text(), "Two mice slept.");
  Window().Command(CM_EDITUNDO);
  EXPECT_EQ(Text(), "Two dogs slept.");
}

// ---- The article ----

struct ArticleCase {
  const char* what;
  std::string text;
  int line, col;     // the word right-clicked
  // In the menu's capitals: for "OWL" the entry reads "DOG", and "dog" would not be found.
  std::string word;  // the word chosen, as the menu shows it
  std::string result;
};

void PrintTo(const ArticleCase& c, std::ostream* os) { *os << c.what; }

class Articles : public InPlace, public testing::WithParamInterface<ArticleCase> {};

// The article follows the sound, not the letter: "an hour" but "a unicorn". A lone capital "A"
// doesn't tell whether the text is in capitals, so the replaced word does: "A dog" becomes "An
// elephant" and "A DOG" becomes "AN ELEPHANT". A word counts as an article just when it stands
// alone on the same line, one blank before the word; the end of "banana" doesn't.
const ArticleCase kArticleCases[] = {
    {"a becomes an", "I saw a dog.", 0, 9, "elephant", "I saw an elephant."},
    {"an becomes a", "I saw an owl.", 0, 10, "hawk", "I saw a hawk."},
    {"a suits", "I saw a dog.", 0, 9, "hawk", "I saw a hawk."},
    {"a capital A at the sentence's start", "A dog ran.", 0, 3, "elephant", "An elephant ran."},
    {"An becomes A", "An owl ran.", 0, 4, "dog", "A dog ran."},
    {"capitals", "AN OWL", 0, 4, "DOG", "A DOG"},
    {"capitals the other way", "A DOG", 0, 3, "ELEPHANT", "AN ELEPHANT"},
    {"an hour", "a dog", 0, 3, "hour", "an hour"},
    {"a unicorn", "an owl", 0, 4, "unicorn", "a unicorn"},
    {"a university", "an owl", 0, 4, "university", "a university"},
    {"an article on the line before is left alone", "a\r\ndog", 1, 1, "elephant", "a\r\nelephant"},
    {"two blanks: no article", "a  dog", 0, 4, "elephant", "a  elephant"},
    {"the end of another word is no article", "banana dog", 0, 8, "elephant", "banana elephant"},
    {"after a comma", "Yes,a dog.", 0, 7, "elephant", "Yes,an elephant."},
};

TEST_P(Articles, SuitTheNewWordInTheSameUndoStep) {
  const ArticleCase& c = GetParam();
  CategoryDir dir;
  dir.Categories({{"THINGS", {"dog", "elephant", "owl", "hawk", "unicorn", "hour", "university"}}});
  dir.Use();
  SetText(c.text);
  ClickEntry(ClickEntry(RightClick(c.line, c.col), "THINGS"), c.word);
  EXPECT_EQ(Text(), c.result);
  // A single undo has to bring back both the article and the word.
  Window().Command(CM_EDITUNDO);
  EXPECT_EQ(Text(), c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, Articles, testing::ValuesIn(kArticleCases), ByDescription());

// A word and its article that would take the text past what File Open reads change nothing.
TEST_F(InPlace, AChoicePastTheEditorsLimitChangesNothing) {
  CategoryDir dir;
  dir.Categories({{"THINGS", {"dog", "elephant"}}});
  dir.Use();
  // 32,760 letters and the six characters of " a dog" make 32,766 bytes. "elephant" is five bytes
  // longer than "dog" and "an" one longer than "a", so the choice would need 32,772.
  const std::string text = std::string(32766 - 6, 'x') + " a dog";  // at the limit
  SetText(text);
  Select(32766 - 1, 32766 - 1);  // behind "dog", which a right click could not reach in view
  // The key asks for the word at the caret, so no point on the screen has to be worked out.
  QTest::keyClick(Plain(), Qt::Key_F10, Qt::ShiftModifier);
  ClickEntry(ClickEntry(OpenMenu(), "THINGS"), "elephant");
  // Neither half may go in alone: the article too must still be "a".
  EXPECT_EQ(Text(), text);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "The text would pass 32,766 bytes; nothing was inserted.");
}

TEST_F(InPlace, ChoosingAWordReplacesTheWordInOneUndoStep) {
  SetText("The dog ran.");
  // The caret is put far from the word, so that it is the click that decides which word is
  // replaced.
  Select(0, 0);
  QMenu* menu = RightClick(0, 5);
  ASSERT_NE(menu, nullptr);
  QMenu* sub = ClickEntry(menu, "ANIMALS");
  ASSERT_NE(sub, nullptr);
  ClickEntry(sub, "horse");
  EXPECT_EQ(Text(), "The horse ran.");
  // The caret ends behind the new word with nothing selected: "horse" starts at 4 and has five
  // letters.
  EXPECT_EQ(Selection(), std::make_pair(9, 9));
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  Window().Command(CM_EDITUNDO);
  EXPECT_EQ(Text(), "The dog ran.");
}

TEST_F(InPlace, AChosenWordKeepsTheCapitals) {
  SetText("Red and BLUE");
  ClickEntry(ClickEntry(RightClick(0, 1), "COLOURS"), "Green");
  // Column 11 counts in the text as the first choice left it, "Green and BLUE", where BLUE starts
  // at 10.
  ClickEntry(ClickEntry(RightClick(0, 11), "COLOURS"), "NOIR");
  EXPECT_EQ(Text(), "Green and NOIR");
}

TEST_F(InPlace, ADuplicateCategoryIsOfferedOnce) {
  CategoryDir dir;
  dir.File("CATEGORY.NDX", "FRUIT|");
  dir.File("FRUIT.CAT", "FRUIT|apple|pear|pearl|");
  // The same entry twice must give one submenu. "pearl" begins with all of "pear" but is a key of
  // its own and adds nothing.
  dir.File("WORD.NDX", "pear@FRUIT.CAT|pear@FRUIT.CAT|pearl@FRUIT.CAT|");
  dir.Use();
  SetText("pear");
  EXPECT_EQ(Entries(RightClick(0, 2)),
            (std::vector<std::string>{"FRUIT: apple pear pearl", kCategories}));
  CloseMenus();
}

TEST_F(InPlace, AMissingWordIndexOffersNoEarlierCategories) {
  CategoryDir empty;
  empty.Use();
  // The list is filled with an old result, so an entry for ANIMALS would show that the failed
  // lookup had used it.
  std::strcpy(CatArray[0], "ANIMALS");  // an earlier command's list
  SetText("cat");
  EXPECT_EQ(Entries(RightClick(0, 1)), (std::vector<std::string>{kNone, kCategories}));
  CloseMenus();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "Couldn't Open File.  No such file or directory");
}

TEST_F(InPlace, CategoriesRunsTheDialogOnTheWord) {
  SetText("The cat sat.");
  InDialog([this](DialogDriver& d) {
    // Runs while the dialog is open: the clicked word has to be selected before the dialog starts,
    // or there would be nothing to replace.
    EXPECT_EQ(SelectedText(), "cat");
    EXPECT_EQ(d.Items(ID_CATLISTBOX), subtest::FixtureCatNames());  // Replace by Category is off
    // Choose returns a script, which is played at once on this dialog: row 0 is ANIMALS and its
    // word 2 is "tiger".
    Choose(0, 2)(d);
  });
  ClickEntry(RightClick(0, 6), kCategories);
  EXPECT_EQ(Text(), "The tiger sat.");
}

struct KeyCase {
  const char* what;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.what; }

class MenuKeys : public InPlace, public testing::WithParamInterface<KeyCase> {};

TEST_P(MenuKeys, OfferTheWordAtTheCaret) {
  SetText("The dog ran.");
  // "dog" takes positions 4 to 7, so 5 is inside it and 7 just behind its last letter; both count
  // as on the word.
  for (const int caret : {5, 7}) {  // inside the word, and just behind it
    Select(caret, caret);
    QTest::keyClick(Plain(), GetParam().key, GetParam().modifiers);
    QMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr) << caret;
    EXPECT_EQ(Entries(menu), (std::vector<std::string>{kCatMenu, kCategories})) << caret;
    CloseMenus();
  }
  // Position 3 touches "The" in front and a blank behind. The entry for a word not found shows
  // that "The" was looked up.
  Select(3, 3);  // behind "The"
  QTest::keyClick(Plain(), GetParam().key, GetParam().modifiers);
  EXPECT_EQ(Entries(OpenMenu()), (std::vector<std::string>{kNone, kCategories}));
  CloseMenus();
  EXPECT_EQ(Text(), "The dog ran.");
}

const KeyCase kMenuKeys[] = {
    {"the menu key", Qt::Key_Menu, Qt::NoModifier},
    {"Shift+F10", Qt::Key_F10, Qt::ShiftModifier},
};

INSTANTIATE_TEST_SUITE_P(Keys, MenuKeys, testing::ValuesIn(kMenuKeys), ByDescription());

// The keys reach the menu as the window system delivers them: to the window that has the
// keyboard, which hands them to the open menu.
TEST_F(InPlace, TheKeyboardWalksIntoASubmenu) {
  SetText("Cat");
  Select(1, 1);
  // Keys sent to the window, not to the menu widget, take the route of real ones.
  QWindow* window = Window().Widget()->windowHandle();
  QTest::keyClick(window, Qt::Key_F10, Qt::ShiftModifier);
  ASSERT_NE(OpenMenu(), nullptr);
  // Right goes into the submenu of ANIMALS at "Cat", Down moves on to "Dog" and Return chooses it.
  // Events run after each key, so that the submenu is open before the next one arrives.
  for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Return}) {
    QTest::keyClick(window, key);
    QCoreApplication::processEvents();
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_EQ(Text(), "Dog");
  Window().Command(CM_EDITUNDO);
  EXPECT_EQ(Text(), "Cat");
}

TEST_F(InPlace, TheEditorsUndoShowsItsKey) {
  SetText("The cat sat.");
  QMenu* menu = RightClick(0, 5);
  ASSERT_NE(menu, nullptr);
  QString undo, redo;
  for (QAction* a : menu->actions()) {
    // Qt keeps the shortcut in the entry's text behind a tab, so the part after the first tab is
    // the key shown.
    if (a->text().startsWith("&Undo")) undo = a->text().section('\t', 1);
    if (a->text().startsWith("&Redo")) redo = a->text().section('\t', 1);
  }
  CloseMenus();
  EXPECT_EQ(undo.toStdString(), "Ctrl+Z");
  EXPECT_FALSE(redo.isEmpty());  // as Qt shows it for the desktop
}

// ---- Capitals ----

struct CapitalCase {
  const char* what;
  std::string marked;
  // Rows counted from 0: cat 1 is COLOURS and its word 2 is "blue".
  int cat, word;  // chosen in the Categories dialog
  std::string result;
};

void PrintTo(const CapitalCase& c, std::ostream* os) { *os << c.what; }

class Capitals : public InPlace, public testing::WithParamInterface<CapitalCase> {};

// Three outcomes: a word all in capitals gives all capitals, a capital first letter followed by
// small ones gives a capital first letter, and any other mixture such as "ReD" or "McRed" leaves
// the category's word as it stands. A hyphen doesn't spoil "all capitals", and text without
// letters, "42", asks for none.
const CapitalCase kCapitalCases[] = {
    {"a capital first letter", "Red", 1, 2, "Blue"},
    {"all lower case", "red", 1, 2, "blue"},
    {"all capitals", "RED", 1, 2, "BLUE"},
    {"a one-letter capital", "A", 6, 1, "B"},
    {"capitals inside the word", "ReD", 1, 2, "blue"},
    {"two capitals", "McRed", 1, 2, "blue"},
    {"all capitals with a hyphen", "WELL-KNOWN", 0, 0, "CAT"},
    {"a two-byte letter first", "Éclat", 5, 1, "Café"},
    {"all capitals of two-byte letters", "THÉ", 5, 1, "CAFÉ"},
    {"no letters", "42", 1, 2, "blue"},
};

TEST_P(Capitals, SubstituteHighlightedWordKeepsThem) {
  const CapitalCase& c = GetParam();
  // The " x" behind the word shows that the substitution stops at the end of the selection.
  SetText(c.marked + " x");
  // The selection is given in editor positions while the case holds UTF-8: "THÉ" has four bytes
  // but three positions, and the byte count would select the blank as well.
  Select(0, EditorLength(c.marked.c_str(), static_cast<int>(c.marked.size())));
  InDialog(Choose(c.cat, c.word));
  Window().Command(CM_SUBHIWD);
  EXPECT_EQ(Text(), c.result + " x");
  // The capitals go into the text alone; SwapWord keeps the word as the category holds it.
  EXPECT_STREQ(SwapWord, subtest::FixtureCats()[c.cat].second[c.word].c_str());
}

INSTANTIATE_TEST_SUITE_P(Cases, Capitals, testing::ValuesIn(kCapitalCases), ByDescription());

TEST_F(InPlace, CapitalsThatGrowTheWordAreCutToWholeCharacters) {
  // 16 times U+0390 (32 bytes) is three characters of 6 bytes in capitals each: 96 bytes.
  std::string word;
  for (int i = 0; i < 16; ++i) word += "\xCE\x90";
  CategoryDir dir;
  dir.Categories({{"LONG", {word}}});
  dir.Use();
  // Two capitals make the marked text "all capitals", so the whole word is raised and grows to
  // three times its bytes.
  SetText("AB");
  Select(0, 2);
  InDialog(Choose(0, 0));
  Window().Command(CM_SUBHIWD);
  std::string capitals;
  // Thirteen groups take 78 bytes. The next character needs two and one is left, so the word ends
  // there and not in the middle of a character.
  for (int i = 0; i < 13; ++i) capitals += "\xCE\x99\xCC\x88\xCC\x81";  // 78 of 79 bytes
  EXPECT_EQ(Text(), capitals);
}

TEST_F(InPlace, FindWordToSubstituteKeepsCapitalsAndGoesOnBehindTheWord) {
  SetText("Cat sat.");
  std::vector<std::string> seen;
  InDialog([&](DialogDriver& d) {
    seen.push_back(Window().SelText);
    Choose(0, 2)(d);  // tiger
  });
  // The Yes makes the command go on to the next word, and the second script cancels there. Both
  // scripts and the answer have to wait in the queue before the command starts.
  testhooks::QueueMessageBoxAnswer(IDYES);
  InDialog([&](DialogDriver& d) {
    seen.push_back(Window().SelText);
    d.Click(2);
  });
  Window().Command(CM_FINDWDTOSUB);
  EXPECT_EQ(Text(), "Tiger sat.");
  // The second dialog is on "sat", not on "Tiger": the search goes on behind the new word,
  // although that is two letters longer than "Cat".
  EXPECT_EQ(seen, (std::vector<std::string>{"Cat", "sat"}));
}

TEST_F(InPlace, MergeWritesTheCategoryWordsAsTheyStand) {
  SetText("Red sky");
  Select(0, 3);
  InDialog([](DialogDriver& d) {
    d.SelectItem(ID_CATLISTBOX, 1);  // COLOURS
    // OK with a category but no word: the merge takes the words of the whole category.
    d.Click(ID_CATSOK);
  });
  Window().Command(CM_MERGE);
  const std::string text = Text();
  // "Red" was marked, and a substitution would write "Blue" for it; the merge writes "blue".
  EXPECT_NE(text.find("blue sky"), std::string::npos) << text;
  EXPECT_EQ(text.find("Blue"), std::string::npos) << text;
}

// ---- Show Category Words ----

struct MarkCase {
  const char* what;
  std::string text;
  std::vector<std::pair<int, int>> marked;  // Qt positions (a line break counts one)
};

void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.what; }

class MarkedWords : public InPlace, public testing::WithParamInterface<MarkCase> {};

// Pairs are the first position and the one behind the last. Positions count characters, not bytes:
// "thé" ends at 6, though its bytes end at 7. A line break counts one, so "blue" behind "red" and
// an empty line starts at 5. A tab is no delimiter, so "a", a tab and "cat" are looked up as one
// word and not marked, while "a" alone is.
const MarkCase kMarkCases[] = {
    {"words of categories", "The cat sat.", {{4, 7}, {8, 11}}},
    {"forms are marked, four shared characters are not",
     "Cats ran, dogs horses superbly",
     {{0, 4}, {5, 8}, {10, 14}, {15, 21}}},
    {"letters regardless of case", "CAT Tern", {{0, 3}, {4, 8}}},
    {"every delimiter", "b:gull;tern,a.red", {{0, 1}, {2, 6}, {7, 11}, {12, 13}, {14, 17}}},
    {"a hyphen and a tab belong to the word", "well-known a\tcat", {{0, 10}}},
    {"other punctuation too", "(cat) cat!", {}},
    {"two-byte characters", "du thé, café.", {{3, 6}, {8, 12}}},
    {"lines", "red\r\n\r\nblue x", {{0, 3}, {5, 9}}},
    {"nothing to mark", "The end", {}},
};

TEST_P(MarkedWords, AreTheWordsThatWouldBeOffered) {
  const MarkCase& c = GetParam();
  SetText(c.text);
  Window().Command(CM_SHOWCATWORDS);
  EXPECT_EQ(Marks(), c.marked);
  // Each marked word has offers in the context menu, and no word outside them does.
  const QString text = Plain()->document()->toPlainText();
  // Each character of the text is clicked in turn, blanks and delimiters too; a line break has
  // nothing to click on.
  for (int q = 0; q < text.size(); ++q) {
    if (text[q] == '\n') continue;
    const QTextBlock b = Plain()->document()->findBlock(q);
    // The position in the whole text is turned into line and column by taking off where the line
    // starts.
    QMenu* menu = RightClick(b.blockNumber(), q - b.position());
    const std::vector<std::string> entries = Entries(menu);
    CloseMenus();
    bool inMark = false;
    for (const auto& [from, to] : c.marked) inMark = inMark || (q >= from && q < to);
    // A blank gives no program entries and an unknown word gives kNone first; neither counts as an
    // offer.
    const bool offers = !entries.empty() && entries[0] != kNone;
    EXPECT_EQ(offers, inMark) << "at " << q;
  }
  EXPECT_TRUE(Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, MarkedWords, testing::ValuesIn(kMarkCases), ByDescription());

TEST_F(InPlace, ShowCategoryWordsIsACheckItemOffAtStart) {
  SetText("The cat sat.");
  EXPECT_EQ(ShowState(), 0u);
  EXPECT_TRUE(Marks().empty());
  Window().Command(CM_SHOWCATWORDS);
  EXPECT_EQ(ShowState(), MF_CHECKED);
  // "cat" and "sat" are marked, "The" isn't.
  EXPECT_EQ(Marks().size(), 2u);
  Window().Command(CM_SHOWCATWORDS);
  EXPECT_EQ(ShowState(), 0u);
  EXPECT_TRUE(Marks().empty());
  // File New leaves the choice as it is.
  Window().Command(CM_SHOWCATWORDS);
  Window().Command(CM_FILENEW);
  EXPECT_EQ(ShowState(), MF_CHECKED);
  SetText("a dog");
  // "a" is marked as well, being a word of the fixture's categories.
  EXPECT_EQ(Marks(), (std::vector<std::pair<int, int>>{{0, 1}, {2, 5}}));
}

TEST_F(InPlace, MarksFollowTyping) {
  SetText("The ca sat.");
  Window().Command(CM_SHOWCATWORDS);
  // "ca" is no category word, so just "sat" is marked, at 7 to 10.
  ASSERT_EQ(Marks(), (std::vector<std::pair<int, int>>{{7, 10}}));
  Select(6, 6);
  // The t completes "cat" and moves "sat" on by one, so a mark that kept its old place would show.
  QTest::keyClick(Plain(), Qt::Key_T);
  EXPECT_EQ(Marks(), (std::vector<std::pair<int, int>>{{4, 7}, {8, 11}}));
  QTest::keyClick(Plain(), Qt::Key_X);  // "catx"
  EXPECT_EQ(Marks(), (std::vector<std::pair<int, int>>{{9, 12}}));
  QTest::keyClick(Plain(), Qt::Key_Backspace);
  QTest::keyClick(Plain(), Qt::Key_Period);  // "cat." ends the word
  // The full stop is a delimiter, so "cat" is a word again, and "sat" stays at 9 because one
  // character went and one came.
  EXPECT_EQ(Marks(), (std::vector<std::pair<int, int>>{{4, 7}, {9, 12}}));
}

TEST_F(InPlace, MarksFollowTheCategoryType) {
  CategoryDir other;
  other.Categories({{"TREES", {"oak", "elm"}}});
  SetText("oak cat");
  Window().Command(CM_SHOWCATWORDS);
  ASSERT_EQ(Marks(), (std::vector<std::pair<int, int>>{{4, 7}}));
  testhooks::QueueDialogScript(DLG_CATEGORYTYPE, [&](TDialog& dialog) {
    // Queued before this script clicks anything, so that it is waiting when the Directories dialog
    // opens out of this one.
    testhooks::QueueDialogScript(DLG_DIRECTORIES, [&](TDialog& dirDialog) {
      DialogDriver d(dirDialog);
      d.TypeText(ID_DIREDIT, other.Path());
      d.Click(ID_DIROK);
    });
    DialogDriver d(dialog);
    d.Click(ID_RBOTHER);  // Other
    d.Click(IDOK);
  });
  Window().Command(CM_DIRECTORY);
  ASSERT_EQ(std::string(Directory), other.Path());
  // The marks change without a call to RefreshMarks: "oak" now has a category and "cat" has none.
  EXPECT_EQ(Marks(), (std::vector<std::pair<int, int>>{{0, 3}}));
}

TEST_F(InPlace, MarksFollowAWordIndexRewrittenOnDisk) {
  CategoryDir dir;
  dir.File("CATEGORY.NDX", "BIRDS|");
  dir.File("BIRDS.CAT", "BIRDS|owl|emu|");
  dir.File("WORD.NDX", "owl@BIRDS.CAT|");
  dir.Use();
  SetText("owl emu");
  Window().Command(CM_SHOWCATWORDS);
  // BIRDS.CAT holds "emu" too, but the index doesn't name it, so it isn't marked.
  ASSERT_EQ(Marks(), (std::vector<std::pair<int, int>>{{0, 3}}));
  // Written beside it and renamed over it, as the category tools write: another file of the
  // same size, perhaps within the same clock tick.
  dir.File("WORD.NEW", "emu@BIRDS.CAT|");
  // Both indexes are 14 bytes long, so the size can't show the change.
  ASSERT_EQ(std::rename((dir.Path() + "/WORD.NEW").c_str(), (dir.Path() + "/WORD.NDX").c_str()), 0);
  Editor().RefreshMarks();
  EXPECT_EQ(Marks(), (std::vector<std::pair<int, int>>{{4, 7}}));
  // Rewritten in place with another size, while the user was in another window: seen when
  // the editor has the focus again.
  dir.File("WORD.NDX", "owl@BIRDS.CAT|emu@BIRDS.CAT|");
  // The event is sent straight to the editor, with no other window needed; getting the focus has
  // to be enough to look at the files again.
  QFocusEvent focus(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
  QCoreApplication::sendEvent(Plain(), &focus);
  EXPECT_EQ(Marks(), (std::vector<std::pair<int, int>>{{0, 3}, {4, 7}}));
}

TEST_F(InPlace, MarksFollowACopyOfTheDirectoryInTheUsersDataHome) {
  QTemporaryDir home;
  // Kept so that it can be put back at the end, as later tests in the same process read the same
  // environment.
  const QByteArray oldHome = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
  std::strcpy(Directory, "GEN1");  // the shipped one
  SetText("dog zzyzx");
  Window().Command(CM_SHOWCATWORDS);
  EXPECT_EQ(Marks(), (std::vector<std::pair<int, int>>{{0, 3}}));
  // The category editor saves the user's copy there, which then takes the shipped one's place.
  ASSERT_TRUE(QDir(home.path()).mkpath("tessarin/categories/GEN1"));
  const QString copy = home.path() + "/tessarin/categories/GEN1/";
  const std::pair<const char*, const char*> files[] = {
      {"CATEGORY.NDX", "ODD|"}, {"ODD.CAT", "ODD|zzyzx|"}, {"WORD.NDX", "zzyzx@ODD.CAT|"}};
  for (const auto& [name, bytes] : files) {
    // The file is closed when f goes out of scope, so its bytes are written before the marks are
    // refreshed.
    QFile f(copy + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  Editor().RefreshMarks();
  // "dog" loses its mark, so the copy replaces the shipped directory and is not added to it.
  EXPECT_EQ(Marks(), (std::vector<std::pair<int, int>>{{4, 9}}));
  // A null value means that the variable wasn't set; an empty one was set and is put back as
  // empty.
  if (oldHome.isNull()) qunsetenv("XDG_DATA_HOME");
  else qputenv("XDG_DATA_HOME", oldHome);
}

TEST_F(InPlace, AnIndexEntryWhoseFileCannotBeReadIsPassedOver) {
  CategoryDir dir;
  dir.File("CATEGORY.NDX", "BIRDS|");
  dir.File("BIRDS.CAT", "BIRDS|owl|emu|kea|tui|");
  dir.File("NONAME.CAT", "|kea|");
  // "owl" and "tui" are found in BIRDS beside a missing file, "kea" beside a file with no
  // display name; "wren" names a file outside the directory only.
  dir.File("WORD.NDX",
           "owl@MISSING.CAT|owl@BIRDS.CAT|emu@BIRDS.CAT|kea@NONAME.CAT|kea@BIRDS.CAT|"
           "wren@../BIRDS.CAT|tui@BIRDS.CAT|tui@MISSING.CAT|");
  dir.Use();
  SetText("owl emu kea wren tui");
  Window().Command(CM_SHOWCATWORDS);
  // "wren", at 12 to 16, stays unmarked. The other words are marked by their entry in BIRDS,
  // whether the unusable entry stands before it or behind it.
  EXPECT_EQ(Marks(), (std::vector<std::pair<int, int>>{{0, 3}, {4, 7}, {8, 11}, {17, 20}}));
  // The word menu agrees.
  for (const int col : {0, 4, 8, 12, 17}) {
    const std::vector<std::string> entries = Entries(RightClick(0, col));
    CloseMenus();
    EXPECT_EQ(entries.front(), col == 12 ? kNone : "BIRDS: owl emu kea tui") << col;
  }
  EXPECT_TRUE(Boxes().empty());  // neither tells anything
}

// The forms table likewise: another table of the same size, renamed over it with the old
// one's time (as when both are written within one clock tick), is read.
TEST_F(InPlace, MarksFollowAFormsTableRenamedOverItInTheSameTick) {
  CategoryDir dir;
  dir.Categories({{"PETS", {"mouse", "goose"}}});
  dir.File("FORMS.TXT", "mouse\tp:mice\n#\n");
  dir.Use();
  SetText("mice geese");
  Window().Command(CM_SHOWCATWORDS);
  ASSERT_EQ(Marks(), (std::vector<std::pair<int, int>>{{0, 4}}));
  const std::string table = dir.Path() + "/FORMS.TXT", next = dir.Path() + "/FORMS.NEW";
  // The lone # pads the table to 15 bytes, the size of the first one.
  dir.File("FORMS.NEW", "goose\tp:geese\n#");
  struct stat old {};
  ASSERT_EQ(::stat(table.c_str(), &old), 0);
  // Access time first, then modification time, the order utimensat expects.
  const timespec times[2] = {old.st_atim, old.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, next.c_str(), times, 0), 0);
  // Size and modification time now equal the old table's, so they can't give the change away; it
  // is still another file, with an identity of its own.
  ASSERT_EQ(std::rename(next.c_str(), table.c_str()), 0);
  Editor().RefreshMarks();
  // "mice" loses its mark because the new table has no line for "mouse", while "geese" gains one.
  EXPECT_EQ(Marks(), (std::vector<std::pair<int, int>>{{5, 10}}));
}

// A word index larger than the most the lookup reads is refused by the lookup, so none of its
// words is marked; one of exactly that size is read to its end.
TEST_F(InPlace, AWordIndexTooLargeForTheLookupMarksNothing) {
  CategoryDir dir;
  dir.File("CATEGORY.NDX", "BIRDS|");
  dir.File("BIRDS.CAT", "BIRDS|owl|emu|");
  const std::string first = "owl@BIRDS.CAT|", last = "emu@BIRDS.CAT|";
  // Filled up to exactly kWordIndexMax bytes. Carriage returns are skipped in a key, so the
  // filling doesn't spoil "emu", and that last entry being found shows the file was read to its
  // end.
  const std::string index =
      first + std::string(catread::kWordIndexMax - first.size() - last.size(), '\r') + last;
  dir.File("WORD.NDX", index);
  dir.Use();
  SetText("owl emu");
  Window().Command(CM_SHOWCATWORDS);
  EXPECT_EQ(Marks(), (std::vector<std::pair<int, int>>{{0, 3}, {4, 7}}));
  // One byte more takes the index over the limit. "owl" stands at the very start and still loses
  // its mark, so the file is refused as a whole and not read in part.
  dir.File("WORD.NDX", index + "\r");
  Editor().RefreshMarks();
  EXPECT_TRUE(Marks().empty());
  EXPECT_TRUE(Boxes().empty());  // the marks tell nothing
  // The word menu agrees: its lookup refuses the file (and says so).
  const std::vector<std::string> entries = Entries(RightClick(0, 0));
  CloseMenus();
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries.front(), kNone);
  EXPECT_FALSE(Boxes().empty());
}

// The marks read the word index byte for byte as the lookup does, and the word menu agrees.
struct IndexBytesCase {
  const char* what;
  std::string wordIndex;
  std::vector<std::pair<int, int>> marked;  // of "owl emu kea"
};

void PrintTo(const IndexBytesCase& c, std::ostream* os) { *os << c.what; }

class MarksOfIndexBytes : public InPlace, public testing::WithParamInterface<IndexBytesCase> {};

using namespace std::string_literals;

// In the first row the carriage returns vanish but the line feed stays, so the second key isn't
// "emu" and finds nothing. A byte 0xFF depends on its place: in a key it ends the index, so "kea"
// is lost with "emu"; in a file name it ends just the name, and "emu" starts the next entry. Two
// literals are split before "emu" because its e would be read as another hex digit. The s suffix
// keeps the bytes behind a zero, where a plain literal would stop.
const IndexBytesCase kIndexBytesCases[] = {
    {"carriage returns are skipped in keys and names",
     "ow\rl@BIR\rDS.CAT|\r\nemu@BIRDS.CAT|",
     {{0, 3}}},
    {"a byte 0x1A ends the index",
     "owl@BIRDS.CAT|\x1A"
     "emu@BIRDS.CAT|",
     {{0, 3}}},
    {"a byte 0xFF in a key ends the index",
     "owl@BIRDS.CAT|e\xFFmu@BIRDS.CAT|kea@BIRDS.CAT|",
     {{0, 3}}},
    {"a byte 0xFF ends a file name",
     "owl@BIRDS.CAT\xFF"
     "emu@BIRDS.CAT|",
     {{0, 3}, {4, 7}}},
    {"a byte 0x00 ends a key and a file name",
     "owl\0xy@BIRDS.CAT\0z|kea@BIRDS.CAT|"s,
     {{0, 3}, {8, 11}}},
    {"the last entry without its bar", "emu@BIRDS.CAT|kea@BIRDS.CAT", {{4, 7}, {8, 11}}},
};

TEST_P(MarksOfIndexBytes, AreWhatTheLookupFinds) {
  const IndexBytesCase& c = GetParam();
  CategoryDir dir;
  dir.File("CATEGORY.NDX", "BIRDS|");
  dir.File("BIRDS.CAT", "BIRDS|owl|emu|kea|");
  dir.File("WORD.NDX", c.wordIndex);
  dir.Use();
  SetText("owl emu kea");
  Window().Command(CM_SHOWCATWORDS);
  EXPECT_EQ(Marks(), c.marked);
  // The first columns of "owl", "emu" and "kea".
  for (const int col : {0, 4, 8}) {
    const std::vector<std::string> entries = Entries(RightClick(0, col));
    CloseMenus();
    bool inMark = false;
    for (const auto& [from, to] : c.marked) inMark = inMark || (col >= from && col < to);
    EXPECT_EQ(entries.front() != kNone, inMark) << "at " << col;
  }
  // A damaged index is read without a message, by the marks and by the menu.
  EXPECT_TRUE(Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, MarksOfIndexBytes, testing::ValuesIn(kIndexBytesCases),
                         ByDescription());

TEST_F(InPlace, OnlyTheLinesShownAreMarked) {
  std::string text;
  for (int i = 0; i < 400; ++i) text += "the cat\r\n";
  SetText(text);
  Window().Command(CM_SHOWCATWORDS);
  const auto top = Marks();
  ASSERT_FALSE(top.empty());
  // 400 lines hold "cat"; fewer than 100 marks show that the lines out of view were left out.
  EXPECT_LT(top.size(), 100u);
  EXPECT_EQ(top.front(), std::make_pair(4, 7));
  Plain()->verticalScrollBar()->setValue(Plain()->verticalScrollBar()->maximum());
  const auto bottom = Marks();
  ASSERT_FALSE(bottom.empty());
  EXPECT_EQ(bottom.back(), std::make_pair(399 * 8 + 4, 399 * 8 + 7));
  // The first mark at the bottom lies behind the last one at the top, so none of the earlier view
  // is left over.
  EXPECT_GT(bottom.front().first, top.back().first);
}

}  // namespace
