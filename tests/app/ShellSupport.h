// Helpers for the main window's tests: files in a temporary folder, the menu bar's actions and
// keys pressed on the editor.
#pragma once

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/Fixtures.h"

// A temporary folder with files of exact bytes.
class TempFiles {
 public:
  TempFiles() { EXPECT_TRUE(dir_.isValid()); }
  std::string Path(const std::string& name) const {
    return dir_.filePath(QString::fromStdString(name)).toStdString();
  }
  std::string Write(const std::string& name, const std::string& bytes) const;
  static std::string Read(const std::string& path);  // "<missing>" when it cannot be read
  std::vector<std::string> Names() const;            // the folder's entries, sorted

 private:
  QTemporaryDir dir_;
};

QMenuBar* MenuBarOf(TTestWindow& window);
// The action of an item by its popup and item texts ("&File", "&New"), or nullptr.
QAction* FindAction(TTestWindow& window, const std::string& popup, const std::string& item,
                    const std::string& subItem = "");

// The main window as the active window with the focus in the editor, so that keys reach it as
// a user's keys would.
void FocusEditor(TTestWindow& window);
// One key press and release on the editor, through the application like a user's key.
void PressOnEditor(TTestWindow& window, Qt::Key key, Qt::KeyboardModifiers modifiers = {});
