// The edit control, and the editor of a window it works on. Qt's document counts one
// character per line break; the program counts two (carriage return, line feed). The editor
// reads its text, lines and positions from a copy of the document's text (DocumentCopy, which
// maps the two kinds of position), kept while the text does not change and made to follow
// the changes the editor makes itself.
#include <QApplication>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstring>
#include <functional>

#include "platform/Controls.h"
#include "platform/DocumentCopy.h"
#include "platform/EditBackends.h"
#include "platform/EditPositions.h"
#include "platform/TestHooks.h"
#include "platform/qtcore/TextCodec.h"
#include "platform/qtcore/Utf8.h"

namespace {

// Qt position to program position, from the document itself.
int FromQt(const QTextDocument* doc, int qpos) { return qpos + doc->findBlock(qpos).blockNumber(); }

// The text of Qt positions [a, b), "\n" between lines, every character as typed, read at
// a cost in proportion to its length: a line is read whole only when the part of it wanted is
// a fair share of it; of a longer line, only the characters wanted are read.
// first is the block that holds a.
QString Slice(const QTextDocument* doc, QTextBlock first, int a, int b) {
  QString text;
  for (QTextBlock block = first; block.isValid() && a < b; block = block.next()) {
    const int start = block.position();
    const int len = block.length() - 1;  // without its line break
    const int from = a - start;
    const int to = std::min(b - start, len);
    if (to > from) {
      if (len <= 4 * (to - from) + 256) {
        const QString line = block.text();
        // Within one line (the most common case) the line's own text serves.
        if (text.isEmpty() && b - start <= len) return line.mid(from, to - from);
        text += QStringView(line).mid(from, to - from);
      } else {
        text.reserve(text.size() + (to - from));
        for (int q = start + from; q < start + to; ++q) text += doc->characterAt(q);
      }
    }
    if (b - start > len) text += '\n';  // the line break is in the range
    a = start + len + 1;
  }
  return text;
}

QByteArray WithCrLf(QString text) { return text.replace('\n', QStringLiteral("\r\n")).toUtf8(); }

// The program's line breaks ("\r\n", or a lone "\r") as the editor's.
QString WithLf(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace('\r', '\n');
  return text;
}

// The widget of a window's editor. What the user inserts (a key, an input method's text, a
// paste, a drop) is offered to gate first: refused, a typed text beeps and any other is
// dropped (the gate has said why).
class EditorWidget : public QPlainTextEdit {
 public:
  using Gate = std::function<bool(const QString& text, bool typed)>;
  using QPlainTextEdit::QPlainTextEdit;
  Gate gate;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // The editor's lines are hard lines: Shift+Enter makes a line break like Enter (Qt would
    // insert a soft line separator, which is no line break of the text).
    if (enter && (e->modifiers() & Qt::ShiftModifier) != 0 && !isReadOnly()) {
      if (Typed(QStringLiteral("\n"))) {
        QTextCursor c = textCursor();
        c.insertText(QStringLiteral("\n"));
        setTextCursor(c);
      }
      e->accept();
      return;
    }
    if (!isReadOnly() && !e->matches(QKeySequence::Paste)) {
      QString text;
      const QString typed = e->text();
      if (enter) text = QStringLiteral("\n");
      else if ((e->modifiers() & Qt::ControlModifier) == 0 && !typed.isEmpty() &&
               (typed.at(0).isPrint() || typed.at(0) == '\t'))
        text = typed;
      if (!text.isEmpty() && !Typed(text)) {
        e->accept();
        return;
      }
    }
    QPlainTextEdit::keyPressEvent(e);
  }

  void inputMethodEvent(QInputMethodEvent* e) override {
    if (!e->commitString().isEmpty() && !Typed(e->commitString())) {
      e->accept();
      return;
    }
    QPlainTextEdit::inputMethodEvent(e);
  }

  void insertFromMimeData(const QMimeData* source) override {
    if (gate && source != nullptr && source->hasText() && !gate(source->text(), false)) {
      refusedDrop_ = true;
      return;
    }
    QPlainTextEdit::insertFromMimeData(source);
  }

  // A drop first moves the caret to where the text falls, without telling of it (the
  // insertion would); a refused drop leaves the caret where it was, and tells the editor's
  // caret followers, the status line among them, of it.
  void dropEvent(QDropEvent* e) override {
    const QTextCursor before = textCursor();
    refusedDrop_ = false;
    QPlainTextEdit::dropEvent(e);
    if (!refusedDrop_) return;
    refusedDrop_ = false;
    setTextCursor(before);
    emit cursorPositionChanged();
  }

 private:
  // Whether typed text may go in; when not, the editor beeps, as an editor that is full does.
  bool Typed(const QString& text) {
    if (!gate || gate(text, true)) return true;
    if (!testhooks::RecordBeep()) QApplication::beep();
    return false;
  }

  bool refusedDrop_ = false;  // the insertion of the drop under way was refused
};

// The editor of a window, on a QPlainTextEdit.
class TextEditBackend : public EditBackend {
 public:
  explicit TextEditBackend(QPlainTextEdit* editor) : p_(editor), doc_(editor->document()) {
    if (auto* widget = dynamic_cast<EditorWidget*>(editor)) {
      widget->gate = [this](const QString& text, bool typed) { return AdmitUsers(text, typed); };
    }
    // Any change not made by the calls below (typing, Undo, a drop) lets the copy go. Inside
    // an edit block the document tells of its changes only at the block's end; the calls
    // below are the only ones that change the text while the group's block is open, and the
    // copy follows each of them.
    changed_ = QObject::connect(doc_, &QTextDocument::contentsChange, doc_, [this](int, int, int) {
      if (!own_) copy_.Forget();
    });
  }

  ~TextEditBackend() override {
    QObject::disconnect(changed_);
    if (auto* widget = dynamic_cast<EditorWidget*>(p_.data())) widget->gate = nullptr;
  }

  int NumLines() const override { return doc_->blockCount(); }

  int LineLength(int line) const override {
    const DocumentCopy& copy = Current();
    return line >= 0 && line < copy.Lines() ? copy.Length(line) : 0;
  }

  int LineIndex(int line) const override {
    const DocumentCopy& copy = Current();
    if (line < 0 || line >= copy.Lines()) return -1;
    return copy.Start(line) + line;
  }

  int LineFromPos(int pos) const override { return Current().LineOfPos(pos); }

  bool Line(int line, int size, QByteArray& text, bool& whole) const override {
    const DocumentCopy& copy = Current();
    if (line < 0 || line >= copy.Lines()) return false;
    // Every character takes a byte or more: a line longer than size characters cannot fit,
    // and its first size + 1 (the last one may complete a surrogate pair) give all that the
    // buffer can hold. Only those are converted.
    const int len = copy.Length(line);
    const int take = len <= size ? len : size + 1;
    whole = take == len;
    text = QStringView(copy.Text()).mid(copy.Start(line), take).toUtf8();
    return true;
  }

  void GetSelection(int& start, int& end) const override {
    const QTextCursor c = Cursor();
    const DocumentCopy& copy = Current();
    start = copy.FromQt(c.selectionStart());
    end = copy.FromQt(c.selectionEnd());
  }

  void SetSelection(int start, int end) override {
    const DocumentCopy& copy = Current();
    QTextCursor c(doc_);
    c.setPosition(copy.ToQt(start));
    c.setPosition(copy.ToQt(end), QTextCursor::KeepAnchor);
    SetCursor(c);
  }

  QString SubText(int start, int end, int bufSize) const override {
    const DocumentCopy& copy = Current();
    const int a = copy.ToQt(start);
    int b = copy.ToQt(end);
    // A character takes at least a byte, so bufSize + 1 characters (the last one may complete
    // a surrogate pair) fill the buffer: no more are read.
    if (b - a > bufSize) b = a + bufSize + 1;
    return copy.Text().mid(a, b - a);
  }

  bool DeleteSelection() override {
    QTextCursor c = Cursor();
    if (!c.hasSelection()) return false;
    Change(c, [](QTextCursor& at) { at.removeSelectedText(); });
    SetCursor(c);
    return true;
  }

  bool Insert(const QString& text) override {
    QTextCursor c = Cursor();
    if (refused_ || !Fits(c.selectionStart(), c.selectionEnd(), text)) {
      Refuse();
      return false;
    }
    Change(c, [&text](QTextCursor& at) { at.insertText(text); });
    SetCursor(c);
    return true;
  }

  int Search(int start, const QString& needle, Qt::CaseSensitivity cs) override {
    const DocumentCopy& copy = Current();
    const int from = start == -1 ? Cursor().selectionEnd() : copy.ToQt(start);
    // The needle has no line break, so a match in the copy lies within a line; the search
    // reads the text from its start to its match, every character as typed
    // (QTextDocument::find would match a non-breaking space as a blank).
    const int pos = static_cast<int>(copy.Text().indexOf(needle, from, cs));
    if (pos < 0) return -1;
    QTextCursor c(doc_);
    c.setPosition(pos);
    c.setPosition(pos + static_cast<int>(needle.size()), QTextCursor::KeepAnchor);
    SetCursor(c);
    return copy.FromQt(pos);
  }

  int ReplaceAll(const QString& needle, const QString& replacement,
                 Qt::CaseSensitivity cs) override {
    const int from = Cursor().selectionEnd();
    // One pass finds the matches as Search after Search would (each search goes on behind the
    // previous match, so a replacement is never searched); the text from the first match to
    // the end of the last is then put in place with one change.
    const QString& text = Current().Text();
    QString segment;  // the new text of [first, end)
    int first = -1;
    int end = -1;
    int count = 0;
    for (int at = static_cast<int>(text.indexOf(needle, from, cs)); at >= 0;
         at = static_cast<int>(text.indexOf(needle, end, cs))) {
      if (first < 0) first = at;
      else segment += QStringView(text).mid(end, at - end);
      segment += replacement;
      end = at + static_cast<int>(needle.size());
      ++count;
    }
    if (count == 0) return 0;
    if (refused_ || !Fits(first, end, segment)) {
      Refuse();
      return -1;
    }
    QTextCursor c(doc_);
    c.setPosition(first);
    c.setPosition(end, QTextCursor::KeepAnchor);
    Change(c, [&segment](QTextCursor& at) { at.insertText(segment); });
    SetCursor(c);  // the caret after the last replacement
    return count;
  }

  QByteArray Text() const override { return WithCrLf(Current().Text()); }
  int TextLen() const override { return doc_->characterCount() - 1 + doc_->blockCount() - 1; }
  void SetText(const char* utf8) override {
    copy_.Forget();
    p_->setPlainText(WithLf(Utf8Text(utf8)));
    // The new text is unmodified, but Qt clears the state after its last modificationChanged
    // (which said "modified"), so whoever shows the state is told here.
    emit doc_->modificationChanged(doc_->isModified());
  }

  void Clear() override {
    // Through a cursor, so that Undo brings the text back.
    QTextCursor c(doc_);
    c.select(QTextCursor::Document);
    Change(c, [](QTextCursor& at) { at.removeSelectedText(); });
    SetCursor(c);
  }

  bool IsModified() const override { return doc_->isModified(); }
  void SetModified(bool modified) override { doc_->setModified(modified); }
  void ScrollToSelection() override { p_->ensureCursorVisible(); }

  QRect SelectionOnScreen() const override {
    const QTextCursor selection = p_->textCursor();
    QTextCursor from = selection;
    from.setPosition(selection.selectionStart());
    QTextCursor to = selection;
    to.setPosition(selection.selectionEnd());
    QRect word = p_->cursorRect(from).united(p_->cursorRect(to));
    word.moveTopLeft(p_->viewport()->mapToGlobal(word.topLeft()));
    return word;
  }

  // The editor's own changes are told by the document's signal (outside a group at once);
  // the copy is let go of here as well, whatever the group.
  void Undo() override {
    copy_.Forget();
    p_->undo();
  }
  void Redo() override {
    copy_.Forget();
    p_->redo();
  }
  void SelectAll() override { p_->selectAll(); }
  void Cut() override {
    copy_.Forget();
    p_->cut();
  }
  void Copy() override { p_->copy(); }
  void Paste() override {
    copy_.Forget();
    p_->paste();
  }

  // While a group is open the changes are made on a cursor of the group's own, and the
  // editor's cursor is set once at its end: the editor lays out new lines only then.
  void BeginGroup() override {
    if (depth_++ > 0) return;
    group_ = p_->textCursor();
    groupStart_ = group_;
    undoSteps_ = doc_->availableUndoSteps();
    group_.beginEditBlock();
    open_ = true;
  }

  void EndGroup() override {
    if (depth_ == 0 || --depth_ > 0) return;
    if (open_) group_.endEditBlock();
    open_ = false;
    if (!refused_) {
      p_->setTextCursor(group_);
      return;
    }
    // The group could not be carried out whole: what it changed is taken back, and the step
    // it made leaves no Redo behind (that would bring back a text past the limit).
    refused_ = false;
    copy_.Forget();
    for (int steps = doc_->availableUndoSteps(); steps > undoSteps_;) {
      doc_->undo();
      const int left = doc_->availableUndoSteps();
      if (left >= steps) break;
      steps = left;
    }
    doc_->clearUndoRedoStacks(QTextDocument::RedoStack);
    QTextCursor c(doc_);
    c.setPosition(std::min(groupStart_.anchor(), doc_->characterCount() - 1));
    c.setPosition(std::min(groupStart_.position(), doc_->characterCount() - 1),
                  QTextCursor::KeepAnchor);
    p_->setTextCursor(c);
    if (refusedReport_) refusedReport_();
  }

  void ShowGroup() override {
    if (depth_ == 0) return;
    // Ending the block lets the document tell the editor of every change made so far.
    if (open_) group_.endEditBlock();
    open_ = false;
    p_->setTextCursor(group_);
    p_->ensureCursorVisible();
  }

  void ResumeGroup() override {
    if (depth_ == 0 || open_) return;
    // Once the group has made its undo step, further changes join it; before that, a step of
    // the user's own must not be joined.
    if (doc_->availableUndoSteps() > undoSteps_) group_.joinPreviousEditBlock();
    else group_.beginEditBlock();
    open_ = true;
  }

  void LimitSavedSize(int maxBytes, const TextFile* file, std::function<void()> refused) override {
    limit_ = maxBytes;
    file_ = file;
    refusedReport_ = std::move(refused);
  }

  void SetContextMenuHook(TEdit::ContextMenuHook hook) override {
    ::SetContextMenuHook(Extras(), std::move(hook));
  }
  void SetWordMarker(TWordMarker* marker) override { ::SetWordMarker(Extras(), marker); }
  void RefreshMarks() override {
    if (extras_) ::RefreshMarks(*extras_);
  }

 private:
  // Whether the text stays within the limit when Qt positions [a, b) are replaced by text
  // ("\n" its only line break), counted as the file would be saved. A character takes at
  // most four bytes in any of the file encodings, a line break too: a text far enough below
  // the limit is not counted.
  bool Fits(int a, int b, const QString& text) const {
    if (limit_ <= 0 || file_ == nullptr) return true;
    if (4 + 4 * (static_cast<qint64>(doc_->characterCount()) + text.size()) <= limit_) return true;
    QString after = Current().Text();
    after.replace(a, std::max(0, b - a), text);
    return SavedSize(after.split('\n'), *file_) <= limit_;
  }

  // An insertion was refused: inside a group the group ends refused (it is told once the
  // group's changes are taken back), outside one it is told now.
  void Refuse() {
    if (depth_ > 0) {
      refused_ = true;
      return;
    }
    if (refusedReport_) refusedReport_();
  }

  // What the user inserts into the editor's widget, at its selection. A refusal other than
  // of typing is told once the event that brought it is over (a box inside a drop would hold
  // up the program the text came from).
  bool AdmitUsers(const QString& text, bool typed) {
    const QTextCursor c = p_->textCursor();
    if (Fits(c.selectionStart(), c.selectionEnd(), WithLf(text))) return true;
    if (!typed && refusedReport_) {
      QMetaObject::invokeMethod(
          p_, [report = refusedReport_] { report(); }, Qt::QueuedConnection);
    }
    return false;
  }

  // The copy of the text, read again when it no longer holds the document's.
  const DocumentCopy& Current() const {
    if (!copy_.Holds(doc_)) copy_.Read(doc_);
    return copy_;
  }

  // Replaces the selection of c by change(c) (which leaves c at the end of what went in), and
  // has the copy follow: what went in is read back from the document, which makes line
  // breaks of characters other than "\n" too.
  template <typename F>
  void Change(QTextCursor& c, F&& change) {
    const int a = c.selectionStart();
    const int b = c.selectionEnd();
    const bool held = copy_.Holds(doc_);
    own_ = true;
    change(c);
    own_ = false;
    if (!held) {
      copy_.Forget();
      return;
    }
    const int e = c.position();
    copy_.Replace(a, b, Slice(doc_, doc_->findBlock(a), a, e));
  }

  // The cursor the operations work on: the group's while one is open, else the editor's.
  QTextCursor Cursor() const { return depth_ > 0 ? group_ : p_->textCursor(); }

  void SetCursor(const QTextCursor& cursor) {
    if (depth_ > 0) group_ = cursor;
    else p_->setTextCursor(cursor);
  }

  EditorExtras& Extras() {
    if (!extras_) extras_ = MakeEditorExtras(p_);
    return *extras_;
  }

  QPointer<QPlainTextEdit> p_;
  QTextDocument* doc_;
  int depth_ = 0;                        // edit groups open
  QTextCursor group_;                    // the cursor of the open group
  QTextCursor groupStart_;               // the selection when the group began
  bool refused_ = false;                 // the open group had an insertion refused
  int limit_ = 0;                        // the most bytes the text takes when saved; 0: no limit
  const TextFile* file_ = nullptr;       // how it is saved
  std::function<void()> refusedReport_;  // tells the user of a refusal
  bool open_ = false;          // the group's edit block is open (the editor's layout waits for it)
  int undoSteps_ = 0;          // the document's undo steps before the group's first change
  mutable DocumentCopy copy_;  // the text, read once per change of it
  bool own_ = false;           // a change of the calls above is under way
  QMetaObject::Connection changed_;  // the document's changes to copy_
  EditorExtrasPtr extras_;           // last: it goes first, while the editor's state is still there
};

}  // namespace

int EditorPosFromQt(const QTextDocument* doc, int qpos) { return FromQt(doc, qpos); }

int EditorLength(const char* utf8, int nbytes) {
  return static_cast<int>(QString::fromUtf8(utf8, nbytes).size());
}

std::unique_ptr<EditBackend> MakeTextEditBackend(QPlainTextEdit* editor) {
  return std::make_unique<TextEditBackend>(editor);
}

QPlainTextEdit* MakeEditorWidget(QWidget* parent) { return new EditorWidget(parent); }

TEdit::TEdit(TDialog* parent, int id, int textLen)
    : TStatic(parent, id, textLen), backend_(std::make_unique<EditBackend>()) {}

TEdit::TEdit(TWindow*) : TStatic(nullptr, 0, 0), backend_(std::make_unique<EditBackend>()) {}

TEdit::~TEdit() = default;

// The one place that looks at the kind of widget: from here on the backend knows it.
void TEdit::Bind(QWidget* widget) {
  TControl::Bind(widget);
  if (auto* editor = qobject_cast<QPlainTextEdit*>(widget)) backend_ = MakeTextEditBackend(editor);
  else if (auto* line = qobject_cast<QLineEdit*>(widget))
    backend_ = MakeLineEditBackend(line, TextLen);
  else backend_ = std::make_unique<EditBackend>();
}

int TEdit::GetNumLines() const { return backend_->NumLines(); }
int TEdit::GetLineLength(int line) const { return backend_->LineLength(line); }
int TEdit::GetLineIndex(int line) const { return backend_->LineIndex(line); }
int TEdit::GetLineFromPos(int pos) const { return backend_->LineFromPos(pos); }

bool TEdit::GetLine(char* buf, int size, int line) const {
  if (size < 1) return false;
  QByteArray text;
  bool whole = true;
  if (!backend_->Line(line, size, text, whole)) {
    buf[0] = '\0';
    return false;
  }
  CopyUtf8(text, buf, size);
  return whole && size >= text.size() + 1;
}

void TEdit::GetSelection(int& start, int& end) const { backend_->GetSelection(start, end); }
void TEdit::SetSelection(int start, int end) { backend_->SetSelection(start, end); }

void TEdit::GetSubText(char* buf, int start, int end, int bufSize) const {
  if (bufSize < 1) return;
  buf[0] = '\0';
  if (end <= start) return;
  CopyUtf8(WithCrLf(backend_->SubText(start, end, bufSize)), buf, bufSize);
}

bool TEdit::DeleteSelection() { return backend_->DeleteSelection(); }
bool TEdit::Insert(const char* text) { return backend_->Insert(WithLf(Utf8Text(text))); }

int TEdit::Search(int start, const char* text, bool caseSensitive) {
  if (text == nullptr || text[0] == '\0') return -1;
  const QString needle = QString::fromUtf8(text);
  // A match never spans a line break.
  if (needle.contains('\n') || needle.contains('\r')) return -1;
  return backend_->Search(start, needle, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

int TEdit::ReplaceAll(const char* text, const char* with, bool caseSensitive) {
  if (text == nullptr || text[0] == '\0') return 0;
  const QString needle = QString::fromUtf8(text);
  if (needle.contains('\n') || needle.contains('\r')) return 0;
  const QString replacement = WithLf(QString::fromUtf8(with != nullptr ? with : ""));
  return backend_->ReplaceAll(needle, replacement,
                              caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

void TEdit::GetText(char* buf, int max) const {
  if (max < 1) return;
  CopyUtf8(backend_->Text(), buf, max);
}

int TEdit::GetTextLen() const { return backend_->TextLen(); }
void TEdit::SetText(const char* text) { backend_->SetText(text); }
void TEdit::Clear() { backend_->Clear(); }
bool TEdit::IsModified() const { return backend_->IsModified(); }
void TEdit::ClearModify() { backend_->SetModified(false); }
void TEdit::SetModify() { backend_->SetModified(true); }
void TEdit::ScrollToSelection() { backend_->ScrollToSelection(); }
void TEdit::Undo() { backend_->Undo(); }
void TEdit::Redo() { backend_->Redo(); }
void TEdit::SelectAll() { backend_->SelectAll(); }
void TEdit::Cut() { backend_->Cut(); }
void TEdit::Copy() { backend_->Copy(); }
void TEdit::Paste() { backend_->Paste(); }
void TEdit::DeleteSelectionKey() { DeleteSelection(); }

void TEdit::SetContextMenuHook(ContextMenuHook hook) {
  backend_->SetContextMenuHook(std::move(hook));
}
void TEdit::SetWordMarker(TWordMarker* marker) { backend_->SetWordMarker(marker); }
void TEdit::LimitSavedSize(int maxBytes, const TextFile* file, std::function<void()> refused) {
  backend_->LimitSavedSize(maxBytes, file, std::move(refused));
}
void TEdit::RefreshMarks() { backend_->RefreshMarks(); }

TEdit::EditGroup::EditGroup(TEdit* edit) : edit_(edit) { edit_->backend_->BeginGroup(); }
TEdit::EditGroup::~EditGroup() { edit_->backend_->EndGroup(); }
void TEdit::EditGroup::Show() { edit_->backend_->ShowGroup(); }
void TEdit::EditGroup::Resume() { edit_->backend_->ResumeGroup(); }
