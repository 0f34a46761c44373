// The program's dialog templates. Positions and sizes are dialog units; controls stand in tab
// order. Texts are the dialogs' own and must stay as they are (spaces included).
#include "resources/Resources.h"

namespace {

constexpr unsigned kList = WS_BORDER | WS_VSCROLL | LBS_NOTIFY;
using K = ControlKind;

const std::vector<DialogTemplate>& Templates() {
  static const std::vector<DialogTemplate> templates = {
      {"DIALOG_1", "Categories", 12, 34, 261, 152,
       {
           {K::ListBox, 230, "", 11, 23, 100, 100, kList | LBS_HASSTRINGS | WS_TABSTOP},
           // The word list is a tab stop after the category list, and Enter on a word is its double
           // click, so that a word can be picked without a mouse.
           {K::ListBox, 231, "", 118, 23, 100, 100, kList | WS_TABSTOP | LBS_ENTERDBLCLK},
           {K::DefPushButton, 250, "&OK", 227, 37, 27, 14, WS_TABSTOP},
           {K::PushButton, 2, "&Cancel", 227, 83, 27, 14, WS_TABSTOP},
           {K::LText, -1, "Select Category to Expand:", 11, 11, 99, 8, 0},
           {K::LText, -1, "Word To Substitute:", 119, 11, 100, 8, 0},
           {K::AutoCheckBox, 225, "&Double Space Merge", 12, 129, 93, 12, WS_TABSTOP},
       }},
      {"DIALOG_2", "Auto Merge", 61, 53, 134, 152,
       {
           {K::ListBox, 230, "", 11, 19, 108, 103, kList | LBS_MULTIPLESEL | WS_TABSTOP},
           {K::DefPushButton, 1, "&OK", 24, 132, 30, 14, WS_TABSTOP},
           {K::PushButton, 2, "&Cancel", 80, 132, 30, 14, WS_TABSTOP},
           {K::LText, 269, "Select up to (N) words to substitute:", 11, 6, 118, 8, 0},
       }},
      {"DIALOG_6", "Auto Merge", 12, 18, 302, 226,
       {
           {K::ListBox, 230, "", 22, 38, 108, 89, kList | WS_TABSTOP},
           {K::PushButton, 250, "&Add to List      v v", 22, 130, 108, 10, WS_TABSTOP},
           {K::ListBox, 232, "", 22, 144, 108, 48, kList | WS_TABSTOP},
           {K::PushButton, 251, "&Remove        v v", 22, 196, 108, 10, WS_TABSTOP},
           {K::ListBox, 231, "", 168, 38, 108, 89, WS_BORDER | WS_VSCROLL},
           {K::DefPushButton, 1, "&OK", 179, 166, 30, 14, WS_TABSTOP},
           {K::PushButton, 2, "&Cancel", 239, 165, 30, 14, WS_TABSTOP},
           {K::LText, -1, "Word to sub:", 22, 8, 42, 8, 0},
           {K::LText, 269, "Text", 70, 8, 96, 7, 0},
           {K::LText, -1, "Categories:", 22, 27, 41, 8, 0},
           {K::LText, -1, "Words in selected category:", 168, 26, 111, 8, 0},
           {K::AutoCheckBox, 225, "&Double Spacing", 180, 143, 64, 12, WS_TABSTOP},
           // How many sentences the command will write; below the OK and Cancel buttons,
           // where the template has no control.
           {K::LText, 270, "", 168, 200, 124, 8, 0},
       }},
      {"DIALOG_5", "Category Type", 57, 49, 150, 126,
       {
           {K::GroupBox, 260, "Select Category Type(s):", 8, 7, 92, 112, WS_GROUP},
           {K::AutoRadioButton, 261, "General &1", 26, 20, 49, 12, WS_TABSTOP | WS_GROUP},
           {K::AutoRadioButton, 262, "General &2", 26, 32, 49, 12, WS_TABSTOP},
           {K::AutoRadioButton, 263, "General &3", 26, 44, 49, 12, WS_TABSTOP},
           {K::AutoRadioButton, 264, "&Business", 26, 56, 49, 12, WS_TABSTOP},
           {K::AutoRadioButton, 265, "&Science", 26, 68, 49, 12, WS_TABSTOP},
           {K::AutoRadioButton, 266, "&Home", 26, 80, 49, 12, WS_TABSTOP},
           {K::AutoRadioButton, 268, "&All", 26, 92, 49, 12, WS_TABSTOP},
           {K::AutoRadioButton, 267, "O&ther", 26, 104, 49, 12, WS_TABSTOP},
           {K::DefPushButton, 1, "&OK", 107, 29, 30, 14, WS_TABSTOP | WS_GROUP},
           {K::PushButton, 2, "&Cancel", 107, 72, 30, 14, WS_TABSTOP | WS_GROUP},
       }},
      {"DIALOG_3", "Directories", 12, 54, 144, 44,
       {
           {K::Edit, 220, "", 5, 14, 136, 12, WS_BORDER | WS_TABSTOP | ES_LEFT},
           {K::DefPushButton, 254, "&OK", 20, 29, 33, 12, WS_TABSTOP},
           {K::PushButton, 2, "&Cancel", 87, 29, 33, 12, WS_TABSTOP},
           {K::LText, -1, "Location of category files:", 6, 3, 107, 8, WS_GROUP},
       }},
      // The editor's own search dialogs. Each static text with a mnemonic names the edit after
      // it (Alt+N, Alt+P); the edits stand right of the longest of them.
      {"SEARCH_FIND", "Find", 30, 30, 186, 62,
       {
           {K::LText, -1, "Fi&nd what:", 6, 9, 50, 8, 0},
           {K::Edit, 101, "", 58, 7, 122, 12, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
           {K::AutoCheckBox, 102, "&Case sensitive", 6, 26, 90, 12, WS_TABSTOP},
           {K::DefPushButton, 1, "&OK", 100, 43, 38, 14, WS_TABSTOP},
           {K::PushButton, 2, "&Cancel", 142, 43, 38, 14, WS_TABSTOP},
       }},
      {"SEARCH_REPLACE", "Replace", 30, 30, 186, 96,
       {
           {K::LText, -1, "Fi&nd what:", 6, 9, 50, 8, 0},
           {K::Edit, 101, "", 58, 7, 122, 12, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
           {K::LText, -1, "Re&place with:", 6, 25, 50, 8, 0},
           {K::Edit, 103, "", 58, 23, 122, 12, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
           {K::AutoCheckBox, 102, "&Case sensitive", 6, 42, 80, 12, WS_TABSTOP},
           {K::AutoCheckBox, 104, "Pro&mpt on replace", 90, 42, 90, 12, WS_TABSTOP},
           {K::AutoCheckBox, 105, "Replace &all", 6, 57, 80, 12, WS_TABSTOP},
           {K::DefPushButton, 1, "&OK", 100, 77, 38, 14, WS_TABSTOP},
           {K::PushButton, 2, "&Cancel", 142, 77, 38, 14, WS_TABSTOP},
       }},
  };
  return templates;
}

}  // namespace

const std::vector<DialogTemplate>& ProgramDialogTemplates() { return Templates(); }
