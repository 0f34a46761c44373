// What the editor remembers from one run to the next (the window's place, Word Wrap, Show
// Category Words, the recent files), the Recent Files menu, and opening a dropped file. Each
// test has a configuration folder of its own ($XDG_CONFIG_HOME, set by the test main).
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScreen>
#include <QUrl>

#include <cstring>

#include "platform/Settings.h"
#include "resources/Ids.h"
#include "tests/app/ShellSupport.h"
#include "window/TestWindow.h"

namespace {

using RecentFiles = AppFixture;

// The program's own lines of standard error (Qt may add lines of its own).
std::vector<std::string> OwnLines(const std::string& err) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < err.size()) {
    const size_t end = err.find('\n', at);
    const std::string line =
        err.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (line.rfind("tessarin:", 0) == 0) lines.push_back(line);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return lines;
}

QMenu* RecentMenu(TTestWindow& window) {
  QAction* a = FindAction(window, "&File", "Recent &Files");
  return a != nullptr ? a->menu() : nullptr;
}

// The entries as shown, each with its tooltip.
std::vector<std::pair<std::string, std::string>> Entries(TTestWindow& window) {
  std::vector<std::pair<std::string, std::string>> entries;
  for (QAction* a : RecentMenu(window)->actions())
    entries.emplace_back(a->text().toStdString(), a->toolTip().toStdString());
  return entries;
}

void Open(const std::string& path) {
  testhooks::QueueFileDialogAnswer(path);
  FindAction(*static_cast<TTestWindow*>(GetApplicationObject()->MainWindow), "&File", "&Open...")
      ->trigger();
}

TEST_F(RecentFiles, TheLastEightOpenedOrSavedLatestFirstWithTheirPaths) {
  ASSERT_NE(RecentMenu(Window()), nullptr);
  EXPECT_FALSE(RecentMenu(Window())->isEnabled());
  TempFiles files;
  for (int i = 1; i <= 9; ++i) files.Write("f" + std::to_string(i) + ".txt", "text\n");
  for (int i = 1; i <= 9; ++i) Open(files.Path("f" + std::to_string(i) + ".txt"));
  EXPECT_TRUE(RecentMenu(Window())->isEnabled());
  auto entries = Entries(Window());
  ASSERT_EQ(entries.size(), 8u);
  EXPECT_EQ(entries[0], std::make_pair(std::string("&1 f9.txt"), files.Path("f9.txt")));
  EXPECT_EQ(entries[7], std::make_pair(std::string("&8 f2.txt"), files.Path("f2.txt")));
  // Saved under a new name: first. Opened again: first, and only once.
  testhooks::QueueFileDialogAnswer(files.Path("new & old.txt"));
  FindAction(Window(), "&File", "Save &As...")->trigger();
  Open(files.Path("f5.txt"));
  entries = Entries(Window());
  ASSERT_EQ(entries.size(), 8u);
  EXPECT_EQ(entries[0].second, files.Path("f5.txt"));
  EXPECT_EQ(entries[1],
            std::make_pair(std::string("&2 new && old.txt"), files.Path("new & old.txt")));
  EXPECT_EQ(entries[2].second, files.Path("f9.txt"));
  // Choosing an entry opens its file.
  RecentMenu(Window())->actions()[2]->trigger();
  EXPECT_STREQ(Window().GetFileName(), files.Path("f9.txt").c_str());
  EXPECT_EQ(Entries(Window())[0].second, files.Path("f9.txt"));
}

TEST_F(RecentFiles, AFileThatIsGoneIsTakenOffWithAMessage) {
  TempFiles files;
  files.Write("kept.txt", "kept\n");
  files.Write("gone.txt", "gone\n");
  Open(files.Path("gone.txt"));
  Open(files.Path("kept.txt"));
  QFile::remove(QString::fromStdString(files.Path("gone.txt")));
  testhooks::ClearMessageBoxes();
  RecentMenu(Window())->actions()[1]->trigger();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "\"" + files.Path("gone.txt") +
                                 "\" is no longer there; it is taken off the recent files.");
  EXPECT_EQ(Text(), "kept\r\n");
  EXPECT_STREQ(Window().GetFileName(), files.Path("kept.txt").c_str());
  ASSERT_EQ(Entries(Window()).size(), 1u);
  EXPECT_EQ(Entries(Window())[0].second, files.Path("kept.txt"));
}

// An unsaved text is asked about first, as File Open asks; Cancel keeps it.
TEST_F(RecentFiles, AnUnsavedTextIsAskedAboutFirst) {
  TempFiles files;
  files.Write("a.txt", "a\n");
  Open(files.Path("a.txt"));
  SetText("draft");
  Editor().SetModify();
  testhooks::ClearMessageBoxes();
  RecentMenu(Window())->actions()[0]->trigger();  // the default answer is Cancel
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].caption, "File Changed");
  EXPECT_EQ(Text(), "draft");
}

// A file dropped on the window opens through File Open's way: the question first.
class Drop : public AppFixture {
 protected:
  void DropOn(QWidget* target, const std::vector<QUrl>& urls) {
    QMimeData mime;
    mime.setUrls(QList<QUrl>(urls.begin(), urls.end()));
    const QPoint at(10, 10);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    entered_ = enter.isAccepted();
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
  }
  QWidget* Viewport() { return static_cast<QPlainTextEdit*>(Editor().Widget())->viewport(); }
  bool entered_ = false;
};

TEST_F(Drop, OpensTheFileAfterTheQuestion) {
  TempFiles files;
  const std::string path = files.Write("dropped.txt", "dropped text\n");
  SetText("mine");
  Editor().SetModify();
  DropOn(Viewport(), {QUrl::fromLocalFile(QString::fromStdString(path))});
  EXPECT_TRUE(entered_);
  ASSERT_EQ(Boxes().size(), 1u);  // Cancel, the default answer
  EXPECT_EQ(Boxes()[0].text, "Untitled file has changed.  Save?");
  EXPECT_EQ(Text(), "mine");
  testhooks::QueueMessageBoxAnswer(IDNO);
  DropOn(Viewport(), {QUrl::fromLocalFile(QString::fromStdString(path))});
  EXPECT_EQ(Text(), "dropped text\r\n");
  EXPECT_STREQ(Window().GetFileName(), path.c_str());
  EXPECT_EQ(Window().RecentFiles().front(), path);
  // On the window's frame (the status line, the menu bar's free end) as well.
  const std::string other = files.Write("other.txt", "other\n");
  DropOn(Window().Widget(), {QUrl(QStringLiteral("https://example.invalid/x")),
                             QUrl::fromLocalFile(QString::fromStdString(other))});
  EXPECT_EQ(Text(), "other\r\n");
}

// A file that cannot be read is told as File Open tells it; the text stays.
TEST_F(Drop, AFolderIsToldAsFileOpenTellsIt) {
  TempFiles files;
  SetText("mine");
  DropOn(Viewport(), {QUrl::fromLocalFile(QString::fromStdString(files.Path("")))});
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(Boxes()[0].text.find("Unable to read file"), std::string::npos);
  EXPECT_EQ(Text(), "mine");
}

// Runs of the program one after the other, each with its own application object.
class Remembered : public testing::Test {
 protected:
  void Start() {
    std::memset(Directory, 0, sizeof Directory);
    app_ = std::make_unique<TTestApp>("Tessarin", nullptr, nullptr, "", SW_SHOWNORMAL);
    app_->InitInstance();
    ASSERT_EQ(app_->Status, 0);
    window_ = static_cast<TTestWindow*>(app_->MainWindow);
  }
  // As the user ends a run: Exit.
  void Stop() {
    window_->Editor->ClearModify();
    FindAction(*window_, "&File", "E&xit")->trigger();
    app_.reset();
    window_ = nullptr;
  }
  void TearDown() override {
    if (window_ != nullptr) window_->Editor->ClearModify();
    app_.reset();
  }
  QWidget* Frame() { return window_->Widget(); }
  bool Checked(const char* popup, const char* item) {
    return FindAction(*window_, popup, item)->isChecked();
  }
  static QRect Screen() { return QGuiApplication::primaryScreen()->availableGeometry(); }
  static void WriteSettings(const QByteArray& bytes) {
    const QString path = QString::fromStdString(SettingsPath());
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }

  std::unique_ptr<TTestApp> app_;
  TTestWindow* window_ = nullptr;
};

TEST_F(Remembered, TheFirstStartOpensAtTwoThirdsOfTheScreenCentred) {
  Start();
  const QRect r = Frame()->geometry();
  EXPECT_GE(r.width(), Screen().width() * 2 / 3 - 1);
  EXPECT_GE(r.height(), Screen().height() * 2 / 3 - 1);
  EXPECT_TRUE(Screen().contains(r))
      << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
  EXPECT_LE(std::abs(r.center().x() - Screen().center().x()), 1);
  EXPECT_LE(std::abs(r.center().y() - Screen().center().y()), 1);
  EXPECT_FALSE(Checked("&Edit", "&Word Wrap"));
  EXPECT_FALSE(Checked("&Create", "Show Category &Words"));
}

// The additions come back; the program state starts as every run starts it.
TEST_F(Remembered, TheAdditionsComeBackAndTheProgramStateStartsAnew) {
  TempFiles files;
  const std::string path = files.Write("story.txt", "story\n");
  Start();
  const QRect place(Screen().x() + 30, Screen().y() + 40, 500, 350);
  Frame()->setGeometry(place);
  FindAction(*window_, "&Edit", "&Word Wrap")->trigger();
  FindAction(*window_, "&Create", "Show Category &Words")->trigger();
  FindAction(*window_, "&Create", "&Replace by Category")->trigger();
  std::strcpy(Directory, "BIZ");
  DoubleSpace = 1;
  window_->ReplaceWith(path.c_str());
  Stop();

  DoubleSpace = 0;  // what a new process starts with
  Start();
  EXPECT_EQ(Frame()->geometry(), place);
  EXPECT_TRUE(Checked("&Edit", "&Word Wrap"));
  EXPECT_TRUE(window_->WordWrap());
  EXPECT_TRUE(Checked("&Create", "Show Category &Words"));
  EXPECT_EQ(window_->ShowCatWords, 1);
  EXPECT_EQ(window_->RecentFiles(), std::vector<std::string>{path});
  EXPECT_FALSE(Checked("&Create", "&Replace by Category"));
  EXPECT_EQ(window_->ReplaceByCat, 0);
  EXPECT_STREQ(Directory, "GEN1");
  EXPECT_EQ(DoubleSpace, 0);
  EXPECT_STREQ(window_->GetFileName(), "");  // no file opens by itself

  // Turned off again, they stay off.
  FindAction(*window_, "&Edit", "&Word Wrap")->trigger();
  FindAction(*window_, "&Create", "Show Category &Words")->trigger();
  Frame()->showMaximized();
  Stop();
  Start();
  EXPECT_FALSE(Checked("&Edit", "&Word Wrap"));
  EXPECT_FALSE(Checked("&Create", "Show Category &Words"));
  EXPECT_TRUE(Frame()->windowState() & Qt::WindowMaximized);
}

TEST_F(Remembered, APlaceNoScreenShowsIsMovedOntoTheScreen) {
  const struct {
    const char* name;
    int x, y;
  } cases[] = {{"far right and down", 5000, 4000}, {"far left and up", -3000, -2000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteSettings("[Window]\nx=" + QByteArray::number(c.x) + "\ny=" + QByteArray::number(c.y) +
                  "\nwidth=400\nheight=300\n");
    Start();
    const QRect r = Frame()->geometry();
    EXPECT_TRUE(Screen().contains(r)) << r.x() << "," << r.y();
    EXPECT_EQ(r.size(), QSize(400, 300));
    TearDown();
    window_ = nullptr;
  }
}

// A settings file the program cannot use is passed over with one line on standard error; the
// program starts with the defaults and does not overwrite it.
TEST_F(Remembered, ABrokenOrUnwritableFileIsIgnoredWithOneLine) {
  const struct {
    const char* name;
    QByteArray bytes;  // the settings file; empty: a folder stands in its place
    bool told;         // a line on standard error
  } cases[] = {
      {"a folder in its place", "", true},
      {"a section that is never closed", "[Window\nx=1\n", true},
      {"values of the wrong kind",
       "[Window]\nx=left\ny=\nwidth=-5\nheight=huge\n[General]\nWordWrap=maybe\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = QString::fromStdString(SettingsPath());
    QDir(QFileInfo(path).path()).removeRecursively();
    if (c.bytes.isEmpty()) QDir().mkpath(path);
    else WriteSettings(c.bytes);
    ForgetSettingsWarnings();
    testing::internal::CaptureStderr();
    Start();
    EXPECT_FALSE(Checked("&Edit", "&Word Wrap"));
    FindAction(*window_, "&Edit", "&Word Wrap")->trigger();
    EXPECT_TRUE(window_->WordWrap());  // the switch works all the same
    Stop();
    const std::string err = testing::internal::GetCapturedStderr();
    const std::vector<std::string> lines = OwnLines(err);
    if (c.told) {
      ASSERT_EQ(lines.size(), 1u) << err;
      EXPECT_NE(lines[0].find(path.toStdString()), std::string::npos) << err;
      if (!c.bytes.isEmpty()) {  // left for the user to mend
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.bytes);
      }
    } else {
      EXPECT_TRUE(lines.empty()) << err;  // values it cannot use are passed over: defaults
    }
  }
}

TEST_F(Remembered, AConfigurationFolderThatCannotBeWrittenIsToldOnce) {
  // The configuration home is a file: nothing can be made under it.
  TempFiles files;
  const std::string notAFolder = files.Write("config", "");
  const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(notAFolder));
  ForgetSettingsWarnings();
  testing::internal::CaptureStderr();
  Start();
  FindAction(*window_, "&Edit", "&Word Wrap")->trigger();
  FindAction(*window_, "&Create", "Show Category &Words")->trigger();
  Stop();
  const std::string err = testing::internal::GetCapturedStderr();
  qputenv("XDG_CONFIG_HOME", saved);
  const std::vector<std::string> lines = OwnLines(err);
  ASSERT_EQ(lines.size(), 1u) << err;
  EXPECT_NE(lines[0].find("cannot write its settings"), std::string::npos) << err;
}

}  // namespace
