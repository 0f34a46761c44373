// The edit control. Qt's document counts one character per line break; the program counts
// two (carriage return, line feed). Every conversion between the two is here: a program
// position p on line n is Qt position p - n; a program position inside a line break (between
// its carriage return and line feed) or past the end of its line is taken as the end of that
// line.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cstring>

#include "platform/Controls.h"
#include "platform/Utf8.h"

namespace {

QPlainTextEdit* Plain(QWidget* w) { return qobject_cast<QPlainTextEdit*>(w); }
QLineEdit* Line(QWidget* w) { return qobject_cast<QLineEdit*>(w); }


int LineStart(const QTextDocument* doc, int line) {
  return doc->findBlockByNumber(line).position() + line;
}

// Program position to Qt position.
int ToQt(const QTextDocument* doc, int pos) {
  if (pos <= 0) return 0;
  int lo = 0;
  int hi = doc->blockCount() - 1;
  while (lo < hi) {  // the last line whose start is at or before pos
    const int mid = (lo + hi + 1) / 2;
    if (LineStart(doc, mid) <= pos) lo = mid;
    else hi = mid - 1;
  }
  const QTextBlock block = doc->findBlockByNumber(lo);
  const int offset = std::min(pos - LineStart(doc, lo), block.length() - 1);
  return block.position() + offset;
}

// Qt position to program position.
int FromQt(const QTextDocument* doc, int qpos) {
  return qpos + doc->findBlock(qpos).blockNumber();
}

// The whole text with "\n" between lines, exactly as typed (QTextDocument::toPlainText would
// turn non-breaking spaces into blanks).
QString RawText(const QTextDocument* doc) {
  QString text;
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    if (b != doc->begin()) text += '\n';
    text += b.text();
  }
  return text;
}

QByteArray WithCrLf(QString text) { return text.replace('\n', QStringLiteral("\r\n")).toUtf8(); }

}  // namespace

int EditorPosFromQt(const QTextDocument* doc, int qpos) { return FromQt(doc, qpos); }

struct TEdit::Group {
  int depth = 0;
  QTextCursor cursor;
  bool open = false;   // the cursor's edit block is open (the editor's layout waits for it)
  int undoSteps = 0;   // the document's undo steps before the group's first change
};

TEdit::~TEdit() { DeleteExtras(extras_); }

// The cursor the operations work on: the group's while one is open, else the editor's.
QTextCursor TEdit::Cursor() const {
  if (group_ && group_->depth > 0) return group_->cursor;
  return Plain(widget_)->textCursor();
}

void TEdit::SetCursor(const QTextCursor& cursor) {
  if (group_ && group_->depth > 0) group_->cursor = cursor;
  else Plain(widget_)->setTextCursor(cursor);
}

int EditorLength(const char* utf8, int nbytes) {
  return static_cast<int>(QString::fromUtf8(utf8, nbytes).size());
}

TEdit::TEdit(TDialog* parent, int id, int textLen) : TStatic(parent, id, textLen), multiLine_(false) {}

TEdit::TEdit(TWindow*) : TStatic(nullptr, 0, 0), multiLine_(true) {}

void TEdit::Bind(QWidget* widget) {
  TControl::Bind(widget);
  if (QLineEdit* e = Line(widget); e != nullptr && TextLen > 0) e->setMaxLength(TextLen - 1);
}

int TEdit::GetNumLines() const {
  if (QPlainTextEdit* p = Plain(widget_)) return p->document()->blockCount();
  return 1;
}

int TEdit::GetLineLength(int line) const {
  if (QPlainTextEdit* p = Plain(widget_)) {
    const QTextBlock b = p->document()->findBlockByNumber(line);
    return b.isValid() ? b.length() - 1 : 0;
  }
  if (QLineEdit* e = Line(widget_)) return line == 0 ? static_cast<int>(e->text().size()) : 0;
  return 0;
}

int TEdit::GetLineIndex(int line) const {
  if (QPlainTextEdit* p = Plain(widget_)) {
    if (line < 0 || line >= p->document()->blockCount()) return -1;
    return LineStart(p->document(), line);
  }
  return line == 0 ? 0 : -1;
}

int TEdit::GetLineFromPos(int pos) const {
  if (QPlainTextEdit* p = Plain(widget_))
    return p->document()->findBlock(ToQt(p->document(), pos)).blockNumber();
  return 0;
}

bool TEdit::GetLine(char* buf, int size, int line) const {
  if (size < 1) return false;
  QByteArray text;
  if (QPlainTextEdit* p = Plain(widget_)) {
    const QTextBlock b = p->document()->findBlockByNumber(line);
    if (!b.isValid()) {
      buf[0] = '\0';
      return false;
    }
    text = b.text().toUtf8();
  } else if (QLineEdit* e = Line(widget_)) {
    if (line != 0) {
      buf[0] = '\0';
      return false;
    }
    text = e->text().toUtf8();
  }
  CopyUtf8(text, buf, size);
  return size >= text.size() + 1;
}

void TEdit::GetSelection(int& start, int& end) const {
  start = end = 0;
  if (QPlainTextEdit* p = Plain(widget_)) {
    const QTextCursor c = Cursor();
    start = FromQt(p->document(), c.selectionStart());
    end = FromQt(p->document(), c.selectionEnd());
  } else if (QLineEdit* e = Line(widget_)) {
    if (e->hasSelectedText()) {
      start = e->selectionStart();
      end = start + static_cast<int>(e->selectedText().size());
    } else {
      start = end = e->cursorPosition();
    }
  }
}

void TEdit::SetSelection(int start, int end) {
  if (QPlainTextEdit* p = Plain(widget_)) {
    QTextCursor c(p->document());
    c.setPosition(ToQt(p->document(), start));
    c.setPosition(ToQt(p->document(), end), QTextCursor::KeepAnchor);
    SetCursor(c);
  } else if (QLineEdit* e = Line(widget_)) {
    e->setSelection(start, end - start);
  }
}

void TEdit::GetSubText(char* buf, int start, int end, int bufSize) const {
  if (bufSize < 1) return;
  buf[0] = '\0';
  if (end <= start) return;
  QString text;
  if (QPlainTextEdit* p = Plain(widget_)) {
    const int a = ToQt(p->document(), start);
    const int b = ToQt(p->document(), end);
    text = RawText(p->document()).mid(a, b - a);
  } else if (QLineEdit* e = Line(widget_)) {
    text = e->text().mid(start, end - start);
  }
  CopyUtf8(WithCrLf(text), buf, bufSize);
}

bool TEdit::DeleteSelection() {
  if (Plain(widget_) != nullptr) {
    QTextCursor c = Cursor();
    if (!c.hasSelection()) return false;
    c.removeSelectedText();
    SetCursor(c);
    return true;
  }
  if (QLineEdit* e = Line(widget_); e != nullptr && e->hasSelectedText()) {
    e->del();
    return true;
  }
  return false;
}

void TEdit::Insert(const char* text) {
  QString t = Utf8Text(text);
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace('\r', '\n');
  if (Plain(widget_) != nullptr) {
    QTextCursor c = Cursor();
    c.insertText(t);
    SetCursor(c);
  } else if (QLineEdit* e = Line(widget_)) {
    e->insert(t);
  }
}

int TEdit::Search(int start, const char* text, bool caseSensitive) {
  QPlainTextEdit* p = Plain(widget_);
  if (p == nullptr || text == nullptr || text[0] == '\0') return -1;
  const QString needle = QString::fromUtf8(text);
  // A match never spans a line break.
  if (needle.contains('\n') || needle.contains('\r')) return -1;
  const QTextDocument* doc = p->document();
  const int from = start == -1 ? Cursor().selectionEnd() : ToQt(doc, start);
  const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
  // Line by line from the line of `from`: a search reads only the lines up to its match, so
  // that repeated searches (Replace All) pass over the text once. The block's own text keeps
  // every character as typed (QTextDocument::find would match a non-breaking space as a blank).
  for (QTextBlock b = doc->findBlock(from); b.isValid(); b = b.next()) {
    const int at = b.text().indexOf(needle, std::max(0, from - b.position()), cs);
    if (at < 0) continue;
    QTextCursor c(p->document());
    c.setPosition(b.position() + at);
    c.setPosition(b.position() + at + static_cast<int>(needle.size()), QTextCursor::KeepAnchor);
    SetCursor(c);
    return b.position() + at + b.blockNumber();
  }
  return -1;
}

int TEdit::ReplaceAll(const char* text, const char* with, bool caseSensitive) {
  QPlainTextEdit* p = Plain(widget_);
  if (p == nullptr || text == nullptr || text[0] == '\0') return 0;
  const QString needle = QString::fromUtf8(text);
  if (needle.contains('\n') || needle.contains('\r')) return 0;
  QString replacement = QString::fromUtf8(with != nullptr ? with : "");
  replacement.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  replacement.replace('\r', '\n');
  const QTextDocument* doc = p->document();
  const int from = Cursor().selectionEnd();
  const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
  // One pass, line by line, finds the matches as Search after Search would (each search goes
  // on behind the previous match, so a replacement is never searched); the text from the
  // first match to the end of the last is then put in place with one change.
  QString segment;  // the new text of [first, end)
  QString pending;  // text after the last match so far, in the segment if a match follows
  int first = -1;
  int end = -1;
  int count = 0;
  for (QTextBlock b = doc->findBlock(from); b.isValid(); b = b.next()) {
    const QString line = b.text();
    int copied = std::max(0, from - b.position());
    for (int at = line.indexOf(needle, copied, cs); at >= 0;
         at = line.indexOf(needle, copied, cs)) {
      if (first < 0) {
        first = b.position() + at;
      } else {
        segment += pending;
        segment += QStringView(line).mid(copied, at - copied);
        pending.clear();
      }
      segment += replacement;
      copied = at + static_cast<int>(needle.size());
      end = b.position() + copied;
      ++count;
    }
    if (first >= 0) {
      pending += QStringView(line).mid(copied);
      pending += '\n';
    }
  }
  if (count == 0) return 0;
  QTextCursor c(p->document());
  c.setPosition(first);
  c.setPosition(end, QTextCursor::KeepAnchor);
  c.insertText(segment);
  SetCursor(c);  // the caret after the last replacement
  return count;
}

void TEdit::GetText(char* buf, int max) const {
  if (max < 1) return;
  if (QPlainTextEdit* p = Plain(widget_)) {
    CopyUtf8(WithCrLf(RawText(p->document())), buf, max);
  } else {
    TStatic::GetText(buf, max);
  }
}

int TEdit::GetTextLen() const {
  if (QPlainTextEdit* p = Plain(widget_)) {
    const QTextDocument* doc = p->document();
    return doc->characterCount() - 1 + doc->blockCount() - 1;
  }
  if (QLineEdit* e = Line(widget_)) return static_cast<int>(e->text().size());
  return 0;
}

void TEdit::SetText(const char* text) {
  if (QPlainTextEdit* p = Plain(widget_)) {
    QString t = Utf8Text(text);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace('\r', '\n');
    p->setPlainText(t);
  } else {
    TStatic::SetText(text);
  }
}

void TEdit::Clear() {
  if (QPlainTextEdit* p = Plain(widget_)) {
    // Through a cursor, so that Undo brings the text back.
    QTextCursor c(p->document());
    c.select(QTextCursor::Document);
    c.removeSelectedText();
    SetCursor(c);
  } else if (QLineEdit* e = Line(widget_)) {
    e->clear();
  }
}

bool TEdit::IsModified() const {
  if (QPlainTextEdit* p = Plain(widget_)) return p->document()->isModified();
  if (QLineEdit* e = Line(widget_)) return e->isModified();
  return false;
}

void TEdit::ClearModify() {
  if (QPlainTextEdit* p = Plain(widget_)) p->document()->setModified(false);
  else if (QLineEdit* e = Line(widget_)) e->setModified(false);
}

void TEdit::SetModify() {
  if (QPlainTextEdit* p = Plain(widget_)) p->document()->setModified(true);
  else if (QLineEdit* e = Line(widget_)) e->setModified(true);
}

void TEdit::ScrollToSelection() {
  if (QPlainTextEdit* p = Plain(widget_)) p->ensureCursorVisible();
}

void TEdit::Undo() {
  if (QPlainTextEdit* p = Plain(widget_)) p->undo();
  else if (QLineEdit* e = Line(widget_)) e->undo();
}
void TEdit::Cut() {
  if (QPlainTextEdit* p = Plain(widget_)) p->cut();
  else if (QLineEdit* e = Line(widget_)) e->cut();
}
void TEdit::Copy() {
  if (QPlainTextEdit* p = Plain(widget_)) p->copy();
  else if (QLineEdit* e = Line(widget_)) e->copy();
}
void TEdit::Paste() {
  if (QPlainTextEdit* p = Plain(widget_)) p->paste();
  else if (QLineEdit* e = Line(widget_)) e->paste();
}
void TEdit::DeleteSelectionKey() { DeleteSelection(); }

TEdit::EditGroup::EditGroup(TEdit* edit) : edit_(edit) {
  QPlainTextEdit* p = Plain(edit_->Widget());
  if (p == nullptr) return;
  if (!edit_->group_) edit_->group_ = std::make_unique<Group>();
  Group& g = *edit_->group_;
  if (g.depth++ == 0) {
    g.cursor = p->textCursor();
    g.undoSteps = p->document()->availableUndoSteps();
    g.cursor.beginEditBlock();
    g.open = true;
  }
}

TEdit::EditGroup::~EditGroup() {
  QPlainTextEdit* p = Plain(edit_->Widget());
  if (p == nullptr || !edit_->group_ || --edit_->group_->depth > 0) return;
  Group& g = *edit_->group_;
  if (g.open) g.cursor.endEditBlock();
  g.open = false;
  p->setTextCursor(g.cursor);
}

void TEdit::EditGroup::Show() {
  QPlainTextEdit* p = Plain(edit_->Widget());
  if (p == nullptr || !edit_->group_ || edit_->group_->depth == 0) return;
  Group& g = *edit_->group_;
  // Ending the block lets the document tell the editor of every change made so far.
  if (g.open) g.cursor.endEditBlock();
  g.open = false;
  p->setTextCursor(g.cursor);
  p->ensureCursorVisible();
}

void TEdit::EditGroup::Resume() {
  QPlainTextEdit* p = Plain(edit_->Widget());
  if (p == nullptr || !edit_->group_ || edit_->group_->depth == 0 || edit_->group_->open) return;
  Group& g = *edit_->group_;
  // Once the group has made its undo step, further changes join it; before that, a step of
  // the user's own must not be joined.
  if (p->document()->availableUndoSteps() > g.undoSteps) g.cursor.joinPreviousEditBlock();
  else g.cursor.beginEditBlock();
  g.open = true;
}
