// The editor's context menu with the program's entries above its own, and the word marks: a
// dotted underline on the words a marker names, set on the lines shown only, so that the cost
// of the marks does not grow with the length of the text.
#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPaintEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/Controls.h"
#include "platform/EditBackends.h"
#include "platform/EditPositions.h"
#include "platform/TestHooks.h"

namespace {

// Texts of the program's entries are shown as they stand: '&' is doubled so that Qt shows it.
QString Literal(const char* text) {
  return QString::fromUtf8(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// A word menu entry as a screen reader hears it: its own name ("ANIMALS: dog", the category and
// the word) where Qt would give only the word shown. Qt asks for an action's interface before it
// makes its own menu item of it, so a factory can give the named entries theirs.
class NamedMenuItem : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  NamedMenuItem(QAction* action, QMenu* menu) : action_(action), menu_(menu) {}
  bool isValid() const override { return action_ != nullptr && menu_ != nullptr; }
  QObject* object() const override { return action_; }
  QWindow* window() const override { return menu_ != nullptr ? menu_->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return menu_ != nullptr ? QAccessible::queryAccessibleInterface(menu_) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    if (action_ == nullptr) return {};
    if (t == QAccessible::Name) return action_->property("accessibleName").toString();
    if (t == QAccessible::Description) return action_->toolTip();
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid()) return {};
    const QRect r = menu_->actionGeometry(action_);
    return QRect(menu_->mapToGlobal(r.topLeft()), r.size());
  }
  QAccessible::Role role() const override { return QAccessible::MenuItem; }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!isValid()) return s;
    s.focusable = true;
    s.disabled = !action_->isEnabled();
    s.invisible = !action_->isVisible() || !menu_->isVisible();
    s.focused = s.selected = menu_->activeAction() == action_;
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType t) override {
    return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                             : nullptr;
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& name) override {
    if (name == pressAction() && action_ != nullptr) action_->trigger();
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QPointer<QAction> action_;
  QPointer<QMenu> menu_;
};

QAccessibleInterface* NamedMenuItems(const QString& key, QObject* object) {
  if (key != QLatin1String("QAction")) return nullptr;
  auto* action = static_cast<QAction*>(object);
  if (!action->property("accessibleName").isValid()) return nullptr;
  for (QObject* o : action->associatedObjects())
    if (auto* menu = qobject_cast<QMenu*>(o)) return new NamedMenuItem(action, menu);
  return nullptr;
}

// Fills the part of a context menu before one of its entries.
class MenuFiller : public TContextMenu {
 public:
  MenuFiller(QMenu* menu, QAction* before, QObject* context)
      : menu_(menu), before_(before), context_(context) {}

  int AddPopup(const char* text) override {
    auto* sub = new QMenu(Literal(text), menu_);
    menu_->insertMenu(before_, sub);
    popups_.push_back(sub);
    added_ = true;
    return static_cast<int>(popups_.size()) - 1;
  }

  void AddItem(int popup, const char* text, std::function<void()> action) override {
    QMenu* target =
        popup >= 0 && popup < static_cast<int>(popups_.size()) ? popups_[popup] : nullptr;
    QAction* a = nullptr;
    if (target != nullptr) {
      a = new QAction(Literal(text), target);
      // A word of a category's submenu is spoken with its category.
      static const bool installed = (QAccessible::installFactory(NamedMenuItems), true);
      (void)installed;
      a->setProperty("accessibleName",
                     target->title().replace(QStringLiteral("&&"), QStringLiteral("&")) +
                         QStringLiteral(": ") + QString::fromUtf8(text));
      target->addAction(a);
    } else {
      a = new QAction(Literal(text), menu_);
      menu_->insertAction(before_, a);
    }
    // Queued, so that the action runs once the menu has closed and Qt has let go of it.
    QObject::connect(
        a, &QAction::triggered, context_, [action = std::move(action)] { action(); },
        Qt::QueuedConnection);
    added_ = true;
  }

  void AddDisabledItem(const char* text) override {
    auto* a = new QAction(Literal(text), menu_);
    a->setEnabled(false);
    menu_->insertAction(before_, a);
    added_ = true;
  }

  bool Added() const { return added_; }

 private:
  QMenu* menu_;
  QAction* before_;
  QObject* context_;
  std::vector<QMenu*> popups_;
  bool added_ = false;
};

}  // namespace

double Luminance(const QColor& c) {
  const auto channel = [](double v) {
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The marks take the palette's link colour where it stands out from the editor's background
// (at least 3:1, the least for a line that carries meaning); where a palette's link colour
// does not (a dark or high-contrast palette that keeps the default blue), its text colour.
QColor MarkColour(const QPalette& palette) {
  const QColor base = palette.color(QPalette::Base);
  const QColor link = palette.color(QPalette::Link);
  return Contrast(link, base) >= 3.0 ? link : palette.color(QPalette::Text);
}

// Marks the words that a marker names with a dotted underline, painted over the editor's
// lines as they are shown: only the lines in the region being painted are asked about, and
// the text's layout is left alone. (Formats in the lines' layouts, through a syntax
// highlighter or extra selections, make every keystroke and scroll step several times
// slower, since every format splits the lines into more runs to lay out and draw.)
class MarkOverlay : public QObject {
 public:
  MarkOverlay(QPlainTextEdit* plain, TWordMarker* marker) : plain_(plain), marker_(marker) {
    plain->viewport()->installEventFilter(this);
    plain->viewport()->update();
  }
  ~MarkOverlay() override {
    Forget();
    plain_->setAccessibleDescription(QString());
    plain_->viewport()->removeEventFilter(this);
    plain_->viewport()->update();
  }

  // The marker's answers may have changed: they are asked for again at the next painting.
  void Refresh() {
    begun_ = false;
    plain_->viewport()->update();
  }

  // The lines keep no marks once the marks are gone.
  void Forget() {
    for (QTextBlock b = plain_->document()->begin(); b.isValid(); b = b.next())
      if (dynamic_cast<LineMarks*>(b.userData()) != nullptr) b.setUserData(nullptr);
  }

  // The viewport paints its text first (the event is sent on to it from here), then the marks
  // go over it, in the same painting: the editor's own scrolling by moving pixels still works.
  bool eventFilter(QObject* obj, QEvent* ev) override {
    if (ev->type() != QEvent::Paint || painting_) return false;
    painting_ = true;
    QCoreApplication::sendEvent(obj, ev);
    painting_ = false;
    Paint(static_cast<QPaintEvent*>(ev));
    return true;
  }

 private:
  // A line's marks as last found: for its text, in a generation of the marker's answers; x
  // from where the line begins. Kept in the line's block, so that a keystroke or a scroll step
  // asks only about the lines it changed or brought into view.
  struct LineMarks : public QTextBlockUserData {
    QString text;
    int generation = -1;
    int width = -1;  // the wrapping width the places were found for (-1: no wrapping)
    struct Mark {
      int from, to;  // UTF-16 offsets in the line
      int x0, x1;
      int dy;  // below the line's first row, when Word Wrap shows the line in several rows
    };
    std::vector<Mark> marks;
  };

  static int NextGeneration() {
    static int generation = 0;
    return ++generation;
  }

  const LineMarks& MarksOf(const QTextBlock& b) {
    auto* cached = dynamic_cast<LineMarks*>(b.userData());
    const QString text = b.text();
    const int width =
        plain_->lineWrapMode() == QPlainTextEdit::NoWrap ? -1 : plain_->viewport()->width();
    if (cached != nullptr && cached->generation == generation_ && cached->text == text &&
        cached->width == width)
      return *cached;
    if (cached == nullptr) {
      cached = new LineMarks;
      QTextBlock(b).setUserData(cached);
    }
    cached->text = text;
    cached->generation = generation_;
    cached->width = width;
    cached->marks.clear();
    const QByteArray utf8 = text.toUtf8();
    ranges_.clear();
    marker_->MarkLine(utf8.constData(), static_cast<int>(utf8.size()), ranges_);
    if (ranges_.empty()) return *cached;
    const bool ascii = utf8.size() == text.size();
    if (!ascii) {
      // The UTF-16 offset of each byte offset of the line.
      units_.assign(static_cast<size_t>(utf8.size()) + 1, 0);
      int u = 0;
      for (int i = 0; i < utf8.size(); ++i) {
        units_[static_cast<size_t>(i)] = u;
        const unsigned char ch = static_cast<unsigned char>(utf8[i]);
        if ((ch & 0xC0) != 0x80) u += ch >= 0xF0 ? 2 : 1;
      }
      units_[static_cast<size_t>(utf8.size())] = u;
    }
    QTextLayout* layout = b.layout();
    const QTextLine first = layout->lineAt(0);
    const qreal x00 = first.isValid() ? first.cursorToX(0) : 0;
    const qreal y00 = first.isValid() ? first.y() : 0;
    for (const auto& [from, to] : ranges_) {
      if (from < 0 || to > utf8.size() || from >= to) continue;
      const int a = ascii ? from : units_[static_cast<size_t>(from)];
      const int z = ascii ? to : units_[static_cast<size_t>(to)];
      // One underline per row the word lies on: a word longer than a wrapped row is broken.
      for (int at = a; at < z;) {
        const QTextLine row = layout->lineForTextPosition(at);
        if (!row.isValid()) break;
        int end = std::min(z, row.textStart() + row.textLength());
        if (end <= at) end = z;
        // The row's own x of the end, even where the end begins the next row.
        cached->marks.push_back({at, end, qRound(row.cursorToX(at) - x00),
                                 qRound(row.cursorToX(end) - x00), qRound(row.y() - y00)});
        at = end;
      }
    }
    return *cached;
  }

  // The marker brings its answers up to date when asked to (Refresh), else at most every
  // kRecheckMs while the editor paints: a keystroke does not wait for a look at the disk.
  static constexpr int kRecheckMs = 250;
  void Begin() {
    if (begun_ && checked_.isValid() && checked_.elapsed() < kRecheckMs) return;
    begun_ = true;
    checked_.start();
    if (marker_->BeginMarking()) generation_ = NextGeneration();
  }

  void Paint(QPaintEvent* ev) {
    Begin();
    // A dotted line: every other pixel of a one-pixel row.
    const QColor colour = MarkColour(plain_->palette());
    if (dots_.isNull() || dotColour_ != colour) {
      dotColour_ = colour;
      dots_ = QPixmap(2, 1);
      dots_.fill(Qt::transparent);
      QPainter dot(&dots_);
      dot.fillRect(0, 0, 1, 1, dotColour_);
    }
    const QBrush brush(dots_);
    const QRect area = ev->rect();
    const QFontMetrics metrics(plain_->font());
    const int under = metrics.ascent() + std::max(1, metrics.underlinePos());
    // In test mode the marked ranges painted (Qt positions) are left in the viewport's
    // property "marked", for the tests to see what the user sees.
    const bool record = testhooks::TestMode();
    QVariantList shown;
    QStringList words;
    const QAbstractTextDocumentLayout* layout = plain_->document()->documentLayout();
    // The editor's top line is its scroll bar's value; from its place each next line lies a
    // block's height below.
    QTextBlock b = plain_->document()->findBlockByLineNumber(plain_->verticalScrollBar()->value());
    QRect lineRect = plain_->cursorRect(QTextCursor(b));
    for (; b.isValid() && lineRect.top() <= area.bottom(); b = b.next()) {
      const int height = qRound(layout->blockBoundingRect(b).height());
      if (lineRect.top() + height >= area.top()) {
        for (const LineMarks::Mark& m : MarksOf(b).marks) {
          const int y = lineRect.top() + m.dy + under;
          const int x0 = lineRect.left() + m.x0;
          const int x1 = lineRect.left() + m.x1;
          if (x1 < area.left() || x0 > area.right()) continue;
          dotted_.append(QRect(x0, y, x1 - x0, 1));
          const QString word = b.text().mid(m.from, m.to - m.from);
          if (!words.contains(word)) words << word;
          if (record) shown.append(QPoint(b.position() + m.from, b.position() + m.to));
        }
      }
      lineRect.translate(0, height);
    }
    if (record) plain_->viewport()->setProperty("marked", shown);
    // A screen reader hears which words of the lines in view are marked.
    const QString description =
        words.isEmpty() ? QStringLiteral("No marked words in view")
                        : QStringLiteral("Marked words: ") + words.join(QStringLiteral(", "));
    if (plain_->accessibleDescription() != description)
      plain_->setAccessibleDescription(description);
    if (dotted_.isEmpty()) return;
    // All in one call: the painter's set-up is paid once per painting, not once per word.
    QPainter painter(plain_->viewport());
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    painter.drawRects(dotted_.constData(), static_cast<int>(dotted_.size()));
    dotted_.clear();
  }

  QPlainTextEdit* plain_;
  TWordMarker* marker_;
  bool painting_ = false;
  QElapsedTimer checked_;
  QPixmap dots_;
  QList<QRect> dotted_;  // the underlines of one painting
  QColor dotColour_;
  bool begun_ = false;
  int generation_ = NextGeneration();
  std::vector<std::pair<int, int>> ranges_;
  std::vector<int> units_;
};

class EditorExtras : public QObject {
 public:
  QPlainTextEdit* plain;
  TEdit::ContextMenuHook hook;
  std::unique_ptr<MarkOverlay> marks;
  QPointer<QMenu> openMenu;

  explicit EditorExtras(QPlainTextEdit* p) : plain(p) {
    plain->installEventFilter(this);
    plain->viewport()->installEventFilter(this);
  }

  ~EditorExtras() override {
    if (openMenu) openMenu->close();
  }

  void ScheduleMarks() {
    if (marks) marks->Refresh();
  }

  bool eventFilter(QObject* obj, QEvent* ev) override {
    if (obj == plain->viewport()) {
      if (ev->type() == QEvent::ContextMenu) {
        auto* e = static_cast<QContextMenuEvent*>(ev);
        if (e->reason() == QContextMenuEvent::Keyboard) return ShowAtCaret();
        ShowMenu(CharacterAt(e->pos()), false, e->globalPos());
        return true;
      }
      return false;
    }
    switch (ev->type()) {
      case QEvent::ContextMenu:
        // The menu key may come from the window system as a context menu event as well as a
        // key press: one menu opens.
        return ShowAtCaret();
      case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(ev);
        const Qt::KeyboardModifiers mods =
            key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if ((key->key() == Qt::Key_Menu && mods == Qt::NoModifier) ||
            (key->key() == Qt::Key_F10 && mods == Qt::ShiftModifier))
          return ShowAtCaret();
        return false;
      }
      case QEvent::FocusIn:
        // Back from another window: the category files may have changed meanwhile.
        ScheduleMarks();
        return false;
      default:
        return false;
    }
  }

  // The editor position of the character under a point of the viewport, or -1.
  int CharacterAt(const QPoint& p) const {
    const QTextCursor c = plain->cursorForPosition(p);
    const QRect r = plain->cursorRect(c);
    if (p.y() < r.top() || p.y() > r.bottom()) return -1;
    const QTextBlock block = c.block();
    int q = c.position();
    if (p.x() < r.left()) {
      if (q == block.position()) return -1;
      --q;
    }
    if (q >= block.position() + block.length() - 1) return -1;  // right of the line's end
    return EditorPosFromQt(plain->document(), q);
  }

  bool ShowAtCaret() {
    const QTextCursor c = plain->textCursor();
    const QRect r = plain->cursorRect(c);
    ShowMenu(EditorPosFromQt(plain->document(), c.position()), true,
             plain->viewport()->mapToGlobal(r.bottomLeft()));
    return true;
  }

  void ShowMenu(int pos, bool atCaret, const QPoint& globalPos) {
    if (openMenu) return;
    QMenu* menu = plain->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    bool added = false;
    if (hook) {
      QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().first();
      MenuFiller filler(menu, first, this);
      hook(pos, atCaret, filler);
      added = filler.Added();
      if (added && first != nullptr) menu->insertSeparator(first);
    }
    ShowUndoKey(menu);
    openMenu = menu;
    menu->popup(globalPos);
    // From the keyboard, the arrows start at the program's first entry: the menu, once shown,
    // takes the Down key, which makes that entry active as the user's own Down would, with its
    // submenu closed until Right opens it. (Made active directly, or before the menu is shown,
    // the entry's submenu opens by itself, and the keys meant for it go astray: Right finds it
    // open and does nothing, Down closes it.)
    if (added && atCaret) {
      QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
      QCoreApplication::sendEvent(menu, &down);
    }
  }

  // The editor's Undo shows its key as Redo does (Qt leaves it out on some desktops); Ctrl+Z
  // undoes on every one.
  static void ShowUndoKey(QMenu* menu) {
    for (QAction* a : menu->actions())
      if (a->objectName() == QLatin1String("edit-undo"))
        a->setText(a->text().section(QLatin1Char('\t'), 0, 0) + QStringLiteral("\tCtrl+Z"));
  }
};

void EditorExtrasDeleter::operator()(EditorExtras* extras) const { delete extras; }

EditorExtrasPtr MakeEditorExtras(QPlainTextEdit* editor) {
  return EditorExtrasPtr(new EditorExtras(editor));
}

void SetContextMenuHook(EditorExtras& extras, TEdit::ContextMenuHook hook) {
  extras.hook = std::move(hook);
}

void SetWordMarker(EditorExtras& extras, TWordMarker* marker) {
  extras.marks.reset();
  if (marker != nullptr) extras.marks = std::make_unique<MarkOverlay>(extras.plain, marker);
}

void RefreshMarks(EditorExtras& extras) { extras.ScheduleMarks(); }
