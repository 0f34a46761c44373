// The keys of the Create commands, pressed on the editor as a user presses them: each opens
// its command's first dialog, and the menu shows it beside the item.
#include "automerge/AutoMergeDialogs.h"
#include "resources/Ids.h"
#include "tests/app/ShellSupport.h"
#include "tests/support/DialogDriver.h"

namespace {

struct CreateKey {
  const char* name;
  Qt::Key key;
  const char* item;     // in the Create menu ("" for none)
  const char* subItem;  // in Auto Merge
  const char* shown;    // the shortcut text of the item
  const char* dialog;   // the dialog the command opens first
  int maxWords;         // Auto Merge: the words the word dialog takes
};

const CreateKey kCreateKeys[] = {
    {"SubstituteHighlightedWord", Qt::Key_R, "&Substitute Highlighted Word...", "", "Ctrl+Shift+R",
     DLG_CATEGORIES, 0},
    {"FindWordToSubstitute", Qt::Key_I, "&Find Word to Substitute...", "", "Ctrl+Shift+I",
     DLG_CATEGORIES, 0},
    {"Merge", Qt::Key_M, "&Merge...", "", "Ctrl+Shift+M", DLG_CATEGORIES, 0},
    {"SimpleAutoMerge", Qt::Key_J, "&Auto Merge", "&Simple...", "Ctrl+Shift+J", DLG_AUTOMERGEWORDS,
     5},
    {"ComplexAutoMerge", Qt::Key_X, "&Auto Merge", "&Complex...", "Ctrl+Shift+X",
     DLG_AUTOMERGEWORDS, 2},
    {"CategoryType", Qt::Key_Y, "&Category Type...", "", "Ctrl+Shift+Y", DLG_CATEGORYTYPE, 0},
};

class CreateKeys : public AppFixture, public testing::WithParamInterface<CreateKey> {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    FocusEditor(Window());
  }
};

TEST_P(CreateKeys, RunTheirCommand) {
  const CreateKey& c = GetParam();
  QAction* action = FindAction(Window(), "&Create", c.item, c.subItem);
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->text().section('\t', 1).toStdString(), c.shown);

  SetText("dog");  // one word of the shipped categories, marked
  Select(0, 3);
  bool ran = false;
  testhooks::QueueDialogScript(c.dialog, [&](TDialog& d) {
    ran = true;
    if (c.maxWords != 0) {
      EXPECT_EQ(static_cast<TDialog2&>(d).MaxWords, c.maxWords);
    }
    DialogDriver(d).Click(IDCANCEL);
  });
  PressOnEditor(Window(), c.key, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(ran);
  EXPECT_EQ(Text(), "dog");  // the key typed nothing
}

INSTANTIATE_TEST_SUITE_P(Keys, CreateKeys, testing::ValuesIn(kCreateKeys),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
