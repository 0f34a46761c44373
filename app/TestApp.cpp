#include "app/TestApp.h"

#include "resources/Ids.h"
#include "resources/Resources.h"
#include "window/TestWindow.h"

TTestApp::TTestApp(const char* name, HINSTANCE instance, HINSTANCE prevInstance,
                   const char* cmdLine, int cmdShow)
    : TApplication(name, instance, prevInstance, cmdLine, cmdShow) {
  InstallProgramResources();
}

void TTestApp::InitInstance() {
  TApplication::InitInstance();
  HAccTable = LoadAccelerators(hInstance, MENU_FILECOMMANDS);
  // A file named on the command line opens as File Open would open it; one that cannot be
  // read leaves its message and the untitled window.
  if (Status == 0 && MainWindow != nullptr && !lpCmdLine.empty())
    static_cast<TTestWindow*>(MainWindow)->ReplaceWith(lpCmdLine.c_str());
}

void TTestApp::InitMainWindow() { MainWindow = new TTestWindow(nullptr, Name.c_str(), ""); }

int TessarinMain(HINSTANCE instance, HINSTANCE prevInstance, const char* cmdLine, int cmdShow) {
  TTestApp app("Tessarin", instance, prevInstance, cmdLine, cmdShow);
  return app.Run();
}
