// The system services the program calls by their old names: message boxes (declared in
// platform/core/MessageBox.h), starting programs, menu check marks, icons and accelerators.
// Everything here is implemented on Qt in platform/, and is the only way the rest of the
// program reaches the desktop.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/MessageBox.h"

class TWindow;

// Show states.
constexpr int SW_SHOW = 5;
constexpr int SW_SHOWNORMAL = 1;

// Starts a program from a command line without a shell and without waiting. The line is split
// at its first blank: the program name, then the rest of the line as one single argument (so a
// file name with blanks or shell characters stays one argument). Old program names map to
// Linux programs: "write.exe" to $TESSARIN_WRITE or the desktop's document opener, "dict.exe" to
// $TESSARIN_DICT or the installed category editor. "write.exe" with one of the help documents'
// names, in any case (HelpDocumentBase), starts no program: the shipped document (HTML in the data
// directory) is shown in the help window (platform/HelpWindow.h). Returns 33 when the program was
// started or the help shown, 2 when it was not (callers ignore the result).
int WinExec(const char* commandLine, int show);

// WinExec, and then watches the program: when it ends with a failure (an exit status other
// than 0, or killed by a signal), onFailure runs in the event loop with the program that was
// started and its status (-1 for a signal). The program is never waited for, and it is not
// ended when this program ends. Its argument is a file of the user's, whatever its name: a help
// document's name shows no help here.
using ProgramFailure = std::function<void(const std::string& program, int status)>;
int WinExecWatched(const char* commandLine, int show, ProgramFailure onFailure);

// Menus: a handle to the main menu of a window and its items, addressed by command number.
struct TMenu;
using HMENU = TMenu*;
constexpr unsigned MF_BYCOMMAND = 0x0000;
constexpr unsigned MF_ENABLED = 0x0000;
constexpr unsigned MF_UNCHECKED = 0x0000;
constexpr unsigned MF_GRAYED = 0x0001;
constexpr unsigned MF_DISABLED = 0x0002;
constexpr unsigned MF_CHECKED = 0x0008;
constexpr unsigned MF_POPUP = 0x0010;

HMENU GetMenu(TWindow* window);
// The state flags of an item (MF_CHECKED, MF_GRAYED, MF_DISABLED), or 0xFFFFFFFF when the
// menu has no such item.
unsigned GetMenuState(HMENU menu, unsigned id, unsigned flags);
// Sets or clears the check mark (flags: MF_BYCOMMAND | MF_CHECKED or MF_UNCHECKED). Returns the
// previous check state (MF_CHECKED or MF_UNCHECKED), or 0xFFFFFFFF when there is no such item.
unsigned CheckMenuItem(HMENU menu, unsigned id, unsigned flags);

// Resources by name (names match regardless of case).
struct TIcon;
using HICON = TIcon*;
struct TAccelTable;
using HACCEL = TAccelTable*;
using HINSTANCE = void*;
HICON LoadIcon(HINSTANCE instance, const char* name);
HACCEL LoadAccelerators(HINSTANCE instance, const char* name);
