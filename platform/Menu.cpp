// Menus, check marks, icons and accelerator keys.
#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>

#include <map>
#include <string>
#include <memory>

#include "platform/Application.h"
#include "platform/MenuImpl.h"
#include "platform/ResourceTypes.h"
#include "platform/Window.h"
#include "platform/Windows.h"

struct TIcon {
  QIcon icon;
};

struct TAccelTable {
  const AccelTemplate* table;
};

namespace {

std::map<TWindow*, std::unique_ptr<TMenu>>& Menus() {
  static std::map<TWindow*, std::unique_ptr<TMenu>> menus;
  return menus;
}

// The keys a Linux user expects, beside the old ones; none of them is an accelerator key. They
// are fixed rather than taken from the desktop's key bindings, which give Save As and Exit no
// key outside some desktops. The Edit keys are the editor's own keys as well.
QList<QKeySequence> StandardKeys(int command) {
  switch (command) {
    case CM_FILENEW:
      return {QKeySequence(Qt::CTRL | Qt::Key_N)};
    case CM_FILEOPEN:
      return {QKeySequence(Qt::CTRL | Qt::Key_O)};
    case CM_FILESAVE:
      return {QKeySequence(Qt::CTRL | Qt::Key_S)};
    case CM_FILESAVEAS:
      return {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)};
    case CM_EDITFIND:
      return {QKeySequence(Qt::CTRL | Qt::Key_F)};
    case CM_EXIT:
      return {QKeySequence(Qt::CTRL | Qt::Key_Q)};
    case CM_EDITUNDO:
      return {QKeySequence(Qt::CTRL | Qt::Key_Z)};
    case CM_EDITCUT:
      return {QKeySequence(Qt::CTRL | Qt::Key_X)};
    case CM_EDITCOPY:
      return {QKeySequence(Qt::CTRL | Qt::Key_C)};
    case CM_EDITPASTE:
      return {QKeySequence(Qt::CTRL | Qt::Key_V)};
    case CM_EDITREDO:
      return {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)};
    case CM_EDITSELECTALL:
      return {QKeySequence(Qt::CTRL | Qt::Key_A)};
    default:
      return {};
  }
}

void AddItems(QMenu* menu, const std::vector<MenuItemTemplate>& items, TMenu* handle,
              TWindow* window) {
  for (const MenuItemTemplate& item : items) {
    if (item.text == nullptr) {
      menu->addSeparator();
      continue;
    }
    // The character with code 8 puts the shortcut text at the right edge, as a tab does in Qt.
    QString text = QString::fromUtf8(item.text);
    text.replace(QChar(8), QChar('\t'));
    if (!item.children.empty()) {
      AddItems(menu->addMenu(text), item.children, handle, window);
      continue;
    }
    const int command = item.command;
    if (command == CM_FILERECENT) {
      // Filled by the file window with the files it opened or saved.
      handle->recentFiles = menu->addMenu(text);
      handle->recentFiles->setToolTipsVisible(true);
      handle->recentFiles->setEnabled(false);
      continue;
    }
    const QList<QKeySequence> keys = StandardKeys(command);
    // An item with a shortcut text of its own shows the Linux key after it ("Shift+Del,
    // Ctrl+X"); an item without one shows its Linux key as Qt does.
    if (text.contains(QChar('\t')) && !keys.isEmpty())
      text += QStringLiteral(", ") + keys.front().toString(QKeySequence::NativeText);
    QAction* action = menu->addAction(text);
    action->setShortcuts(keys);
    action->setCheckable(item.checkItem);
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action, &QAction::triggered, action, [action, window, command](bool checked) {
      // A check mark is the command's to set: undo Qt's own toggle first.
      if (action->isCheckable()) {
        const QSignalBlocker block(action);
        action->setChecked(!checked);
      }
      window->Command(command);
    });
    handle->items[static_cast<unsigned>(command)] = action;
  }
}

bool Matches(const AccelEntry& e, const QKeyEvent* key) {
  int qtKey = 0;
  switch (e.key) {
    case VK_BACK:
      qtKey = Qt::Key_Backspace;
      break;
    case VK_INSERT:
      qtKey = Qt::Key_Insert;
      break;
    case VK_DELETE:
      qtKey = Qt::Key_Delete;
      break;
    case VK_F3:
      qtKey = Qt::Key_F3;
      break;
    default:
      // A letter's virtual key is its capital.
      if (e.key < 'A' || e.key > 'Z') return false;
      qtKey = Qt::Key_A + (e.key - 'A');
      break;
  }
  Qt::KeyboardModifiers want;
  if ((e.flags & FSHIFT) != 0) want |= Qt::ShiftModifier;
  if ((e.flags & FCONTROL) != 0) want |= Qt::ControlModifier;
  if ((e.flags & FALT) != 0) want |= Qt::AltModifier;
  const Qt::KeyboardModifiers have =
      key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  return key->key() == qtKey && have == want;
}

// Offers every key of the main window to the application's accelerator table before the
// focused widget sees it, as the old message loop did.
class AcceleratorFilter : public QObject {
 public:
  explicit AcceleratorFilter(TApplication* app) : app_(app) {}
  bool eventFilter(QObject* obj, QEvent* ev) override {
    if (ev->type() != QEvent::KeyPress && ev->type() != QEvent::ShortcutOverride) return false;
    TWindow* window = app_->MainWindow;
    if (window == nullptr || app_->HAccTable == nullptr) return false;
    auto* target = qobject_cast<QWidget*>(obj);
    QWidget* main = window->Widget();
    if (target == nullptr || main == nullptr || target->window() != main) return false;
    const auto* key = static_cast<QKeyEvent*>(ev);
    for (const AccelEntry& e : app_->HAccTable->table->entries) {
      if (!Matches(e, key)) continue;
      if (ev->type() == QEvent::ShortcutOverride) {
        ev->accept();  // keep the key from Qt's shortcuts; it arrives as a key press
        return true;
      }
      window->Command(e.command);
      return true;
    }
    return false;
  }

  TApplication* App() const { return app_; }

 private:
  TApplication* app_;
};

}  // namespace

TMenu* BuildMenu(const char* name, TWindow* window, QMenuBar* bar) {
  const MenuTemplate* t = FindMenuTemplate(name);
  if (t == nullptr) return nullptr;
  auto handle = std::make_unique<TMenu>();
  for (const MenuItemTemplate& popup : t->popups) {
    QMenu* menu = bar->addMenu(QString::fromUtf8(popup.text));
    AddItems(menu, popup.children, handle.get(), window);
  }
  TMenu* result = handle.get();
  Menus()[window] = std::move(handle);
  return result;
}

HMENU GetMenu(TWindow* window) {
  const auto it = Menus().find(window);
  return it == Menus().end() ? nullptr : it->second.get();
}

unsigned GetMenuState(HMENU menu, unsigned id, unsigned) {
  if (menu == nullptr) return 0xFFFFFFFFu;
  const auto it = menu->items.find(id);
  if (it == menu->items.end()) return 0xFFFFFFFFu;
  unsigned state = 0;
  if (it->second->isCheckable() && it->second->isChecked()) state |= MF_CHECKED;
  if (!it->second->isEnabled()) state |= MF_GRAYED;
  return state;
}

unsigned CheckMenuItem(HMENU menu, unsigned id, unsigned flags) {
  if (menu == nullptr) return 0xFFFFFFFFu;
  const auto it = menu->items.find(id);
  if (it == menu->items.end()) return 0xFFFFFFFFu;
  QAction* action = it->second;
  const unsigned previous =
      action->isCheckable() && action->isChecked() ? MF_CHECKED : MF_UNCHECKED;
  const bool check = (flags & MF_CHECKED) != 0;
  const QSignalBlocker block(action);
  action->setCheckable(true);
  action->setChecked(check);
  return previous;
}

HICON LoadIcon(HINSTANCE, const char* name) {
  static std::map<std::string, std::unique_ptr<TIcon>> icons;
  const char* const* xpm = FindIconXpm(name);
  if (xpm == nullptr) return nullptr;
  auto& slot = icons[name];
  if (!slot) slot = std::make_unique<TIcon>(TIcon{QIcon(QPixmap(xpm))});
  return slot.get();
}

HACCEL LoadAccelerators(HINSTANCE, const char* name) {
  static std::map<std::string, std::unique_ptr<TAccelTable>> tables;
  const AccelTemplate* t = FindAccelTemplate(name);
  if (t == nullptr) return nullptr;
  auto& slot = tables[name];
  if (!slot) slot = std::make_unique<TAccelTable>(TAccelTable{t});
  return slot.get();
}

void InstallAccelerators(TApplication* app) {
  auto* filter = new AcceleratorFilter(app);
  filter->setParent(qApp);
  qApp->installEventFilter(filter);
}

void RemoveAccelerators(TApplication* app) {
  for (QObject* child : qApp->children())
    if (auto* f = dynamic_cast<AcceleratorFilter*>(child); f != nullptr && f->App() == app) {
      qApp->removeEventFilter(f);
      delete f;
      return;
    }
}

QIcon IconOf(HICON icon) { return icon != nullptr ? icon->icon : QIcon(); }

void ForgetMenu(TWindow* window) { Menus().erase(window); }
