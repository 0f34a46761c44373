// What a screen reader is told: every control a user reaches in a dialog has a name (its label,
// its own text without the '&'), a message box is named by its text, the editor by its file.
#include <QAbstractButton>
#include <QDialog>
#include <QFileInfo>

#include <functional>
#include <memory>

#include "automerge/AutoMergeDialogs.h"
#include "categories/dialogs/CategoryDialogs.h"
#include "platform/Dialog.h"
#include "resources/Ids.h"
#include "substitute/CategoriesDialog.h"
#include "tests/app/ShellSupport.h"
#include "tests/support/DialogDriver.h"
#include "tests/ui/ProgramDialogs.h"

namespace {

using Accessibility = AppFixture;

// Every control that takes the focus, with its accessible name.
void ExpectEveryReachableControlNamed(QWidget* dialog, const std::string& which) {
  for (QWidget* w : dialog->findChildren<QWidget*>()) {
    if (w->focusPolicy() == Qt::NoFocus || !w->property("controlId").isValid()) continue;
    const QString name = w->accessibleName();
    EXPECT_FALSE(name.trimmed().isEmpty())
        << which << ": control " << w->property("controlId").toInt();
    EXPECT_FALSE(name.contains('&') && !name.contains(QStringLiteral("& ")))
        << which << ": " << name.toStdString();
  }
}

TEST_F(Accessibility, EveryDialogNamesEveryControlItsUserReaches) {
  std::vector<std::function<TDialog*()>> dialogs = ProgramDialogMakers(&Window());
  // The search dialogs too: they are built on their templates like the rest.
  dialogs.push_back([this] { return new TDialog(&Window(), DLG_FIND); });
  dialogs.push_back([this] { return new TDialog(&Window(), DLG_REPLACE); });
  for (const auto& make : dialogs) {
    std::unique_ptr<TDialog> dialog(make());
    ASSERT_TRUE(dialog->Build());
    dialog->SetupWindow();
    ExpectEveryReachableControlNamed(dialog->Dialog(), dialog->TemplateName());
  }
}

TEST_F(Accessibility, ListsAndEditsAreNamedByTheirLabelsButtonsByTheirText) {
  const struct {
    const char* dialog;
    int id;
    const char* name;
  } cases[] = {
      {DLG_CATEGORIES, ID_CATLISTBOX, "Select Category to Expand:"},
      {DLG_CATEGORIES, ID_WORDLISTBOX, "Word To Substitute:"},
      {DLG_CATEGORIES, ID_CATSOK, "OK"},
      {DLG_CATEGORIES, ID_DOUBLESPACEBOX, "Double Space Merge"},
      {DLG_AUTOMERGECATEGORIES, ID_CATLISTBOX, "Categories:"},
      // No static text stands above it (the Add button does).
      {DLG_AUTOMERGECATEGORIES, ID_CHOSENLISTBOX, "Categories chosen for the word:"},
      {DLG_AUTOMERGECATEGORIES, ID_WORDLISTBOX, "Words in selected category:"},
      {DLG_AUTOMERGECATEGORIES, ID_ADDBTN, "Add to List v v"},
      {DLG_DIRECTORIES, ID_DIREDIT, "Location of category files:"},
      {DLG_CATEGORYTYPE, ID_RBGEN1, "General 1"},
      {DLG_FIND, ID_FINDEDIT, "Find what:"},
      {DLG_REPLACE, ID_REPLACEEDIT, "Replace with:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.dialog) + " " + std::to_string(c.id));
    TDialog dialog(&Window(), c.dialog);
    ASSERT_TRUE(dialog.Build());
    QWidget* w = dialog.ControlWidget(c.id);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->accessibleName().toStdString(), c.name);
  }
}

// The Auto Merge word dialog says how many words may be chosen once it runs: the list's name
// follows its label.
TEST_F(Accessibility, AListIsRenamedWithItsLabel) {
  std::unique_ptr<TDialog2> dialog(new TDialog2(&Window(), DLG_AUTOMERGEWORDS, 5));
  ASSERT_TRUE(dialog->Build());
  dialog->SetupWindow();
  const std::string label = DialogDriver(*dialog).Text(ID_PROMPTTEXT);
  EXPECT_EQ(label.find("(N)"), std::string::npos) << label;
  EXPECT_EQ(dialog->ControlWidget(ID_SENTLISTBOX)->accessibleName().toStdString(), label);
}

TEST_F(Accessibility, AMessageBoxIsNamedByItsText) {
  std::string name, description;
  testhooks::QueueMessageBoxScript([&](QDialog& box) {
    name = box.accessibleName().toStdString();
    description = box.accessibleDescription().toStdString();
    box.reject();
  });
  MessageBox(&Window(), "Select a single word\nfirst.", "", MB_OK | MB_ICONEXCLAMATION);
  EXPECT_EQ(name, "Select a single word first.");
  EXPECT_EQ(description, "");
  testhooks::QueueMessageBoxScript([&](QDialog& box) {
    name = box.accessibleName().toStdString();
    description = box.accessibleDescription().toStdString();
    box.reject();
  });
  MessageBox(&Window(), "Untitled file has changed.  Save?", "File Changed", MB_YESNOCANCEL);
  EXPECT_EQ(name, "Untitled file has changed. Save?");
  EXPECT_EQ(description, "File Changed");
}

TEST_F(Accessibility, TheEditorIsNamedByItsFile) {
  EXPECT_EQ(Editor().Widget()->accessibleName().toStdString(), "Untitled");
  TempFiles files;
  const std::string path = files.Write("story.txt", "once\n");
  ASSERT_TRUE(Window().ReplaceWith(path.c_str()));
  EXPECT_EQ(Editor().Widget()->accessibleName().toStdString(), "story.txt");
}

}  // namespace
