/*
 * Gives the window tests files of exact bytes, a way to reach menu items by their texts, and
 * simulated keys. A lookup goes from the frame's menu bar to a popup, its item and perhaps a
 * submenu item, and ends in nullptr where a step finds nothing. Key presses go straight to the
 * editor's widget; FocusEditor first makes the window active for what depends on activation or
 * focus.
 */
#include "tests/app/ShellSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>

std::string TempFiles::Write(const std::string& name, const std::string& bytes) const {
  const std::string path = Path(name);
  QFile f(QString::fromStdString(path));
  // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
  // method returns the path.
  EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  EXPECT_EQ(f.write(bytes.data(), static_cast<qint64>(bytes.size())),
            static_cast<qint64>(bytes.size()));
  return path;
}

std::string TempFiles::Read(const std::string& path) {
  QFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::ReadOnly)) return "<missing>";
  return f.readAll().toStdString();
}

std::vector<std::string> TempFiles::Names() const {
  std::vector<std::string> names;
  for (const QString& n :
       QDir(dir_.path())
           .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
    names.push_back(n.toStdString());
  return names;
}

QMenuBar* MenuBarOf(TTestWindow& window) {
  auto* frame = qobject_cast<QMainWindow*>(window.Widget());
  EXPECT_NE(frame, nullptr);
  return frame != nullptr ? frame->menuBar() : nullptr;
}

namespace {

// Compares only the text before the tab, so "&Undo" matches an item whose text also carries a
// shortcut after a tab.
QAction* ItemOf(QMenu* menu, const std::string& text) {
  if (menu == nullptr) return nullptr;
  for (QAction* a : menu->actions())
    if (!a->isSeparator() && a->text().section('\t', 0, 0).toStdString() == text) return a;
  return nullptr;
}

}  // namespace

QAction* FindAction(TTestWindow& window, const std::string& popup, const std::string& item,
                    const std::string& subItem) {
  QMenuBar* bar = MenuBarOf(window);
  if (bar == nullptr) return nullptr;
  for (QAction* top : bar->actions()) {
    if (top->text().toStdString() != popup) continue;
    QAction* a = ItemOf(top->menu(), item);
    // An item without a submenu has a null menu, which ItemOf turns into nullptr.
    if (a != nullptr && !subItem.empty()) a = ItemOf(a->menu(), subItem);
    return a;
  }
  return nullptr;
}

void FocusEditor(TTestWindow& window) {
  QWidget* frame = window.Widget();
  frame->activateWindow();
  QApplication::setActiveWindow(frame);
  window.Editor->Widget()->setFocus();
  QCoreApplication::processEvents();
  // A failed ASSERT leaves only this function; the calling test goes on.
  ASSERT_EQ(QApplication::activeWindow(), frame);
  ASSERT_EQ(QApplication::focusWidget(), window.Editor->Widget());
}

void PressOnEditor(TTestWindow& window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QTest::keyClick(window.Editor->Widget(), key, modifiers);
}
