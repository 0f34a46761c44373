// The Category Type dialog (DLG_CATEGORYTYPE) and the Directories dialog (DLG_DIRECTORIES): the
// choice of the category directory. The choice lives in the global Directory only, and a type
// button changes it the moment it is chosen, not when the dialog closes.
#pragma once

#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "state/ProgramState.h"

class TDialog5 : public TDialog {
 public:
  TDialog5(TWindow* parent, const char* templateName);

  // The controls, bound by id; the dialog deletes them.
  TGroupBox* TypeGroup;
  TRadioButton* RBGen1;
  TRadioButton* RBGen2;
  TRadioButton* RBGen3;
  TRadioButton* RBBusiness;
  TRadioButton* RBScience;
  TRadioButton* RBHome;
  TRadioButton* RBAll;
  TRadioButton* RBOther;
  int OtherSelected;  // 1 while Other is the chosen button

  // Selects the button of the current Directory (its name regardless of case), or Other.
  void SetupWindow() override;
  // OK: with Other chosen, runs the Directories dialog first; then closes. Cancel in the
  // Directories dialog cancels the choice as Cancel here does.
  void Ok(TMessage& msg) override;
  // Cancel, Esc or closing: Directory goes back to what it was when the dialog opened, though
  // the type buttons changed it at once.
  void Cancel(TMessage& msg) override;
  // Each selects its button, clears the others and sets Directory at once.
  void SetRBGen1();
  void SetRBGen2();
  void SetRBGen3();
  void SetRBBusiness();
  void SetRBScience();
  void SetRBHome();
  void SetRBAll();
  // Selects Other; Directory stays as it is until the Directories dialog sets it.
  void SetRBOther();

  void ChildNotify(const TMessage& msg) override;

 private:
  char Opened[kDirectorySize] = {};  // Directory as it was before the dialog touched it
  // Checks button and clears the seven others.
  void Select(TRadioButton* button);
  void SetType(TRadioButton* button, const char* directory);
};

class TDialog3 : public TDialog {
 public:
  TDialog3(TWindow* parent, const char* templateName);

  TEdit* DirEdit;  // the typed directory: at most 131 characters

  // Shows the current Directory.
  void SetupWindow() override;
  // Copies the edit's first line into Directory (an empty line gives an empty Directory) and
  // closes the dialog.
  void HandleOKButton(TMessage& msg);

  void ChildNotify(const TMessage& msg) override;
};
