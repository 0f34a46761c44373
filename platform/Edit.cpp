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

#include <algorithm>
#include <cstring>

#include "platform/Controls.h"
#include "platform/core/Utf8.h"

namespace {

QPlainTextEdit* Plain(QWidget* w) { return qobject_cast<QPlainTextEdit*>(w); }
QLineEdit* Line(QWidget* w) { return qobject_cast<QLineEdit*>(w); }


int LineStart(const QTextDocument* doc, int line) {
  return doc->findBlockByNumber(line).position() + line;
}

// The line that holds a program position, with its block: the last line whose start is at or
// before pos. The line's Qt position is pos - n, so n is at most hi, the line of Qt position
// pos, and at least the line of Qt position pos - hi - 1; between the two lie about hi / L
// lines for lines of L characters, so a step or two forward from the lower bound finds it
// (a binary search when many short lines lie between). Each step is a lookup in the
// document's block tree: the cost does not grow with the length of the text.
struct Place {
  QTextBlock block;
  int line;
  int start() const { return block.position() + line; }  // the line's program position
};

Place Locate(const QTextDocument* doc, int pos) {
  if (pos <= 0) return {doc->begin(), 0};
  const int end = doc->characterCount() - 1;
  const int hi = doc->findBlock(std::min(pos, end)).blockNumber();
  QTextBlock block = doc->findBlock(std::clamp(pos - hi - 1, 0, end));
  int line = block.blockNumber();
  for (int step = 0; step < 8; ++step) {
    const QTextBlock next = block.next();
    if (!next.isValid() || next.position() + line + 1 > pos) return {block, line};
    block = next;
    ++line;
  }
  int lo = line;
  int top = hi;
  while (lo < top) {
    const int mid = (lo + top + 1) / 2;
    if (LineStart(doc, mid) <= pos) lo = mid;
    else top = mid - 1;
  }
  return {doc->findBlockByNumber(lo), lo};
}

// The Qt position of program position pos on the line of place.
int QtOn(const Place& place, int pos) {
  return place.block.position() + std::clamp(pos - place.start(), 0, place.block.length() - 1);
}

// Program position to Qt position.
int ToQt(const QTextDocument* doc, int pos) {
  if (pos <= 0) return 0;
  return QtOn(Locate(doc, pos), pos);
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

// The text of Qt positions [a, b), the same characters as RawText(doc).mid(a, b - a), read at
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
  if (QPlainTextEdit* p = Plain(widget_)) return Locate(p->document(), pos).line;
  return 0;
}

bool TEdit::GetLine(char* buf, int size, int line) const {
  if (size < 1) return false;
  QByteArray text;
  bool whole = true;
  if (QPlainTextEdit* p = Plain(widget_)) {
    const QTextBlock b = p->document()->findBlockByNumber(line);
    if (!b.isValid()) {
      buf[0] = '\0';
      return false;
    }
    // Every character takes a byte or more: a line longer than size characters cannot fit,
    // and its first size + 1 (the last one may complete a surrogate pair) give all that the
    // buffer can hold. Only those are read.
    const int len = b.length() - 1;
    const int take = len <= size ? len : size + 1;
    whole = take == len;
    text = whole ? b.text().toUtf8() : Slice(p->document(), b, b.position(), b.position() + take).toUtf8();
  } else if (QLineEdit* e = Line(widget_)) {
    if (line != 0) {
      buf[0] = '\0';
      return false;
    }
    text = e->text().toUtf8();
  }
  CopyUtf8(text, buf, size);
  return whole && size >= text.size() + 1;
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
    const QTextDocument* doc = p->document();
    const Place from = Locate(doc, start);
    const int a = QtOn(from, start);
    // The end is most often on the same line (inside its line break: the line's end too).
    int b = end - from.start() <= from.block.length() ? QtOn(from, end) : ToQt(doc, end);
    // A character takes at least a byte, so bufSize + 1 characters (the last one may complete
    // a surrogate pair) fill the buffer: no more are read.
    if (b - a > bufSize) b = a + bufSize + 1;
    text = Slice(doc, from.block, a, b);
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
  QTextDocument* doc = p->document();
  const int from = start == -1 ? Cursor().selectionEnd() : ToQt(doc, start);
  const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
  const int n = static_cast<int>(needle.size());
  // Line by line from the line of `from`, each line in pieces that double in size, the next
  // piece starting n - 1 characters before the end of the last (a match that ran past its end
  // lies wholly in the next): a search reads about as much text as lies between its start and
  // its match, however long the lines are, so that Search after Search passes over the text
  // once. The pieces keep every character as typed (QTextDocument::find would match a
  // non-breaking space as a blank).
  int piece = std::max(256, 4 * n);
  for (QTextBlock b = doc->findBlock(from); b.isValid(); b = b.next()) {
    const int lineLen = b.length() - 1;
    for (int at = std::max(0, from - b.position()); at + n <= lineLen;) {
      int end = at + std::min(piece, lineLen - at);
      if (end < lineLen && doc->characterAt(b.position() + end - 1).isHighSurrogate()) ++end;
      const int hit = Slice(doc, b, b.position() + at, b.position() + end).indexOf(needle, 0, cs);
      if (hit >= 0) {
        const int pos = b.position() + at + hit;
        QTextCursor c(doc);
        c.setPosition(pos);
        c.setPosition(pos + n, QTextCursor::KeepAnchor);
        SetCursor(c);
        return pos + b.blockNumber();
      }
      if (end == lineLen) break;
      at = end - (n - 1);
      if (piece < (1 << 24)) piece *= 2;
    }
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
