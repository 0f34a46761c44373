// Every number and name by which the program's resources are addressed: its own commands (menu
// items and accelerator keys), the controls of its dialog templates, and the names of its
// templates. The menu, accelerator and template data, the dialog classes, the command handlers
// and the tests all use these names, so a number is written once, here: a dialog binds a
// control object to the template's control by its number, and a number written out twice
// would quietly unbind the control when only one copy changed.
//
// The framework's standard commands (CM_EDITCUT, CM_FILEOPEN, ...), the standard button
// results (IDOK, IDCANCEL) and the edit window's search dialogs belong to the platform, which
// answers them; they are declared there and come in with this header.
#pragma once

#include "platform/Window.h"
#include "platform/Windows.h"

// The program's own commands, answered by the main window.
constexpr int CM_FINDWDTOSUB = 201;
constexpr int CM_SUBHIWD = 202;
constexpr int CM_DIRECTORY = 204;
constexpr int CM_EDITWDS = 205;
constexpr int CM_ABOUT = 206;
constexpr int CM_REPBYCAT = 207;
constexpr int CM_MERGE = 208;
constexpr int CM_READ_ME = 209;
constexpr int CM_GETSTARTED = 210;
constexpr int CM_ORDER = 211;
constexpr int CM_THEORY = 212;
constexpr int CM_GENERAL = 213;
constexpr int CM_SIMPLEAUTOMERGE = 214;
constexpr int CM_COMPLEXAUTOMERGE = 215;
constexpr int CM_SHOWCATWORDS = 216;
constexpr int CM_WHOLEWORD = 217;  // Whole Word Matches

// The main menu and the accelerator table share one name.
constexpr const char* MENU_FILECOMMANDS = "FILECOMMANDS";

// The dialog templates.
constexpr const char* DLG_CATEGORIES = "DIALOG_1";           // Categories: one word of a category
constexpr const char* DLG_AUTOMERGEWORDS = "DIALOG_2";       // Auto Merge: the sentence's words
constexpr const char* DLG_DIRECTORIES = "DIALOG_3";          // Directories: a typed directory
constexpr const char* DLG_CATEGORYTYPE = "DIALOG_5";         // Category Type: the directory
constexpr const char* DLG_AUTOMERGECATEGORIES = "DIALOG_6";  // Auto Merge: one word's categories

// A static text that nothing addresses.
constexpr int ID_STATIC = -1;

// Controls of the dialog templates. A number is unique within its template; templates reuse
// numbers, and a control that has the same part in two dialogs (the category list of the
// Categories dialog and of the Auto Merge category dialog) has the same name in both.
// Categories dialog (DLG_CATEGORIES) and Auto Merge category dialog (DLG_AUTOMERGECATEGORIES):
constexpr int ID_CATLISTBOX = 230;      // the categories of the directory
constexpr int ID_WORDLISTBOX = 231;     // the words of the category pointed at
constexpr int ID_DOUBLESPACEBOX = 225;  // the double spacing check box
// Categories dialog only: its OK button, which is not the standard IDOK.
constexpr int ID_CATSOK = 250;
// Auto Merge word dialog (DLG_AUTOMERGEWORDS):
constexpr int ID_SENTLISTBOX = 230;  // the words of the sentence, several may be selected
constexpr int ID_PROMPTTEXT = 269;   // "Select up to N words to substitute"
// Auto Merge category dialog (DLG_AUTOMERGECATEGORIES):
constexpr int ID_CHOSENLISTBOX = 232;  // the categories chosen for the word
constexpr int ID_ADDBTN = 250;         // "Add to List"
constexpr int ID_REMOVEBTN = 251;      // "Remove"
constexpr int ID_WORDTEXT = 269;       // the word to substitute
constexpr int ID_COUNTTEXT = 270;      // how many sentences the command will write
// Category Type dialog (DLG_CATEGORYTYPE): the group and its eight type buttons. "All" (268)
// stands above "Other" (267).
constexpr int ID_TYPEGROUP = 260;
constexpr int ID_RBGEN1 = 261;
constexpr int ID_RBGEN2 = 262;
constexpr int ID_RBGEN3 = 263;
constexpr int ID_RBBUSINESS = 264;
constexpr int ID_RBSCIENCE = 265;
constexpr int ID_RBHOME = 266;
constexpr int ID_RBOTHER = 267;
constexpr int ID_RBALL = 268;
// Directories dialog (DLG_DIRECTORIES): the directory's edit and the OK button, which is not
// the standard IDOK.
constexpr int ID_DIREDIT = 220;
constexpr int ID_DIROK = 254;
