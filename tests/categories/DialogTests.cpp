// The Category Type and Directories dialogs, run by the Category Type command and operated
// through their real controls.
#include <QDialog>

#include <cctype>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "categories/dialogs/CategoryDialogs.h"
#include "resources/Ids.h"
#include "state/ProgramState.h"
#include "tests/categories/CatFixture.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/Fixtures.h"
#include "window/TestWindow.h"

namespace {

// Runs the Category Type command with scripts standing in for the user and checks what ends up in
// the global Directory. A table case sets Directory, queues a script for the type dialog and then
// issues the command. The script checks the opening state, queues a second script if the case
// expects the Directories dialog, and only then works the buttons. Once the command is back, the
// test compares the final Directory and checks that just the expected dialogs ran. A second test
// clicks through the type buttons in one dialog and checks Directory after each click.
const int kTypeButtons[] = {ID_RBGEN1,    ID_RBGEN2, ID_RBGEN3, ID_RBBUSINESS,
                            ID_RBSCIENCE, ID_RBHOME, ID_RBALL,  ID_RBOTHER};

// The ids of the checked type buttons.
std::vector<int> Checked(DialogDriver& d) {
  std::vector<int> ids;
  // Collects every checked button, so comparing the result with a one-element list also proves
  // that no other button is checked.
  for (int id : kTypeButtons)
    if (d.IsChecked(id)) ids.push_back(id);
  return ids;
}

using Script = std::function<void(DialogDriver&)>;

struct TypeCase {
  const char* what;
  const char* start;   // Directory before the command
  int openChecked;     // the button selected when the dialog opens
  const char* atOpen;  // Directory once the dialog is up
  Script typeDialog;   // the user in "Category Type"
  Script dirDialog;    // the user in "Directories"; none: it must not open
  std::string end;     // Directory after the command
};

// GoogleTest finds this by argument-dependent lookup and prints the description in place of the
// struct's raw bytes.
void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.what; }

const std::vector<TypeCase>& TypeCases() {
  auto click = [](std::vector<int> ids) {
    // The ids are captured by value because the returned script outlives this call's parameter.
    return [ids](DialogDriver& d) {
      for (int id : ids) d.Click(id);
    };
  };
  static const std::vector<TypeCase> cases = {
      {"GEN1 opens on General 1 and OK keeps it", "GEN1", ID_RBGEN1, "GEN1", click({IDOK}), nullptr,
       "GEN1"},
      {"sci opens on Science and Cancel gives sci back", "sci", ID_RBSCIENCE, "SCI",
       click({IDCANCEL}), nullptr, "sci"},
      {"home becomes HOME as the dialog opens", "home", ID_RBHOME, "HOME", click({IDOK}), nullptr,
       "HOME"},
      // Cancel cancels: Directory is what it was when the dialog opened.
      {"Business then Cancel", "GEN1", ID_RBGEN1, "GEN1", click({ID_RBBUSINESS, IDCANCEL}), nullptr,
       "GEN1"},
      {"Business then Esc", "GEN1", ID_RBGEN1, "GEN1",
       [](DialogDriver& d) {
         d.Click(ID_RBBUSINESS);
         d.PressKey(Qt::Key_Escape);
       },
       nullptr, "GEN1"},
      {"Business, Other, and Cancel in Directories", "GEN1", ID_RBGEN1, "GEN1",
       click({ID_RBBUSINESS, ID_RBOTHER, IDOK}),
       [](DialogDriver& d) {
         // Business has already written BIZ to Directory, so the line starts with that and not
         // GEN1. Cancel here still undoes the whole command, back to GEN1.
         EXPECT_EQ(d.Text(ID_DIREDIT), "BIZ");
         d.Click(IDCANCEL);
       },
       "GEN1"},
      {"Other then General 2 then OK", "GEN1", ID_RBGEN1, "GEN1",
       click({ID_RBOTHER, ID_RBGEN2, IDOK}), nullptr, "GEN2"},
      {"All is button 268", "GEN1", ID_RBGEN1, "GEN1", click({ID_RBALL, IDOK}), nullptr, "ALL"},
      {"an unknown directory opens on Other and OK shows it", "C:\\CATS", ID_RBOTHER, "C:\\CATS",
       click({IDOK}),
       [](DialogDriver& d) {
         EXPECT_EQ(d.Text(ID_DIREDIT), "C:\\CATS");
         d.Click(IDCANCEL);
       },
       "C:\\CATS"},
      {"a typed directory and Enter", "GEN1", ID_RBGEN1, "GEN1", click({ID_RBOTHER, IDOK}),
       [](DialogDriver& d) {
         EXPECT_EQ(d.Text(ID_DIREDIT), "GEN1");
         d.TypeText(ID_DIREDIT, "D:\\MYCATS");
         // Return is sent to the edit line itself, with no click on a button, and must accept the
         // typed text.
         d.PressKey(Qt::Key_Return, ID_DIREDIT);
       },
       "D:\\MYCATS"},
      {"an emptied line and OK", "BIZ", ID_RBBUSINESS, "BIZ", click({ID_RBOTHER, IDOK}),
       [](DialogDriver& d) {
         // An empty line is accepted as an answer: Directory ends up empty and does not fall back
         // to BIZ.
         d.TypeText(ID_DIREDIT, "");
         d.Click(ID_DIROK);
       },
       ""},
      {"Cancel in Directories keeps the directory", "MyCats", ID_RBOTHER, "MyCats", click({IDOK}),
       [](DialogDriver& d) {
         d.TypeText(ID_DIREDIT, "elsewhere");
         d.Click(IDCANCEL);
       },
       "MyCats"},
      {"a typed directory stops at 131 characters", "x", ID_RBOTHER, "x", click({IDOK}),
       [](DialogDriver& d) {
         // Of the 140 characters typed, the first 131 are expected in Directory.
         d.TypeText(ID_DIREDIT, std::string(140, 'd'));
         d.Click(ID_DIROK);
       },
       std::string(131, 'd')},
  };
  return cases;
}

class CategoryTypeDialog : public AppFixture, public testing::WithParamInterface<TypeCase> {};

TEST_P(CategoryTypeDialog, ChoosesTheDirectory) {
  const TypeCase& c = GetParam();
  std::strcpy(Directory, c.start);
  bool typeRan = false;
  bool dirRan = false;
  // Queued before the command is issued, since the script runs while the command does. The flags
  // are captured by reference and show afterwards whether it ran.
  testhooks::QueueDialogScript(DLG_CATEGORYTYPE, [&](TDialog& dialog) {
    typeRan = true;
    DialogDriver d(dialog);
    EXPECT_EQ(dialog.Dialog()->windowTitle().toStdString(), "Category Type");
    EXPECT_EQ(Checked(d), std::vector<int>{c.openChecked});
    EXPECT_STREQ(Directory, c.atOpen);
    if (c.dirDialog) {
      // Has to be queued before typeDialog runs, because the OK click in there leads to
      // Directories.
      testhooks::QueueDialogScript(DLG_DIRECTORIES, [&](TDialog& dirDialog) {
        dirRan = true;
        DialogDriver dd(dirDialog);
        EXPECT_EQ(dirDialog.Dialog()->windowTitle().toStdString(), "Directories");
        c.dirDialog(dd);
        EXPECT_FALSE(dd.IsOpen());
      });
    }
    c.typeDialog(d);
    EXPECT_FALSE(d.IsOpen());
  });

  Window().Command(CM_DIRECTORY);

  EXPECT_TRUE(typeRan);
  // Works both ways: a Directories script that was given must have run, and a case without one
  // expects false.
  EXPECT_EQ(dirRan, static_cast<bool>(c.dirDialog));
  EXPECT_EQ(testhooks::DialogFaults(), 0) << "a dialog opened that should not have";
  EXPECT_EQ(Directory, c.end);
  EXPECT_TRUE(Boxes().empty());
}

// The descriptions must stay distinct even after CaseName turns spaces and punctuation into
// underscores, as GoogleTest rejects duplicate names.
INSTANTIATE_TEST_SUITE_P(Command, CategoryTypeDialog, testing::ValuesIn(TypeCases()),
                         cattest::CaseName<testing::TestParamInfo<TypeCase>>);

// Each type button acts the moment it is clicked: its name is in Directory and it is the only
// button checked; Other leaves Directory as the last type button set it.
using CategoryTypeButtons = AppFixture;

TEST_F(CategoryTypeButtons, ActAtOnce) {
  // The order matters: Other follows All, so Directory must still read ALL, and GEN1 after Other
  // shows OtherSelected going back to 0.
  const struct {
    int id;
    const char* dir;
  } buttons[] = {{ID_RBGEN2, "GEN2"},   {ID_RBGEN3, "GEN3"}, {ID_RBBUSINESS, "BIZ"},
                 {ID_RBSCIENCE, "SCI"}, {ID_RBHOME, "HOME"}, {ID_RBALL, "ALL"},
                 {ID_RBOTHER, "ALL"},   {ID_RBGEN1, "GEN1"}};
  std::strcpy(Directory, "GEN1");
  testhooks::QueueDialogScript(DLG_CATEGORYTYPE, [&](TDialog& dialog) {
    DialogDriver d(dialog);
    auto& type = static_cast<TDialog5&>(dialog);
    for (const auto& b : buttons) {
      d.Click(b.id);
      EXPECT_STREQ(Directory, b.dir) << b.id;
      EXPECT_EQ(Checked(d), std::vector<int>{b.id});
      EXPECT_EQ(type.OtherSelected, b.id == ID_RBOTHER ? 1 : 0);
    }
    d.Click(IDCANCEL);
  });
  Window().Command(CM_DIRECTORY);
  EXPECT_STREQ(Directory, "GEN1");
}

}  // namespace
