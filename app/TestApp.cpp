#include "app/TestApp.h"

#include "app/TestWindow.h"

TTestApp::TTestApp(const char* name, HINSTANCE instance, HINSTANCE prevInstance,
                   const char* cmdLine, int cmdShow)
    : TApplication(name, instance, prevInstance, cmdLine, cmdShow) {}

void TTestApp::InitInstance() {
  TApplication::InitInstance();
  HAccTable = LoadAccelerators(hInstance, "FILECOMMANDS");
}

void TTestApp::InitMainWindow() { MainWindow = new TTestWindow(nullptr, Name.c_str(), ""); }

int TessarinMain(HINSTANCE instance, HINSTANCE prevInstance, const char* cmdLine, int cmdShow) {
  TTestApp app("Tessarin", instance, prevInstance, cmdLine, cmdShow);
  return app.Run();
}
