// The Categories dialog: the user points at a category, sees its words, and picks one. It
// leaves its results in SwapWord, SwapCat, Replace and DoubleSpace.
#pragma once

#include <string>

#include "platform/Controls.h"
#include "platform/Dialog.h"

class TDialog1 : public TDialog {
 public:
  // Every caller passes the main window and DLG_CATEGORIES. Empties SwapWord.
  TDialog1(TWindow* parent, const char* name);
  ~TDialog1() override;

  TListBox* CatListBox;       // the categories of CatArray
  TListBox* WordListBox;      // the words of the category pointed at
  TCheckBox* DoubleSpaceBox;  // "Double Space Merge"

  void SetupWindow() override;
  void ChildNotify(const TMessage& msg) override;

  void HandleListBoxAMsg(const TMessage& msg);  // category list: selection change
  void HandleListBoxBMsg(const TMessage& msg);  // word list: double click
  void Cancel(TMessage& msg) override;          // Cancel, Esc, closing the dialog
  void HandleOKButton();                        // OK (ID_CATSOK)

  // The dialog offers categories for word, which editor shows selected: its caption names the
  // word ("Categories - lion") and it is placed so as not to cover it.
  void OfferFor(const char* word, const TEdit* editor);

 private:
  std::string offeredWord_;
  const TEdit* offeredIn_ = nullptr;
};
