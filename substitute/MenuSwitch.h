// The switches of the Create menu (Replace by Category, Whole Word Matches, Show Category
// Words): a check item whose tick and the program's flag change together.
#pragma once

#include "platform/Windows.h"
#include "state/ProgramState.h"

// Turns the switch id of menu over: an unticked item is ticked and flag set to 1, a ticked one
// unticked and flag set to 0. An item in any other state (not in the menu) changes nothing.
inline void ToggleMenuSwitch(HMENU menu, unsigned id, int16& flag) {
  const unsigned state = GetMenuState(menu, id, MF_BYCOMMAND);
  if (state == 0) {
    CheckMenuItem(menu, id, MF_BYCOMMAND | MF_CHECKED);
    flag = 1;
  } else if (state == MF_CHECKED) {
    CheckMenuItem(menu, id, MF_BYCOMMAND | MF_UNCHECKED);
    flag = 0;
  }
}
