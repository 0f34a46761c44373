// The application object of Tessarin.
#pragma once

#include "platform/Application.h"

class TTestApp : public TApplication {
 public:
  // Installs the program's resources (resources/Resources.h) before anything is built.
  TTestApp(const char* name, HINSTANCE instance, HINSTANCE prevInstance, const char* cmdLine,
           int cmdShow);
  // The base InitInstance (which makes and shows the main window), then the accelerator
  // table "FILECOMMANDS", whatever happened before; then the file of the command line, if any.
  void InitInstance() override;
  // The main window: no parent, the application's name as its title, no file.
  void InitMainWindow() override;
};

// The program's entry point: builds the application "Tessarin", runs it and returns its status.
// cmdLine is the file to open, or nullptr to take it from the process's arguments.
int TessarinMain(HINSTANCE instance, HINSTANCE prevInstance, const char* cmdLine, int cmdShow);
