// A dialog class binds its control objects to the controls of its template by id. An id the
// template lacks, or a control of another kind under that id, leaves the object without a
// working widget, and the dialog then quietly shows or reads nothing there: nothing fails at
// the moment it happens.
#include <functional>
#include <memory>
#include <set>

#include "automerge/AutoMergeDialogs.h"
#include "categories/dialogs/CategoryDialogs.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/ResourceTypes.h"
#include "resources/Ids.h"
#include "substitute/CategoriesDialog.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/Fixtures.h"
#include "tests/ui/ProgramDialogs.h"

namespace {

using DialogBindings = AppFixture;

// Whether a control object of this class works on a template control of this kind.
bool KindFits(const TControl* c, ControlKind kind) {
  using K = ControlKind;
  if (dynamic_cast<const TRadioButton*>(c) != nullptr) return kind == K::AutoRadioButton;
  if (dynamic_cast<const TCheckBox*>(c) != nullptr) return kind == K::AutoCheckBox;
  if (dynamic_cast<const TListBox*>(c) != nullptr) return kind == K::ListBox;
  if (dynamic_cast<const TEdit*>(c) != nullptr) return kind == K::Edit;
  if (dynamic_cast<const TStatic*>(c) != nullptr) return kind == K::LText;
  if (dynamic_cast<const TGroupBox*>(c) != nullptr) return kind == K::GroupBox;
  if (dynamic_cast<const TButton*>(c) != nullptr)
    return kind == K::PushButton || kind == K::DefPushButton;
  return false;
}

// Every control object of the dialog names exactly one control of its template, of its kind.
void ExpectBoundToItsTemplate(const TDialog& dialog) {
  SCOPED_TRACE(dialog.TemplateName());
  const DialogTemplate* t = FindDialogTemplate(dialog.TemplateName().c_str());
  ASSERT_NE(t, nullptr);
  ASSERT_FALSE(dialog.Controls().empty());
  for (const TControl* c : dialog.Controls()) {
    int found = 0;
    for (const ControlTemplate& ct : t->controls) {
      if (ct.id != c->Id) continue;
      ++found;
      EXPECT_TRUE(KindFits(c, ct.kind)) << "control " << c->Id << " is of another kind";
    }
    EXPECT_EQ(found, 1) << "control " << c->Id;
  }
}

TEST_F(DialogBindings, EveryDialogBindsControlsOfItsOwnTemplate) {
  for (const auto& make : ProgramDialogMakers(&Window())) {
    std::unique_ptr<TDialog> dialog(make());
    ExpectBoundToItsTemplate(*dialog);
  }
  // The edit window's own search dialogs are made by their commands.
  const struct {
    int command;
    const char* dialog;
  } searches[] = {{CM_EDITFIND, DLG_FIND}, {CM_EDITREPLACE, DLG_REPLACE}};
  for (const auto& s : searches) {
    bool ran = false;
    testhooks::QueueDialogScript(s.dialog, [&ran](TDialog& d) {
      ran = true;
      ExpectBoundToItsTemplate(d);
      DialogDriver(d).Click(IDCANCEL);
    });
    Window().Command(s.command);
    EXPECT_TRUE(ran) << s.dialog;
  }
}

// A second control under a template's id is one the dialog can never reach: the lookup by id
// finds the first.
TEST_F(DialogBindings, NoTwoControlsOfATemplateShareAnId) {
  for (const DialogTemplate& t : AllDialogTemplates()) {
    SCOPED_TRACE(t.name);
    std::set<int> ids;
    for (const ControlTemplate& c : t.controls) {
      if (c.id == ID_STATIC) continue;
      EXPECT_TRUE(ids.insert(c.id).second) << "id " << c.id << " twice";
    }
  }
}

}  // namespace
