// The shell's own commands: Edit Categories, About and the five Help documents.
#include "platform/core/Paths.h"
#include "platform/Windows.h"
#include "state/ProgramState.h"
#include "window/TestWindow.h"

// The category editor opens the directory the editor reads now, found as the loaders find it
// (so a writer's own copy of a shipped directory, when there is one).
void TTestWindow::CMEditWds() {
  const std::string line = "dict.exe " + MapCategoryDirectory(Directory);
  WinExec(line.c_str(), SW_SHOW);
}

void TTestWindow::CMAbout() {
  // No owner window: the main window stays usable while the box is open.
  MessageBox(nullptr,
             "Tessarin " TESSARIN_VERSION
             "\n\nA creativity editor: mark a word and let Tessarin "
             "put words from categories in its place.",
             "About Tessarin", MB_OK | MB_ICONINFORMATION | MB_MODELESS);
}

void TTestWindow::CMReadMe() { WinExec("write.exe tsreadme.wri", SW_SHOW); }
void TTestWindow::CMGetStarted() { WinExec("write.exe tsstart.wri", SW_SHOW); }
void TTestWindow::CMGeneral() { WinExec("write.exe tsgenerl.wri", SW_SHOW); }
void TTestWindow::CMTheory() { WinExec("write.exe tstheory.wri", SW_SHOW); }
void TTestWindow::CMOrder() { WinExec("write.exe tsorder.wri", SW_SHOW); }
