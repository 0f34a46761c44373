#include "platform/HelpWindow.h"

#include <QAction>
#include <QDir>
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
// as the old system's links (written in capitals) did.
class HelpBrowserWidget : public QTextBrowser {
 public:
  using QTextBrowser::QTextBrowser;

 protected:
  void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override {
    QTextBrowser::doSetSource(ShippedPage(name), type);
  }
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
    resize(760, 620);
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
