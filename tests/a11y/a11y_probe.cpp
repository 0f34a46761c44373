// The editor for the accessibility walk: it opens the main window and then each dialog and a
// message box in turn, really shown, and holds each open until the walk (on standard input)
// says it has read it. It prints "READY <name>" when a window is up and "DONE" at the end.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLineEdit>
#include <QListWidget>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "app/TestApp.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/TestHooks.h"
#include "resources/Ids.h"
#include "window/TestWindow.h"

namespace {

// Says the window is up, then waits for the walk's line.
void Hold(const char* name) {
  std::printf("READY %s\n", name);
  std::fflush(stdout);
  QEventLoop loop;
  QSocketNotifier input(0, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, &loop, [&loop] {
    std::string line;
    std::getline(std::cin, line);
    loop.quit();
  });
  loop.exec();
}

void Click(TDialog& dialog, int id) {
  if (auto* b = qobject_cast<QAbstractButton*>(dialog.ControlWidget(id))) b->click();
}

// Holds a dialog open for the walk, then cancels it.
testhooks::DialogScript Walked(const char* name) {
  return [name](TDialog& d) {
    Hold(name);
    Click(d, IDCANCEL);
  };
}

}  // namespace

int main(int argc, char** argv) {
  SetProcessArguments(argc, argv);
  TTestApp app("Tessarin", nullptr, nullptr, "", SW_SHOWNORMAL);
  testhooks::SetTestMode(true);  // dialogs run the scripts below inside their own loops
  app.InitInstance();
  if (app.Status != 0) return 1;
  auto* window = static_cast<TTestWindow*>(app.MainWindow);
  // For the check of the walk itself: a control without a name, which the walk must find.
  if (!qEnvironmentVariableIsEmpty("TESSARIN_A11Y_PLANT_UNNAMED")) {
    auto* unnamed = new QLineEdit(window->Widget());
    unnamed->setGeometry(10, 40, 80, 20);
    unnamed->show();
  }

  const std::vector<std::function<void()>> stops = {
      [] { Hold("main"); },
      [window] {
        testhooks::QueueDialogScript(DLG_CATEGORYTYPE, [](TDialog& d) {
          Hold("Category Type");
          Click(d, ID_RBOTHER);
          testhooks::QueueDialogScript(DLG_DIRECTORIES, Walked("Directories"));
          Click(d, IDOK);
        });
        window->Command(CM_DIRECTORY);
      },
      [window] {
        window->Editor->SetText("The cat sat on the mat.");
        window->Editor->ClearModify();
        window->Editor->SetSelection(4, 7);
        testhooks::QueueDialogScript(DLG_CATEGORIES, Walked("Categories"));
        window->Command(CM_SUBHIWD);
      },
      [window] {
        testhooks::QueueDialogScript(DLG_AUTOMERGEWORDS, [](TDialog& d) {
          Hold("Auto Merge words");
          if (auto* list = qobject_cast<QListWidget*>(d.ControlWidget(ID_SENTLISTBOX)))
            list->item(1)->setSelected(true);
          testhooks::QueueDialogScript(DLG_AUTOMERGECATEGORIES, Walked("Auto Merge categories"));
          Click(d, IDOK);
        });
        window->Command(CM_SIMPLEAUTOMERGE);
      },
      [window] {
        testhooks::QueueDialogScript(DLG_FIND, Walked("Find"));
        window->Command(CM_EDITFIND);
      },
      [window] {
        testhooks::QueueDialogScript(DLG_REPLACE, Walked("Replace"));
        window->Command(CM_EDITREPLACE);
      },
      [window] {
        window->Command(CM_READ_ME);  // the help window, which stays open beside the editor
        Hold("Help");
      },
      [window] {
        testhooks::QueueMessageBoxScript([](QDialog& box) {
          Hold("About");
          box.reject();
        });
        window->Command(CM_ABOUT);
      },
  };
  QTimer::singleShot(0, [&stops, window] {
    for (const auto& stop : stops) stop();
    window->Editor->ClearModify();
    std::printf("DONE\n");
    std::fflush(stdout);
    QCoreApplication::quit();
  });
  return app.MessageLoop();
}
