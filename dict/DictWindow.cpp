/*
 * Runs the main window of an editor for directories of word categories. An edit that passes its
 * checks is made on a copy of cats_ and handed to Apply, which pushes a Step; the push itself
 * calls SetState, and that replaces cats_ and redraws both lists. The lists are views only: cats_
 * and cur_ hold the truth, and under a filter a list row is not an index into cats_. Opening and
 * saving also keep files_, carried_ and identity_, which tie the window to the directory as it was
 * last read or written. Questions and file choosers go through hooks.
 */
#include "dict/DictWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <unistd.h>

#include <algorithm>
#include <initializer_list>

#include "platform/core/AtomicWrite.h"
#include "platform/core/Paths.h"

using catstore::Category;

namespace {

// The categories hold std::string in UTF-8 and the widgets hold QString in UTF-16. Text crosses
// between them through these two.
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// One edit: the categories before and after it, and what was selected. A directory holds at
// most 500 categories of 23 short words, so a step keeps both states whole; that makes every
// edit, however it changes the lists, exactly reversible.
class Step : public QUndoCommand {
 public:
  // The text names the edit in the menu, so "Add Category" is offered as "Undo Add Category". Both
  // lists come by value and are moved in, so a step shares nothing with the window's cats_.
  Step(DictWindow* w, const QString& text, std::vector<Category> before, int curBefore,
       int wordBefore, std::vector<Category> after, int curAfter, int wordAfter)
      : QUndoCommand(text),
        w_(w),
        before_(std::move(before)),
        after_(std::move(after)),
        curBefore_(curBefore),
        curAfter_(curAfter),
        wordBefore_(wordBefore),
        wordAfter_(wordAfter) {}
  void undo() override { w_->SetState(before_, curBefore_, wordBefore_); }
  // QUndoStack::push calls redo at once, so this also carries out the edit the first time.
  // SetState must therefore never push a step itself.
  void redo() override { w_->SetState(after_, curAfter_, wordAfter_); }

 private:
  // Not owned: the window outlives the step, which belongs to the window's undo stack.
  DictWindow* w_;
  std::vector<Category> before_, after_;
  int curBefore_, curAfter_, wordBefore_, wordAfter_;
};

// Edits a word in place. A word that breaks a rule is not taken: Enter shows the reason and the
// editor stays open with the text as typed.
class WordDelegate : public QStyledItemDelegate {
 public:
  // check gets a row and the typed text and returns the reason against it, empty when the word may
  // stand. refuse shows that reason.
  WordDelegate(DictWindow* w, std::function<QString(int, const QString&)> check,
               std::function<void(const QString&)> refuse)
      : QStyledItemDelegate(w), w_(w), check_(std::move(check)), refuse_(std::move(refuse)) {}

  // The event filter is given only the editor, not the index it belongs to, so the row travels
  // with the editor as a property.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    QWidget* e = QStyledItemDelegate::createEditor(parent, option, index);
    e->setProperty("row", index.row());
    return e;
  }
  // Runs when the view commits the editor, by Enter or Tab or by a loss of focus. The model
  // argument goes unused: EditWord changes cats_ and the redraw that follows brings the new text
  // into the list.
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (line == nullptr) return;
    // The list shows the window's categories; the edit goes through the undo stack.
    w_->EditWord(index.row(), line->text());
  }

 protected:
  // The base class commits and closes the editor on these keys. Returning true swallows the key
  // before it gets there, which is what keeps the editor open. A loss of focus is not stopped
  // here; EditWord checks the word again for that case.
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* line = qobject_cast<QLineEdit*>(object);
    if (line != nullptr && event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) {
        const QString reason = check_(line->property("row").toInt(), line->text());
        if (!reason.isEmpty()) {
          refuse_(reason);
          return true;
        }
      }
    }
    return QStyledItemDelegate::eventFilter(object, event);
  }

 private:
  DictWindow* w_;
  std::function<QString(int, const QString&)> check_;
  std::function<void(const QString&)> refuse_;
};

// An auto-default button may answer Enter in a dialog. These never do, so Enter belongs to the
// name and word fields, which add their entry.
QPushButton* Button(const QString& text, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setAutoDefault(false);
  return b;
}

// One side of the window's split: a widget and its column (no margins of its own), headed by
// a label whose buddy the caller sets to the side's list.
struct Side {
  QWidget* widget;
  QVBoxLayout* column;
  QLabel* label;
};
// A widget made with the splitter as its parent becomes one of its panes at once. Qt's parent tree
// owns all that is made here, so the returned Side can be copied and dropped freely.
Side AddSide(QSplitter* split, const char* label) {
  auto* widget = new QWidget(split);
  auto* column = new QVBoxLayout(widget);
  column->setContentsMargins(0, 0, 0, 0);
  auto* heading = new QLabel(label, widget);
  column->addWidget(heading);
  return {widget, column, heading};
}

// A button below a side's list: its text, what a screen reader calls it (nullptr: its text;
// the buttons both sides have, "Delete", "Up" and "Down", are named by what they act on), its
// place in the grid and what it does.
struct SideButton {
  // An & in the text marks the Alt key of the button. Those without one, such as "Up", stand on
  // both sides and would claim the same key twice.
  const char* text;
  const char* accessibleName;
  int row;
  int column;
  std::function<void()> act;
};

// Below a side's list: its labelled line edit, the line that says why an entry is refused and
// its buttons; edit and reason are set to the new controls.
void AddEditArea(QWidget* side, QVBoxLayout* layout, const char* label, QLineEdit*& edit,
                 QLabel*& reason, std::initializer_list<SideButton> buttons) {
  // The buddy lets the label's Alt key move the focus into the edit. edit and reason are
  // references to the caller's pointers, so the window's members are set only once this has run.
  auto* editLabel = new QLabel(label, side);
  edit = new QLineEdit(side);
  editLabel->setBuddy(edit);
  auto* editRow = new QHBoxLayout;
  editRow->addWidget(editLabel);
  editRow->addWidget(edit, 1);
  layout->addLayout(editRow);
  // Stays in the layout with no text until an entry is refused. Wrapping keeps a long reason from
  // forcing the window wider.
  reason = new QLabel(side);
  reason->setWordWrap(true);
  // Bold in the palette's text colour: a fixed red would be hard to read on a dark palette.
  reason->setStyleSheet("QLabel { font-weight: bold; }");
  layout->addWidget(reason);
  auto* grid = new QGridLayout;
  for (const SideButton& b : buttons) {
    QPushButton* button = Button(b.text, side);
    if (b.accessibleName != nullptr) button->setAccessibleName(b.accessibleName);
    // connect keeps its own copy of b.act, so the button still works after the initializer list, a
    // temporary of the call, is gone. With side as context the connection ends with that widget.
    QObject::connect(button, &QPushButton::clicked, side, b.act);
    grid->addWidget(button, b.row, b.column);
  }
  layout->addLayout(grid);
}

// Each item brings its own leading newline, so the result can be put straight after a sentence and
// is empty for no items. With 15 items and a max of 12, twelve are listed and then "… and 3 more".
QString ListOf(const std::vector<std::string>& items, size_t max = 12) {
  QString out;
  for (size_t i = 0; i < items.size() && i < max; ++i) out += "\n" + Q(items[i]);
  if (items.size() > max) out += QString("\n… and %1 more").arg(items.size() - max);
  return out;
}

}  // namespace

// BuildUi must run before UpdateTitle and RenderCats mean anything, as RenderCats reads the filter
// and fills the lists made there. The window starts untitled, with no categories and a clean undo
// stack.
DictWindow::DictWindow(QWidget* parent) : QMainWindow(parent) {
  // Set as function objects rather than called directly, so that the code asking a question does
  // not depend on how the answer is got.
  hooks.ask = [this](QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons b) {
    QMessageBox box(icon, QStringLiteral("Tessarin Categories"), text, b, this);
    // Keys for the answers (Enter takes the default, Esc cancels).
    const std::pair<QMessageBox::StandardButton, const char*> keys[] = {
        {QMessageBox::Save, "&Save"},
        {QMessageBox::Discard, "&Discard"},
        {QMessageBox::Yes, "&Yes"},
        {QMessageBox::No, "&No"}};
    // button() gives null for an answer that this box does not offer, so only the buttons asked
    // for get a new text. Ok and Cancel keep theirs.
    for (const auto& [which, label] : keys)
      if (QAbstractButton* button = box.button(which)) button->setText(label);
    // A warning's Yes gives something up (the edits, a category, a line): Enter says No.
    if (icon == QMessageBox::Warning && box.button(QMessageBox::No) != nullptr)
      box.setDefaultButton(QMessageBox::No);
    // exec blocks until the box is answered and returns the chosen standard button as an int.
    return static_cast<QMessageBox::StandardButton>(box.exec());
  };
  // Starts in the open directory, or in the working directory while untitled. A cancelled choice
  // comes back as an empty string, which the callers take as "do nothing".
  hooks.chooseDirectory = [this](const QString& caption) {
    return QFileDialog::getExistingDirectory(this, caption,
                                             dir_.isEmpty() ? QDir::currentPath() : dir_);
  };
  hooks.chooseFile = [this](bool save, const QString& caption) {
    const QString filter = QStringLiteral("Text files (*.txt);;All files (*)");
    return save ? QFileDialog::getSaveFileName(this, caption, QString(), filter)
                : QFileDialog::getOpenFileName(this, caption, QString(), filter);
  };
  // access returns 0 when the process's real user may write there. Root is let through almost
  // everywhere, which is why OpenDirectory looks for shipped directories separately.
  canWrite = [](const QString& dir) { return ::access(dir.toLocal8Bit().constData(), W_OK) == 0; };
  BuildUi();
  BuildMenus();
  // Fires only when the stack passes into or out of its saved state, so undoing back to the last
  // save takes the modified mark away and one more undo brings it back.
  connect(&undo_, &QUndoStack::cleanChanged, this, [this] { UpdateTitle(); });
  UpdateTitle();
  RenderCats();
}

void DictWindow::BuildUi() {
  auto* central = new QWidget(this);
  auto* outer = new QVBoxLayout(central);
  // Hidden until opening or saving a directory has something lasting to tell; short messages go to
  // the status bar instead.
  notice = new QLabel(central);
  notice->setWordWrap(true);
  notice->setVisible(false);
  // A note in the palette's own note colours (a dark or high-contrast palette keeps it
  // readable), framed.
  notice->setAutoFillBackground(true);
  notice->setBackgroundRole(QPalette::ToolTipBase);
  notice->setForegroundRole(QPalette::ToolTipText);
  notice->setFrameShape(QFrame::StyledPanel);
  notice->setMargin(4);
  outer->addWidget(notice);

  auto* split = new QSplitter(central);
  // The stretch of 1 gives the lists all the spare height; the notice takes only what its text
  // needs.
  outer->addWidget(split, 1);

  // Categories.
  const auto [left, l, catsLabel] = AddSide(split, "&Categories:");
  filterEdit = new QLineEdit(left);
  filterEdit->setPlaceholderText("Filter by name, or find a word");
  filterEdit->setClearButtonEnabled(true);
  l->addWidget(filterEdit);
  // Filled by RenderHolders with the categories that have the filter text as a word, and hidden
  // while the filter is empty.
  holdersLabel = new QLabel(left);
  holdersLabel->setWordWrap(true);
  l->addWidget(holdersLabel);
  catList = new QListWidget(left);
  catsLabel->setBuddy(catList);
  l->addWidget(catList, 1);
  AddEditArea(left, l, "&Name:", nameEdit, nameReason,
              {{"&Add Category", nullptr, 0, 0, [this] { AddCategory(); }},
               {"&Rename", "Rename category", 0, 1, [this] { RenameCategory(); }},
               {"Delete", "Delete category", 0, 2, [this] { DeleteCategory(); }},
               {"Up", "Move category up", 1, 1, [this] { MoveCategory(-1); }},
               {"Down", "Move category down", 1, 2, [this] { MoveCategory(1); }}});

  // Words.
  const auto [right, r, wordsLabel] = AddSide(split, "W&ords:");
  wordList = new QListWidget(right);
  wordsLabel->setBuddy(wordList);
  // A single click only selects. Editing starts with a double click or the platform's edit key,
  // often F2.
  wordList->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  // The row is passed on so that a word is not taken for a duplicate of itself. The reason is set
  // straight on the label: Refuse would move the focus to wordEdit, and the in-place editor closes
  // when it loses the focus. The lambdas read wordReason when called, so it may be made after
  // them.
  wordList->setItemDelegate(new WordDelegate(
      this, [this](int row, const QString& text) { return WordProblemAt(row, text); },
      [this](const QString& reason) { wordReason->setText(reason); }));
  r->addWidget(wordList, 1);
  AddEditArea(
      right, r, "&Word:", wordEdit, wordReason,
      {{"Add &Word", nullptr, 0, 0, [this] { AddWord(); }},
       {"&Paste Words", nullptr, 0, 1, [this] { PasteWords(QApplication::clipboard()->text()); }},
       {"Delete", "Delete word", 0, 2, [this] { DeleteWord(); }},
       {"Up", "Move word up", 1, 1, [this] { MoveWord(-1); }},
       {"Down", "Move word down", 1, 2, [this] { MoveWord(1); }}});

  split->addWidget(left);
  split->addWidget(right);
  setCentralWidget(central);
  resize(720, 520);

  // What a screen reader says for the lists and edits: their labels (the buttons are named
  // where they are made).
  filterEdit->setAccessibleName("Filter categories");
  catList->setAccessibleName("Categories");
  nameEdit->setAccessibleName("Name");
  wordList->setAccessibleName("Words");
  wordEdit->setAccessibleName("Word");

  // textChanged also fires for a change made by code, unlike textEdited. A filterEdit->clear() in
  // an edit has therefore redrawn the full list by the time it returns.
  connect(filterEdit, &QLineEdit::textChanged, this, [this] { RenderCats(); });
  // The item's user data is the index into cats_. If the filter shows only categories 4 and 9, row
  // 1 sets cur_ to 9. A row of -1 means no selection, and cur_ then stays as it is.
  connect(catList, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row < 0) return;
    cur_ = catList->item(row)->data(Qt::UserRole).toInt();
    {
      // RenderWords keeps the selected row number. Without this reset, row 3 of the category just
      // left would be selected again in the new one.
      const QSignalBlocker block(wordList);
      wordList->setCurrentRow(-1);
    }
    RenderWords();
  });
  // Enter in the name field adds a category; a rename takes its own button, even when the field
  // was filled for one.
  connect(nameEdit, &QLineEdit::returnPressed, this, [this] { AddCategory(); });
  // textEdited reports only the user's typing, so clearing or filling the field from code leaves a
  // reason standing. The first key typed removes it.
  connect(nameEdit, &QLineEdit::textEdited, nameReason, &QLabel::clear);
  connect(wordEdit, &QLineEdit::returnPressed, this, [this] { AddWord(); });
  connect(wordEdit, &QLineEdit::textEdited, wordReason, &QLabel::clear);

  // Delete and Alt+Up/Down act on the list that has the focus.
  auto listKey = [this](QListWidget* list, const QKeySequence& key, std::function<void()> f) {
    // The widget context makes the key work only while the list itself has the focus. In the text
    // fields, and in the editor open on a word, Delete still removes a character. The list owns
    // the action.
    auto* a = new QAction(list);
    a->setShortcut(key);
    a->setShortcutContext(Qt::WidgetShortcut);
    connect(a, &QAction::triggered, this, f);
    list->addAction(a);
  };
  listKey(catList, QKeySequence::Delete, [this] { DeleteCategory(); });
  listKey(catList, QKeySequence(Qt::ALT | Qt::Key_Up), [this] { MoveCategory(-1); });
  listKey(catList, QKeySequence(Qt::ALT | Qt::Key_Down), [this] { MoveCategory(1); });
  listKey(wordList, QKeySequence::Delete, [this] { DeleteWord(); });
  listKey(wordList, QKeySequence(Qt::ALT | Qt::Key_Up), [this] { MoveWord(-1); });
  listKey(wordList, QKeySequence(Qt::ALT | Qt::Key_Down), [this] { MoveWord(1); });
}

void DictWindow::BuildMenus() {
  QMenu* file = menuBar()->addMenu("&File");
  file->addAction("&New Directory", QKeySequence::New, this, [this] { NewDirectory(); });
  // The same pattern serves each chooser in this menu: an empty path means the user cancelled, and
  // nothing is called.
  file->addAction("&Open Directory...", QKeySequence::Open, this, [this] {
    const QString d = hooks.chooseDirectory("Open Category Directory");
    if (!d.isEmpty()) OpenDirectory(d);
  });
  file->addAction("&Save", QKeySequence::Save, this, [this] { Save(); });
  file->addSeparator();
  file->addAction("&Import Text...", this, [this] {
    const QString f = hooks.chooseFile(false, "Import Categories from Text");
    if (!f.isEmpty()) ImportFrom(f);
  });
  file->addAction("&Export Text...", this, [this] {
    const QString f = hooks.chooseFile(true, "Export Categories as Text");
    if (!f.isEmpty()) ExportTo(f);
  });
  file->addSeparator();
  // close() goes through closeEvent, so quitting asks about unsaved edits just as the window's
  // close button does.
  file->addAction("&Quit", QKeySequence::Quit, this, [this] { close(); });

  QMenu* edit = menuBar()->addMenu("&Edit");
  // The stack keeps these two actions up to date: they are disabled when there is no step to take
  // and add the step's text to their own.
  QAction* u = undo_.createUndoAction(this, "&Undo");
  u->setShortcut(QKeySequence::Undo);
  QAction* r = undo_.createRedoAction(this, "&Redo");
  r->setShortcuts({QKeySequence::Redo, QKeySequence(Qt::CTRL | Qt::Key_Y)});
  edit->addAction(u);
  edit->addAction(r);
  edit->addSeparator();
  // Plain Ctrl+V stays with the text fields, where it pastes into the field. This key turns the
  // clipboard into words of the current category.
  edit->addAction("&Paste Words", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V), this,
                  [this] { PasteWords(QApplication::clipboard()->text()); });
  edit->addAction("&Find", QKeySequence::Find, this, [this] {
    filterEdit->setFocus();
    filterEdit->selectAll();
  });
}

QMessageBox::StandardButton DictWindow::Ask(QMessageBox::Icon icon, const QString& text,
                                            QMessageBox::StandardButtons buttons) {
  return hooks.ask(icon, text, buttons);
}

// --- State and display ---------------------------------------------------------------------

void DictWindow::SetState(const std::vector<Category>& cats, int cur, int word) {
  // The index is brought into range: 7 with five categories becomes 4, and -1 becomes 0 as soon as
  // there is a category. Only an empty list gives -1, which the edits read as "no category".
  cats_ = cats;
  cur_ = cats_.empty() ? -1 : std::clamp(cur, 0, static_cast<int>(cats_.size()) - 1);
  // Must come before SelectWord: it redraws the words and may select one that matches the filter,
  // and the row asked for has to win over that.
  RenderCats();
  SelectWord(word);
}

// The old state is read from cats_, cur_ and the selected word here, so callers must not touch
// cats_ first. On return the new state is already shown, and any steps that could have been redone
// are gone. The stack owns the Step.
void DictWindow::Apply(const QString& text, std::vector<Category> cats, int cur, int word) {
  ClearReasons();
  undo_.push(new Step(this, text, cats_, cur_, WordRow(), std::move(cats), cur, word));
}

namespace {

// Shows these texts in a list, reusing its items: an item being edited in place stays the
// same item while the edit is applied.
void Fill(QListWidget* list, const QStringList& texts, const QList<int>& data, bool editable) {
  while (list->count() > texts.size()) delete list->takeItem(list->count() - 1);
  while (list->count() < texts.size()) {
    // Giving the list as parent appends the item and hands it over. List items are not editable by
    // default, so the word list has to ask for it.
    auto* item = new QListWidgetItem(list);
    if (editable) item->setFlags(item->flags() | Qt::ItemIsEditable);
  }
  for (int i = 0; i < texts.size(); ++i) {
    QListWidgetItem* item = list->item(i);
    if (item->text() != texts[i]) item->setText(texts[i]);
    // The word list passes no data, as its rows are the word indexes. The category list passes one
    // index for each text.
    if (!data.isEmpty()) item->setData(Qt::UserRole, data[i]);
  }
}

}  // namespace

// Shows a category when its name contains the filter or one of its words equals it whole, in
// either case. "cat" shows "Education" and a category with the word "Cat", but not one whose only
// near match is the word "cats". The signals are blocked so that setting the row does not run the
// selection handler halfway through the redraw.
void DictWindow::RenderCats() {
  const QSignalBlocker block(catList);
  const QString f = filterEdit->text().trimmed();
  QStringList names;
  QList<int> indexes;
  int rowOfCur = -1;
  for (size_t i = 0; i < cats_.size(); ++i) {
    const QString name = Q(cats_[i].name);
    bool show = f.isEmpty() || name.contains(f, Qt::CaseInsensitive);
    if (!show)
      for (const std::string& w : cats_[i].words)
        if (Q(w).compare(f, Qt::CaseInsensitive) == 0) show = true;
    if (!show) continue;
    if (static_cast<int>(i) == cur_) rowOfCur = static_cast<int>(names.size());
    names << name;
    indexes << static_cast<int>(i);
  }
  // A category the filter hides is not the one whose words are shown: the first shown is.
  if (rowOfCur < 0 && !indexes.isEmpty()) {
    // If the filter leaves nothing, this is skipped: cur_ keeps its category and the words of that
    // category stay on view with no row selected on the left.
    rowOfCur = 0;
    cur_ = indexes[0];
  }
  Fill(catList, names, indexes, false);
  // The blocked signal would have redrawn the words, so that is done by hand next.
  catList->setCurrentRow(rowOfCur);
  RenderWords();
  RenderHolders();
}

// Safe to call with cur_ at -1, which empties the list. The blocker keeps the refill from being
// reported as choices of the user.
void DictWindow::RenderWords() {
  const QSignalBlocker block(wordList);
  // Read before Fill, which may delete the selected item and so move the selection.
  const int keep = wordList->currentRow();
  QStringList words;
  if (cur_ >= 0 && cur_ < static_cast<int>(cats_.size()))
    for (const std::string& w : cats_[static_cast<size_t>(cur_)].words) words << Q(w);
  Fill(wordList, words, {}, true);
  const QString f = filterEdit->text().trimmed();
  // The kept row survives only if the list still reaches that far. A word equal to the filter
  // takes precedence, so a search lands on the word it found; with several matches, such as two
  // spellings in different case, the last is selected.
  int row = keep < wordList->count() ? keep : -1;
  for (int i = 0; i < wordList->count() && !f.isEmpty(); ++i)
    if (wordList->item(i)->text().compare(f, Qt::CaseInsensitive) == 0) row = i;
  wordList->setCurrentRow(row);
}

// Looks through the whole of cats_, not just the rows shown. The break names a category once even
// if two of its words match.
void DictWindow::RenderHolders() {
  const QString f = filterEdit->text().trimmed();
  if (f.isEmpty()) {
    holdersLabel->clear();
    holdersLabel->setVisible(false);
    return;
  }
  QStringList names;
  for (const Category& c : cats_)
    for (const std::string& w : c.words)
      if (Q(w).compare(f, Qt::CaseInsensitive) == 0) {
        names << Q(c.name);
        break;
      }
  holdersLabel->setVisible(true);
  holdersLabel->setText(names.isEmpty()
                            ? QString("No category holds \u201C%1\u201D.").arg(f)
                            : QString("\u201C%1\u201D is a word of: %2").arg(f, names.join(", ")));
}

// The filter has to show this category, or RenderCats moves cur_ to the first one shown. SaveInto
// clears the filter before calling for that reason.
void DictWindow::SelectCategory(int index) {
  cur_ = index;
  RenderCats();
}

// The redraw may pick a row of its own, so the wanted row is set after it. A row outside the list,
// -1 included, clears the selection.
void DictWindow::SelectWord(int row) {
  RenderWords();
  const QSignalBlocker block(wordList);
  wordList->setCurrentRow(row >= 0 && row < wordList->count() ? row : -1);
}

// The selected row, or -1 when no word is selected; adding then goes to the end, and deleting or
// moving does nothing.
int DictWindow::WordRow() const { return wordList->currentRow(); }

void DictWindow::UpdateTitle() {
  const QString where =
      dir_.isEmpty() ? QStringLiteral("Untitled") : QDir::toNativeSeparators(dir_);
  // Qt shows its modified mark at [*] while the window is set as modified. Both values go into one
  // arg call, so a "%2" inside a path is left as it is and not taken for a placeholder.
  setWindowTitle(QString("%1[*]%2 - Tessarin Categories")
                     .arg(where, readOnly_ ? QStringLiteral(" (read-only)") : QString()));
  setWindowModified(!undo_.isClean());
}

// The field keeps the text as typed so it can be corrected; cats_ and the undo stack have not been
// touched at this point.
void DictWindow::Refuse(QLineEdit* field, QLabel* label, const QString& reason) {
  label->setText(reason);
  field->setFocus();
}

void DictWindow::ClearReasons() {
  nameReason->clear();
  wordReason->clear();
}

// --- Edits ---------------------------------------------------------------------------------

bool DictWindow::AddCategory() {
  // The first rule broken gives the reason: the name itself, then the limit, then a clash with
  // another category. An empty reason means the name is accepted.
  const std::string name = catstore::Trim(S(nameEdit->text()));
  std::string reason = catstore::NameProblem(name);
  if (reason.empty() && cats_.size() >= static_cast<size_t>(catstore::kCatsMax))
    reason = "A directory holds at most 500 categories.";
  if (reason.empty())
    if (const int other = catstore::FindClash(cats_, name, -1); other >= 0)
      reason = catstore::ClashMessage(name, cats_[static_cast<size_t>(other)].name);
  if (!reason.empty()) {
    Refuse(nameEdit, nameReason, Q(reason));
    return false;
  }
  std::vector<Category> next = cats_;
  // Goes in just after the current category: with cur_ at 2 it becomes index 3. Without a current
  // one it goes to the end.
  const int at = cur_ < 0 ? static_cast<int>(next.size()) : cur_ + 1;
  Category c;
  c.name = name;
  next.insert(next.begin() + at, c);
  // Cleared before Apply, as a filter could hide the new category, and RenderCats would then make
  // another one current while the user goes on to type words.
  filterEdit->clear();
  Apply("Add Category", std::move(next), at, -1);
  nameEdit->clear();
  wordEdit->setFocus();
  statusBar()->showMessage(
      QString("Added \u201C%1\u201D; now add its words (1 to 23).").arg(Q(name)));
  return true;
}

// Works in two presses: with an empty field the first only fills in the current name and returns
// false, and the second, after the change, renames.
bool DictWindow::RenameCategory() {
  if (cur_ < 0) return false;
  const std::string name = catstore::Trim(S(nameEdit->text()));
  if (name.empty() && nameEdit->text().isEmpty()) {
    // An empty field is filled with the current name, to be changed.
    nameEdit->setText(Q(cats_[static_cast<size_t>(cur_)].name));
    nameEdit->setFocus();
    nameEdit->selectAll();
    return false;
  }
  // Spaces alone get this far and are judged as a name; only a field with nothing in it is filled.
  // FindClash is given cur_ here where AddCategory gives -1, since the category being renamed is
  // itself in the list.
  std::string reason = catstore::NameProblem(name);
  if (reason.empty())
    if (const int other = catstore::FindClash(cats_, name, cur_); other >= 0)
      reason = catstore::ClashMessage(name, cats_[static_cast<size_t>(other)].name);
  if (!reason.empty()) {
    Refuse(nameEdit, nameReason, Q(reason));
    return false;
  }
  // An unchanged name makes no step, so the window is not marked as modified and Undo gets no
  // entry that does nothing.
  if (name == cats_[static_cast<size_t>(cur_)].name) return false;
  std::vector<Category> next = cats_;
  next[static_cast<size_t>(cur_)].name = name;
  Apply("Rename Category", std::move(next), cur_, WordRow());
  nameEdit->clear();
  return true;
}

// The category that follows takes the place of the deleted one. Deleting index 4 of five leaves
// four and selects 3; deleting the only one gives -1.
bool DictWindow::DeleteCategory() {
  if (cur_ < 0) return false;
  std::vector<Category> next = cats_;
  next.erase(next.begin() + cur_);
  // Taken before the call: the list is moved into Apply's parameter, which may happen before
  // the other arguments are evaluated.
  const int cur = std::min(cur_, static_cast<int>(next.size()) - 1);
  Apply("Delete Category", std::move(next), cur, -1);
  return true;
}

// Steps through cats_, not the rows on view, so under a filter the neighbour may be a hidden
// category. The swap equals a move only for a delta of 1 or -1. At either end nothing happens and
// no step is made.
bool DictWindow::MoveCategory(int delta) {
  const int to = cur_ + delta;
  if (cur_ < 0 || to < 0 || to >= static_cast<int>(cats_.size())) return false;
  std::vector<Category> next = cats_;
  std::swap(next[static_cast<size_t>(cur_)], next[static_cast<size_t>(to)]);
  Apply("Move Category", std::move(next), to, WordRow());
  return true;
}

// A row of -1 stands for a new word, any other for the word being replaced. That row is left out
// of the duplicate check, and the limit counts only for a new word: with 23 words, row 4 can still
// be edited but none added. Duplicates are compared exactly, case included.
QString DictWindow::WordProblemAt(int row, const QString& text) const {
  if (cur_ < 0) return "Choose a category first.";
  const std::string word = catstore::Trim(S(text));
  const auto& words = cats_[static_cast<size_t>(cur_)].words;
  std::string reason = catstore::WordProblem(word);
  if (reason.empty())
    for (size_t i = 0; i < words.size(); ++i)
      if (static_cast<int>(i) != row && words[i] == word)
        reason = "\u201C" + word + "\u201D is already a word of this category.";
  if (reason.empty() && row < 0 && words.size() >= static_cast<size_t>(catstore::kWordsMax))
    reason = "A category holds at most 23 words.";
  return Q(reason);
}

bool DictWindow::AddWord() {
  if (const QString reason = WordProblemAt(-1, wordEdit->text()); !reason.isEmpty()) {
    Refuse(wordEdit, wordReason, reason);
    return false;
  }
  std::vector<Category> next = cats_;
  auto& words = next[static_cast<size_t>(cur_)].words;
  const int row = WordRow();
  // The new word goes below the selected one and is selected in turn, so words typed one after
  // another stay in the order typed.
  const int at = row < 0 ? static_cast<int>(words.size()) : row + 1;
  words.insert(words.begin() + at, catstore::Trim(S(wordEdit->text())));
  Apply("Add Word", std::move(next), cur_, at);
  wordEdit->clear();
  wordEdit->setFocus();
  return true;
}

// Takes all the words or none: the first one refused ends the loop, and next, a copy, is dropped.
// The result is a single step, so one undo removes the whole paste.
bool DictWindow::PasteWords(const QString& text) {
  // Lines when the text has several, else commas: a word may hold a comma only when pasted
  // one per line.
  QString t = text;
  t.replace("\r\n", "\n");
  // With no newline, "red, green,,blue" gives three words: each part is trimmed and the empty one
  // is skipped.
  const QStringList parts = t.contains('\n') ? t.split('\n') : t.split(',');
  std::vector<std::string> add;
  for (const QString& p : parts) {
    const std::string w = catstore::Trim(S(p));
    if (!w.empty()) add.push_back(w);
  }
  QString reason;
  if (cur_ < 0) reason = "Choose a category first.";
  else if (add.empty()) reason = "There are no words to paste.";
  // Serves as a trial first. Each accepted word is appended, so the checks also catch a word that
  // stands twice in the pasted text and a count that passes the limit partway through.
  std::vector<Category> next = cats_;
  for (size_t i = 0; reason.isEmpty() && i < add.size(); ++i) {
    auto& words = next[static_cast<size_t>(cur_)].words;
    std::string r = catstore::WordProblem(add[i]);
    if (r.empty() && std::find(words.begin(), words.end(), add[i]) != words.end())
      r = "it is already a word of this category.";
    if (r.empty() && words.size() >= static_cast<size_t>(catstore::kWordsMax))
      r = "a category holds at most 23 words.";
    if (!r.empty()) reason = QString("Nothing pasted: \u201C%1\u201D: %2").arg(Q(add[i]), Q(r));
    else words.push_back(add[i]);
  }
  if (!reason.isEmpty()) {
    Refuse(wordEdit, wordReason, reason);
    return false;
  }
  // In order, after the selected word.
  auto& words = next[static_cast<size_t>(cur_)].words;
  // Takes back the trial, which put the words at the end. They are now inserted in their proper
  // place.
  words = cats_[static_cast<size_t>(cur_)].words;
  const int row = WordRow();
  // With row 1 selected and three words pasted, at is 2; they fill rows 2 to 4, and the last of
  // them, 2 + 3 - 1 = 4, is selected.
  const int at = row < 0 ? static_cast<int>(words.size()) : row + 1;
  words.insert(words.begin() + at, add.begin(), add.end());
  Apply(QString("Paste %1 Words").arg(add.size()), std::move(next), cur_,
        at + static_cast<int>(add.size()) - 1);
  return true;
}

// Called by the delegate when an in-place edit is committed. False means that no step was made and
// the list still shows the old word.
bool DictWindow::EditWord(int row, const QString& text) {
  if (cur_ < 0 || row < 0 || row >= static_cast<int>(cats_[static_cast<size_t>(cur_)].words.size()))
    return false;
  if (const QString reason = WordProblemAt(row, text); !reason.isEmpty()) {
    // Left without Enter: the old word stays, and the reason is shown.
    wordReason->setText(reason);
    return false;
  }
  const std::string word = catstore::Trim(S(text));
  // Opening the editor and leaving it without a change also ends here, and must not count as an
  // edit.
  if (word == cats_[static_cast<size_t>(cur_)].words[static_cast<size_t>(row)]) return false;
  std::vector<Category> next = cats_;
  next[static_cast<size_t>(cur_)].words[static_cast<size_t>(row)] = word;
  Apply("Edit Word", std::move(next), cur_, row);
  return true;
}

// Selects the word that moves up into the gap. Deleting row 4 of five selects row 3, and deleting
// the only word selects none.
bool DictWindow::DeleteWord() {
  const int row = WordRow();
  if (cur_ < 0 || row < 0) return false;
  std::vector<Category> next = cats_;
  auto& words = next[static_cast<size_t>(cur_)].words;
  words.erase(words.begin() + row);
  const int sel = std::min(row, static_cast<int>(words.size()) - 1);
  Apply("Delete Word", std::move(next), cur_, sel);
  return true;
}

// Swaps with the word next to it and selects the new row, so that repeated presses carry the same
// word along. At either end it returns false.
bool DictWindow::MoveWord(int delta) {
  const int row = WordRow();
  if (cur_ < 0 || row < 0) return false;
  const int to = row + delta;
  if (to < 0 || to >= static_cast<int>(cats_[static_cast<size_t>(cur_)].words.size())) return false;
  std::vector<Category> next = cats_;
  auto& words = next[static_cast<size_t>(cur_)].words;
  std::swap(words[static_cast<size_t>(row)], words[static_cast<size_t>(to)]);
  Apply("Move Word", std::move(next), cur_, to);
  return true;
}

// --- Files ---------------------------------------------------------------------------------

bool DictWindow::MaybeSave() {
  // True tells the caller that the categories in the window may be let go: nothing has changed,
  // they were saved, or the user discards them. Cancel and a save that fails both give false, and
  // opening, starting anew or closing then stops.
  if (undo_.isClean()) return true;
  const auto answer =
      Ask(QMessageBox::Warning,
          QString("The categories of %1 have changed. Save them?")
              .arg(dir_.isEmpty() ? QStringLiteral("the untitled directory") : dir_),
          QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
  if (answer == QMessageBox::Save) return Save();
  return answer == QMessageBox::Discard;
}

bool DictWindow::OpenDirectory(const QString& path) {
  if (!MaybeSave()) return false;
  const QString abs = QFileInfo(path).absoluteFilePath();
  // What a save that was killed left beside the directory goes first.
  QStringList leftovers;
  // A shipped directory is only read, so nothing is removed from it. Elsewhere each message about
  // the clean-up is kept for the notice below.
  if (!IsShippedCategoryDirectory(S(abs)))
    for (const std::string& w : catstore::RemoveSaveLeftovers(S(abs))) leftovers << Q(w);
  catstore::ReadResult read;
  std::string error;
  // Reads into a local result. On failure the window keeps its directory, categories and undo
  // steps.
  if (!catstore::ReadCategoryDirectory(S(abs), read, error)) {
    Ask(QMessageBox::Warning, QString("Could not open the category directory:\n%1").arg(Q(error)),
        QMessageBox::Ok);
    return false;
  }
  // From here on the open cannot fail, and the state of the former directory is replaced as a
  // whole.
  dir_ = abs;
  // A path that is not there yet opens as an empty directory. It is not asked for write access and
  // not marked read-only, because Save is to create it.
  const bool exists = QFileInfo(abs).isDir();
  // A shipped directory is never edited in place, even where its files are writable (run
  // from the source tree, or by root): the next package would carry the edits.
  shipped_ = IsShippedCategoryDirectory(S(abs));
  readOnly_ = shipped_ || (exists && !canWrite(abs));
  // The file names as read from disk. SaveInto works out with them which file each category gets.
  files_.clear();
  for (const Category& c : read.cats) files_.push_back(c.file);
  carried_ = read.carried;
  identity_ = read.identity;
  identityKnown_ = true;
  // The old steps hold categories of the former directory, and undoing one would bring them into
  // this one. An empty stack also counts as clean, so the title shows no change.
  undo_.clear();
  filterEdit->clear();
  SetState(read.cats, 0, -1);
  QStringList lines;
  if (!exists && !shipped_) lines << "This directory does not exist yet; Save makes it.";
  else if (!read.hasIndex) lines << "This folder holds no categories yet.";
  if (readOnly_)
    lines << QString(
                 "%1, so it is open read-only. Save offers to save a copy as your own "
                 "directory in %2.")
                 .arg(shipped_ ? QStringLiteral("This is one of the shipped category directories")
                               : QStringLiteral("This directory cannot be written"),
                      Q(UserCategoriesDirectory()));
  for (const std::string& n : read.notes) lines << Q(n);
  lines << leftovers;
  notice->setText(lines.join("\n"));
  notice->setVisible(!lines.isEmpty());
  UpdateTitle();
  statusBar()->showMessage(QString("%1 categories").arg(cats_.size()));
  catList->setFocus();
  return true;
}

// An empty dir_ is what marks the window as untitled and makes Save ask for a place. With
// identityKnown_ false, the identity_ left from an earlier directory is never compared.
bool DictWindow::NewDirectory() {
  if (!MaybeSave()) return false;
  dir_.clear();
  readOnly_ = false;
  shipped_ = false;
  files_.clear();
  carried_.clear();
  identityKnown_ = false;
  undo_.clear();
  filterEdit->clear();
  SetState({}, -1, -1);
  notice->setVisible(false);
  UpdateTitle();
  nameEdit->setFocus();
  return true;
}

// Takes one of three ways: an untitled window asks for a directory, a read-only one offers a copy
// among the user's own, and any other is saved where it was opened. True only when the categories
// are on disk.
bool DictWindow::Save() {
  if (dir_.isEmpty()) {
    const QString d = hooks.chooseDirectory("Save Categories in Directory");
    if (d.isEmpty()) return false;
    if (QFileInfo::exists(d + "/CATEGORY.NDX") &&
        Ask(QMessageBox::Question,
            QString("%1 already holds categories. Replace them with these?").arg(d),
            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
      return false;
    // Its own files are the ones to replace.
    catstore::ReadResult there;
    std::string error;
    // If the directory cannot be read, the list stays empty and the save goes on without known
    // files to replace.
    files_.clear();
    if (catstore::ReadCategoryDirectory(S(d), there, error))
      for (const Category& c : there.cats) files_.push_back(c.file);
    return SaveInto(QFileInfo(d).absoluteFilePath(), false);
  }
  if (readOnly_) {
    // The copy keeps the last part of the path: a read-only /data/sets/en is copied to "en" in the
    // user's directory.
    const QString copy = Q(UserCategoriesDirectory()) + "/" + QFileInfo(dir_).fileName();
    if (Ask(QMessageBox::Question,
            QString("%1:\n%2\n\nSave a copy as your own directory?\n%3\n\n"
                    "The editor then finds your copy in place of this one; delete the copy to go "
                    "back.")
                .arg(shipped_ ? QStringLiteral("This is a shipped category directory")
                              : QStringLiteral("This directory cannot be written"),
                     QDir::toNativeSeparators(dir_), copy),
            QMessageBox::Save | QMessageBox::Cancel) != QMessageBox::Save)
      return false;
    // Collected apart from files_, so that a "No" below leaves the window's own list as it was.
    std::vector<std::string> files;
    if (QFileInfo::exists(copy + "/CATEGORY.NDX")) {
      if (Ask(QMessageBox::Question,
              QString("You already have your own %1. Replace it with these categories?").arg(copy),
              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return false;
      catstore::ReadResult there;
      std::string error;
      if (catstore::ReadCategoryDirectory(S(copy), there, error))
        for (const Category& c : there.cats) files.push_back(c.file);
    }
    // From here files_ names what stands in the copy's directory, not in the read-only one that
    // was opened.
    files_ = files;
    return SaveInto(copy, true);
  }
  return SaveInto(dir_, false);
}

// Runs the checks and questions before anything is written, and each of them can end the save with
// the edits still in the window. dir_, cats_ and the other fields change only after the store
// reports success. copy is true when the categories of a read-only directory go to the user's own.
bool DictWindow::SaveInto(const QString& target, bool copy) {
  // Everything the loaders would not read back as shown is refused first.
  const std::vector<catstore::Problem> problems = catstore::CheckAll(cats_);
  if (!problems.empty()) {
    std::vector<std::string> what;
    for (const auto& p : problems) what.push_back(p.what);
    // A problem whose index lies past the list belongs to no category that could be shown, so the
    // selection is left alone. Otherwise the first problem is selected for the user to mend.
    if (problems[0].cat < static_cast<int>(cats_.size())) {
      filterEdit->clear();
      SelectCategory(problems[0].cat);
      SelectWord(problems[0].word);
    }
    Ask(QMessageBox::Warning,
        "Nothing was saved: these would not be read back as shown." + ListOf(what),
        QMessageBox::Ok);
    return false;
  }
  // Categories read from an old file whose name now leads elsewhere (UTF-8 changes the bytes,
  // or the file never matched its name) get a new file: say so before it happens.
  std::vector<std::string> moved;
  for (const Category& c : cats_) {
    // A new category has no file yet, and a renamed one is expected to get another. Only a
    // category whose name is as loaded can surprise the user here.
    if (c.file.empty() || c.name != c.loadedName) continue;
    const std::string to = catstore::FileFor(c.name, files_);
    if (to == c.file) continue;
    // An old 8-bit file name is shown as it was meant.
    const std::string was = catstore::IsValidUtf8(c.file)
                                ? c.file
                                : catstore::DecodeWindows1252(c.file) + " (an 8-bit name)";
    moved.push_back(c.name + ": " + was + " becomes " + to);
  }
  if (!moved.empty() &&
      Ask(QMessageBox::Question,
          "These categories will be saved under a new file name:" + ListOf(moved) + "\nSave?",
          QMessageBox::Save | QMessageBox::Cancel) != QMessageBox::Save)
    return false;
  // A category of a new name must not take the file of a category kept as it is on disk.
  for (const Category& c : cats_)
    for (const catstore::Carried& k : carried_)
      if (SameNameIgnoringCase(catstore::FileFor(c.name, files_).c_str(), k.file.c_str())) {
        Ask(QMessageBox::Warning,
            QString("Nothing was saved: \u201C%1\u201D would be stored as %2, the file of a "
                    "category that could not be read and is kept as it is on disk.")
                .arg(Q(c.name), Q(k.file)),
            QMessageBox::Ok);
        return false;
      }
  // The identity describes dir_ as this window last read or wrote it. For a copy, or for the first
  // save of an untitled window, there is nothing to compare with.
  const bool inPlace = !copy && target == dir_ && identityKnown_;
  if (inPlace && catstore::DirectoryChanged(S(target), identity_))
    return OfferReload(QString("%1 was changed on disk since it was opened (a save in another "
                               "window, or tessarin-cats index).")
                           .arg(target));

  // The store gets the identity as well and can report a change itself through r.changed, which
  // covers one made after the check just above.
  catstore::SaveOptions options;
  options.expected = inPlace ? &identity_ : nullptr;
  // The files kept as they are on disk lie in the directory that was opened, not in the target, so
  // the store has to be told where to take them from.
  if (copy) options.carryFrom = S(dir_);
  options.fs = fileSystem;
  // Yes drops the file from the saved directory. Any other answer returns false.
  options.leaveOut = [this](const std::string& file, const std::string& reason) {
    return Ask(QMessageBox::Warning,
               QString("%1 cannot be carried into the saved directory as it is on disk (%2).\n\n"
                       "Save without it? It is then no longer part of the directory.")
                   .arg(Q(file), Q(reason)),
               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
  };
  // The store works on a copy, so a failed save leaves cats_ untouched.
  std::vector<Category> saved = cats_;
  const catstore::SaveResult r =
      catstore::SaveCategoryDirectory(S(target), saved, files_, carried_, options);
  if (!r.ok) {
    if (r.changed)
      return OfferReload(QString("%1 was changed on disk since it was opened (a save in another "
                                 "window, or tessarin-cats index).")
                             .arg(target));
    // Tells the user what is now on disk, which matters more than the failure alone: either the
    // old categories are still there, or that cannot be known without opening the directory again.
    QString state;
    if (r.state == catstore::DirectoryState::Old)
      state = QString("%1 holds the categories it held before; nothing of this save is in it.")
                  .arg(target);
    else
      state = QString(
                  "Whether %1 holds the old or the new categories could not be told: open it "
                  "again to see what it holds.")
                  .arg(target);
    QString text = r.cancelled
                       ? QString("Nothing was saved.\n%1").arg(state)
                       : QString("Could not save %1:\n%2\n\n%3").arg(target, Q(r.failure), state);
    for (const std::string& w : r.warnings) text += "\n" + Q(w);
    statusBar()->showMessage(QStringLiteral("Not saved"));
    Ask(QMessageBox::Warning, text + "\nYour edits are kept in this window.", QMessageBox::Ok);
    return false;
  }
  // The saved state keeps its place in the undo stack; only the files' names are new.
  cats_ = saved;
  // The window now belongs to the target. After a copy it is therefore no longer read-only, and
  // the next Save writes in place.
  dir_ = target;
  readOnly_ = false;
  shipped_ = false;
  files_.clear();
  for (const Category& c : cats_) files_.push_back(c.file);
  carried_ = r.carried;
  identity_ = r.identity;
  identityKnown_ = true;
  // Marks this point of the stack as saved without dropping any steps: the user can still undo
  // past the save, and the title then shows a change.
  undo_.setClean();
  QStringList lines;
  if (copy)
    lines << QString(
                 "Saved as your own directory %1; the editor now reads it in place of the "
                 "shipped one. Delete it to go back.")
                 .arg(target);
  for (const catstore::Carried& k : carried_)
    lines << QString("%1 is kept as it is on disk: %2.").arg(Q(k.file), Q(k.reason));
  for (const std::string& w : r.warnings) lines << Q(w);
  notice->setText(lines.join("\n"));
  notice->setVisible(!lines.isEmpty());
  UpdateTitle();
  // Counts the categories kept unread as well, since they are part of the directory: 40 in the
  // window and 2 carried are reported as 42, 2 of them kept.
  const size_t total = cats_.size() + carried_.size();
  statusBar()->showMessage(
      carried_.empty() ? QString("Saved %1 categories in %2").arg(total).arg(target)
                       : QString("Saved %1 categories in %2 (%3 of them kept as they were on disk)")
                             .arg(total)
                             .arg(target)
                             .arg(carried_.size()));
  return true;
}

// Tells why nothing was saved and offers to read the directory as it is now; the edits stay
// unless the user takes the reload.
bool DictWindow::OfferReload(const QString& why) {
  // The result is false even after a reload, as the edits were not saved. A close or an open that
  // led here through MaybeSave is thus called off, and the user sees the reloaded directory first.
  statusBar()->showMessage(QStringLiteral("Not saved"));
  if (Ask(QMessageBox::Warning,
          why + "\nNothing was saved; your edits are kept in this window.\n\nReload the directory "
                "from disk? Your edits are then lost.",
          QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
    // Leaves the stack clean, so that MaybeSave inside OpenDirectory does not ask about the edits
    // just given up and start another save.
    undo_.clear();
    OpenDirectory(dir_);
  }
  return false;
}

// Replaces the whole list as one step, so a single undo brings the former categories back. dir_
// stays the same: the next Save writes the imported categories to the directory that is open.
bool DictWindow::ImportFrom(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    Ask(QMessageBox::Warning, QString("Could not read %1:\n%2").arg(path, f.errorString()),
        QMessageBox::Ok);
    return false;
  }
  const catstore::ImportResult r = catstore::ImportText(f.readAll().toStdString());
  // Refused lines end the import when no category is left; otherwise the user decides whether to
  // take the rest. A file with nothing refused and nothing found gets its own message further
  // down.
  if (!r.refused.empty()) {
    std::vector<std::string> lines;
    for (const auto& x : r.refused)
      lines.push_back("line " + std::to_string(x.line) + ": " + x.reason);
    if (r.cats.empty()) {
      Ask(QMessageBox::Warning, "Nothing imported; every line was refused:" + ListOf(lines, 20),
          QMessageBox::Ok);
      return false;
    }
    if (Ask(QMessageBox::Warning,
            QString("%1 line(s) refused:").arg(r.refused.size()) + ListOf(lines, 20) +
                QString("\nImport the %1 categories that can be read?").arg(r.cats.size()),
            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
      return false;
  }
  if (r.cats.empty()) {
    Ask(QMessageBox::Warning, "The file holds no categories.", QMessageBox::Ok);
    return false;
  }
  // With an old filter in place, the first imported category might be hidden and another one made
  // current.
  filterEdit->clear();
  Apply("Import", r.cats, 0, -1);
  statusBar()->showMessage(QString("Imported %1 categories from %2").arg(r.cats.size()).arg(path));
  return true;
}

// Writes the categories as the window holds them, unsaved edits included. An export does not count
// as a save: the undo stack is not marked clean, and the title keeps its modified mark.
bool DictWindow::ExportTo(const QString& path) {
  const catstore::ExportResult r = catstore::ExportText(cats_);
  if (!r.left.empty() &&
      Ask(QMessageBox::Warning,
          "The text form cannot hold these (a name with \":\", a word with \",\"); they are left "
          "out:" +
              ListOf(r.left) + "\nExport the rest?",
          QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return false;
  std::string reason;
  if (!WriteFileAtomically(S(path), r.text, reason)) {
    Ask(QMessageBox::Warning, QString("Could not write %1:\n%2").arg(path, Q(reason)),
        QMessageBox::Ok);
    return false;
  }
  statusBar()->showMessage(QString("Exported %1 categories to %2").arg(cats_.size()).arg(path));
  return true;
}

// Ignoring the event keeps the window open, as after Cancel or a save that did not succeed.
void DictWindow::closeEvent(QCloseEvent* event) {
  if (MaybeSave()) event->accept();
  else event->ignore();
}
