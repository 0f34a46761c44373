// The application object: start-up, the message loop, and modal dialogs with the test
// scripts that stand in for the user.
#include "platform/Application.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMetaObject>
#include <QWidget>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/qtcore/EditorArguments.h"
#include "platform/Dialog.h"
#include "platform/MenuImpl.h"
#include "platform/MessageBoxWidget.h"
#include "platform/TestHooks.h"
#include "platform/Window.h"

namespace {

TApplication* theApp = nullptr;
int processArgc = 1;
char defaultName[] = "tessarin";
char* defaultArgv[] = {defaultName, nullptr};
char** processArgv = defaultArgv;

// The status when the main window cannot be made.
constexpr int kInvalidMainWindow = -4;

}  // namespace

void SetProcessArguments(int argc, char** argv) {
  processArgc = argc;
  processArgv = argv;
}

TApplication* GetApplicationObject() { return theApp; }

TModule::TModule(const char* name) : Name(name != nullptr ? name : "") {}
TModule::~TModule() = default;

int TModule::ExecDialog(TDialog* dialog) {
  const std::unique_ptr<TDialog> owned(dialog);
  if (dialog == nullptr || !dialog->Build()) return IDCANCEL;
  dialog->SetupWindow();
  // As in the old dialogs, an edit's text is selected when the dialog opens, so that typing
  // replaces it (Qt selects it only when the edit is reached by Tab).
  for (QLineEdit* edit : dialog->Dialog()->findChildren<QLineEdit*>()) edit->selectAll();
  testhooks::DialogScript script;
  bool fault = false;
  if (testhooks::NextDialogScript(dialog->TemplateName(), script, fault)) {
    if (fault) return IDCANCEL;
    // The script runs inside the dialog's own loop, once the dialog is up; a script that
    // leaves the dialog open is a fault, and the dialog is cancelled rather than left waiting.
    QMetaObject::invokeMethod(
        dialog->Dialog(),
        [dialog, script = std::move(script)] {
          script(*dialog);
          if (dialog->Dialog()->isVisible()) {
            testhooks::CountDialogFault();
            dialog->Destroy(IDCANCEL);
          }
        },
        Qt::QueuedConnection);
  }
  dialog->Dialog()->exec();
  return dialog->Result();
}

TApplication::TApplication(const char* name, HINSTANCE instance, HINSTANCE prevInstance,
                           const char* cmdLine, int cmdShow)
    : TModule(name), hInstance(instance), hPrevInstance(prevInstance), nCmdShow(cmdShow) {
  if (QCoreApplication::instance() == nullptr) ownApp_ = new QApplication(processArgc, processArgv);
  // Read only now: the Qt application has taken Qt's own options out of the arguments.
  if (cmdLine != nullptr) lpCmdLine = cmdLine;
  else if (const int status = ReadFileOperand(QCoreApplication::arguments(), lpCmdLine);
           status >= 0)
    Status = status;
  QApplication::setApplicationName(QString::fromUtf8(Name.c_str()));
  QApplication::setDesktopFileName(QStringLiteral("tessarin"));
  QApplication::setQuitOnLastWindowClosed(false);
  theApp = this;
  InstallMessageBoxWidget();
  InstallAccelerators(this);
}

TApplication::~TApplication() {
  RemoveAccelerators(this);
  delete MainWindow;
  MainWindow = nullptr;
  if (theApp == this) theApp = nullptr;
  delete ownApp_;
}

int TApplication::Run() {
  if (hPrevInstance == nullptr) InitApplication();
  if (Status == 0) InitInstance();
  if (Status == 0) Status = MessageLoop();
  return Status;
}

void TApplication::InitApplication() {}

void TApplication::InitInstance() {
  InitMainWindow();
  if (MainWindow == nullptr || !CreateWindow(MainWindow)) {
    Status = kInvalidMainWindow;
    char text[80];
    std::snprintf(text, sizeof text, "Error received: error code = %d\nOK to proceed ?", Status);
    MessageBox(nullptr, text, Name.c_str(), MB_YESNO | MB_ICONSTOP);
    return;
  }
  QWidget* w = MainWindow->Widget();
  if (nCmdShow == 3) w->showMaximized();  // SW_SHOWMAXIMIZED
  else if (nCmdShow == 2 || nCmdShow == 6 || nCmdShow == 7) w->showMinimized();
  else w->show();
}

void TApplication::InitMainWindow() {}

int TApplication::MessageLoop() { return QApplication::exec(); }
