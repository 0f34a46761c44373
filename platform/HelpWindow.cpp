#include "platform/HelpWindow.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/Application.h"
#include "platform/Window.h"
#include "platform/core/Paths.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// url, or the shipped help page it asks for when it is a local file that is not there but names
// a help document in another case or by its old name (TSSTART.HTML, tsstart.wri beside
// tsstart.html). The fragment is kept.
QUrl ShippedPage(const QUrl& url) {
  if (!url.isLocalFile()) return url;
  const QFileInfo file(url.toLocalFile());
  if (file.exists()) return url;
  const std::string base = HelpDocumentBase(file.fileName().toStdString());
  if (base.empty()) return url;
  const QString page = file.dir().filePath(QString::fromStdString(base) + ".html");
  if (!QFileInfo(page).isFile()) return url;
  QUrl shipped = QUrl::fromLocalFile(page);
  shipped.setFragment(url.fragment());
  return shipped;
}

// The help pages' browser: a link to a help document finds it whatever the case of its name,
// as the old system's links (written in capitals) did. A picture is never wider than the text
// beside it: where the window is too narrow for its own size it is shown smaller, scaled
// smoothly for the screen's pixels, so that no page needs a horizontal scroll bar; where there is
// room it is shown at its own size, pixel for pixel.
class HelpBrowserWidget : public QTextBrowser {
 public:
  explicit HelpBrowserWidget(QWidget* parent) : QTextBrowser(parent) {
    // Every way to a page (a link, Back, Forward, Contents) ends with the new source.
    connect(this, &QTextBrowser::sourceChanged, this, [this] { FitPictures(); });
  }

 protected:
  void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override {
    QTextBrowser::doSetSource(ShippedPage(name), type);
  }

  void resizeEvent(QResizeEvent* event) override {
    QTextBrowser::resizeEvent(event);
    FitPictures();
  }

 private:
  // What a picture of the page is of itself, kept in its format when first seen.
  enum Property {
    kOwnName = QTextFormat::UserProperty + 1,
    kOwnWidth,
    kOwnHeight,
  };

  // The room for a picture in block b: the text's width, less the margins around it.
  qreal RoomIn(const QTextBlock& b) const {
    const QTextDocument* doc = document();
    const QTextFrameFormat root = doc->rootFrame()->frameFormat();
    const QTextBlockFormat block = b.blockFormat();
    const qreal width = viewport()->width();
    return width - 2 * doc->documentMargin() - root.leftMargin() - root.rightMargin() -
           2 * root.padding() - 2 * root.border() - block.leftMargin() - block.rightMargin() -
           std::max<qreal>(0, block.textIndent()) - 2;
  }

  // The picture of a format by its own name, as the page loads it.
  QImage PictureOf(const QString& name) {
    const QVariant bytes = loadResource(QTextDocument::ImageResource, QUrl(name));
    if (bytes.typeId() == QMetaType::QImage) return bytes.value<QImage>();
    if (bytes.typeId() == QMetaType::QPixmap) return bytes.value<QPixmap>().toImage();
    return QImage::fromData(bytes.toByteArray());
  }

  // The format of a picture seen for the first time, with its own name and size kept in it;
  // false for a picture that cannot be read (it is left as the page has it).
  bool KeepOwnSize(QTextImageFormat& image) {
    if (image.hasProperty(kOwnName)) return true;
    const bool hasWidth = image.hasProperty(QTextFormat::ImageWidth);
    const bool hasHeight = image.hasProperty(QTextFormat::ImageHeight);
    QSizeF own(image.width(), image.height());
    if (!hasWidth || !hasHeight) {
      const QImage picture = PictureOf(image.name());
      if (picture.isNull()) return false;
      const QSizeF size = picture.deviceIndependentSize();
      if (!hasWidth && !hasHeight) own = size;
      else if (!hasHeight) own.setHeight(own.width() * size.height() / size.width());
      else own.setWidth(own.height() * size.width() / size.height());
    }
    if (own.width() <= 0 || own.height() <= 0) return false;
    image.setProperty(kOwnName, image.name());
    image.setProperty(kOwnWidth, own.width());
    image.setProperty(kOwnHeight, own.height());
    return true;
  }

  void FitPictures() {
    if (fitting_) return;
    fitting_ = true;
    QTextDocument* doc = document();
    const qreal ratio = viewport()->devicePixelRatioF();
    // Found first, changed after: a change of format splits and merges the fragments.
    struct Change {
      int from, length;
      QTextImageFormat image;
    };
    std::vector<Change> changes;
    std::vector<int> pictureBlocks;  // blocks whose lines are to be as high as their picture
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
      for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.charFormat().isImageFormat()) continue;
        // The pages' line spacing (a share of the line's height) would leave half a picture's
        // height blank below it.
        if (b.blockFormat().lineHeightType() != QTextBlockFormat::SingleHeight &&
            (pictureBlocks.empty() || pictureBlocks.back() != b.position()))
          pictureBlocks.push_back(b.position());
        QTextImageFormat image = fragment.charFormat().toImageFormat();
        if (!KeepOwnSize(image)) continue;
        const QString name = image.property(kOwnName).toString();
        const qreal ownWidth = image.doubleProperty(kOwnWidth);
        const qreal ownHeight = image.doubleProperty(kOwnHeight);
        const qreal width = std::max<qreal>(16, std::min(ownWidth, std::floor(RoomIn(b))));
        const qreal height =
            width < ownWidth ? std::round(ownHeight * width / ownWidth) : ownHeight;
        // A smaller picture is scaled here rather than by the painting, which would drop
        // pixels: each of the screen's pixels is made from the picture's own.
        const QString shown =
            width < ownWidth
                ? QStringLiteral("%1#fit-%2x%3@%4").arg(name).arg(width).arg(height).arg(ratio)
                : name;
        if (fragment.charFormat().hasProperty(kOwnName) && image.name() == shown) continue;
        if (shown != name) {
          const QImage picture = PictureOf(name);
          if (picture.isNull()) continue;
          QImage scaled = picture.scaled(qRound(width * ratio), qRound(height * ratio),
                                         Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
          scaled.setDevicePixelRatio(ratio);
          // Under the name as the page looks it up: resolved against the page's address.
          doc->addResource(QTextDocument::ImageResource, doc->baseUrl().resolved(QUrl(shown)),
                           scaled);
        }
        image.setName(shown);
        image.setWidth(width);
        image.setHeight(height);
        changes.push_back({fragment.position(), fragment.length(), image});
      }
    }
    for (const int at : pictureBlocks) {
      QTextCursor cursor(doc);
      cursor.setPosition(at);
      QTextBlockFormat single = cursor.blockFormat();
      single.setLineHeight(0, QTextBlockFormat::SingleHeight);
      cursor.setBlockFormat(single);
    }
    for (const Change& c : changes) {
      QTextCursor cursor(doc);
      cursor.setPosition(c.from);
      cursor.setPosition(c.from + c.length, QTextCursor::KeepAnchor);
      cursor.setCharFormat(c.image);
    }
    fitting_ = false;
  }

  bool fitting_ = false;
};

class HelpWindow : public QWidget {
 public:
  explicit HelpWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName("HelpWindow");
    // Help left open must not keep the program running once the main window is closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    browser_ = new HelpBrowserWidget(this);
    // Links between the help documents (and their anchors) stay in this window; a link out of
    // the help (a web address) goes to the desktop's browser.
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(true);
    QAction* back = bar->addAction("&Back");
    back->setShortcuts(QKeySequence::Back);
    back->setToolTip("Back (Alt+Left)");
    back->setEnabled(false);
    QAction* forward = bar->addAction("&Forward");
    forward->setShortcuts(QKeySequence::Forward);
    forward->setToolTip("Forward (Alt+Right)");
    forward->setEnabled(false);
    QAction* contents = bar->addAction("&Contents");
    contents->setToolTip("The first page shown (Alt+Home)");
    contents->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Home));
    bar->addSeparator();
    QAction* close = bar->addAction("C&lose");
    close->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence::Close});
    close->setToolTip("Close (Esc)");
    for (QAction* a : {back, forward, contents, close}) a->setShortcutContext(Qt::WindowShortcut);
    connect(back, &QAction::triggered, browser_, &QTextBrowser::backward);
    connect(forward, &QAction::triggered, browser_, &QTextBrowser::forward);
    connect(contents, &QAction::triggered, browser_, &QTextBrowser::home);
    connect(close, &QAction::triggered, this, &QWidget::close);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
      const QString title = browser_->documentTitle();
      setWindowTitle(title.isEmpty() ? QStringLiteral("Tessarin Help") : title);
      // A screen reader names the page by its title.
      browser_->setAccessibleName(title.isEmpty() ? QStringLiteral("Help page") : title);
    });
    layout->addWidget(bar);
    layout->addWidget(browser_);
    // Wide enough for the pages' pictures at their own size with the usual fonts.
    resize(820, 620);
  }

  QTextBrowser* Browser() const { return browser_; }

 protected:
  // Esc closes the window also when its shortcut cannot take the key (the window not yet
  // active): the browser passes Esc on to its window.
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
      close();
      return;
    }
    QWidget::keyPressEvent(event);
  }

 private:
  QTextBrowser* browser_;
};

QPointer<HelpWindow>& Current() {
  static QPointer<HelpWindow> window;
  return window;
}

}  // namespace

std::string ShowHelpDocument(const std::string& path) {
  const QString file = QString::fromStdString(path);
  QFile probe(file);
  if (!QFileInfo(file).isFile() || !probe.open(QIODevice::ReadOnly))
    return probe.errorString().isEmpty() ? std::string("it cannot be read")
                                         : probe.errorString().toStdString();
  probe.close();
  QPointer<HelpWindow>& window = Current();
  if (window == nullptr) {
    TApplication* app = GetApplicationObject();
    QWidget* owner =
        app != nullptr && app->MainWindow != nullptr ? app->MainWindow->Widget() : nullptr;
    window = new HelpWindow(owner);
    if (owner == nullptr) window->setAttribute(Qt::WA_DeleteOnClose);
  }
  // The pages' style sheet (their <link>, which the browser does not read) is the document's
  // default one.
  QFile css(QFileInfo(file).dir().filePath("help.css"));
  if (css.open(QIODevice::ReadOnly))
    window->Browser()->document()->setDefaultStyleSheet(QString::fromUtf8(css.readAll()));
  window->Browser()->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
  window->show();
  window->raise();
  window->activateWindow();
  window->Browser()->setFocus();
  return {};
}

std::string HelpDocumentBase(const std::string& name) {
  static const char* const kDocuments[] = {"tsreadme", "tsstart", "tsgenerl", "tstheory",
                                           "tsorder"};
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return {};
  const std::string extension = name.substr(dot);
  if (!SameNameIgnoringCase(extension.c_str(), ".wri") &&
      !SameNameIgnoringCase(extension.c_str(), ".html"))
    return {};
  const std::string base = name.substr(0, dot);
  for (const char* document : kDocuments)
    if (SameNameIgnoringCase(base.c_str(), document)) return document;
  return {};
}

QTextBrowser* HelpBrowser() { return Current() == nullptr ? nullptr : Current()->Browser(); }
