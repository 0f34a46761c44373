// The category editor, driven through its real widgets: every edit and its undo, the rules
// and their messages where the text was typed, the save (its order, what a failure at each
// step leaves, what `tessarin-cats check` and the editor's loaders read back), the text form,
// a read-only directory saved as the user's own copy.
#include <QAbstractItemDelegate>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "categories/CategoryReader.h"
#include "categories/CategoryStore.h"
#include "categories/Loaders.h"
#include "categories/WordCategories.h"
#include "dict/DictWindow.h"
#include "platform/TestHooks.h"
#include "platform/core/Paths.h"
#include "state/ProgramState.h"
#include "tests/support/FaultFileSystem.h"
#include "tests/support/Process.h"

namespace {

using catstore::Category;
using Files = std::map<std::string, std::string>;
using Cats = std::vector<std::pair<std::string, std::vector<std::string>>>;

const Files kThreeCategories = {
    {"CATEGORY.NDX", "FRUIT|TREES|SEA_BIRD|"},
    {"FRUIT.CAT", "FRUIT|apple|pear|plum|"},
    {"TREES.CAT", "TREES|oak|pear|willow|"},
    {"SEA_BIRD.CAT", "SEA BIRDS|gull|tern|puffin|"},
    {"WORD.NDX",
     "apple@FRUIT.CAT|pear@FRUIT.CAT|plum@FRUIT.CAT|oak@TREES.CAT|pear@TREES.CAT|"
     "willow@TREES.CAT|gull@SEA_BIRD.CAT|tern@SEA_BIRD.CAT|puffin@SEA_BIRD.CAT|"},
};

Cats Contents(const std::vector<Category>& cats) {
  Cats out;
  for (const Category& c : cats) out.emplace_back(c.name, c.words);
  return out;
}

class Dict : public testing::Test {
 public:  // the case tables' edits act on the fixture
  void SetUp() override {
    ASSERT_TRUE(tmp_.isValid());
    dir_ = tmp_.path().toStdString() + "/cats";
    QDir().mkpath(QString::fromStdString(dir_));
    w_ = std::make_unique<DictWindow>();
    // Every box is recorded and answered from the queue (OK, or the first button offered).
    w_->hooks.ask = [this](QMessageBox::Icon, const QString& text, QMessageBox::StandardButtons b) {
      asked_.push_back(text.toStdString());
      if (!answers_.empty()) {
        const auto a = answers_.front();
        answers_.erase(answers_.begin());
        return a;
      }
      ADD_FAILURE() << "unexpected box: " << text.toStdString();
      return (b & QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::Ok;
    };
    w_->hooks.chooseDirectory = [](const QString&) { return QString(); };
    w_->show();
    QApplication::setActiveWindow(w_.get());
  }
  void TearDown() override {
    w_->Undo().setClean();  // closing asks nothing
    w_.reset();
  }

  void Write(const Files& files, const std::string& dir = {}) const {
    for (const auto& [name, bytes] : files) {
      std::ofstream out((dir.empty() ? dir_ : dir) + "/" + name,
                        std::ios::binary | std::ios::trunc);
      out << bytes;
    }
  }
  // Every regular file of the directory with its bytes.
  Files Read(const std::string& dir = {}) const {
    Files files;
    const QDir d(QString::fromStdString(dir.empty() ? dir_ : dir));
    for (const QString& n : d.entryList(QDir::Files | QDir::Hidden)) {
      std::ifstream in(d.filePath(n).toStdString(), std::ios::binary);
      files[n.toStdString()] = {std::istreambuf_iterator<char>(in), {}};
    }
    return files;
  }
  void Open() { ASSERT_TRUE(w_->OpenDirectory(QString::fromStdString(dir_))); }

  // The directory as the editor's own loaders offer it, with the boxes they showed.
  Cats Loaded(const std::string& dir, std::vector<std::string>* boxes = nullptr) {
    testhooks::ClearMessageBoxes();
    std::strcpy(Directory, dir.c_str());
    LoadAllCats();
    Cats out;
    for (auto& entry : CatArray) {
      if (entry[0] == '\0') break;
      char name[kSwapSize];
      std::strcpy(name, entry);
      WordList words;
      GetWordsFromCat(name, words, Directory);
      std::vector<std::string> list;
      for (auto& slot : words) {
        if (slot[0] == '\0') break;
        list.emplace_back(slot);
      }
      out.emplace_back(entry, list);
    }
    if (boxes != nullptr)
      for (const auto& b : testhooks::MessageBoxes()) boxes->push_back(b.caption + ": " + b.text);
    testhooks::ClearMessageBoxes();
    return out;
  }

  QString Type(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->clear();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
    return field == w_->nameEdit ? w_->nameReason->text() : w_->wordReason->text();
  }

  QTemporaryDir tmp_;
  std::string dir_;
  std::unique_ptr<DictWindow> w_;
  std::vector<std::string> asked_;
  std::vector<QMessageBox::StandardButton> answers_;
};

TEST_F(Dict, ShowsCategoriesInIndexOrderAndFindsTheHoldersOfAWord) {
  Write(kThreeCategories);
  Open();
  ASSERT_EQ(w_->catList->count(), 3);
  EXPECT_EQ(w_->catList->item(2)->text(), "SEA BIRDS");
  w_->catList->setCurrentRow(1);
  ASSERT_EQ(w_->wordList->count(), 3);
  EXPECT_EQ(w_->wordList->item(2)->text(), "willow");
  QTest::keyClicks(w_->filterEdit, "PEAR");
  ASSERT_EQ(w_->catList->count(), 2);
  EXPECT_EQ(w_->catList->item(0)->text(), "FRUIT");
  EXPECT_EQ(w_->catList->item(1)->text(), "TREES");
  EXPECT_TRUE(w_->holdersLabel->text().contains("FRUIT, TREES"));
  w_->filterEdit->setText("sea");
  ASSERT_EQ(w_->catList->count(), 1);
  EXPECT_EQ(w_->catList->item(0)->text(), "SEA BIRDS");
  EXPECT_TRUE(w_->holdersLabel->text().contains("No category"));
  EXPECT_FALSE(w_->isWindowModified());
  EXPECT_TRUE(w_->windowTitle().startsWith(QString::fromStdString(dir_) + "[*]"));
}

// Each edit through the widgets, then its undo and redo.
TEST_F(Dict, EveryEditIsOneStepOfUndo) {
  Write(kThreeCategories);
  struct Case {
    const char* what;
    std::function<bool(Dict&)> edit;
    Cats after;
  };
  const Cats start = {{"FRUIT", {"apple", "pear", "plum"}},
                      {"TREES", {"oak", "pear", "willow"}},
                      {"SEA BIRDS", {"gull", "tern", "puffin"}}};
  auto sel = [](Dict& t, int cat, int word) {
    t.w_->catList->setCurrentRow(cat);
    t.w_->wordList->setCurrentRow(word);
    (word < 0 ? t.w_->catList : t.w_->wordList)->setFocus();
  };
  const Case cases[] = {
      {"add category after the selected one",
       [&](Dict& t) {
         sel(t, 0, -1);
         return t.Type(t.w_->nameEdit, "  NUTS ").isEmpty();
       },
       {start[0], {"NUTS", {}}, start[1], start[2]}},
      {"rename",
       [&](Dict& t) {
         sel(t, 1, -1);
         t.w_->nameEdit->setText("WOODS");
         return t.w_->RenameCategory();
       },
       {start[0], {"WOODS", start[1].second}, start[2]}},
      {"delete category",
       [&](Dict& t) {
         sel(t, 1, -1);
         QTest::keyClick(t.w_->catList, Qt::Key_Delete);
         return true;
       },
       {start[0], start[2]}},
      {"move category up",
       [&](Dict& t) {
         sel(t, 2, -1);
         QTest::keyClick(t.w_->catList, Qt::Key_Up, Qt::AltModifier);
         return true;
       },
       {start[0], start[2], start[1]}},
      {"add word after the selected one",
       [&](Dict& t) {
         sel(t, 0, 0);
         return t.Type(t.w_->wordEdit, "fig").isEmpty();
       },
       {{"FRUIT", {"apple", "fig", "pear", "plum"}}, start[1], start[2]}},
      {"paste words, one per line",
       [&](Dict& t) {
         sel(t, 2, -1);
         return t.w_->PasteWords("auk\r\nskua, petrel\n\n");
       },
       {start[0], start[1], {"SEA BIRDS", {"gull", "tern", "puffin", "auk", "skua, petrel"}}}},
      {"paste words, comma separated",
       [&](Dict& t) {
         sel(t, 2, 0);
         return t.w_->PasteWords("auk, skua ,petrel");
       },
       {start[0], start[1], {"SEA BIRDS", {"gull", "auk", "skua", "petrel", "tern", "puffin"}}}},
      {"edit a word in place",
       [&](Dict& t) {
         sel(t, 0, 1);
         t.w_->wordList->editItem(t.w_->wordList->currentItem());
         auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
         if (editor == nullptr) return false;
         editor->setText("quince");
         QTest::keyClick(editor, Qt::Key_Return);
         // The view commits an edit from the event loop.
         for (int i = 0; i < 100 && t.w_->Undo().count() == 0; ++i)
           QCoreApplication::processEvents();
         return true;
       },
       {{"FRUIT", {"apple", "quince", "plum"}}, start[1], start[2]}},
      {"delete word",
       [&](Dict& t) {
         sel(t, 0, 2);
         QTest::keyClick(t.w_->wordList, Qt::Key_Delete);
         return true;
       },
       {{"FRUIT", {"apple", "pear"}}, start[1], start[2]}},
      {"move word down",
       [&](Dict& t) {
         sel(t, 0, 0);
         QTest::keyClick(t.w_->wordList, Qt::Key_Down, Qt::AltModifier);
         return true;
       },
       {{"FRUIT", {"pear", "apple", "plum"}}, start[1], start[2]}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open();
    ASSERT_TRUE(c.edit(*this));
    EXPECT_EQ(Contents(w_->Cats()), c.after);
    EXPECT_EQ(w_->Undo().count(), 1);
    EXPECT_TRUE(w_->isWindowModified()) << "the title's unsaved-changes marker";
    w_->Undo().undo();
    EXPECT_EQ(Contents(w_->Cats()), start);
    EXPECT_FALSE(w_->isWindowModified());
    w_->Undo().redo();
    EXPECT_EQ(Contents(w_->Cats()), c.after);
    w_->Undo().setClean();
  }
}

struct RefusalCase {
  bool name;  // typed into the name field, else into the word field
  QString text;
  const char* reason;
};

// Enter on the text: the reason is said beside the field, which keeps the focus and the text,
// nothing changes, and typing on clears the reason.
void ExpectRefusedWhereTyped(DictWindow& w, const RefusalCase& c) {
  SCOPED_TRACE(c.text.toStdString());
  QLineEdit* field = c.name ? w.nameEdit : w.wordEdit;
  field->setFocus();
  field->setText(c.text);
  QTest::keyClick(field, Qt::Key_Return);
  const QLabel* label = c.name ? w.nameReason : w.wordReason;
  EXPECT_TRUE(label->text().contains(c.reason)) << label->text().toStdString();
  EXPECT_EQ(QApplication::focusWidget(), field);
  EXPECT_EQ(field->text(), c.text) << "the typed text stays to be mended";
  EXPECT_EQ(w.Undo().count(), 0);
  QTest::keyClicks(field, "x");
  EXPECT_TRUE(label->text().isEmpty()) << "typing clears the reason";
}

// What a rule refuses is said beside the field, which keeps the focus, and nothing changes.
TEST_F(Dict, RefusalsAreShownWhereTheTextWasTyped) {
  Write(kThreeCategories);
  Open();
  w_->catList->setCurrentRow(0);
  const RefusalCase cases[] = {
      {true, "   ", "A category needs a name."},
      {true, QString(40, 'N'), "A name holds at most 39 bytes; this one has 40."},
      {true, QString(20, QChar(0xE9)), "A name holds at most 39 bytes; this one has 40."},
      {true, "A|B", "A name cannot hold \"|\""},
      {true, "A/B", "A name cannot hold \"/\" or \"\\\""},
      {true, "A\\B", "A name cannot hold \"/\" or \"\\\""},
      {true, "A\tB", "A name cannot hold a tab."},
      {true, QString("A") + QChar(0x1A), "A name cannot hold a control character."},
      {true, "--", "This name leaves no file name"},
      {true, "..", "which the editor does not open"},
      {true, "fruit", "\"fruit\" would be stored as fruit.CAT, the file of \"FRUIT\""},
      {true, "SEA BIRDCAGE",
       "\"SEA BIRDCAGE\" would be stored as SEA_BIRD.CAT, the file of \"SEA BIRDS\""},
      {true, "Sea_Birds-", "the file of \"SEA BIRDS\""},
      {false, "  ", "An empty word is not a word"},
      {false, QString(33, 'w'), "A word holds at most 32 bytes; this one has 33."},
      {false, QString(16, QChar(0x00FC)) + "x", "A word holds at most 32 bytes; this one has 33."},
      {false, "a|b", "A word cannot hold \"|\""},
      {false, "a@b", "A word cannot hold \"@\""},
      {false, QString("a") + QChar(0), "A word cannot hold a control character."},
      {false, "pear", "is already a word of this category"},
  };
  for (const RefusalCase& c : cases) ExpectRefusedWhereTyped(*w_, c);
}

// A rename is checked against the other categories only: a new case of its own name is no
// clash, another category's file is.
TEST_F(Dict, ARenameClashesWithTheOtherCategoriesFilesOnly) {
  Write(kThreeCategories);
  Open();
  w_->catList->setCurrentRow(1);
  w_->nameEdit->setText("fruit-");
  EXPECT_FALSE(w_->RenameCategory());
  EXPECT_TRUE(w_->nameReason->text().contains("the file of \"FRUIT\""))
      << w_->nameReason->text().toStdString();
  w_->catList->setCurrentRow(0);
  w_->nameEdit->setText("Fruit");
  EXPECT_TRUE(w_->RenameCategory());
  EXPECT_EQ(w_->Cats()[0].name, "Fruit");
}

// The limits of counts: 23 words, and a paste that would pass it, or holds a word a rule
// refuses, adds nothing.
TEST_F(Dict, ACategoryHoldsAtMost23WordsAndAPasteAddsAllOrNothing) {
  Write(kThreeCategories);
  Open();
  w_->catList->setCurrentRow(0);
  w_->PasteWords("a1,a2,a3,a4,a5,a6,a7,a8,a9,a10,a11,a12,a13,a14,a15,a16,a17,a18,a19,a20");
  EXPECT_EQ(w_->Cats()[0].words.size(), 23u);
  EXPECT_EQ(Type(w_->wordEdit, "b"), "A category holds at most 23 words.");
  w_->catList->setCurrentRow(1);
  EXPECT_FALSE(
      w_->PasteWords("x1,x2,x3,x4,x5,x6,x7,x8,x9,x10,x11,x12,x13,x14,x15,x16,x17,x18,x19,x20,x21"));
  EXPECT_TRUE(w_->wordReason->text().contains("at most 23 words"))
      << w_->wordReason->text().toStdString();
  EXPECT_FALSE(w_->PasteWords("good\nba@d"));
  EXPECT_TRUE(w_->wordReason->text().contains("\u201Cba@d\u201D"))
      << w_->wordReason->text().toStdString();
  EXPECT_EQ(w_->Cats()[1].words.size(), 3u);
}

// An in-place edit that breaks a rule keeps its editor open with the reason; Escape leaves the
// word as it was.
TEST_F(Dict, AnInPlaceEditThatBreaksARuleKeepsItsEditorOpen) {
  Write(kThreeCategories);
  Open();
  w_->catList->setCurrentRow(1);
  w_->wordList->setCurrentRow(0);
  w_->wordList->editItem(w_->wordList->currentItem());
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  editor->setText("o|k");
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), editor);
  EXPECT_TRUE(w_->wordReason->text().contains("cannot hold \"|\""));
  QTest::keyClick(editor, Qt::Key_Escape);
  EXPECT_EQ(w_->Cats()[1].words[0], "oak");
}

TEST_F(Dict, ADirectoryHoldsAtMost500Categories) {
  Write(kThreeCategories);
  Open();
  std::vector<Category> many;
  for (int i = 0; i < 500; ++i) many.push_back({"C" + std::to_string(i), {"w"}, {}, {}, false});
  w_->SetState(many, 0, -1);
  EXPECT_EQ(Type(w_->nameEdit, "ONE MORE"), "A directory holds at most 500 categories.");
}

// After a failed Save: one box says the directory holds what it held before and the edits are
// kept; the loaders read the old directory, and the window holds the edits, modified.
void ExpectFailureToldAndEditsKept(Dict& t, const Cats& old, const Cats& wanted) {
  ASSERT_EQ(t.asked_.size(), 1u);
  const std::string& box = t.asked_[0];
  for (const std::string& part :
       {"Could not save " + t.dir_, t.dir_ + " holds the categories it held before",
        std::string("Your edits are kept in this window.")}) {
    EXPECT_NE(box.find(part), std::string::npos) << "\"" << part << "\" not in: " << box;
  }
  EXPECT_EQ(t.Loaded(t.dir_), old);
  EXPECT_EQ(Contents(t.w_->Cats()), wanted);
  EXPECT_TRUE(t.w_->isWindowModified());
}

// A fault at each file-system call of a save in turn: when Save fails, its box says the
// directory holds what it held before (and the loaders read exactly that), and the edits stay;
// when it succeeds, the loaders read the edits. The claim is checked against the directory.
TEST_F(Dict, AFailedSaveSaysWhatTheDirectoryHoldsAndKeepsTheEdits) {
  Write(kThreeCategories);
  const Cats old = Loaded(dir_);
  auto edit = [&] {
    Open();
    w_->catList->setCurrentRow(0);
    w_->PasteWords("fig");  // FRUIT.CAT changes
    w_->catList->setCurrentRow(1);
    w_->DeleteCategory();  // TREES.CAT goes
    w_->nameEdit->setText("NUTS");
    w_->AddCategory();  // NUTS.CAT is new
    w_->PasteWords("hazel, almond");
  };
  const Cats wanted = {{"FRUIT", {"apple", "pear", "plum", "fig"}},
                       {"SEA BIRDS", {"gull", "tern", "puffin"}},
                       {"NUTS", {"hazel", "almond"}}};
  testfs::FaultFileSystem count;
  edit();
  w_->fileSystem = &count;
  ASSERT_TRUE(w_->Save());
  EXPECT_EQ(Loaded(dir_), wanted);
  EXPECT_FALSE(w_->isWindowModified());

  int failed = 0;
  for (int k = 0; k < count.calls; ++k) {
    SCOPED_TRACE("fault at call " + std::to_string(k) + " (" + count.log[static_cast<size_t>(k)] +
                 ")");
    QDir(QString::fromStdString(dir_)).removeRecursively();
    QDir().mkpath(QString::fromStdString(dir_));
    Write(kThreeCategories);
    w_->Undo().setClean();
    edit();
    testfs::FaultFileSystem fs;
    fs.mode = testfs::FaultFileSystem::Mode::FailOnce;
    fs.at = k;
    w_->fileSystem = &fs;
    answers_ = {QMessageBox::Ok};
    asked_.clear();
    if (w_->Save()) {
      EXPECT_EQ(Loaded(dir_), wanted);
      EXPECT_FALSE(w_->isWindowModified());
      answers_.clear();
      continue;
    }
    ++failed;
    ExpectFailureToldAndEditsKept(*this, old, wanted);
  }
  EXPECT_GT(failed, 10);
  w_->fileSystem = nullptr;
}

// Random edits with fixed seeds: the saved directory is clean for `tessarin-cats check`, and
// both the editor's loaders and a new window read back what was shown.
TEST_F(Dict, RandomEditsSaveWhatIsShown) {
  for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    QDir(QString::fromStdString(dir_)).removeRecursively();
    QDir().mkpath(QString::fromStdString(dir_));
    Write(kThreeCategories);
    Open();
    std::mt19937 rng(seed);
    auto pick = [&](int n) {
      return n <= 0 ? -1 : std::uniform_int_distribution<int>(0, n - 1)(rng);
    };
    const char* syllables[] = {"ka", "lo", "mi", "ne", " ", "-", "é", "ru", "sa", "Ü"};
    auto text = [&](int parts) {
      std::string s;
      for (int i = 0; i < parts; ++i) s += syllables[pick(10)];
      return QString::fromStdString(s);
    };
    for (int i = 0; i < 120; ++i) {
      const int cats = static_cast<int>(w_->Cats().size());
      if (cats > 0) w_->catList->setCurrentRow(pick(w_->catList->count()));
      if (w_->wordList->count() > 0) w_->wordList->setCurrentRow(pick(w_->wordList->count()));
      switch (pick(10)) {
        case 0:
          w_->nameEdit->setText(text(1 + pick(6)));
          w_->AddCategory();
          break;
        case 1:
          w_->nameEdit->setText(text(1 + pick(6)));
          w_->RenameCategory();
          break;
        case 2:
          if (pick(4) == 0) w_->DeleteCategory();
          break;
        case 3:
          w_->MoveCategory(pick(2) * 2 - 1);
          break;
        case 4:
          w_->wordEdit->setText(text(1 + pick(8)));
          w_->AddWord();
          break;
        case 5:
          w_->PasteWords(text(2) + "," + text(3) + "\n" + text(1));
          break;
        case 6:
          w_->PasteWords(text(2) + "," + text(3));
          break;
        case 7:
          w_->EditWord(w_->wordList->currentRow(), text(1 + pick(5)));
          break;
        case 8:
          w_->DeleteWord();
          break;
        case 9:
          if (w_->Undo().canUndo() && pick(2) == 0) w_->Undo().undo();
          else w_->MoveWord(1);
          break;
      }
    }
    EXPECT_GT(w_->Undo().count(), 30) << "the sequence made edits";
    // Categories left without words get one, so that the directory can be saved.
    for (size_t i = 0; i < w_->Cats().size(); ++i)
      if (w_->Cats()[i].words.empty()) {
        w_->SelectCategory(static_cast<int>(i));
        ASSERT_TRUE(w_->PasteWords("filler"));
      }
    ASSERT_TRUE(w_->Save()) << (asked_.empty() ? "" : asked_.back());
    const Cats shown = Contents(w_->Cats());

    QProcess check;
    check.start(TESSARIN_CATS_TOOL, {"check", QString::fromStdString(dir_)});
    ASSERT_TRUE(FinishOrKill(check));
    EXPECT_NE(check.readAllStandardOutput().toStdString().find(", no problems\n"),
              std::string::npos);
    EXPECT_EQ(check.exitCode(), 0);
    EXPECT_EQ(Loaded(dir_), shown);
    DictWindow again;
    ASSERT_TRUE(again.OpenDirectory(QString::fromStdString(dir_)));
    EXPECT_EQ(Contents(again.Cats()), shown);
  }
}

// Old 8-bit files are read as Windows-1252; before they are saved as UTF-8, what would pass a
// byte limit or move to a new file is reported.
TEST_F(Dict, EightBitFilesAreReadAsWindows1252AndReportedBeforeSaving) {
  Write({{"CATEGORY.NDX", "CAF\xC9S|FR\xDCHST\xDC|"},
         {"CAF\xC9S.CAT", "CAF\xC9S|caf\xE9|cr\xE8me br\xFBl\xE9\x65|\x93quoted\x94|"},
         {"FR\xDCHST\xDC.CAT", "FR\xDCHST\xDC\x43K|" + std::string(32, '\xE4') + "|ok|"},
         {"WORD.NDX", ""}});
  Open();
  ASSERT_EQ(w_->Cats().size(), 2u);
  EXPECT_EQ(w_->Cats()[0].name, "CAFÉS");
  EXPECT_EQ(w_->Cats()[0].words,
            (std::vector<std::string>{"café", "crème brûlée", "\u201Cquoted\u201D"}));
  EXPECT_EQ(w_->catList->item(1)->text(), QString::fromUtf8("FRÜHSTÜCK"));
  EXPECT_TRUE(w_->notice->text().contains("read as Windows-1252"));

  // The 32 bytes of "ä" are 64 in UTF-8: nothing is saved until it is mended.
  answers_ = {QMessageBox::Ok};
  EXPECT_FALSE(w_->Save());
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_NE(asked_[0].find("A word holds at most 32 bytes; this one has 64."), std::string::npos);
  EXPECT_EQ(w_->CurrentCategory(), 1) << "the category at fault is shown";
  w_->wordList->setCurrentRow(0);
  w_->DeleteWord();
  // The names now lead to other files (É and Ü are two bytes in UTF-8): said, then saved.
  answers_ = {QMessageBox::Save};
  asked_.clear();
  ASSERT_TRUE(w_->Save());
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_NE(asked_[0].find("CAFÉS: CAFÉS.CAT (an 8-bit name) becomes CAFÉS.CAT"), std::string::npos)
      << asked_[0];
  EXPECT_NE(asked_[0].find("FRÜHSTÜCK: FRÜHSTÜ.CAT (an 8-bit name) becomes FRÜHST.CAT"),
            std::string::npos);
  EXPECT_EQ(Loaded(dir_), (Cats{{"CAFÉS", {"café", "crème brûlée", "\u201Cquoted\u201D"}},
                                {"FRÜHSTÜCK", {"ok"}}}));
  EXPECT_NE(::access((dir_ + "/CAF\xC9S.CAT").c_str(), F_OK), 0) << "the old file is gone";
}

// Two windows, one directory: a save refuses when the directory changed on disk since it was
// opened (another window's save, an edit of a file in place), keeps the edits, and offers to
// reload; its own save is no change.
TEST_F(Dict, ADirectoryChangedOnDiskIsNotOverwrittenAndCanBeReloaded) {
  Write(kThreeCategories);
  Open();
  w_->catList->setCurrentRow(0);
  w_->PasteWords("fig");

  DictWindow other;
  other.hooks.ask = w_->hooks.ask;
  ASSERT_TRUE(other.OpenDirectory(QString::fromStdString(dir_)));
  other.catList->setCurrentRow(1);
  other.PasteWords("ash");
  ASSERT_TRUE(other.Save());
  const Cats theirs = Loaded(dir_);

  answers_ = {QMessageBox::No};
  EXPECT_FALSE(w_->Save());
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_NE(asked_[0].find("was changed on disk since it was opened"), std::string::npos)
      << asked_[0];
  EXPECT_NE(asked_[0].find("Nothing was saved; your edits are kept"), std::string::npos)
      << asked_[0];
  EXPECT_EQ(Loaded(dir_), theirs);
  EXPECT_TRUE(w_->isWindowModified());
  EXPECT_EQ(w_->Cats()[0].words.back(), "fig");

  // An edit in place is a change too; Yes reloads what the directory holds now.
  Write({{"FRUIT.CAT", "FRUIT|apple|"}});
  answers_ = {QMessageBox::Yes};
  EXPECT_FALSE(w_->Save());
  EXPECT_FALSE(w_->isWindowModified());
  EXPECT_EQ(w_->Cats()[0].words, (std::vector<std::string>{"apple"}));
  EXPECT_EQ(w_->Cats()[1].words.back(), "ash");

  // Its own saves are no change by another program.
  w_->catList->setCurrentRow(0);
  w_->PasteWords("date");
  EXPECT_TRUE(w_->Save());
  w_->PasteWords("kiwi");
  EXPECT_TRUE(w_->Save());
  EXPECT_EQ(asked_.size(), 2u);
  other.Undo().setClean();
}

// Links out of the directory: the open names each one and where it points and shows none of the
// outside file's text; Save refuses and writes nothing anywhere.
TEST_F(Dict, ALinkOutOfTheDirectoryIsNamedAndRefused) {
  Write(kThreeCategories);
  const std::string notes = tmp_.path().toStdString() + "/notes.txt";
  std::ofstream(notes) << "Dear diary|secret|";
  ::unlink((dir_ + "/CATEGORY.NDX").c_str());
  ASSERT_EQ(::symlink(notes.c_str(), (dir_ + "/CATEGORY.NDX").c_str()), 0);
  Open();
  const std::string named =
      "\"CATEGORY.NDX\" is a link to \"" + notes + "\", outside the directory";
  EXPECT_NE(w_->notice->text().toStdString().find(named), std::string::npos)
      << w_->notice->text().toStdString();
  EXPECT_FALSE(w_->notice->text().contains("diary"));
  w_->nameEdit->setText("Fruit");
  ASSERT_TRUE(w_->AddCategory());
  w_->PasteWords("apple");
  answers_ = {QMessageBox::Ok};
  EXPECT_FALSE(w_->Save());
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_NE(asked_[0].find(named), std::string::npos) << asked_[0];
  EXPECT_NE(asked_[0].find("holds the categories it held before"), std::string::npos) << asked_[0];
  std::ifstream in(notes);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "Dear diary|secret|");
  EXPECT_TRUE(w_->isWindowModified());
}

// A category that cannot be read at open is kept: the notice says so, Save carries it.
TEST_F(Dict, ACategoryUnreadableAtOpenIsKept) {
  Write(kThreeCategories);
  ::unlink((dir_ + "/TREES.CAT").c_str());
  ASSERT_EQ(::mkfifo((dir_ + "/TREES.CAT").c_str(), 0644), 0);
  Open();
  EXPECT_TRUE(w_->notice->text().contains("TREES.CAT cannot be read (not a regular file)"));
  EXPECT_TRUE(w_->notice->text().contains("It is kept as it is on disk"));
  ASSERT_EQ(w_->Cats().size(), 2u);
  w_->catList->setCurrentRow(0);
  w_->PasteWords("fig");
  ASSERT_TRUE(w_->Save());
  EXPECT_EQ(Read().at("CATEGORY.NDX"), "FRUIT|TREES|SEA_BIRD|");
  EXPECT_TRUE(w_->statusBar()->currentMessage().contains("3 categories"));
  EXPECT_TRUE(w_->statusBar()->currentMessage().contains("1 of them kept as they were on disk"));
  struct stat st;
  ASSERT_EQ(::lstat((dir_ + "/TREES.CAT").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// Unsaved changes are never dropped without asking: Save, Discard, Cancel on close and open.
TEST_F(Dict, UnsavedChangesAskSaveDiscardOrCancel) {
  Write(kThreeCategories);
  Open();
  w_->catList->setCurrentRow(0);
  w_->PasteWords("fig");
  answers_ = {QMessageBox::Cancel};
  EXPECT_FALSE(w_->close());
  EXPECT_TRUE(w_->isVisible());
  answers_ = {QMessageBox::Cancel};
  EXPECT_FALSE(w_->NewDirectory());
  EXPECT_EQ(w_->Cats()[0].words.back(), "fig");
  answers_ = {QMessageBox::Save};
  EXPECT_TRUE(w_->OpenDirectory(QString::fromStdString(dir_)));
  EXPECT_EQ(Read().at("FRUIT.CAT"), "FRUIT|apple|pear|plum|fig|");
  w_->catList->setCurrentRow(0);
  w_->PasteWords("date");
  answers_ = {QMessageBox::Discard};
  EXPECT_TRUE(w_->close());
  EXPECT_EQ(Read().at("FRUIT.CAT"), "FRUIT|apple|pear|plum|fig|");
  EXPECT_EQ(asked_.size(), 4u);
}

// A new, empty directory: Save asks where; a folder that holds categories is replaced only
// when the user says so.
TEST_F(Dict, ANewDirectoryIsSavedWhereTheUserChooses) {
  ASSERT_TRUE(w_->NewDirectory());
  EXPECT_TRUE(w_->windowTitle().startsWith("Untitled"));
  w_->nameEdit->setText("COLOURS");
  ASSERT_TRUE(w_->AddCategory());
  EXPECT_EQ(QApplication::focusWidget(), w_->wordEdit) << "the words come next";
  const std::string target = tmp_.path().toStdString() + "/new/MINE";
  w_->hooks.chooseDirectory = [&](const QString&) { return QString::fromStdString(target); };
  // A category without words is no category: nothing is saved.
  answers_ = {QMessageBox::Ok};
  EXPECT_FALSE(w_->Save());
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_NE(asked_[0].find("\"COLOURS\" has no words: a category holds 1 to 23."),
            std::string::npos);
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(target)));
  ASSERT_TRUE(w_->PasteWords("red\ngreen\nblue"));
  ASSERT_TRUE(w_->Save());
  EXPECT_EQ(Read(target),
            (Files{{"CATEGORY.NDX", "COLOURS|"},
                   {"COLOURS.CAT", "COLOURS|red|green|blue|"},
                   {"WORD.NDX", "red@COLOURS.CAT|green@COLOURS.CAT|blue@COLOURS.CAT|"}}));
  EXPECT_TRUE(w_->windowTitle().startsWith(QString::fromStdString(target)));
  // A folder that holds categories already.
  Write(kThreeCategories);
  ASSERT_TRUE(w_->NewDirectory());
  w_->nameEdit->setText("X");
  w_->AddCategory();
  w_->PasteWords("y");
  w_->hooks.chooseDirectory = [&](const QString&) { return QString::fromStdString(dir_); };
  answers_ = {QMessageBox::No};
  EXPECT_FALSE(w_->Save());
  EXPECT_EQ(Read(), kThreeCategories);
  answers_ = {QMessageBox::Yes};
  ASSERT_TRUE(w_->Save());
  EXPECT_EQ(Read(), (Files{{"CATEGORY.NDX", "X|"}, {"X.CAT", "X|y|"}, {"WORD.NDX", "y@X.CAT|"}}));
}

// The text form: export and import give back the same categories; what the form cannot hold
// is said on export.
TEST_F(Dict, TextFormRoundTrip) {
  Write(kThreeCategories);
  Write({{"CATEGORY.NDX", "FRUIT|TREES|SEA_BIRD|ODD|"}, {"ODD.CAT", "ODD|a,b|c|"}});
  Open();
  const std::string file = tmp_.path().toStdString() + "/cats.txt";
  answers_ = {QMessageBox::Yes};
  ASSERT_TRUE(w_->ExportTo(QString::fromStdString(file)));
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_NE(asked_[0].find("ODD: a,b (it holds \",\")"), std::string::npos) << asked_[0];
  std::ifstream in(file, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(text,
            "FRUIT: apple, pear, plum\nTREES: oak, pear, willow\n"
            "SEA BIRDS: gull, tern, puffin\nODD: c\n");

  ASSERT_TRUE(w_->NewDirectory());
  ASSERT_TRUE(w_->ImportFrom(QString::fromStdString(file)));
  EXPECT_EQ(Contents(w_->Cats()), (Cats{{"FRUIT", {"apple", "pear", "plum"}},
                                        {"TREES", {"oak", "pear", "willow"}},
                                        {"SEA BIRDS", {"gull", "tern", "puffin"}},
                                        {"ODD", {"c"}}}));
  EXPECT_EQ(w_->Undo().count(), 1) << "an import is one step";
}

// The window lists the refused lines of an import and imports the rest only when told to.
TEST_F(Dict, AnImportWithRefusedLinesIsDoneOnlyWhenTold) {
  Write(kThreeCategories);
  Write({{"CATEGORY.NDX", "FRUIT|TREES|SEA_BIRD|ODD|"}, {"ODD.CAT", "ODD|a,b|c|"}});
  Open();
  ASSERT_EQ(w_->Cats().size(), 4u);
  const std::string mixed = tmp_.path().toStdString() + "/mixed.txt";
  std::ofstream(mixed, std::ios::binary) << "A: x\nno colon\n";
  answers_ = {QMessageBox::No};
  asked_.clear();
  EXPECT_FALSE(w_->ImportFrom(QString::fromStdString(mixed)));
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_NE(asked_[0].find("line 2: no \":\" ends a category name"), std::string::npos)
      << asked_[0];
  EXPECT_EQ(w_->Cats().size(), 4u);
  answers_ = {QMessageBox::Yes};
  EXPECT_TRUE(w_->ImportFrom(QString::fromStdString(mixed)));
  EXPECT_EQ(Contents(w_->Cats()), (Cats{{"A", {"x"}}}));
}

// Each refused line of the text form is told with its number and reason; the others are read.
TEST(DictTextForm, RefusedLinesAreToldByNumberAndReason) {
  const catstore::ImportResult r = catstore::ImportText(
      "\xEF\xBB\xBF"
      "GOOD: a, b\r\n"
      "\n"
      "no colon here\n"
      "BAD|NAME: x\n"
      "GOOD: again\n"
      "EMPTY:\n"
      "AT: a@b\n"
      "TWICE: a, a\n"
      "GAP: a, , b\n"
      "MANY: 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24\n"
      "  LAST : z:z , y  \n");
  EXPECT_EQ(Contents(r.cats), (Cats{{"GOOD", {"a", "b"}}, {"LAST", {"z:z", "y"}}}));
  const std::vector<std::pair<int, std::string>> refused = {
      {3, "no \":\" ends a category name"},
      {4, "A name cannot hold \"|\""},
      {5, "\"GOOD\" would be stored as GOOD.CAT, the file of \"GOOD\""},
      {6, "a category holds 1 to 23 words; this has none"},
      {7, "word 1: A word cannot hold \"@\""},
      {8, "\"a\" stands twice"},
      {9, "word 2: An empty word is not a word"},
      {10, "a category holds at most 23 words; this has 24"}};
  ASSERT_EQ(r.refused.size(), refused.size());
  for (size_t i = 0; i < refused.size(); ++i) {
    EXPECT_EQ(r.refused[i].line, refused[i].first);
    EXPECT_NE(r.refused[i].reason.find(refused[i].second), std::string::npos)
        << r.refused[i].reason;
  }
}

// A directory the user may not write opens read-only; Save offers the user's own copy, which
// the loaders then find in place of the shipped one.
TEST_F(Dict, AReadOnlyDirectoryIsSavedAsTheUsersOwnCopy) {
  const std::string shipped = tmp_.path().toStdString() + "/data/categories/GEN9";
  QDir().mkpath(QString::fromStdString(shipped));
  Write(kThreeCategories, shipped);
  ::chmod(shipped.c_str(), 0555);
  const std::string home = tmp_.path().toStdString() + "/home-data";
  const QByteArray oldXdg = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", QByteArray::fromStdString(home));
  w_->canWrite = [&](const QString& d) {
    return d.toStdString() != shipped;
  };  // root writes anywhere

  ASSERT_TRUE(w_->OpenDirectory(QString::fromStdString(shipped)));
  EXPECT_TRUE(w_->ReadOnly());
  EXPECT_TRUE(w_->windowTitle().contains("(read-only)"));
  EXPECT_TRUE(w_->notice->isVisible());
  EXPECT_TRUE(w_->notice->text().contains("cannot be written"));
  w_->catList->setCurrentRow(0);
  w_->PasteWords("fig");
  answers_ = {QMessageBox::Cancel};
  EXPECT_FALSE(w_->Save());
  const std::string copy = home + "/tessarin/categories/GEN9";
  EXPECT_NE(asked_[0].find(copy), std::string::npos) << asked_[0];
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(copy)));
  answers_ = {QMessageBox::Save};
  ASSERT_TRUE(w_->Save());
  EXPECT_EQ(Read(shipped), kThreeCategories);
  EXPECT_EQ(Read(copy).at("FRUIT.CAT"), "FRUIT|apple|pear|plum|fig|");
  EXPECT_EQ(w_->DirectoryPath().toStdString(), copy);
  EXPECT_FALSE(w_->ReadOnly());
  EXPECT_TRUE(w_->notice->text().contains("your own directory"));
  // The next save goes to the copy without asking; a second copy replaces the first only
  // when asked.
  w_->PasteWords("date");
  EXPECT_TRUE(w_->Save());
  EXPECT_EQ(asked_.size(), 2u);
  ASSERT_TRUE(w_->OpenDirectory(QString::fromStdString(shipped)));
  w_->catList->setCurrentRow(2);
  w_->DeleteCategory();
  answers_ = {QMessageBox::Save, QMessageBox::Yes};
  ASSERT_TRUE(w_->Save());
  EXPECT_NE(asked_.back().find("already have your own"), std::string::npos);
  EXPECT_EQ(Read(copy), (Files{{"CATEGORY.NDX", "FRUIT|TREES|"},
                               {"FRUIT.CAT", "FRUIT|apple|pear|plum|"},
                               {"TREES.CAT", "TREES|oak|pear|willow|"},
                               {"WORD.NDX",
                                "apple@FRUIT.CAT|pear@FRUIT.CAT|plum@FRUIT.CAT|"
                                "oak@TREES.CAT|pear@TREES.CAT|willow@TREES.CAT|"}}));

  // The editor's loaders, given the name, read the user's copy.
  const QString oldCwd = QDir::currentPath();
  QDir::setCurrent(tmp_.path());
  std::strcpy(Directory, "GEN9");
  LoadAllCats();
  EXPECT_STREQ(CatArray[0], "FRUIT");
  EXPECT_EQ(CatArray[2][0], '\0');
  QDir::setCurrent(oldCwd);
  ::chmod(shipped.c_str(), 0755);
  if (oldXdg.isNull()) qunsetenv("XDG_DATA_HOME");
  else qputenv("XDG_DATA_HOME", oldXdg);
}

// A shipped directory is never edited in place, even where it can be written (run from the
// source tree, or as root): it opens read-only and Save makes the user's own copy, which the
// lookup of its name then finds first. The directory is one "installed" beside the test, so
// that a fault writes into the build tree and never into the shipped data.
TEST_F(Dict, AShippedDirectoryIsReadOnlyWhateverItsPermissions) {
  const QString installed =
      QCoreApplication::applicationDirPath() + "/../" TESSARIN_INSTALL_DATA_SUBDIR "/categories";
  const std::string shipped = installed.toStdString() + "/GEN8";
  QDir().mkpath(QString::fromStdString(shipped));
  Write(kThreeCategories, shipped);
  // Its forms table: a form that no rule makes.
  const std::string forms = "oak\tp:oaks\npear\tp:pears\nplum\tp:plums\ntern\tp:ternlets\n";
  Write({{"FORMS.TXT", forms}}, shipped);
  const std::string home = tmp_.path().toStdString() + "/home-data";
  const QByteArray oldXdg = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", QByteArray::fromStdString(home));
  w_->canWrite = [](const QString&) { return true; };

  ASSERT_TRUE(w_->OpenDirectory(QString::fromStdString(shipped)));
  EXPECT_TRUE(w_->ReadOnly());
  EXPECT_TRUE(w_->windowTitle().contains("(read-only)"));
  EXPECT_TRUE(w_->notice->text().contains("shipped category directories"))
      << w_->notice->text().toStdString();
  w_->catList->setCurrentRow(0);
  w_->PasteWords("fig");
  answers_ = {QMessageBox::Save};
  ASSERT_TRUE(w_->Save());
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_NE(asked_[0].find("shipped category directory"), std::string::npos) << asked_[0];
  const std::string copy = home + "/tessarin/categories/GEN8";
  EXPECT_EQ(w_->DirectoryPath().toStdString(), copy);
  Files shippedNow = kThreeCategories;
  shippedNow["FORMS.TXT"] = forms;
  EXPECT_EQ(Read(shipped), shippedNow);
  EXPECT_EQ(Read(copy).at("FRUIT.CAT"), "FRUIT|apple|pear|plum|fig|");
  EXPECT_EQ(MapCategoryDirectory("GEN8"), copy);
  // The copy has the shipped forms table, so the word menu offers the same forms for it.
  EXPECT_EQ(Read(copy)["FORMS.TXT"], forms);
  std::vector<wordcats::Offer> offers;
  ASSERT_TRUE(wordcats::OffersFor("GEN8", "ternlets", offers));
  ASSERT_EQ(offers.size(), 1u);
  EXPECT_EQ(offers[0].name, "SEA BIRDS");
  // Saved as a copy again over a copy with a table of its own, the copy keeps its own.
  Write({{"FORMS.TXT", "gull\tp:gullies\n"}}, copy);
  ASSERT_TRUE(w_->OpenDirectory(QString::fromStdString(shipped)));
  answers_ = {QMessageBox::Save, QMessageBox::Yes};
  ASSERT_TRUE(w_->Save());
  EXPECT_EQ(Read(copy)["FORMS.TXT"], "gull\tp:gullies\n");
  // A new directory among the data's shipped ones is not made there either.
  const QString mine = QString::fromStdString(DataDirectory()) + "/categories/MINE";
  ASSERT_TRUE(w_->OpenDirectory(mine));
  EXPECT_TRUE(w_->ReadOnly());
  EXPECT_FALSE(QFileInfo::exists(mine));

  QDir(installed + "/..").removeRecursively();
  if (oldXdg.isNull()) qunsetenv("XDG_DATA_HOME");
  else qputenv("XDG_DATA_HOME", oldXdg);
}

// Reading a directory keeps what the editor's loaders offer, byte for byte, and notes in
// order what it leaves out or reads otherwise.
TEST(CategoryStoreRead, KeepsWhatTheLoadersOfferAndNotesTheRest) {
  using namespace std::string_literals;
  struct Case {
    const char* what;
    Files files;
    Cats cats;
    std::vector<std::string> notes;
  };
  const std::string words25 = [] {
    std::string s = "D|";
    for (int i = 1; i <= 25; ++i) s += "w" + std::to_string(i) + "|";
    return s;
  }();
  std::vector<std::string> first23;
  for (int i = 1; i <= 23; ++i) first23.push_back("w" + std::to_string(i));
  const Case cases[] = {
      {"index entries end at a bar or 0xFF, a NUL cuts one and an empty one ends the index",
       {{"CATEGORY.NDX",
         "A\xFF"
         "B\0x|C||D|"s},
        {"A.CAT", "A|a|"},
        {"B.CAT", "B|b|"},
        {"C.CAT", "C|c|"},
        {"D.CAT", "D|d|"}},
       {{"A", {"a"}}, {"B", {"b"}}, {"C", {"c"}}},
       {}},
      {"a name outside the directory and a final line break are left out",
       {{"CATEGORY.NDX", "A|../X|\r\n"}, {"A.CAT", "A|a|"}},
       {{"A", {"a"}}},
       {"CATEGORY.NDX names \"../X.CAT\", outside the directory; it is left out.",
        "CATEGORY.NDX ends with a line break, which the editor reads as one more category file; "
        "it is not kept."}},
      {"a missing file is left out and the rest read; a file named twice is kept once",
       {{"CATEGORY.NDX", "A|NOPE|a|B|"}, {"A.CAT", "A|a|"}, {"B.CAT", "B|b|"}},
       {{"A", {"a"}}, {"B", {"b"}}},
       {"NOPE.CAT cannot be read (No such file or directory); the editor stops at it. It is "
        "left out.",
        "CATEGORY.NDX names \"a.CAT\" twice; it is kept once."}},
      {"words end at a NUL, a 0xFF, an empty word or a missing bar; 23 are kept",
       {{"CATEGORY.NDX", "A|B|C|D|E|"},
        {"A.CAT", "A|w1|w2||w3|"},
        {"B.CAT", "B|x\xFFy|z|"},
        {"C.CAT", "C|p|q\0r|s|"s},
        {"D.CAT", words25},
        {"E.CAT", "E|p|q"}},
       {{"A", {"w1", "w2"}}, {"B", {}}, {"C", {"p"}}, {"D", first23}, {"E", {"p"}}},
       // A byte 0xFF is a separator and leaves the file UTF-8.
       {"D.CAT: 2 word(s) after the 23rd are never offered; they are not kept."}},
      {"a display name ends at a NUL or 0xFF; without a bar there are no words",
       {{"CATEGORY.NDX", "A|B|C|"}, {"A.CAT", "Ab\0c|w|"s}, {"B.CAT", "B\xFFx|w|"}, {"C.CAT", "C"}},
       {{"Ab", {"w"}}, {"B", {"w"}}, {"C", {}}},
       {}},
      {"carriage returns are dropped and a byte 0x1A ends a file",
       {{"CATEGORY.NDX",
         "A\r|B|\x1A"
         "C|"},
        {"A.CAT",
         "A\r|a\r|b|\x1A"
         "c|"},
        {"B.CAT", "B|b|"}},
       {{"A", {"a", "b"}}, {"B", {"b"}}},
       {}},
      {"a file that is not UTF-8 is read as Windows-1252",
       {{"CATEGORY.NDX", "A|"}, {"A.CAT", "CAF\xC9|caf\xE9|"}},
       {{"CAFÉ", {"café"}}},
       {"A.CAT was read as Windows-1252; it is saved as UTF-8."}},
      // The editor tells the encoding from the file's bytes as they are, those behind a 0x1A
      // too, and so shows "CAFÃ‰" where UTF-8 would read "CAFÉ".
      {"the encoding is told from every byte of the file, as the editor tells it",
       {{"CATEGORY.NDX", "A|"}, {"A.CAT", "CAF\xC3\x89|th\xC3\xA9|\x1A\xE9"}},
       {{"CAFÃ‰", {"thÃ©"}}},
       {"A.CAT was read as Windows-1252; it is saved as UTF-8."}},
      {"an index is read as far as the editor reads it, a longer category file is kept as it is",
       {{"CATEGORY.NDX", "A|C|" + std::string(catread::kIndexReadMax, '\r') + "B|"},
        {"A.CAT", "A|a|" + std::string(catread::kCatFileReadMax, 'x') + "|b|"},
        {"B.CAT", "B|b|"},
        {"C.CAT", "C|c|"}},
       {{"C", {"c"}}},
       {"CATEGORY.NDX is longer than the 262144 bytes the editor reads; the rest is never read "
        "and is not kept.",
        "A.CAT is longer than the 65536 bytes the editor reads, so it is not shown. It is kept as "
        "it is on disk, in its place in the index, and saved with the directory."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const std::string dir = tmp.path().toStdString();
    for (const auto& [name, bytes] : c.files) {
      std::ofstream out(dir + "/" + name, std::ios::binary | std::ios::trunc);
      out << bytes;
    }
    catstore::ReadResult read;
    std::string error;
    ASSERT_TRUE(catstore::ReadCategoryDirectory(dir, read, error)) << error;
    EXPECT_TRUE(read.hasIndex);
    EXPECT_EQ(Contents(read.cats), c.cats);
    EXPECT_EQ(read.notes, c.notes);
  }
}

// A file that is there but is no regular file (a FIFO here) is never read, and the reason
// says so.
TEST(CategoryStoreRead, RefusesFilesThatAreNotRegularFiles) {
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  const std::string dir = tmp.path().toStdString();
  std::ofstream(dir + "/CATEGORY.NDX", std::ios::binary) << "A|B|";
  std::ofstream(dir + "/A.CAT", std::ios::binary) << "A|a|";
  ASSERT_EQ(::mkfifo((dir + "/B.CAT").c_str(), 0644), 0);
  catstore::ReadResult read;
  std::string error;
  ASSERT_TRUE(catstore::ReadCategoryDirectory(dir, read, error)) << error;
  EXPECT_EQ(Contents(read.cats), (Cats{{"A", {"a"}}}));
  EXPECT_EQ(read.notes, (std::vector<std::string>{
                            "B.CAT cannot be read (not a regular file); the editor stops at it. "
                            "It is kept as it is on disk, in its place in the index, and saved "
                            "with the directory."}));

  ASSERT_EQ(::unlink((dir + "/CATEGORY.NDX").c_str()), 0);
  ASSERT_EQ(::mkfifo((dir + "/CATEGORY.NDX").c_str(), 0644), 0);
  EXPECT_FALSE(catstore::ReadCategoryDirectory(dir, read, error));
  EXPECT_EQ(error, dir + "/CATEGORY.NDX: not a regular file");
}

}  // namespace
