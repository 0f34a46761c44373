// The two dialogs of an Auto Merge, both captioned "Auto Merge". The word dialog
// (DLG_AUTOMERGEWORDS) chooses up to N words of the sentence; the category dialog
// (DLG_AUTOMERGECATEGORIES) runs once per chosen word and chooses up to N categories for it.
// They leave their results in WordsSelectedInd, one row of CatsSelectedPerWord and DoubleSpace.
#pragma once

#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "state/ProgramState.h"

// The word dialog.
class TDialog2 : public TDialog {
 public:
  // maxWords is N: 5 for Simple Auto Merge, 2 for Complex.
  TDialog2(TWindow* parent, const char* name, int maxWords);

  TListBox* SentListBox;  // the words of SentArray, several may be selected
  TStatic* PromptText;
  int MaxWords;

  // Shows the prompt with N and lists the sentence words; nothing is selected.
  void SetupWindow() override;
  // Stores the selected slots, ascending, at most N of them, into WordsSelectedInd.
  void Ok(TMessage& msg) override;
  // A selection past N words is taken back at once, with a box that says so: the user sees
  // which words take part, rather than losing the last ones at OK.
  void ChildNotify(const TMessage& msg) override;

 private:
  void SelectionChanged();
  bool Accepted[kSentSlots] = {};  // the selection as last accepted, by row
};

// How the category dialog counts the sentences the command will write.
enum class TSentenceCount {
  Simple,   // 1 + every chosen category's words
  Complex,  // (1 + the first word's category words) x (1 + the second word's)
};

// The category dialog for one chosen word.
class TDialog6 : public TDialog {
 public:
  // wordRow is the chosen word's position in WordsSelectedInd (its row of CatsSelectedPerWord,
  // which the constructor empties); maxCats is N.
  TDialog6(TWindow* parent, const char* name, int wordRow, int maxCats,
           TSentenceCount count = TSentenceCount::Simple);

  TListBox* CatListBox;     // the categories of CatArray
  TListBox* WordListBox;    // the words of the category pointed at (shown only)
  TListBox* ChosenListBox;  // the categories of the row, in the order added
  TButton* AddBtn;
  TButton* RemoveBtn;
  TStatic* WordText;  // SwapWord
  TCheckBox* DoubleSpaceBox;
  int WordRow;
  int MaxCats;

  void SetupWindow() override;
  // Sets DoubleSpace from the check box and ends the dialog with 1.
  void Ok(TMessage& msg) override;
  // On a selection change of the category list: loads the category's words and shows them.
  void FillWordListBox(TMessage& msg);
  // Adds the selected category to the row, unless the row is full or already holds it.
  void AddButton(TMessage& msg);
  // Takes the selected chosen category out of the row; the later ones move up.
  void RemoveButton(TMessage& msg);

  void ChildNotify(const TMessage& msg) override;

 private:
  TStatic* CountText;
  TSentenceCount Count;

  bool HasRow() const;
  void ShowChosen();         // rebuilds the chosen list from the row
  void ShowSentenceCount();  // "Sentences to write: n" in CountText
};
