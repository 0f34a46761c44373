#include "automerge/AutoMergeDialogs.h"

#include <cstdio>
#include <cstring>

#include "categories/Loaders.h"
#include "platform/Windows.h"
#include "resources/Ids.h"
#include "state/ProgramState.h"

namespace {

// The words of the category pointed at last in a category dialog.
WordList Dialog6Words;

// The number of words of each category of CatArray as read during the current command, -1
// for one not read yet. The category dialogs of one command share it, so that a category
// chosen for an earlier word is not read again for each later word's count (nor a missing
// file reported again). The first category dialog of a command forgets the previous one's.
int16 Dialog6Counts[kCatCount];

// Entries an index list may use before its closing -1.
constexpr int kMaxIndexes = kIndexListSize - 1;

int WordsInList(const WordList& words) {
  int n = 0;
  while (n < kWordsPerCat && words[n][0] != '\0') ++n;
  return n;
}

// The number of words of category index of CatArray (0 for one that cannot be read).
int CategoryWords(int index) {
  if (index < 0 || index >= kCatCount) return 0;
  if (Dialog6Counts[index] < 0) {
    // The loader rewrites the name it is given: a copy keeps CatArray and SwapCat as they are.
    char name[kSwapSize];
    CopyText(name, sizeof name, CatArray[index]);
    WordList words;
    GetWordsFromCat(name, words, Directory);
    Dialog6Counts[index] = static_cast<int16>(WordsInList(words));
  }
  return Dialog6Counts[index];
}

// The words of every category in a row of CatsSelectedPerWord.
long RowWords(int row) {
  long sum = 0;
  for (int i = 0; i < kMaxIndexes && CatsSelectedPerWord[row][i] != -1; ++i)
    sum += CategoryWords(CatsSelectedPerWord[row][i]);
  return sum;
}

}  // namespace

// ----- The word dialog -----

TDialog2::TDialog2(TWindow* parent, const char* name, int maxWords) : TDialog(parent, name) {
  SentListBox = new TListBox(this, ID_SENTLISTBOX);
  PromptText = new TStatic(this, ID_PROMPTTEXT);
  MaxWords = maxWords;
}

void TDialog2::SetupWindow() {
  TDialog::SetupWindow();
  char prompt[64];
  std::snprintf(prompt, sizeof prompt, "Select up to %d words to substitute", MaxWords);
  PromptText->SetText(prompt);
  for (int slot = 0; slot < kSentSlots && SentArray[slot][0] != '\0'; ++slot) {
    char word[kSentWordSize];
    CopyText(word, sizeof word, SentArray[slot]);
    SentListBox->AddString(word);
  }
}

void TDialog2::Ok(TMessage& msg) {
  // The list holds at most 50 words; WordsSelectedInd keeps its closing -1 whatever N is.
  int selected[kSentSlots];
  int max = MaxWords < kMaxIndexes ? MaxWords : kMaxIndexes;
  if (max < 0) max = 0;
  const int n = SentListBox->GetSelIndexes(selected, max);
  for (int i = 0; i < n; ++i) WordsSelectedInd[i] = static_cast<int16>(selected[i]);
  TDialog::Ok(msg);
}

void TDialog2::ChildNotify(const TMessage& msg) {
  if (msg.Id == ID_SENTLISTBOX) {
    if (msg.NotifyCode == LBN_SELCHANGE) SelectionChanged();
    return;
  }
  TDialog::ChildNotify(msg);
}

void TDialog2::SelectionChanged() {
  int selected[kSentSlots];
  const int n = SentListBox->GetSelIndexes(selected, kSentSlots);
  const int max = MaxWords < kMaxIndexes ? (MaxWords < 0 ? 0 : MaxWords) : kMaxIndexes;
  if (n > max) {
    // Every item this change selected goes back; the words chosen before stay.
    for (int i = 0; i < n; ++i)
      if (!Accepted[selected[i]]) SentListBox->SetSel(selected[i], false);
    char text[64];
    std::snprintf(text, sizeof text, "Select at most %d words.", max);
    MessageBox(this, text, "Auto Merge", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  for (bool& a : Accepted) a = false;
  for (int i = 0; i < n; ++i) Accepted[selected[i]] = true;
}

// ----- The category dialog -----

TDialog6::TDialog6(TWindow* parent, const char* name, int wordRow, int maxCats,
                   TSentenceCount count)
    : TDialog(parent, name) {
  CatListBox = new TListBox(this, ID_CATLISTBOX);
  WordListBox = new TListBox(this, ID_WORDLISTBOX);
  ChosenListBox = new TListBox(this, ID_CHOSENLISTBOX);
  AddBtn = new TButton(this, ID_ADDBTN);
  RemoveBtn = new TButton(this, ID_REMOVEBTN);
  WordText = new TStatic(this, ID_WORDTEXT);
  DoubleSpaceBox = new TCheckBox(this, ID_DOUBLESPACEBOX);
  WordRow = wordRow;
  MaxCats = maxCats < kMaxIndexes ? maxCats : kMaxIndexes;
  CountText = new TStatic(this, ID_COUNTTEXT);
  Count = count;
  if (HasRow()) {
    for (int16& entry : CatsSelectedPerWord[WordRow]) entry = -1;
  }
  if (WordRow == 0) {
    for (int16& n : Dialog6Counts) n = -1;
  }
}

bool TDialog6::HasRow() const { return WordRow >= 0 && WordRow < kSentSlots; }

void TDialog6::SetupWindow() {
  TDialog::SetupWindow();
  for (int i = 0; i < kCatCount && CatArray[i][0] != '\0'; ++i) CatListBox->AddString(CatArray[i]);
  WordText->SetText(SwapWord);
  if (DoubleSpace != 0) DoubleSpaceBox->Check();
  else DoubleSpaceBox->Uncheck();
  ShowSentenceCount();
}

void TDialog6::ChildNotify(const TMessage& msg) {
  TMessage m = msg;
  switch (msg.Id) {
    case ID_CATLISTBOX:
      FillWordListBox(m);
      return;
    case ID_ADDBTN:
      if (msg.NotifyCode == BN_CLICKED) AddButton(m);
      return;
    case ID_REMOVEBTN:
      if (msg.NotifyCode == BN_CLICKED) RemoveButton(m);
      return;
    default:
      TDialog::ChildNotify(msg);
      return;
  }
}

void TDialog6::FillWordListBox(TMessage& msg) {
  if (msg.NotifyCode != LBN_SELCHANGE) return;
  const int index = CatListBox->GetSelIndex();
  if (index < 0 || CatListBox->GetStringLen(index) >= kSwapSize) return;
  CatListBox->GetSelString(SwapCat, kSwapSize);
  // The loader turns SwapCat into the category file's base name in place.
  GetWordsFromCat(SwapCat, Dialog6Words, Directory);
  if (index < kCatCount) Dialog6Counts[index] = static_cast<int16>(WordsInList(Dialog6Words));
  WordListBox->ClearList();
  for (int i = 0; i < kWordSlots && Dialog6Words[i][0] != '\0'; ++i)
    WordListBox->AddString(Dialog6Words[i]);
}

void TDialog6::AddButton(TMessage&) {
  if (!HasRow()) return;
  const int selected = CatListBox->GetSelIndex();
  int16* row = CatsSelectedPerWord[WordRow];
  for (int i = 0;; ++i) {
    if (i >= MaxCats) break;        // the row is full
    if (row[i] == selected) break;  // already chosen; with nothing selected -1 matches
    if (row[i] == -1) {
      row[i] = static_cast<int16>(selected);
      break;
    }
  }
  ShowChosen();
  ShowSentenceCount();
}

void TDialog6::RemoveButton(TMessage&) {
  if (!HasRow()) return;
  const int selected = ChosenListBox->GetSelIndex();
  int16* row = CatsSelectedPerWord[WordRow];
  if (selected >= 0 && selected < kMaxIndexes && row[selected] != -1) {
    int i = selected;
    for (; i + 1 < kIndexListSize && row[i + 1] != -1; ++i) row[i] = row[i + 1];
    row[i] = -1;
  }
  ShowChosen();
  ShowSentenceCount();
}

void TDialog6::Ok(TMessage& msg) {
  DoubleSpace = DoubleSpaceBox->GetCheck() != 0 ? 1 : 0;
  TDialog::Ok(msg);
}

void TDialog6::ShowChosen() {
  ChosenListBox->ClearList();
  const int16* row = CatsSelectedPerWord[WordRow];
  for (int i = 0; i < kIndexListSize && row[i] != -1; ++i)
    if (row[i] >= 0 && row[i] < kCatCount) ChosenListBox->AddString(CatArray[row[i]]);
}

void TDialog6::ShowSentenceCount() {
  // The rows of the words chosen before this one, and this word's own row.
  long sentences = 1;
  if (Count == TSentenceCount::Simple) {
    for (int row = 0; row <= WordRow && row < kMaxIndexes; ++row) sentences += RowWords(row);
  } else {
    const long first = WordRow >= 0 ? RowWords(0) : 0;
    const long second = WordRow >= 1 ? RowWords(1) : 0;
    sentences = (1 + first) * (1 + second);
  }
  char text[48];
  std::snprintf(text, sizeof text, "Sentences to write: %ld", sentences);
  CountText->SetText(text);
}
