// The editor's context menu with the program's entries above its own, and the word marks: a
// dotted underline on the words a marker names, drawn as extra selections of the lines shown
// only, so that the cost of the marks does not grow with the length of the text.
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

#include <vector>

#include "platform/Controls.h"
#include "platform/EditPositions.h"

namespace {

QPlainTextEdit* Plain(QWidget* w) { return qobject_cast<QPlainTextEdit*>(w); }

// Texts of the program's entries are shown as they stand: '&' is doubled so that Qt shows it.
QString Literal(const char* text) {
  return QString::fromUtf8(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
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
    QMenu* target = popup >= 0 && popup < static_cast<int>(popups_.size()) ? popups_[popup] : nullptr;
    QAction* a = nullptr;
    if (target != nullptr) {
      a = target->addAction(Literal(text));
    } else {
      a = new QAction(Literal(text), menu_);
      menu_->insertAction(before_, a);
    }
    // Queued, so that the action runs once the menu has closed and Qt has let go of it.
    QObject::connect(a, &QAction::triggered, context_,
                     [action = std::move(action)] { action(); }, Qt::QueuedConnection);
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

struct TEdit::Extras : public QObject {
  TEdit* edit;
  QPlainTextEdit* plain;
  ContextMenuHook hook;
  TWordMarker* marker = nullptr;
  QTimer markTimer;
  QPointer<QMenu> openMenu;
  // The marks last set, as Qt positions, so that an unchanged set is not set again.
  std::vector<std::pair<int, int>> marked;

  Extras(TEdit* e, QPlainTextEdit* p) : edit(e), plain(p) {
    markTimer.setSingleShot(true);
    markTimer.setInterval(0);
    QObject::connect(&markTimer, &QTimer::timeout, this, [this] { Mark(); });
    plain->installEventFilter(this);
    plain->viewport()->installEventFilter(this);
    auto schedule = [this] { ScheduleMarks(); };
    QObject::connect(plain->document(), &QTextDocument::contentsChange, this, schedule);
    QObject::connect(plain->verticalScrollBar(), &QScrollBar::valueChanged, this, schedule);
    QObject::connect(plain->horizontalScrollBar(), &QScrollBar::valueChanged, this, schedule);
  }

  ~Extras() override {
    if (openMenu) openMenu->close();
  }

  void ScheduleMarks() {
    if (marker != nullptr || !marked.empty()) markTimer.start();
  }

  bool eventFilter(QObject* obj, QEvent* ev) override {
    if (obj == plain->viewport()) {
      if (ev->type() == QEvent::ContextMenu) {
        auto* e = static_cast<QContextMenuEvent*>(ev);
        if (e->reason() == QContextMenuEvent::Keyboard) return ShowAtCaret();
        ShowMenu(CharacterAt(e->pos()), false, e->globalPos());
        return true;
      }
      if (ev->type() == QEvent::Resize) ScheduleMarks();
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
    if (hook) {
      QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().first();
      MenuFiller filler(menu, first, this);
      hook(pos, atCaret, filler);
      if (filler.Added() && first != nullptr) menu->insertSeparator(first);
    }
    openMenu = menu;
    menu->popup(globalPos);
  }

  // Marks the words of the lines shown, and of one line more on either side.
  void Mark() {
    std::vector<std::pair<int, int>> ranges;
    if (marker != nullptr && plain->isVisible()) {
      marker->BeginMarking();
      QTextBlock first = plain->cursorForPosition(QPoint(0, 0)).block();
      QTextBlock last = plain->cursorForPosition(QPoint(0, plain->viewport()->height())).block();
      if (first.previous().isValid()) first = first.previous();
      if (last.next().isValid()) last = last.next();
      std::vector<std::pair<int, int>> lineRanges;
      std::vector<int> units;  // UTF-16 offset of each byte of a line that is not ASCII
      for (QTextBlock b = first; b.isValid(); b = b.next()) {
        const QString text = b.text();
        const QByteArray utf8 = text.toUtf8();
        lineRanges.clear();
        marker->MarkLine(utf8.constData(), static_cast<int>(utf8.size()), lineRanges);
        const bool ascii = utf8.size() == text.size();
        if (!ascii && !lineRanges.empty()) {
          units.assign(static_cast<size_t>(utf8.size()) + 1, 0);
          int u = 0;
          for (int i = 0; i < utf8.size(); ++i) {
            units[static_cast<size_t>(i)] = u;
            const unsigned char c = static_cast<unsigned char>(utf8[i]);
            if ((c & 0xC0) != 0x80) u += c >= 0xF0 ? 2 : 1;
          }
          units[static_cast<size_t>(utf8.size())] = u;
        }
        for (const auto& [from, to] : lineRanges) {
          if (from < 0 || to > utf8.size() || from >= to) continue;
          const int a = ascii ? from : units[static_cast<size_t>(from)];
          const int z = ascii ? to : units[static_cast<size_t>(to)];
          ranges.emplace_back(b.position() + a, b.position() + z);
        }
        if (b == last) break;
      }
    }
    if (ranges == marked) return;
    marked = ranges;
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::DotLine);
    format.setUnderlineColor(plain->palette().color(QPalette::Link));
    QList<QTextEdit::ExtraSelection> selections;
    selections.reserve(static_cast<qsizetype>(ranges.size()));
    for (const auto& [a, z] : ranges) {
      QTextCursor c(plain->document());
      c.setPosition(a);
      c.setPosition(z, QTextCursor::KeepAnchor);
      selections.append({c, format});
    }
    plain->setExtraSelections(selections);
  }
};

TEdit::Extras& TEdit::GetExtras() {
  if (extras_ == nullptr) extras_ = new Extras(this, Plain(widget_));
  return *extras_;
}

void TEdit::DeleteExtras(Extras* extras) { delete extras; }

void TEdit::SetContextMenuHook(ContextMenuHook hook) {
  if (Plain(widget_) == nullptr) return;
  GetExtras().hook = std::move(hook);
}

void TEdit::SetWordMarker(TWordMarker* marker) {
  if (Plain(widget_) == nullptr) return;
  Extras& x = GetExtras();
  x.marker = marker;
  x.Mark();
}

void TEdit::RefreshMarks() {
  if (extras_ != nullptr) extras_->ScheduleMarks();
}
