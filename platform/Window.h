// Windows of the program: the base window, the edit window that owns the editor, and the file
// window that opens, saves and searches text files. The program's main window derives from
// TFileWindow and answers its own commands; every command it does not answer reaches these
// bases (File Open/Save/Save As/Exit, Search, and the Edit commands for the editor).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Windows.h"

class QWidget;
class TApplication;
class TModule;
class TEdit;
struct TWindowImpl;
struct TextFile;

// Command numbers the platform answers.
constexpr int CM_EDITCUT = 24320;
constexpr int CM_EDITCOPY = 24321;
constexpr int CM_EDITPASTE = 24322;
constexpr int CM_EDITDELETE = 24323;
constexpr int CM_EDITCLEAR = 24324;
constexpr int CM_EDITUNDO = 24325;
constexpr int CM_EDITFIND = 24326;
constexpr int CM_EDITREPLACE = 24327;
constexpr int CM_EDITFINDNEXT = 24328;
constexpr int CM_FILENEW = 24329;
constexpr int CM_FILEOPEN = 24330;
constexpr int CM_FILESAVE = 24333;
constexpr int CM_FILESAVEAS = 24334;
constexpr int CM_EXIT = 24340;
// The platform's own additions: Redo, Select All and Word Wrap in the Edit menu, and the
// Recent Files submenu of the File menu with its entries (the first CM_FILERECENT1, then on).
constexpr int CM_EDITREDO = 24350;
constexpr int CM_EDITSELECTALL = 24351;
constexpr int CM_EDITWORDWRAP = 24352;
constexpr int CM_FILERECENT = 24353;
constexpr int CM_FILERECENT1 = 24360;
constexpr int kRecentFiles = 8;

// The edit window's search dialogs (Find, Replace) and their controls. The templates are with
// the program's others, in resources/.
constexpr const char* DLG_FIND = "SEARCH_FIND";
constexpr const char* DLG_REPLACE = "SEARCH_REPLACE";
constexpr int ID_FINDEDIT = 101;       // "Find what"
constexpr int ID_CASEBOX = 102;        // "Case sensitive"
constexpr int ID_REPLACEEDIT = 103;    // "Replace with" (Replace only)
constexpr int ID_PROMPTBOX = 104;      // "Prompt on replace" (Replace only)
constexpr int ID_REPLACEALLBOX = 105;  // "Replace all" (Replace only)

// What GetWindowClass fills before the window is made.
struct TWindowClass {
  HICON hIcon = nullptr;
};

class TWindow {
 public:
  TWindow(TWindow* parent, const char* title);
  virtual ~TWindow();
  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;

  TWindow* Parent;
  std::string Title;

  virtual void GetWindowClass(TWindowClass& windowClass);
  // Runs once the window and its children exist; the base does nothing.
  virtual void SetupWindow();
  // A menu item or accelerator key; returns true when the window answered the command.
  virtual bool Command(int id);
  // Whether the window may close now (the file window asks to save a changed text).
  virtual bool CanClose();
  // The window has become the active window (the user came back to it); the base does nothing.
  virtual void Activated();

  void SetCaption(const char* caption);
  // Names the menu resource the window gets when it is made.
  void AssignMenu(const char* menuName);
  const std::string& MenuName() const { return menuName_; }

  TApplication* GetApplication() const;
  TModule* GetModule() const;

  // Platform use: the Qt widget of the window, once it exists.
  QWidget* Widget() const { return widget_; }
  void SetWidget(QWidget* widget) { widget_ = widget; }

 private:
  QWidget* widget_ = nullptr;
  std::string menuName_;
};

class TEditWindow : public TWindow {
 public:
  TEditWindow(TWindow* parent, const char* title);
  ~TEditWindow() override;
  TEdit* Editor = nullptr;  // made by Create(); fills the client area
  bool Command(int id) override;

  // Word Wrap: long lines are shown wrapped at word boundaries at the window's edge. Only the
  // showing changes: positions and lines stay the hard lines of the text.
  void SetWordWrap(bool on);
  bool WordWrap() const;

  // The status line at the bottom of the window: a text of the program's own (left), the
  // result of the last command that reported one, the caret's line and column (1-based, on
  // the hard lines) and "Modified" while the text has unsaved changes. The platform keeps the
  // caret and "Modified" up to date itself.
  void SetStatusText(const char* text);
  void SetStatusMessage(const char* text);

  // Search, Replace, Next.
  void CMEditFind();
  void CMEditReplace();
  void CMEditFindNext();

 private:
  friend struct TWindowImpl;
  struct SearchState;
  std::unique_ptr<SearchState> search_;
  void DoSearch();
};

class TFileWindow : public TEditWindow {
 public:
  TFileWindow(TWindow* parent, const char* title, const char* fileName);
  ~TFileWindow() override;

  const char* GetFileName() const { return fileName_.c_str(); }
  // Sets the file name and the caption ("title - name", "(Untitled)" for no name).
  void SetFileName(const char* name);
  // Reads the named file into the editor and makes it the window's file. On failure it shows
  // "Unable to read file ... from disk" with the reason, keeps the editor's text and the
  // previous name, and returns false. Only regular files of at most 32,766 bytes are read (an
  // empty file is an empty text), and none with a zero byte (a zero character in UTF-16).
  bool ReplaceWith(const char* name);

  // Empties the editor and makes the window a new file, after the save question; false when
  // the user cancelled or the save failed (the text and name stay).
  bool NewFile();
  void CMFileOpen();
  // Opens a file already named (a dropped file, a recent file) as File Open opens the file
  // chosen in its dialog: after the question about unsaved changes. False when it was not read.
  bool OpenFile(const char* name);
  // The recent files: the last kRecentFiles files opened or saved, the latest first, as full
  // paths (remembered between runs). OpenRecent opens entry index of the File menu's Recent
  // Files; a file that is gone is taken off the list, with a message.
  std::vector<std::string> RecentFiles() const;
  void OpenRecent(int index);
  bool CMFileSave();
  bool CMFileSaveAs();
  void CMExit();

  void SetupWindow() override;  // sets the caption from the file name
  bool Command(int id) override;
  bool CanClose() override;

 private:
  // What the file on disk was when it was last read or saved, to see a change made behind
  // the editor's back.
  struct DiskStamp {
    bool known = false;
    std::string path;  // the file name it was taken for
    unsigned long long device = 0, inode = 0;
    long long size = 0, seconds = 0, nanoseconds = 0;
    bool operator==(const DiskStamp&) const = default;
  };
  bool Read(const char* name, std::string& reason);
  bool Write(const char* name);
  bool ChangedOnDisk() const;
  void UpdateCaption();
  void RememberRecent(const std::string& name);
  void ShowRecentFiles();
  std::string fileName_;
  // The encoding, byte order mark, lines and line breaks of the file as last read or saved.
  std::unique_ptr<TextFile> file_;
  DiskStamp stamp_;
};

// Platform use: makes the window's widgets (menu, editor, icon), then runs SetupWindow.
// Returns false when the window cannot be made.
bool CreateWindow(TWindow* window);
