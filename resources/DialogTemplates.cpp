// The program's dialog templates. Positions and sizes are dialog units; controls stand in tab
// order. Texts are the dialogs' own and must stay as they are (spaces included).
#include "resources/Ids.h"
#include "resources/Resources.h"

namespace {

// The styles the list boxes share. WS_TABSTOP is not among them, so a list that the Tab key should
// reach must add it itself. LBS_NOTIFY makes a list box tell its dialog about selection changes
// and double-clicks. The word list of DLG_AUTOMERGECATEGORIES spells out its border and scroll bar
// instead: it has neither LBS_NOTIFY nor a tab stop, as it only shows the words of the selected
// category.
constexpr unsigned kList = WS_BORDER | WS_VSCROLL | LBS_NOTIFY;
using K = ControlKind;

// Ids need care when a dialog changes. ID_STATIC is shared by several labels of one dialog, so it
// cannot pick out a single one; a text to be set at run time needs an id of its own, as
// ID_COUNTTEXT has. The default button is IDOK except in DLG_CATEGORIES (ID_CATSOK) and
// DLG_DIRECTORIES (ID_DIROK), while Cancel is IDCANCEL throughout. The letter after "&" is the
// control's Alt key and occurs once in a dialog: "O&ther" uses T because "&OK" has O.
const std::vector<DialogTemplate>& Templates() {
  // A row holds the dialog's id, title, position and size, then its controls: kind, id, text, x,
  // y, width, height, styles and, for one list box, a further text. Control positions count from
  // the dialog's corner: the edit of DLG_FIND starts at 58, past its label's end at 6 + 50 = 56,
  // and ends at 180 of 186. In DLG_CATEGORYTYPE, WS_GROUP on the first radio button opens a group
  // that the one on OK closes, so the eight buttons between exclude each other. They stand 12
  // apart, the last ending at 116; a ninth would cross the box's edge at 119.
  static const std::vector<DialogTemplate> templates = {
      {DLG_CATEGORIES,
       "Categories",
       12,
       34,
       261,
       152,
       {
           {K::ListBox, ID_CATLISTBOX, "", 11, 23, 100, 100, kList | LBS_HASSTRINGS | WS_TABSTOP},
           // The word list is a tab stop after the category list, so that a word can be picked
           // without a mouse: Enter on it goes to OK, which reads the check box as well.
           {K::ListBox, ID_WORDLISTBOX, "", 118, 23, 100, 100, kList | WS_TABSTOP},
           {K::DefPushButton, ID_CATSOK, "&OK", 227, 37, 27, 14, WS_TABSTOP},
           {K::PushButton, IDCANCEL, "&Cancel", 227, 83, 27, 14, WS_TABSTOP},
           {K::LText, ID_STATIC, "Select Category to Expand:", 11, 11, 99, 8, 0},
           {K::LText, ID_STATIC, "Word To Substitute:", 119, 11, 100, 8, 0},
           {K::AutoCheckBox, ID_DOUBLESPACEBOX, "&Double Space Merge", 12, 129, 93, 12, WS_TABSTOP},
       }},
      {DLG_AUTOMERGEWORDS,
       "Auto Merge",
       61,
       53,
       134,
       152,
       {
           {K::ListBox, ID_SENTLISTBOX, "", 11, 19, 108, 103, kList | LBS_MULTIPLESEL | WS_TABSTOP},
           {K::DefPushButton, IDOK, "&OK", 24, 132, 30, 14, WS_TABSTOP},
           {K::PushButton, IDCANCEL, "&Cancel", 80, 132, 30, 14, WS_TABSTOP},
           {K::LText, ID_PROMPTTEXT, "Select up to (N) words to substitute:", 11, 6, 118, 8, 0},
       }},
      {DLG_AUTOMERGECATEGORIES,
       "Auto Merge",
       12,
       18,
       302,
       226,
       {
           {K::ListBox, ID_CATLISTBOX, "", 22, 38, 108, 89, kList | WS_TABSTOP},
           {K::PushButton, ID_ADDBTN, "&Add to List      v v", 22, 130, 108, 10, WS_TABSTOP},
           {K::ListBox, ID_CHOSENLISTBOX, "", 22, 144, 108, 48, kList | WS_TABSTOP,
            "Categories chosen for the word:"},
           {K::PushButton, ID_REMOVEBTN, "&Remove        v v", 22, 196, 108, 10, WS_TABSTOP},
           {K::ListBox, ID_WORDLISTBOX, "", 168, 38, 108, 89, WS_BORDER | WS_VSCROLL},
           {K::DefPushButton, IDOK, "&OK", 179, 166, 30, 14, WS_TABSTOP},
           {K::PushButton, IDCANCEL, "&Cancel", 239, 165, 30, 14, WS_TABSTOP},
           {K::LText, ID_STATIC, "Word to sub:", 22, 8, 42, 8, 0},
           {K::LText, ID_WORDTEXT, "Text", 70, 8, 96, 7, 0},
           {K::LText, ID_STATIC, "Categories:", 22, 27, 41, 8, 0},
           {K::LText, ID_STATIC, "Words in selected category:", 168, 26, 111, 8, 0},
           {K::AutoCheckBox, ID_DOUBLESPACEBOX, "&Double Spacing", 180, 143, 64, 12, WS_TABSTOP},
           // How many sentences the command will write; below the OK and Cancel buttons,
           // where the template has no control.
           {K::LText, ID_COUNTTEXT, "", 168, 200, 124, 8, 0},
       }},
      {DLG_CATEGORYTYPE,
       "Category Type",
       57,
       49,
       150,
       126,
       {
           {K::GroupBox, ID_TYPEGROUP, "Select Category Type(s):", 8, 7, 92, 112, WS_GROUP},
           {K::AutoRadioButton, ID_RBGEN1, "General &1", 26, 20, 49, 12, WS_TABSTOP | WS_GROUP},
           {K::AutoRadioButton, ID_RBGEN2, "General &2", 26, 32, 49, 12, WS_TABSTOP},
           {K::AutoRadioButton, ID_RBGEN3, "General &3", 26, 44, 49, 12, WS_TABSTOP},
           {K::AutoRadioButton, ID_RBBUSINESS, "&Business", 26, 56, 49, 12, WS_TABSTOP},
           {K::AutoRadioButton, ID_RBSCIENCE, "&Science", 26, 68, 49, 12, WS_TABSTOP},
           {K::AutoRadioButton, ID_RBHOME, "&Home", 26, 80, 49, 12, WS_TABSTOP},
           {K::AutoRadioButton, ID_RBALL, "&All", 26, 92, 49, 12, WS_TABSTOP},
           {K::AutoRadioButton, ID_RBOTHER, "O&ther", 26, 104, 49, 12, WS_TABSTOP},
           {K::DefPushButton, IDOK, "&OK", 107, 29, 30, 14, WS_TABSTOP | WS_GROUP},
           {K::PushButton, IDCANCEL, "&Cancel", 107, 72, 30, 14, WS_TABSTOP | WS_GROUP},
       }},
      {DLG_DIRECTORIES,
       "Directories",
       12,
       54,
       144,
       44,
       {
           {K::Edit, ID_DIREDIT, "", 5, 14, 136, 12, WS_BORDER | WS_TABSTOP | ES_LEFT},
           {K::DefPushButton, ID_DIROK, "&OK", 20, 29, 33, 12, WS_TABSTOP},
           {K::PushButton, IDCANCEL, "&Cancel", 87, 29, 33, 12, WS_TABSTOP},
           {K::LText, ID_STATIC, "Location of category files:", 6, 3, 107, 8, WS_GROUP},
       }},
      // The editor's own search dialogs. Each static text with a mnemonic names the edit after
      // it (Alt+N, Alt+P); the edits stand right of the longest of them.
      {DLG_FIND,
       "Find",
       30,
       30,
       186,
       62,
       {
           {K::LText, ID_STATIC, "Fi&nd what:", 6, 9, 50, 8, 0},
           {K::Edit, ID_FINDEDIT, "", 58, 7, 122, 12, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
           {K::AutoCheckBox, ID_CASEBOX, "Case &sensitive", 6, 26, 90, 12, WS_TABSTOP},
           {K::DefPushButton, IDOK, "&OK", 100, 43, 38, 14, WS_TABSTOP},
           {K::PushButton, IDCANCEL, "&Cancel", 142, 43, 38, 14, WS_TABSTOP},
       }},
      {DLG_REPLACE,
       "Replace",
       30,
       30,
       186,
       96,
       {
           {K::LText, ID_STATIC, "Fi&nd what:", 6, 9, 50, 8, 0},
           {K::Edit, ID_FINDEDIT, "", 58, 7, 122, 12, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
           {K::LText, ID_STATIC, "Re&place with:", 6, 25, 50, 8, 0},
           {K::Edit, ID_REPLACEEDIT, "", 58, 23, 122, 12, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
           {K::AutoCheckBox, ID_CASEBOX, "Case &sensitive", 6, 42, 80, 12, WS_TABSTOP},
           {K::AutoCheckBox, ID_PROMPTBOX, "Pro&mpt on replace", 90, 42, 90, 12, WS_TABSTOP},
           {K::AutoCheckBox, ID_REPLACEALLBOX, "Replace &all", 6, 57, 80, 12, WS_TABSTOP},
           {K::DefPushButton, IDOK, "&OK", 100, 77, 38, 14, WS_TABSTOP},
           {K::PushButton, IDCANCEL, "&Cancel", 142, 77, 38, 14, WS_TABSTOP},
       }},
  };
  // The list is a function-local static: it is built once, on the first call, and the reference
  // stays good until the program ends. Being const, it cannot be altered to suit one showing of a
  // dialog.
  return templates;
}

}  // namespace

// The way in from outside the unnamed namespace. It returns the same list on each call and copies
// nothing.
const std::vector<DialogTemplate>& ProgramDialogTemplates() { return Templates(); }
