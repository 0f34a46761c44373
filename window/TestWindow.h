// The main window: a text-file editing window that receives every menu command. The class is
// declared here, in a layer of its own below the subsystems, so that each subsystem defines its
// command handlers in its own folder (substitute/, merge/, automerge/) without depending on
// app/. This layer defines the window's operations on the category store, which the subsystems
// call (GetMatchingCats, the Category Type command and the status line's category part:
// window/CategoryCommands.cpp, window/StatusLine.cpp). app/ assembles the class: its
// constructor, its destructor (and with it the virtual table, which names operations of the
// subsystems above this layer), the command table and the shell's own commands
// (app/TestWindow.cpp, app/ShellCommands.cpp).
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "platform/Window.h"
#include "state/ProgramState.h"

class TCategoryWordMarks;
class TContextMenu;

class TTestWindow : public TFileWindow {
 public:
  TTestWindow(TWindow* parent, const char* title, const char* fileName);
  ~TTestWindow() override;  // adds nothing; in particular it does not close MergeFile

  // Members of the program state (see state/ProgramState.h for the shared tables).
  char SelText[kSelTextSize];  // the marked word, or the word under examination
  int16 ReplaceByCat;          // 1 while "Replace by Category" carries its check mark
  int16 WholeWordMatches;      // 1 while "Whole Word Matches" carries its check mark
  int16 CopyLines[30];         // per merge copy: 1 + the line on which it begins; 0 for none
  int16 MergeDone;             // 1 once a merge has been made on the current text
  int16 MergeEnd;              // the position where the merged copies begin
  FILE* MergeFile;             // the Auto Merge output while one command writes it
  int16 ShowCatWords;          // 1 while "Show Category Words" carries its check mark
  std::unique_ptr<TCategoryWordMarks> CatWordMarks;  // made when the marks are first shown

  void GetWindowClass(TWindowClass& windowClass) override;
  void SetupWindow() override;
  bool Command(int id) override;

  // The window's own operations.
  // Fills CatArray with the categories the word index lists for SelText (with Whole Word
  // Matches on, only those whose words include SelText itself); false when the word index
  // cannot be opened (the category store has told the user), and the caller offers nothing. A
  // category file that cannot be opened is told, and the matches before it stay.
  virtual bool GetMatchingCats();
  virtual void NewLine();
  virtual void LoadSentence();
  virtual void DoAutoMerge();
  virtual void DoComplexAutoMerge();
  // Writes one record: a sentence copy (50 slots; the first empty slot ends it).
  virtual void WriteOneSentence(FILE* file, const SentenceCopy& sentence);

  // Command handlers.
  void CMFileNew();
  void CMFindWdToSub();
  void CMSubHiWd();
  void CMDirectory();
  void CMEditWds();
  void CMAbout();
  void CMRepByCat();
  void CMWholeWord();
  void CMMerge();
  void CMReadMe();
  void CMGetStarted();
  void CMOrder();
  void CMTheory();
  void CMGeneral();
  void CMSimpleAutoMerge();
  void CMComplexAutoMerge();
  void CMShowCatWords();

  // The editor's context menu on the word at pos (substitute/InPlace.cpp).
  void FillWordMenu(int pos, bool atCaret, TContextMenu& menu);
  // After a command: the category directory or its files may have changed.
  void RefreshCategoryWordMarks();
  // The status line's category part, taken again from the directory (window/StatusLine.cpp).
  void RefreshStatusLine();
  void Activated() override;
};

// The status line's text for a category directory: its type ("General 1 (GEN1)", or "Other:"
// and the directory) and the number of categories LoadAllCats would load from it, or why it
// cannot be read.
std::string CategoryStatusText(const char* directory);
