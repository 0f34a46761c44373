// The program's resources: its dialog templates, the main menu "FILECOMMANDS" with the
// accelerator table of the same name, and the icon "ICON_1", in the shapes of
// platform/ResourceTypes.h. Every program and test that builds the program's windows or dialogs
// installs them once at start, before the first one is built.
#pragma once

#include "platform/ResourceTypes.h"

// Makes these the resources the platform finds by name. Installing them again changes nothing.
void InstallProgramResources();

// The tables themselves (InstallProgramResources installs them).
const std::vector<DialogTemplate>& ProgramDialogTemplates();
const MenuTemplate& ProgramMainMenu();
const AccelTemplate& ProgramAccelerators();
const char* const* ProgramIconXpm();
