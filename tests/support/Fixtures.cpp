/*
 * Puts tests on a known footing: the program's global tables are zeroed, a fresh application and
 * window are made for each test, and category directories are written from the test's own data.
 * The two fixtures meet in the global Directory, which AppFixture::SetUp clears, so
 * CategoryDir::Use must be called after it for the path to last.
 */
#include "tests/support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QWidget>

#include <cstring>

#include "categories/Loaders.h"
#include "state/ProgramState.h"

void ZeroProgramState() {
  std::memset(SwapWord, 0, sizeof SwapWord);
  std::memset(SwapCat, 0, sizeof SwapCat);
  Replace = 0;
  DoubleSpace = 0;
  std::memset(Directory, 0, sizeof Directory);
  std::memset(CatArray, 0, sizeof CatArray);
  std::memset(SentArray, 0, sizeof SentArray);
  std::memset(WordsSelectedInd, 0, sizeof WordsSelectedInd);
  std::memset(CatsSelectedPerWord, 0, sizeof CatsSelectedPerWord);
}

void AppFixture::SetUp() {
  ZeroProgramState();
  app_ = std::make_unique<TTestApp>("Tessarin", nullptr, nullptr, "", SW_SHOWNORMAL);
  app_->InitInstance();
  ASSERT_EQ(app_->Status, 0);
  window_ = static_cast<TTestWindow*>(app_->MainWindow);
  ASSERT_NE(window_, nullptr);
  // The same tests once more with Word Wrap on in a narrow window: lines and positions are the
  // hard lines whatever the rows on screen.
  if (!qEnvironmentVariableIsEmpty("TESSARIN_TEST_WORD_WRAP")) {
    window_->Command(CM_EDITWORDWRAP);
    ASSERT_TRUE(window_->WordWrap());
    window_->Widget()->resize(160, window_->Widget()->height());
  }
}

// Also runs after a SetUp that stopped at a failed assertion, hence the null test on window_.
void AppFixture::TearDown() {
  // Leaving the test must not ask to save.
  if (window_ != nullptr) window_->Editor->ClearModify();
  app_.reset();
  window_ = nullptr;
}

void AppFixture::SetText(const std::string& text) {
  Editor().SetText(text.c_str());
  Editor().ClearModify();
}

std::string AppFixture::Text() {
  const int len = Editor().GetTextLen();
  // Room for four bytes per counted position plus the terminating zero: a length of 3 gives 13
  // bytes. The return through c_str() drops the unused tail.
  std::string buf(static_cast<size_t>(len) * 4 + 1, '\0');
  Editor().GetText(buf.data(), static_cast<int>(buf.size()));
  return std::string(buf.c_str());
}

std::pair<int, int> AppFixture::Selection() {
  int start = 0;
  int end = 0;
  Editor().GetSelection(start, end);
  return {start, end};
}

CategoryDir::CategoryDir() { EXPECT_TRUE(dir_.isValid()); }

std::string CategoryDir::Path() const { return dir_.path().toStdString(); }

void CategoryDir::File(const std::string& name, const std::string& bytes) const {
  QFile f(dir_.filePath(QString::fromStdString(name)));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(f.write(bytes.data(), static_cast<qint64>(bytes.size())),
            static_cast<qint64>(bytes.size()));
}

std::string CategoryBaseName(const std::string& displayName) {
  std::vector<char> name(displayName.begin(), displayName.end());
  name.push_back('\0');
  ShortenCatName(name.data());
  return name.data();
}

void CategoryDir::Categories(
    const std::vector<std::pair<std::string, std::vector<std::string>>>& cats) const {
  std::string index;
  std::string words;
  for (const auto& [display, list] : cats) {
    const std::string base = CategoryBaseName(display);
    index += base + "|";
    std::string file = display + "|";
    for (const std::string& w : list) {
      file += w + "|";
      words += w + "@" + base + ".CAT|";
    }
    File(base + ".CAT", file);
  }
  File("CATEGORY.NDX", index);
  File("WORD.NDX", words);
}

void CategoryDir::Use() const {
  const std::string p = Path();
  // Strictly less, so that the terminating zero fits too.
  ASSERT_LT(p.size(), sizeof Directory);
  std::strcpy(Directory, p.c_str());
}
