// Platform internals shared by the window, menu and application code.
#pragma once

#include <map>

#include "platform/Windows.h"

class QAction;
class QMenuBar;
class QWidget;
class TWindow;

class QMenu;

struct TMenu {
  std::map<unsigned, QAction*> items;
  QMenu* recentFiles = nullptr;  // the File menu's Recent Files, which the file window fills
};

// Builds the named menu into a menu bar whose items send their commands to window.
TMenu* BuildMenu(const char* name, TWindow* window, QMenuBar* bar);
// Lets the application's accelerator table see the main window's keys.
class TApplication;
void InstallAccelerators(TApplication* app);
void RemoveAccelerators(TApplication* app);

class QIcon;
QIcon IconOf(HICON icon);
void ForgetMenu(TWindow* window);
