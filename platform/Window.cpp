// Windows: the base window, the main window's Qt frame with its menu and editor, and the
// command routing of the edit window.
#include "platform/Window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QScreen>
#include <QUrl>
#include <QLabel>
#include <QStatusBar>
#include <QMainWindow>
#include <QMenuBar>
#include <QAction>
#include <QPlainTextEdit>
#include <QTextDocument>

#include <algorithm>

#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/EditBackends.h"
#include "platform/MenuImpl.h"
#include "platform/Settings.h"

namespace {

// The local file a drop brings (the first, when it brings several), or "".
QString DroppedFile(const QMimeData* mime) {
  if (mime == nullptr || !mime->hasUrls()) return {};
  for (const QUrl& url : mime->urls())
    if (url.isLocalFile()) return url.toLocalFile();
  return {};
}

// The main window's frame: closing it asks the window first.
class MainFrame : public QMainWindow {
 public:
  explicit MainFrame(TWindow* window) : window_(window) {}
  void changeEvent(QEvent* ev) override {
    QMainWindow::changeEvent(ev);
    if (ev->type() == QEvent::ActivationChange && isActiveWindow()) window_->Activated();
  }
  void closeEvent(QCloseEvent* ev) override {
    if (!window_->CanClose()) {
      ev->ignore();
      return;
    }
    ev->accept();
    if (GetApplicationObject() != nullptr && GetApplicationObject()->MainWindow == window_) {
      RememberPlace();
      QCoreApplication::quit();
    }
  }

  // The place to open at next time: the normal place even while maximized.
  void RememberPlace() {
    const QRect r = isMaximized() ? normalGeometry() : geometry();
    SetWindowPlace({r.x(), r.y(), r.width(), r.height(), isMaximized()});
  }

  // A drop of a file opens it as File Open would, after the same question.
  void dragEnterEvent(QDragEnterEvent* ev) override {
    if (!DroppedFile(ev->mimeData()).isEmpty()) ev->acceptProposedAction();
  }
  void dropEvent(QDropEvent* ev) override {
    const QString file = DroppedFile(ev->mimeData());
    auto* fileWindow = dynamic_cast<TFileWindow*>(window_);
    if (file.isEmpty() || fileWindow == nullptr) return;
    ev->acceptProposedAction();
    fileWindow->OpenFile(file.toStdString().c_str());
  }

  TWindow* Window() const { return window_; }

 private:
  TWindow* window_;
};

// The editor hands a file dropped on it to the window rather than inserting its name.
class EditorDrops : public QObject {
 public:
  EditorDrops(QObject* parent, MainFrame* frame) : QObject(parent), frame_(frame) {}
  bool eventFilter(QObject*, QEvent* ev) override {
    switch (ev->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(ev);
        if (DroppedFile(drag->mimeData()).isEmpty()) return false;
        drag->acceptProposedAction();
        return true;
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(ev);
        const QString file = DroppedFile(drop->mimeData());
        auto* fileWindow = dynamic_cast<TFileWindow*>(frame_->Window());
        if (file.isEmpty() || fileWindow == nullptr) return false;
        drop->acceptProposedAction();
        fileWindow->OpenFile(file.toStdString().c_str());
        return true;
      }
      default:
        return false;
    }
  }

 private:
  MainFrame* frame_;
};

// Where the main window opens: where it was left, or, the first time, at about two thirds of
// the screen (no smaller than the old 640 x 420 where the screen holds that), centred. A
// remembered place that no screen shows any more (a screen taken away) is moved onto the
// primary screen.
void PlaceMainWindow(QWidget* frame) {
  QScreen* primary = QGuiApplication::primaryScreen();
  const QRect avail = primary != nullptr ? primary->availableGeometry() : QRect(0, 0, 800, 600);
  WindowPlace place;
  if (GetWindowPlace(place)) {
    QRect r(place.x, place.y, std::min(place.width, avail.width()),
            std::min(place.height, avail.height()));
    // The title bar must be on a screen for the user to reach the window.
    const QRect grip(r.x(), r.y(), std::min(r.width(), 100), 30);
    bool shown = false;
    for (QScreen* screen : QGuiApplication::screens())
      if (screen->availableGeometry().intersected(grip).width() >= std::min(r.width(), 40))
        shown = true;
    if (!shown) r.moveCenter(avail.center());
    frame->setGeometry(r);
    if (place.maximized) frame->setWindowState(frame->windowState() | Qt::WindowMaximized);
    return;
  }
  QSize size(avail.width() * 2 / 3, avail.height() * 2 / 3);
  size = size.expandedTo(QSize(640, 420)).boundedTo(avail.size());
  QRect r(QPoint(0, 0), size);
  r.moveCenter(avail.center());
  frame->setGeometry(r);
}

QLabel* StatusPart(QWidget* frame, const char* name) {
  return frame != nullptr ? frame->findChild<QLabel*>(QString::fromLatin1(name)) : nullptr;
}

// The status line's parts; the caret and "Modified" follow the editor.
void MakeStatusLine(QMainWindow* frame, QPlainTextEdit* editor) {
  QStatusBar* bar = frame->statusBar();
  bar->setSizeGripEnabled(true);
  const auto part = [bar](const char* name, const char* accessible, bool permanent) {
    auto* label = new QLabel(bar);
    label->setObjectName(QString::fromLatin1(name));
    label->setAccessibleName(QString::fromLatin1(accessible));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (permanent) bar->addPermanentWidget(label);
    else bar->addWidget(label, 1);
    return label;
  };
  QLabel* categories = part("status.categories", "Category directory", false);
  categories->setTextFormat(Qt::PlainText);
  part("status.message", "Last result", false)->setTextFormat(Qt::PlainText);
  QLabel* caret = part("status.caret", "Caret position", true);
  QLabel* modified = part("status.modified", "Modified", true);
  const auto showCaret = [editor, caret] {
    const QTextCursor c = editor->textCursor();
    caret->setText(
        QStringLiteral("Line %1, Column %2").arg(c.blockNumber() + 1).arg(c.positionInBlock() + 1));
  };
  const auto showModified = [modified](bool changed) {
    modified->setText(changed ? QStringLiteral("Modified") : QString());
  };
  showCaret();
  showModified(editor->document()->isModified());
  QObject::connect(editor, &QPlainTextEdit::cursorPositionChanged, caret, showCaret);
  QObject::connect(editor->document(), &QTextDocument::modificationChanged, modified, showModified);
}

// Redo is offered while there is a change to redo, Select All while there is text.
void EnableAsTheyApply(TWindow* window, QPlainTextEdit* editor) {
  TMenu* menu = GetMenu(window);
  if (menu == nullptr) return;
  const auto item = [menu](int command) -> QAction* {
    const auto it = menu->items.find(static_cast<unsigned>(command));
    return it == menu->items.end() ? nullptr : it->second;
  };
  QAction* redo = item(CM_EDITREDO);
  QAction* selectAll = item(CM_EDITSELECTALL);
  QTextDocument* doc = editor->document();
  const auto update = [redo, selectAll, doc] {
    if (redo != nullptr) redo->setEnabled(doc->isRedoAvailable());
    if (selectAll != nullptr) selectAll->setEnabled(!doc->isEmpty());
  };
  update();
  QObject::connect(doc, &QTextDocument::contentsChanged, editor, update);
  QObject::connect(doc, &QTextDocument::redoAvailable, editor, update);
  QObject::connect(doc, &QTextDocument::undoCommandAdded, editor, update);
}

}  // namespace

TWindow::TWindow(TWindow* parent, const char* title)
    : Parent(parent), Title(title != nullptr ? title : "") {}

TWindow::~TWindow() { ForgetMenu(this); }

void TWindow::GetWindowClass(TWindowClass&) {}
void TWindow::SetupWindow() {}
bool TWindow::Command(int) { return false; }
bool TWindow::CanClose() { return true; }
void TWindow::Activated() {}

void TWindow::SetCaption(const char* caption) {
  if (widget_ != nullptr) widget_->setWindowTitle(QString::fromUtf8(caption));
}

void TWindow::AssignMenu(const char* menuName) { menuName_ = menuName != nullptr ? menuName : ""; }

TApplication* TWindow::GetApplication() const { return GetApplicationObject(); }
TModule* TWindow::GetModule() const { return GetApplicationObject(); }

bool TEditWindow::Command(int id) {
  switch (id) {
    case CM_EDITCUT:
      Editor->Cut();
      return true;
    case CM_EDITCOPY:
      Editor->Copy();
      return true;
    case CM_EDITPASTE:
      Editor->Paste();
      return true;
    case CM_EDITDELETE:
      Editor->DeleteSelectionKey();
      return true;
    case CM_EDITCLEAR:
      Editor->Clear();
      return true;
    case CM_EDITUNDO:
      Editor->Undo();
      return true;
    case CM_EDITFIND:
      CMEditFind();
      return true;
    case CM_EDITREPLACE:
      CMEditReplace();
      return true;
    case CM_EDITFINDNEXT:
      CMEditFindNext();
      return true;
    case CM_EDITREDO:
      Editor->Redo();
      return true;
    case CM_EDITSELECTALL:
      Editor->SelectAll();
      return true;
    case CM_EDITWORDWRAP:
      SetWordWrap(!WordWrap());
      SetSettingInt("WordWrap", WordWrap() ? 1 : 0);
      return true;
    default:
      return TWindow::Command(id);
  }
}

void TEditWindow::SetWordWrap(bool on) {
  auto* editor = qobject_cast<QPlainTextEdit*>(Editor->Widget());
  if (editor == nullptr) return;
  editor->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  // At word boundaries; a word longer than the line is broken where the edge falls.
  editor->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  CheckMenuItem(GetMenu(this), CM_EDITWORDWRAP, on ? MF_CHECKED : MF_UNCHECKED);
}

void TEditWindow::SetStatusText(const char* text) {
  if (QLabel* label = StatusPart(Widget(), "status.categories"))
    label->setText(QString::fromUtf8(text != nullptr ? text : ""));
}

void TEditWindow::SetStatusMessage(const char* text) {
  if (QLabel* label = StatusPart(Widget(), "status.message"))
    label->setText(QString::fromUtf8(text != nullptr ? text : ""));
}

bool TEditWindow::WordWrap() const {
  const auto* editor = qobject_cast<const QPlainTextEdit*>(Editor->Widget());
  return editor != nullptr && editor->lineWrapMode() != QPlainTextEdit::NoWrap;
}

bool CreateWindow(TWindow* window) {
  auto* frame = new MainFrame(window);
  window->SetWidget(frame);
  TWindowClass windowClass;
  window->GetWindowClass(windowClass);
  if (windowClass.hIcon != nullptr) {
    frame->setWindowIcon(IconOf(windowClass.hIcon));
    // The program's boxes and dialogs without an owner show the main window's icon too.
    if (GetApplicationObject() != nullptr && GetApplicationObject()->MainWindow == window)
      QApplication::setWindowIcon(IconOf(windowClass.hIcon));
  }
  if (!window->MenuName().empty() &&
      BuildMenu(window->MenuName().c_str(), window, frame->menuBar()) == nullptr) {
    window->SetWidget(nullptr);
    delete frame;
    return false;
  }
  if (auto* editWindow = dynamic_cast<TEditWindow*>(window)) {
    // Shift+Enter makes a hard line break, and typing, paste and drop keep within the
    // editor's limit (platform/Edit.cpp).
    QPlainTextEdit* editor = MakeEditorWidget(frame);
    editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    editor->setTabChangesFocus(false);
    // The selection stays visible while a dialog of the program has the focus.
    QPalette palette = editor->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    editor->setPalette(palette);
    frame->setCentralWidget(editor);
    editWindow->Editor->Bind(editor);
    editor->setFocus();
    EnableAsTheyApply(window, editor);
    MakeStatusLine(frame, editor);
  }
  if (GetApplicationObject() != nullptr && GetApplicationObject()->MainWindow == window) {
    PlaceMainWindow(frame);
  } else {
    frame->resize(640, 420);
  }
  frame->setAcceptDrops(true);
  if (auto* editWindow = dynamic_cast<TEditWindow*>(window)) {
    QWidget* viewport = static_cast<QPlainTextEdit*>(editWindow->Editor->Widget())->viewport();
    viewport->installEventFilter(new EditorDrops(viewport, frame));
    editWindow->SetWordWrap(GetSettingInt("WordWrap", 0) != 0);
  }
  window->SetupWindow();
  return true;
}
