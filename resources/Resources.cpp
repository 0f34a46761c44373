/*
 * Gathers the dialog, menu, accelerator and icon tables into one value and installs them in a
 * single call.
 */
#include "resources/Resources.h"

#include <utility>

void InstallProgramResources() {
  ResourceTables tables;
  tables.dialogs = &ProgramDialogTemplates();
  tables.menus = {&ProgramMainMenu()};
  tables.accelerators = {&ProgramAccelerators()};
  tables.icons = {{"ICON_1", ProgramIconXpm()}};
  InstallResources(std::move(tables));
}
