// Windows: the base window, the main window's Qt frame with its menu and editor, and the
// command routing of the edit window.
#include "platform/Window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <QMainWindow>
#include <QMenuBar>
#include <QAction>
#include <QPlainTextEdit>
#include <QTextDocument>

#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/MenuImpl.h"

namespace {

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
    if (GetApplicationObject() != nullptr && GetApplicationObject()->MainWindow == window_)
      QCoreApplication::quit();
  }

 private:
  TWindow* window_;
};

// The editor's hard lines: Shift+Enter makes a line break like Enter (Qt would insert a soft
// line separator, which is no line break of the text).
class EditorKeys : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* obj, QEvent* ev) override {
    if (ev->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(ev);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        (key->modifiers() & Qt::ShiftModifier) != 0) {
      static_cast<QPlainTextEdit*>(obj)->textCursor().insertText(QStringLiteral("\n"));
      return true;
    }
    return false;
  }
};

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
    caret->setText(QStringLiteral("Line %1, Column %2")
                       .arg(c.blockNumber() + 1)
                       .arg(c.positionInBlock() + 1));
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
    case CM_EDITCUT: Editor->Cut(); return true;
    case CM_EDITCOPY: Editor->Copy(); return true;
    case CM_EDITPASTE: Editor->Paste(); return true;
    case CM_EDITDELETE: Editor->DeleteSelectionKey(); return true;
    case CM_EDITCLEAR: Editor->Clear(); return true;
    case CM_EDITUNDO: Editor->Undo(); return true;
    case CM_EDITFIND: CMEditFind(); return true;
    case CM_EDITREPLACE: CMEditReplace(); return true;
    case CM_EDITFINDNEXT: CMEditFindNext(); return true;
    case CM_EDITREDO: Editor->Redo(); return true;
    case CM_EDITSELECTALL: Editor->SelectAll(); return true;
    case CM_EDITWORDWRAP: SetWordWrap(!WordWrap()); return true;
    default: return TWindow::Command(id);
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
    auto* editor = new QPlainTextEdit(frame);
    editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    editor->setTabChangesFocus(false);
    // The selection stays visible while a dialog of the program has the focus.
    QPalette palette = editor->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    editor->setPalette(palette);
    editor->installEventFilter(new EditorKeys(editor));
    frame->setCentralWidget(editor);
    editWindow->Editor->Bind(editor);
    editor->setFocus();
    EnableAsTheyApply(window, editor);
    MakeStatusLine(frame, editor);
  }
  frame->resize(640, 420);
  window->SetupWindow();
  return true;
}
