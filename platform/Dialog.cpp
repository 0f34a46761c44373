// Dialogs made from templates. Each control of the template becomes a Qt widget at its place
// (dialog units converted with the dialog font), and each user action on it becomes the
// control's notification to the dialog object.
#include "platform/Dialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <functional>

#include "platform/Controls.h"
#include "platform/ResourceTypes.h"

namespace {

// The Qt side of a dialog: Esc and closing it are the Cancel button.
class DialogFrame : public QDialog {
 public:
  DialogFrame(TDialog* owner, QWidget* parent) : QDialog(parent), owner_(owner) {}
  void reject() override {
    TMessage msg{IDCANCEL, BN_CLICKED};
    owner_->ChildNotify(msg);
  }

 private:
  TDialog* owner_;
};

// Old list boxes select the first item on the first arrow key when nothing is selected. Enter
// in a list goes on to the dialog (its default push button), as the list ignores it.
class ListKeys : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* obj, QEvent* ev) override {
    if (ev->type() != QEvent::KeyPress) return false;
    auto* list = static_cast<QListWidget*>(obj);
    const auto* keyEvent = static_cast<QKeyEvent*>(ev);
    const int key = keyEvent->key();
    if (list->selectionMode() == QAbstractItemView::SingleSelection &&
        (key == Qt::Key_Down || key == Qt::Key_Up) && list->selectedItems().isEmpty() &&
        list->count() > 0) {
      list->setCurrentRow(0);  // selects it, and the list reports the change
      return true;
    }
    return false;
  }
};

struct Units {
  int baseX;
  int baseY;
  int X(int v) const { return (v * baseX + 2) / 4; }
  int Y(int v) const { return (v * baseY + 4) / 8; }
};

Units DialogUnits(const QWidget* w) {
  const QFontMetrics fm(w->font());
  const int width =
      fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  return {std::max(1, (width + 26) / 52), std::max(1, fm.height())};
}

// A control's notification to its dialog object, for the Qt signal signal of sender.
template <typename Sender, typename Signal>
void Notify(TDialog* owner, Sender* sender, Signal signal, int id, int code) {
  QObject::connect(sender, signal, owner->Dialog(), [owner, id, code] {
    owner->ChildNotify({id, code});
  });
}

QWidget* MakeListBox(TDialog* owner, QWidget* parent, const ControlTemplate& c) {
  auto* l = new QListWidget(parent);
  l->setSelectionMode((c.style & LBS_MULTIPLESEL) != 0 ? QAbstractItemView::MultiSelection
                                                       : QAbstractItemView::SingleSelection);
  l->setVerticalScrollBarPolicy((c.style & WS_VSCROLL) != 0 ? Qt::ScrollBarAsNeeded
                                                            : Qt::ScrollBarAlwaysOff);
  // An item is never cut: a name wider than the list shows a horizontal scroll bar.
  l->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  l->setTextElideMode(Qt::ElideNone);
  if ((c.style & WS_BORDER) == 0) l->setFrameShape(QFrame::NoFrame);
  l->setSortingEnabled(false);
  const int id = c.id;
  const bool notify = (c.style & LBS_NOTIFY) != 0;
  if (notify) {
    Notify(owner, l, &QListWidget::itemSelectionChanged, id, LBN_SELCHANGE);
    Notify(owner, l, &QListWidget::itemDoubleClicked, id, LBN_DBLCLK);
  }
  l->installEventFilter(new ListKeys(l));
  return l;
}

QWidget* MakePushButton(TDialog* owner, QWidget* parent, const ControlTemplate& c,
                        const QString& text) {
  auto* b = new QPushButton(text, parent);
  // As in the old dialogs, a push button with the focus is the default one (Enter presses
  // it); while no push button has the focus, the template's default is.
  b->setAutoDefault(true);
  b->setDefault(c.kind == ControlKind::DefPushButton);
  Notify(owner, b, &QPushButton::clicked, c.id, BN_CLICKED);
  return b;
}

QWidget* MakeRadioButton(TDialog* owner, QWidget* parent, const ControlTemplate& c,
                         const QString& text) {
  auto* r = new QRadioButton(text, parent);
  r->setAutoExclusive(true);
  Notify(owner, r, &QRadioButton::clicked, c.id, BN_CLICKED);
  return r;
}

QWidget* MakeCheckBox(TDialog* owner, QWidget* parent, const ControlTemplate& c,
                      const QString& text) {
  auto* cb = new QCheckBox(text, parent);
  Notify(owner, cb, &QCheckBox::clicked, c.id, BN_CLICKED);
  return cb;
}

QWidget* MakeStaticText(QWidget* parent, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setTextFormat(Qt::PlainText);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return l;
}

QWidget* MakeEdit(QWidget* parent, const ControlTemplate& c, const QString& text) {
  auto* e = new QLineEdit(text, parent);
  e->setFrame((c.style & WS_BORDER) != 0);
  return e;
}

// The Qt widget of a template control, wired to send its notifications to owner.
QWidget* MakeControl(TDialog* owner, QWidget* parent, const ControlTemplate& c) {
  const QString text = QString::fromUtf8(c.text);
  switch (c.kind) {
    case ControlKind::ListBox:
      return MakeListBox(owner, parent, c);
    case ControlKind::PushButton:
    case ControlKind::DefPushButton:
      return MakePushButton(owner, parent, c, text);
    case ControlKind::GroupBox:
      return new QGroupBox(text, parent);
    case ControlKind::AutoRadioButton:
      return MakeRadioButton(owner, parent, c, text);
    case ControlKind::AutoCheckBox:
      return MakeCheckBox(owner, parent, c, text);
    case ControlKind::LText:
      return MakeStaticText(parent, text);
    case ControlKind::Edit:
      return MakeEdit(parent, c, text);
  }
  return nullptr;
}

// Gives a control its id, its place and, unless it is a static text or a group box, the focus
// it takes: by Tab where the template says so, else by click only.
void PlaceControl(QWidget* w, const ControlTemplate& c, Units u) {
  w->setProperty("controlId", c.id);
  w->setGeometry(u.X(c.x), u.Y(c.y), u.X(c.cx), u.Y(c.cy));
  const bool focusable = c.kind != ControlKind::LText && c.kind != ControlKind::GroupBox;
  if (focusable) w->setFocusPolicy((c.style & WS_TABSTOP) != 0 ? Qt::StrongFocus : Qt::ClickFocus);
}

// Shapes the dialog's frame: a title bar with a close button, the template's caption and
// size, at the template's place in the parent's client area. Returns the dialog units of the
// dialog's font, which place its controls too.
Units ShapeFrame(QDialog* d, const DialogTemplate& t, QWidget* parentWidget) {
  d->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                    Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  d->setWindowTitle(QString::fromUtf8(t.caption));
  const Units u = DialogUnits(d);
  d->setFixedSize(u.X(t.cx), u.Y(t.cy));
  if (parentWidget != nullptr) d->move(parentWidget->mapToGlobal(QPoint(u.X(t.x), u.Y(t.y))));
  return u;
}

// A static text with a mnemonic ("Fi&nd what:") names the next control of the template: the
// letter shows underlined and Alt+letter moves the focus there.
void NameMnemonicBuddies(const std::vector<QWidget*>& widgets) {
  for (size_t i = 0; i + 1 < widgets.size(); ++i) {
    auto* label = qobject_cast<QLabel*>(widgets[i]);
    if (label != nullptr && !QKeySequence::mnemonic(label->text()).isEmpty())
      label->setBuddy(widgets[i + 1]);
  }
}

// A text as a screen reader speaks it: without its mnemonic marks ("&&" is an '&').
QString WithoutMnemonic(const QString& text) {
  QString plain;
  for (int i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
    else if (text[i] == QLatin1Char('&')) continue;
    plain += text[i];
  }
  return plain.simplified();
}

// The static text that labels a control: the nearest one just above it (overlapping it
// sideways) or just left of it (overlapping it in height), with no other control between.
int LabelOf(const DialogTemplate& t, size_t index) {
  const ControlTemplate& c = t.controls[index];
  int best = -1;
  int bestGap = 1 << 20;
  for (size_t i = 0; i < t.controls.size(); ++i) {
    const ControlTemplate& l = t.controls[i];
    if (l.kind != ControlKind::LText) continue;
    int gap = -1;
    if (l.y + l.cy <= c.y + 2 && l.x < c.x + c.cx && l.x + l.cx > c.x) gap = c.y - (l.y + l.cy);
    else if (l.x + l.cx <= c.x + 2 && l.y < c.y + c.cy && l.y + l.cy > c.y)
      gap = c.x - (l.x + l.cx);
    if (gap < 0 || gap >= bestGap) continue;
    // A control between the two is what the label names, not this one.
    bool between = false;
    for (size_t k = 0; k < t.controls.size() && !between; ++k) {
      const ControlTemplate& o = t.controls[k];
      if (k == index || k == i || o.kind == ControlKind::LText || o.kind == ControlKind::GroupBox)
        continue;
      const bool above =
          o.y >= l.y + l.cy - 1 && o.y + o.cy <= c.y + 1 && o.x < c.x + c.cx && o.x + o.cx > c.x;
      const bool left =
          o.x >= l.x + l.cx - 1 && o.x + o.cx <= c.x + 1 && o.y < c.y + c.cy && o.y + o.cy > c.y;
      between = above || left;
    }
    if (between) continue;
    best = static_cast<int>(i);
    bestGap = gap;
  }
  return best;
}

// Every control a user reaches has a name a screen reader can speak: a button or box its text
// without the '&', a list or edit the static text that labels it (followed when the program
// sets that text), else the name its template gives.
void NameForScreenReaders(const DialogTemplate& t, const std::vector<QWidget*>& widgets) {
  for (size_t i = 0; i < widgets.size(); ++i) {
    const ControlTemplate& c = t.controls[i];
    QWidget* w = widgets[i];
    if (c.accessibleName != nullptr) {
      w->setAccessibleName(QString::fromUtf8(c.accessibleName));
      continue;
    }
    switch (c.kind) {
      case ControlKind::PushButton:
      case ControlKind::DefPushButton:
      case ControlKind::AutoCheckBox:
      case ControlKind::AutoRadioButton:
      case ControlKind::GroupBox:
        w->setAccessibleName(WithoutMnemonic(QString::fromUtf8(c.text)));
        break;
      case ControlKind::ListBox:
      case ControlKind::Edit:
        if (const int label = LabelOf(t, i); label >= 0) {
          w->setAccessibleName(WithoutMnemonic(QString::fromUtf8(t.controls[label].text)));
          widgets[static_cast<size_t>(label)]->setProperty("labels",
                                                           QVariant::fromValue<QObject*>(w));
        }
        break;
      case ControlKind::LText:
        w->setAccessibleName(WithoutMnemonic(QString::fromUtf8(c.text)));
        break;
    }
  }
}

bool FitsToText(ControlKind kind) {
  return kind == ControlKind::LText || kind == ControlKind::AutoCheckBox ||
         kind == ControlKind::AutoRadioButton;
}

// The rightmost x a control w may reach: up to the next control beside it, the edge of the
// group box it stands in, or the dialog's edge.
int RoomToTheRight(const QWidget* d, const std::vector<QWidget*>& widgets, const QWidget* w,
                   Units u) {
  const QRect r = w->geometry();
  const int bottom = r.top() + std::max(r.height(), w->sizeHint().height());
  int right = d->width() - 1 - u.X(1);
  for (const QWidget* other : widgets) {
    if (other == w) continue;
    const QRect g = other->geometry();
    if (qobject_cast<const QGroupBox*>(other) != nullptr && g.contains(r.topLeft())) {
      right = std::min(right, g.right() - u.X(2));
      continue;
    }
    if (g.top() < bottom && g.bottom() >= r.top() && g.left() > r.left())
      right = std::min(right, g.left() - 1 - u.X(1));
  }
  return right;
}

// Texts are drawn in another font than the old system's, and a static's text may be set
// while the dialog runs: a static text, check box or radio button takes the room its text
// needs, to the right up to the next control beside it (or the edge of its group box or of
// the dialog), rather than cut the text. FitToText applies the limits kept here.
void LetTextsFit(const QWidget* d, const DialogTemplate& t, const std::vector<QWidget*>& widgets,
                 Units u) {
  for (size_t i = 0; i < widgets.size(); ++i) {
    if (!FitsToText(t.controls[i].kind)) continue;
    QWidget* w = widgets[i];
    const QRect r = w->geometry();
    const int right = RoomToTheRight(d, widgets, w, u);
    w->setProperty("fitMinSize", r.size());
    w->setProperty("fitMaxRight", std::max(right, r.right()));
    FitToText(w);
  }
}

}  // namespace

TDialog::TDialog(TWindow* parent, const char* templateName)
    : TWindow(parent, ""), templateName_(templateName != nullptr ? templateName : "") {}

TDialog::~TDialog() {
  const std::vector<TControl*> owned = controls_;
  controls_.clear();
  for (TControl* c : owned) {
    c->Detach();
    delete c;
  }
  delete dialog_;
}

void TDialog::AddControl(TControl* control) { controls_.push_back(control); }

void TDialog::RemoveControl(TControl* control) {
  controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
}

void TDialog::Ok(TMessage&) { Destroy(IDOK); }
void TDialog::Cancel(TMessage&) { Destroy(IDCANCEL); }

void TDialog::Destroy(int result) {
  result_ = result;
  if (dialog_ != nullptr) dialog_->done(result);
}

void TDialog::ChildNotify(const TMessage& msg) {
  TMessage m = msg;
  if (msg.Id == IDOK && msg.NotifyCode == BN_CLICKED) Ok(m);
  else if (msg.Id == IDCANCEL && msg.NotifyCode == BN_CLICKED) Cancel(m);
}

QWidget* TDialog::ControlWidget(int id) const {
  if (dialog_ == nullptr) return nullptr;
  for (QObject* child : dialog_->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (w != nullptr && w->property("controlId").toInt() == id) return w;
  }
  return nullptr;
}

void FitToText(QWidget* control) {
  const QVariant minSize = control->property("fitMinSize");
  if (!minSize.isValid()) return;
  const QSize least = minSize.toSize();
  const QSize hint = control->sizeHint();
  const int most = control->property("fitMaxRight").toInt() - control->x() + 1;
  control->resize(std::max(least.width(), std::min(hint.width(), most)),
                  std::max(least.height(), hint.height()));
}

void RenameLabelledControl(QWidget* label, const QString& text) {
  if (label == nullptr) return;
  label->setAccessibleName(WithoutMnemonic(text));
  if (auto* named = qobject_cast<QWidget*>(label->property("labels").value<QObject*>()))
    named->setAccessibleName(WithoutMnemonic(text));
}

bool TDialog::Build() {
  const DialogTemplate* t = FindDialogTemplate(templateName_.c_str());
  if (t == nullptr) return false;
  QWidget* parentWidget = Parent != nullptr ? Parent->Widget() : nullptr;
  auto* d = new DialogFrame(this, parentWidget);
  dialog_ = d;
  SetWidget(d);
  const Units u = ShapeFrame(d, *t, parentWidget);

  std::vector<QWidget*> widgets;  // in template order
  for (const ControlTemplate& c : t->controls) {
    QWidget* w = MakeControl(this, d, c);
    PlaceControl(w, c, u);
    widgets.push_back(w);
  }
  // A group box is drawn behind its buttons.
  for (size_t i = 0; i < widgets.size(); ++i)
    if (t->controls[i].kind == ControlKind::GroupBox) widgets[i]->lower();
  NameMnemonicBuddies(widgets);
  NameForScreenReaders(*t, widgets);
  LetTextsFit(d, *t, widgets, u);

  for (TControl* control : controls_) control->Bind(ControlWidget(control->Id));
  return true;
}
