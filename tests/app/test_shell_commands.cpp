// The shell's own commands: the five Help documents are shown in the program's own help
// window; Edit Categories starts the category editor without waiting and tells in a box when
// it could not be started; About shows a box that leaves the main window usable.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QDialog>
#include <QImage>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>

#include <cstdlib>
#include <optional>

#include "platform/HelpWindow.h"
#include "platform/core/Paths.h"
#include "platform/Windows.h"
#include "resources/Ids.h"
#include "tests/app/ShellSupport.h"

namespace {

// Sets (or unsets, for nullptr) an environment variable for the test's duration.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~EnvVar() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

using ShellCommands = AppFixture;

struct HelpCase {
  int command;
  const char* document;
};

const HelpCase kHelp[] = {
    {CM_READ_ME, "tsreadme"}, {CM_GETSTARTED, "tsstart"}, {CM_GENERAL, "tsgenerl"},
    {CM_THEORY, "tstheory"},  {CM_ORDER, "tsorder"},
};

std::string HelpPage(const char* document) {
  return QFileInfo(QString::fromStdString(DataDirectory() + "/help/" + document + ".html"))
      .absoluteFilePath()
      .toStdString();
}

std::string Shown() {
  return HelpBrowser() == nullptr ? std::string()
                                  : HelpBrowser()->source().toLocalFile().toStdString();
}

// Each Help command shows its shipped page in the program's own help window; no program is
// started, so help works where the document opener is missing or fails (TESSARIN_WRITE names
// one that fails here).
TEST_F(ShellCommands, HelpShowsItsDocumentInTheHelpWindow) {
  const EnvVar write("TESSARIN_WRITE", "false");
  for (const HelpCase& h : kHelp) {
    SCOPED_TRACE(h.document);
    Window().Command(h.command);
    EXPECT_EQ(Shown(), HelpPage(h.document));
    ASSERT_NE(HelpBrowser(), nullptr);
    QWidget* help = HelpBrowser()->window();
    EXPECT_TRUE(help->isVisible());
    EXPECT_NE(help, Window().Widget());
    EXPECT_EQ(help->windowTitle(), HelpBrowser()->documentTitle());
    EXPECT_FALSE(HelpBrowser()->toPlainText().isEmpty());
  }
  EXPECT_TRUE(testhooks::ProgramStarts().empty());
  EXPECT_TRUE(Boxes().empty());
}

// A file of a help document's name in the current folder is not the help document.
TEST_F(ShellCommands, HelpNeverShowsASameNamedFileOfTheCurrentFolder) {
  TempFiles here;
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(here.Path(""))));
  for (const HelpCase& h : kHelp) {
    here.Write(std::string(h.document) + ".wri", "not the help");
    here.Write(std::string(h.document) + ".html", "not the help");
  }
  for (const HelpCase& h : kHelp) {
    Window().Command(h.command);
    EXPECT_EQ(Shown(), HelpPage(h.document));
  }
  QDir::setCurrent(previous);
}

// The help window works as a browser from the keyboard: Tab to a link, Enter follows it,
// Alt+Left goes back and Alt+Right forward; a page's pictures and its style sheet are loaded.
TEST_F(ShellCommands, TheHelpWindowFollowsLinksGoesBackAndShowsPictures) {
  Window().Command(CM_READ_ME);
  QTextBrowser* browser = HelpBrowser();
  ASSERT_NE(browser, nullptr);
  QWidget* help = browser->window();
  QApplication::setActiveWindow(help);
  browser->setFocus();
  // The first link is the page itself ("Read Me"), the second "Getting Started".
  QTest::keyClick(browser, Qt::Key_Tab);
  QTest::keyClick(browser, Qt::Key_Tab);
  QTest::keyClick(browser, Qt::Key_Return);
  EXPECT_EQ(Shown(), HelpPage("tsstart"));
  QTest::keyClick(browser, Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(Shown(), HelpPage("tsreadme"));
  QTest::keyClick(browser, Qt::Key_Right, Qt::AltModifier);
  EXPECT_EQ(Shown(), HelpPage("tsstart"));

  Window().Command(CM_GENERAL);
  EXPECT_EQ(HelpBrowser(), browser) << "one help window for the program";
  EXPECT_NE(browser->toHtml().indexOf("wordmenu.png"), -1);
  const QVariant picture =
      browser->loadResource(QTextDocument::ImageResource, QUrl("wordmenu.png"));
  EXPECT_FALSE(QImage::fromData(picture.toByteArray()).isNull()) << "wordmenu.png is not found";
  const QVariant css = browser->loadResource(QTextDocument::StyleSheetResource, QUrl("help.css"));
  EXPECT_FALSE(css.toByteArray().isEmpty());
  QTest::keyClick(browser, Qt::Key_Escape);
  EXPECT_FALSE(help->isVisible());
}

// The picture of a help page as shown: its format's width and the picture painted.
struct ShownPicture {
  qreal width = 0, height = 0;
  QImage image;
  QTextBlock block;
};

ShownPicture PictureOfPage(QTextBrowser* browser) {
  for (QTextBlock b = browser->document()->begin(); b.isValid(); b = b.next())
    for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (!format.isImageFormat()) continue;
      const QTextImageFormat image = format.toImageFormat();
      const QVariant data =
          browser->document()->resource(QTextDocument::ImageResource, QUrl(image.name()));
      ShownPicture shown{image.width(), image.height(), data.value<QImage>(), b};
      if (shown.image.isNull()) shown.image = QImage::fromData(data.toByteArray());
      return shown;
    }
  return {};
}

// A help page's picture is never wider than the window: no horizontal scroll bar at the
// window's first size or a narrow one, the picture scaled down smoothly with the proportions
// kept; where there is room it is its own size again, pixel for pixel. No blank is left below.
TEST_F(ShellCommands, HelpPicturesFitTheWindowsWidth) {
  Window().Command(CM_GENERAL);
  QTextBrowser* browser = HelpBrowser();
  ASSERT_NE(browser, nullptr);
  QWidget* help = browser->window();
  const int first = help->width();
  enum Size { kAny, kSmaller, kOwn };  // the picture's size: its own is 680 x 500
  const struct {
    int width;
    Size size;
  } sizes[] = {{first, kAny}, {420, kSmaller}, {1200, kOwn}, {first, kAny}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(s.width);
    help->resize(s.width, help->height());
    QCoreApplication::processEvents();
    EXPECT_EQ(browser->horizontalScrollBar()->maximum(), 0);
    const ShownPicture shown = PictureOfPage(browser);
    ASSERT_FALSE(shown.image.isNull());
    EXPECT_LE(shown.width, browser->viewport()->width());
    // What follows comes right below it: no blank of the page's line spacing.
    const QAbstractTextDocumentLayout* layout = browser->document()->documentLayout();
    const qreal bottom = layout->blockBoundingRect(shown.block).top() + shown.height;
    EXPECT_LT(layout->blockBoundingRect(shown.block.next()).top() - bottom, 40);
    if (s.size == kOwn || (s.size == kAny && shown.width == 680)) {
      EXPECT_EQ(shown.width, 680);
      EXPECT_EQ(shown.image.size(), QSize(680, 500));
    } else {
      EXPECT_LT(shown.width, 680);
      // Made for the screen's pixels, not stretched by the painting.
      EXPECT_EQ(shown.image.width(), qRound(shown.width * browser->devicePixelRatioF()));
      EXPECT_NEAR(shown.image.height() * 680.0 / shown.image.width(), 500, 2);
    }
  }
}

TEST_F(ShellCommands, EditCategoriesStartsTheCategoryEditor) {
  {
    const EnvVar dict("TESSARIN_DICT", nullptr);
    Window().Command(CM_EDITWDS);
  }
  {
    const EnvVar dict("TESSARIN_DICT", "/usr/local/bin/my-dict");
    Window().Command(CM_EDITWDS);
  }
  ASSERT_EQ(testhooks::ProgramStarts().size(), 2u);
  EXPECT_EQ(testhooks::ProgramStarts()[0].program, "tessarin-dict");
  // The directory the editor reads now, as the loaders find it: here the shipped GEN1.
  EXPECT_EQ(testhooks::ProgramStarts()[0].args,
            std::vector<std::string>{DataDirectory() + "/categories/GEN1"});
  EXPECT_EQ(testhooks::ProgramStarts()[1].program, "/usr/local/bin/my-dict");
  EXPECT_TRUE(Boxes().empty());
}

// A start that fails is told, one box per command, naming the program and the reason; the text
// is left as it was.
TEST_F(ShellCommands, FailedStartIsReportedAndChangesNothing) {
  const EnvVar dict("TESSARIN_DICT", nullptr);
  testhooks::SetProgramStartResult(false, "it is busy");
  SetText("some text");
  Select(2, 4);
  Window().Command(CM_EDITWDS);
  EXPECT_EQ(testhooks::ProgramStarts().size(), 1u);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "Could not start tessarin-dict: it is busy.");
  for (const testhooks::MessageBoxCall& box : Boxes()) {
    EXPECT_EQ(box.owner, &Window());
    EXPECT_EQ(box.caption, "Tessarin");
    EXPECT_EQ(box.style, MB_OK | MB_ICONEXCLAMATION);
  }
  EXPECT_EQ(Text(), "some text");
  EXPECT_EQ(Selection(), std::make_pair(2, 4));
  EXPECT_FALSE(Editor().IsModified());
}

// Really started: a category editor that does not exist is named in the box with the
// system's reason; help needs no word processor at all.
TEST_F(ShellCommands, MissingCategoryEditorIsReportedAndHelpNeedsNoWordProcessor) {
  const EnvVar write("TESSARIN_WRITE", "/nonexistent/word-processor");
  const EnvVar dict("TESSARIN_DICT", "tessarin-dict-not-installed");
  testhooks::SetStartProgramsForReal(true);
  Window().Command(CM_READ_ME);
  EXPECT_EQ(Shown(), HelpPage("tsreadme"));
  Window().Command(CM_EDITWDS);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text,
            "Could not start tessarin-dict-not-installed: no program of that name was found in "
            "the search path (PATH).");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ShellCommands, AboutNamesTheProgramAndItsVersion) {
  Window().Command(CM_ABOUT);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].owner, nullptr);
  EXPECT_NE(Boxes()[0].text.find("Tessarin"), std::string::npos);
  EXPECT_NE(Boxes()[0].text.find(TESSARIN_VERSION), std::string::npos);
  EXPECT_EQ(Boxes()[0].style & 0x0F, MB_OK);
}

// The real box: it has no owner and no modality, so the text can be edited while it is open.
TEST_F(ShellCommands, AboutLeavesTheMainWindowUsable) {
  testhooks::SetTestMode(false);
  SetText("");
  Window().Command(CM_ABOUT);
  QDialog* about = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QDialog*>(w); box != nullptr && box->isVisible()) about = box;
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->parentWidget(), nullptr);
  EXPECT_EQ(about->windowModality(), Qt::NonModal);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_NE(about->property("messageText").toString().indexOf(QStringLiteral(TESSARIN_VERSION)),
            -1);

  FocusEditor(Window());
  QTest::keyClicks(Editor().Widget(), "still typing");
  EXPECT_EQ(Text(), "still typing");
  PressOnEditor(Window(), Qt::Key_Delete, Qt::ControlModifier);  // a command still runs
  EXPECT_EQ(Text(), "");
  EXPECT_TRUE(about->isVisible());

  about->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  testhooks::SetTestMode(true);
}

}  // namespace
