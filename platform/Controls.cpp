/*
 * Carries out the operations of dialog controls on the Qt widgets bound to them. Each operation
 * casts widget_ to the Qt class it needs, so a control that is not yet bound, or is bound to
 * another kind of widget, changes nothing and reads as empty, 0 or -1. List changes run with the
 * list's signals blocked, because the dialog turns its selection signal into a notification. Texts
 * cross between UTF-8 outside and QString inside.
 */
#include "platform/Controls.h"
#include "platform/qtcore/Utf8.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>

#include <cstring>

#include "platform/Dialog.h"

TControl::TControl(TDialog* parent, int id) : Id(id) {
  if (parent != nullptr) parent->AddControl(this);
  parent_ = parent;
}

TControl::~TControl() {
  // A control deleted on its own leaves the dialog's list here, so the dialog does not delete it
  // again. ~TDialog calls Detach first, which makes parent_ null and skips this.
  if (parent_ != nullptr) parent_->RemoveControl(this);
}

TCheckBox::TCheckBox(TDialog* parent, int id, TGroupBox* group)
    : TControl(parent, id), Group(group) {}

void TCheckBox::Check() { SetCheck(1); }
void TCheckBox::Uncheck() { SetCheck(0); }
void TCheckBox::SetCheck(int state) {
  if (auto* b = qobject_cast<QAbstractButton*>(widget_)) {
    const QSignalBlocker block(b);
    if (state == 0 && b->autoExclusive() && b->isChecked()) {
      // An exclusive button cannot be cleared by itself: clear it outside its group.
      b->setAutoExclusive(false);
      b->setChecked(false);
      b->setAutoExclusive(true);
    } else {
      b->setChecked(state != 0);
    }
  }
}
int TCheckBox::GetCheck() const {
  auto* b = qobject_cast<QAbstractButton*>(widget_);
  return b != nullptr && b->isChecked() ? 1 : 0;
}

TStatic::TStatic(TDialog* parent, int id, int textLen) : TControl(parent, id), TextLen(textLen) {}

void TStatic::SetText(const char* text) {
  const QString t = QString::fromUtf8(text);
  if (auto* l = qobject_cast<QLabel*>(widget_)) {
    l->setText(t);
    // Must follow setText, since the size is taken from the hint for the new text.
    FitToText(l);
    RenameLabelledControl(l, t);
  } else if (auto* e = qobject_cast<QLineEdit*>(widget_)) {
    const QSignalBlocker block(e);
    e->setText(t);
  } else if (auto* b = qobject_cast<QAbstractButton*>(widget_)) {
    b->setText(t);
    // Does nothing for a push button: LetTextsFit sets no fitMinSize on it, so it keeps its
    // template size.
    FitToText(b);
  }
}

int TStatic::GetText(char* buf, int max) const {
  if (max < 1) return 0;
  QString t;
  if (auto* l = qobject_cast<QLabel*>(widget_)) t = l->text();
  else if (auto* e = qobject_cast<QLineEdit*>(widget_)) t = e->text();
  else if (auto* b = qobject_cast<QAbstractButton*>(widget_)) t = b->text();
  return CopyUtf8(t.toUtf8(), buf, max);
}

namespace {
QListWidget* List(QWidget* w) { return qobject_cast<QListWidget*>(w); }
}  // namespace

int TListBox::AddString(const char* text) {
  QListWidget* l = List(widget_);
  if (l == nullptr) return -1;
  const QSignalBlocker block(l);
  l->addItem(QString::fromUtf8(text));
  return l->count() - 1;
}

void TListBox::ClearList() {
  if (QListWidget* l = List(widget_)) {
    const QSignalBlocker block(l);
    l->clear();
  }
}

int TListBox::GetCount() const {
  QListWidget* l = List(widget_);
  return l == nullptr ? 0 : l->count();
}

int TListBox::GetSelIndex() const {
  QListWidget* l = List(widget_);
  if (l == nullptr) return -1;
  // The current row will not do here: it can stay set after clearSelection has left nothing
  // selected.
  const QList<QListWidgetItem*> sel = l->selectedItems();
  if (sel.isEmpty()) return -1;
  return l->row(sel.front());
}

void TListBox::SetSelIndex(int index) {
  QListWidget* l = List(widget_);
  if (l == nullptr) return;
  const QSignalBlocker block(l);
  l->clearSelection();
  if (index >= 0 && index < l->count()) {
    l->setCurrentRow(index);
    // What setCurrentRow selects depends on the selection mode, so the row is also selected
    // explicitly.
    l->item(index)->setSelected(true);
  }
}

int TListBox::GetStringLen(int index) const {
  QListWidget* l = List(widget_);
  if (l == nullptr || index < 0 || index >= l->count()) return -1;
  // Excludes the terminator: for "é" this is 2, and GetString needs max 3 to copy it whole.
  return static_cast<int>(l->item(index)->text().toUtf8().size());
}

int TListBox::GetString(char* buf, int max, int index) const {
  QListWidget* l = List(widget_);
  if (l == nullptr || index < 0 || index >= l->count() || max < 1) return -1;
  return CopyUtf8(l->item(index)->text().toUtf8(), buf, max);
}

// With no selection, the index -1 fails GetString's range check, which gives the -1 result.
int TListBox::GetSelString(char* buf, int max) const { return GetString(buf, max, GetSelIndex()); }

int TListBox::GetSelIndexes(int* indexes, int max) const {
  QListWidget* l = List(widget_);
  if (l == nullptr) return 0;
  int n = 0;
  // With rows 0, 2 and 3 selected and max 2, this stores 0 and 2 and returns 2, while GetSelCount
  // returns 3.
  for (int row = 0; row < l->count() && n < max; ++row)
    if (l->item(row)->isSelected()) indexes[n++] = row;
  return n;
}

bool TListBox::SetSel(int index, bool select) {
  QListWidget* l = List(widget_);
  if (l == nullptr || index < 0 || index >= l->count()) return false;
  const QSignalBlocker block(l);
  l->item(index)->setSelected(select);
  return true;
}

int TListBox::GetSelCount() const {
  QListWidget* l = List(widget_);
  return l == nullptr ? 0 : static_cast<int>(l->selectedItems().size());
}
