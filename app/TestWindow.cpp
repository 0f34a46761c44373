// The main window: its construction, set-up, command table and File New.
#include "window/TestWindow.h"

#include <cstring>

#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Settings.h"
#include "resources/Ids.h"
#include "substitute/InPlace.h"

TTestWindow::TTestWindow(TWindow* parent, const char* title, const char* fileName)
    : TFileWindow(parent, title, fileName),
      SelText{},
      ReplaceByCat(0),      // "Replace by Category" starts without its check mark
      WholeWordMatches(0),  // and so does "Whole Word Matches"
      CopyLines{},
      MergeDone(0),
      MergeEnd(0),
      MergeFile(nullptr),
      ShowCatWords(0) {
  Replace = 0;
  SwapWord[0] = '\0';
  std::strcpy(Directory, "GEN1");
  AssignMenu("Filecommands");  // resource names match regardless of case
  DoubleSpace = 0;
}

TTestWindow::~TTestWindow() {
  if (Editor != nullptr) Editor->SetWordMarker(nullptr);
}

void TTestWindow::GetWindowClass(TWindowClass& windowClass) {
  TFileWindow::GetWindowClass(windowClass);
  windowClass.hIcon =
      LoadIcon(GetApplication() != nullptr ? GetApplication()->hInstance : nullptr, "ICON_1");
}

void TTestWindow::SetupWindow() {
  TFileWindow::SetupWindow();
  Editor->SetContextMenuHook(
      [this](int pos, bool atCaret, TContextMenu& menu) { FillWordMenu(pos, atCaret, menu); });
  // Show Category Words is one of the program's own additions, remembered between runs.
  if (GetSettingInt("ShowCategoryWords", 0) != 0) CMShowCatWords();
  RefreshStatusLine();
}

bool TTestWindow::Command(int id) {
  using Handler = void (TTestWindow::*)();
  static const struct {
    int id;
    Handler handler;
  } kCommands[] = {
      {CM_FINDWDTOSUB, &TTestWindow::CMFindWdToSub},
      {CM_SUBHIWD, &TTestWindow::CMSubHiWd},
      {CM_DIRECTORY, &TTestWindow::CMDirectory},
      {CM_EDITWDS, &TTestWindow::CMEditWds},
      {CM_ABOUT, &TTestWindow::CMAbout},
      {CM_REPBYCAT, &TTestWindow::CMRepByCat},
      {CM_WHOLEWORD, &TTestWindow::CMWholeWord},
      {CM_MERGE, &TTestWindow::CMMerge},
      {CM_READ_ME, &TTestWindow::CMReadMe},
      {CM_GETSTARTED, &TTestWindow::CMGetStarted},
      {CM_ORDER, &TTestWindow::CMOrder},
      {CM_THEORY, &TTestWindow::CMTheory},
      {CM_GENERAL, &TTestWindow::CMGeneral},
      {CM_SIMPLEAUTOMERGE, &TTestWindow::CMSimpleAutoMerge},
      {CM_COMPLEXAUTOMERGE, &TTestWindow::CMComplexAutoMerge},
      {CM_FILENEW, &TTestWindow::CMFileNew},
      {CM_SHOWCATWORDS, &TTestWindow::CMShowCatWords},
  };
  for (const auto& c : kCommands) {
    if (c.id == id) {
      (this->*c.handler)();
      if (id == CM_SHOWCATWORDS) SetSettingInt("ShowCategoryWords", ShowCatWords);
      RefreshCategoryWordMarks();
      RefreshStatusLine();
      return true;
    }
  }
  return TFileWindow::Command(id);
}

void TTestWindow::CMFileNew() {
  NewFile();
  // Whatever the save question's answer, the program state starts anew; the category type,
  // the double-spacing choice and Replace by Category stay.
  MergeDone = 0;
  ResetProgramState();
}
