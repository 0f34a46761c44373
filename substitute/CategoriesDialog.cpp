/*
 * Lists the names of CatArray, loads the words of the one selected and hands the outcome back
 * through global state, not through the dialog object. A selection change refills Dialog1Words and
 * the word list; a double click or OK then takes a word from that list into SwapWord and sets
 * Replace, while Cancel empties the texts and clears Replace. Callers read these globals after the
 * dialog has closed.
 */
#include "substitute/CategoriesDialog.h"

#include <cstring>

#include "categories/Loaders.h"
#include "resources/Ids.h"
#include "state/ProgramState.h"

namespace {

// The words of the category pointed at last.
WordList Dialog1Words;

}  // namespace

TDialog1::TDialog1(TWindow* parent, const char* name) : TDialog(parent, name) {
  SwapWord[0] = '\0';
  CatListBox = new TListBox(this, ID_CATLISTBOX);
  WordListBox = new TListBox(this, ID_WORDLISTBOX);
  DoubleSpaceBox = new TCheckBox(this, ID_DOUBLESPACEBOX);
}

TDialog1::~TDialog1() {
  delete CatListBox;
  delete WordListBox;
  delete DoubleSpaceBox;
}

void TDialog1::SetupWindow() {
  TDialog::SetupWindow();
  for (int i = 0; i < kCatCount && CatArray[i][0] != '\0'; ++i) CatListBox->AddString(CatArray[i]);
  if (DoubleSpace != 0) DoubleSpaceBox->Check();
  else DoubleSpaceBox->Uncheck();
  // OfferFor has to be called before the window is set up, since the caption and the place are
  // settled only here.
  if (offeredIn_ != nullptr) {
    SetCaption(("Categories - " + offeredWord_).c_str());
    KeepClearOf(*offeredIn_);
  }
}

void TDialog1::OfferFor(const char* word, const TEdit* editor) {
  offeredWord_ = word != nullptr ? word : "";
  offeredIn_ = editor;
}

void TDialog1::ChildNotify(const TMessage& msg) {
  // Cancel takes a message it may change, and msg is const, so it gets a copy.
  TMessage m = msg;
  switch (msg.Id) {
    case ID_CATLISTBOX:
      HandleListBoxAMsg(msg);
      break;
    case ID_WORDLISTBOX:
      HandleListBoxBMsg(msg);
      break;
    case ID_CATSOK:
      if (msg.NotifyCode == BN_CLICKED) HandleOKButton();
      break;
    case IDCANCEL:
      if (msg.NotifyCode == BN_CLICKED) Cancel(m);
      break;
    default:
      break;
  }
}

void TDialog1::HandleListBoxAMsg(const TMessage& msg) {
  if (msg.NotifyCode != LBN_SELCHANGE) return;
  const int index = CatListBox->GetSelIndex();
  if (index < 0 || CatListBox->GetStringLen(index) >= kSwapSize) return;
  CatListBox->GetSelString(SwapCat, kSwapSize);
  // The reader turns SwapCat into the category file's base name in place.
  GetWordsFromCat(SwapCat, Dialog1Words, Directory);
  WordListBox->ClearList();
  for (int i = 0; i < kWordSlots && Dialog1Words[i][0] != '\0'; ++i)
    WordListBox->AddString(Dialog1Words[i]);
}

void TDialog1::HandleListBoxBMsg(const TMessage& msg) {
  if (msg.NotifyCode != LBN_DBLCLK) return;
  if (WordListBox->GetSelString(SwapWord, kSwapSize) < 0) return;  // a click beside the words
  Replace = 1;
  Destroy(IDOK);  // the check box is not read
}

// OK without a word still ends with IDOK and still stores DoubleSpace, so a caller has to test
// Replace, not the dialog's result, to learn whether a word was picked.
void TDialog1::HandleOKButton() {
  WordListBox->GetSelString(SwapWord, kSwapSize);
  if (SwapWord[0] != '\0') {
    Replace = 1;
  } else {
    Replace = 0;
    SwapWord[0] = '\0';
  }
  DoubleSpace = DoubleSpaceBox->GetCheck() != 0 ? 1 : 0;
  Destroy(IDOK);
}

void TDialog1::Cancel(TMessage&) {
  SwapWord[0] = '\0';
  SwapCat[0] = '\0';
  Replace = 0;
  Destroy(IDCANCEL);
}
