/*
 * Lets the user pick the category directory by editing one global, Directory, in place. A type
 * button goes through SetType, which moves the check mark, writes the name and clears
 * OtherSelected; SetRBOther only moves the mark and sets that flag. Ok reads the flag to decide
 * whether the second dialog must run first, and that dialog writes Directory itself. SetupWindow
 * saves the starting value in Opened, which Cancel copies back.
 */
#include "categories/dialogs/CategoryDialogs.h"

#include <cstring>

#include "platform/Application.h"
#include "platform/core/Paths.h"
#include "resources/Ids.h"
#include "state/ProgramState.h"

TDialog5::TDialog5(TWindow* parent, const char* templateName) : TDialog(parent, templateName) {
  TypeGroup = new TGroupBox(this, ID_TYPEGROUP);
  RBGen1 = new TRadioButton(this, ID_RBGEN1, TypeGroup);
  RBGen2 = new TRadioButton(this, ID_RBGEN2, TypeGroup);
  RBGen3 = new TRadioButton(this, ID_RBGEN3, TypeGroup);
  RBBusiness = new TRadioButton(this, ID_RBBUSINESS, TypeGroup);
  RBScience = new TRadioButton(this, ID_RBSCIENCE, TypeGroup);
  RBHome = new TRadioButton(this, ID_RBHOME, TypeGroup);
  RBAll = new TRadioButton(this, ID_RBALL, TypeGroup);
  RBOther = new TRadioButton(this, ID_RBOTHER, TypeGroup);
  OtherSelected = 0;
}

void TDialog5::SetupWindow() {
  TDialog::SetupWindow();
  // The copy must come before a handler runs, because SetType rewrites Directory: a stored "biz"
  // matches BIZ and becomes "BIZ", and only Opened still has "biz" for Cancel.
  CopyText(Opened, sizeof Opened, Directory);
  struct Type {
    const char* name;
    void (TDialog5::*handler)();
  };
  // These names must equal the strings the handlers pass to SetType; a type missing here would
  // show as Other when the dialog is opened again.
  static const Type types[] = {
      {"GEN1", &TDialog5::SetRBGen1},   {"GEN2", &TDialog5::SetRBGen2},
      {"GEN3", &TDialog5::SetRBGen3},   {"BIZ", &TDialog5::SetRBBusiness},
      {"SCI", &TDialog5::SetRBScience}, {"HOME", &TDialog5::SetRBHome},
      {"ALL", &TDialog5::SetRBAll},
  };
  for (const Type& type : types) {
    if (SameNameIgnoringCase(Directory, type.name)) {
      (this->*type.handler)();
      return;
    }
  }
  SetRBOther();
}

void TDialog5::Ok(TMessage& msg) {
  if (OtherSelected != 0 &&
      GetApplication()->ExecDialog(new TDialog3(this, DLG_DIRECTORIES)) == IDCANCEL) {
    Cancel(msg);
    return;
  }
  TDialog::Ok(msg);
}

void TDialog5::Cancel(TMessage& msg) {
  CopyText(Directory, kDirectorySize, Opened);
  TDialog::Cancel(msg);
}

void TDialog5::Select(TRadioButton* button) {
  TRadioButton* const all[] = {RBGen1,    RBGen2, RBGen3, RBBusiness,
                               RBScience, RBHome, RBAll,  RBOther};
  for (TRadioButton* b : all)
    if (b != button) b->Uncheck();
  button->Check();
}

void TDialog5::SetType(TRadioButton* button, const char* directory) {
  Select(button);
  // The copy has no bound of its own: directory must fit in kDirectorySize, as the short literals
  // below do.
  std::strcpy(Directory, directory);
  OtherSelected = 0;
}

void TDialog5::SetRBGen1() { SetType(RBGen1, "GEN1"); }
void TDialog5::SetRBGen2() { SetType(RBGen2, "GEN2"); }
void TDialog5::SetRBGen3() { SetType(RBGen3, "GEN3"); }
void TDialog5::SetRBBusiness() { SetType(RBBusiness, "BIZ"); }
void TDialog5::SetRBScience() { SetType(RBScience, "SCI"); }
void TDialog5::SetRBHome() { SetType(RBHome, "HOME"); }
void TDialog5::SetRBAll() { SetType(RBAll, "ALL"); }

// After GEN1 and then Other, Directory still holds "GEN1", so that is the text the Directories
// dialog starts with.
void TDialog5::SetRBOther() {
  Select(RBOther);
  OtherSelected = 1;
}

void TDialog5::ChildNotify(const TMessage& msg) {
  if (msg.NotifyCode == BN_CLICKED) {
    switch (msg.Id) {
      case IDOK: {
        // Ok takes a message it may change, so it gets a copy of the const one.
        TMessage m = msg;
        Ok(m);
        return;
      }
      case ID_RBGEN1:
        SetRBGen1();
        return;
      case ID_RBGEN2:
        SetRBGen2();
        return;
      case ID_RBGEN3:
        SetRBGen3();
        return;
      case ID_RBBUSINESS:
        SetRBBusiness();
        return;
      case ID_RBSCIENCE:
        SetRBScience();
        return;
      case ID_RBHOME:
        SetRBHome();
        return;
      case ID_RBALL:
        SetRBAll();
        return;
      case ID_RBOTHER:
        SetRBOther();
        return;
      default:
        break;
    }
  }
  TDialog::ChildNotify(msg);
}

TDialog3::TDialog3(TWindow* parent, const char* templateName) : TDialog(parent, templateName) {
  DirEdit = new TEdit(this, ID_DIREDIT, kDirectorySize);
}

void TDialog3::SetupWindow() {
  TDialog::SetupWindow();
  DirEdit->SetText(Directory);
}

void TDialog3::HandleOKButton(TMessage&) {
  // GetLine always terminates: an empty line gives "", a longer one is cut to 131 characters.
  DirEdit->GetLine(Directory, kDirectorySize, 0);
  // This result lets TDialog5::Ok go on to close; IDCANCEL would make it put the old Directory
  // back.
  CloseWindow(IDOK);
}

void TDialog3::ChildNotify(const TMessage& msg) {
  if (msg.NotifyCode == BN_CLICKED && msg.Id == ID_DIROK) {
    TMessage m = msg;
    HandleOKButton(m);
    return;
  }
  TDialog::ChildNotify(msg);
}
