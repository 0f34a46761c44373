// The application object and its module: start-up, the message loop and modal dialogs.
#pragma once

#include <string>

#include "platform/Windows.h"

class TWindow;
class TDialog;
class QApplication;

class TModule {
 public:
  explicit TModule(const char* name);
  virtual ~TModule();
  std::string Name;
  int Status = 0;
  // Runs a new dialog object modally and deletes it. Returns the value the dialog ended with:
  // 1 (OK) or 2 (Cancel); 2 also when the dialog cannot be made (no such template).
  int ExecDialog(TDialog* dialog);
};

class TApplication : public TModule {
 public:
  // cmdLine: the file to open at start ("" for none); nullptr reads it from the process's
  // arguments, where a usage error sets Status to 2 so that Run ends at once.
  TApplication(const char* name, HINSTANCE instance, HINSTANCE prevInstance, const char* cmdLine,
               int cmdShow);
  ~TApplication() override;

  HINSTANCE hInstance;
  HINSTANCE hPrevInstance;
  int nCmdShow;
  std::string lpCmdLine;
  TWindow* MainWindow = nullptr;
  HACCEL HAccTable = nullptr;

  // InitApplication for the first instance, then InitInstance, then the message loop while
  // Status is zero. Returns Status (or the loop's exit code).
  virtual int Run();
  virtual void InitApplication();
  // Calls InitMainWindow, makes the main window and shows it; sets a nonzero Status, after
  // the error box, when it cannot be made.
  virtual void InitInstance();
  virtual void InitMainWindow();
  virtual int MessageLoop();

 private:
  QApplication* ownApp_ = nullptr;
};

// The running application object (one per process).
TApplication* GetApplicationObject();

// The process's arguments, for the Qt application the platform makes when none exists yet.
void SetProcessArguments(int argc, char** argv);
