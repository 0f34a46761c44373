// Simple and Complex Auto Merge: the editor's text becomes one sentence (SentArray), the user
// chooses words of it and categories for each word, and every sentence that results from
// putting the categories' words in place of the chosen words is written to the output file,
// which the command then shows.
#include <sys/stat.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <system_error>

#include "automerge/AutoMergeDialogs.h"
#include "automerge/MergeOutput.h"
#include "automerge/core/SentenceRecords.h"
#include "categories/Loaders.h"
#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/core/AtomicWrite.h"
#include "platform/qtcore/TextCase.h"
#include "platform/qtcore/Utf8.h"
#include "platform/Windows.h"
#include "resources/Ids.h"
#include "window/TestWindow.h"

namespace {

using namespace automerge;

constexpr int kSimpleMax = 5;   // N of Simple Auto Merge: words, and categories per word
constexpr int kComplexMax = 2;  // N of Complex Auto Merge

// A Complex output longer than this goes to the word processor instead of the editor.
constexpr long kEditorShowMax = 7000;
// The most the editor reads (File Open's limit): a larger output stays on disk, unshown.
constexpr long kEditorReadMax = 32766;

constexpr char kDefaultMergeFile[] = "MERGE.TXT";
constexpr char kCaption[] = "Auto Merge";
constexpr char kUnsavedText[] =
    "The Auto Merge output will replace the unsaved text in the editor.";

// The files this run's Auto Merges have written, as absolute paths. Writing one of them again
// needs no question; any other existing file is the user's and is replaced only on a Yes.
std::set<std::string> MergeFilesWritten;

// The same file gives the same text whether it exists yet or not.
std::string AbsolutePath(const char* name) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(name, ec).lexically_normal();
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, ec);
  return (ec ? absolute : canonical).string();
}

// Loads the words of CatArray row index into words, through SwapCat as every reader does.
void LoadCategory(const CategoryDirectoryHandle& directory, int index, WordList& words) {
  if (index < 0 || index >= kCatCount) {
    std::memset(words, 0, sizeof(WordList));
    return;
  }
  CopyText(SwapCat, kSwapSize, CatArray[index]);
  GetWordsFromCat(SwapCat, words, directory);
}

// The number of chosen words a generator takes, at most n: WordsSelectedInd up to its first -1.
int ChosenWords(int n) {
  int i = 0;
  while (i < n && WordsSelectedInd[i] != -1) ++i;
  return i;
}

// The number of categories chosen for chosen word i, at most n: its row of
// CatsSelectedPerWord up to the first -1.
int ChosenCategories(int i, int n) {
  int c = 0;
  while (c < n && CatsSelectedPerWord[i][c] != -1) ++c;
  return c;
}

// A copy of the sentence, changed by the generators, with the writer of its records, which is
// told of each change (a record measures and copies only the slots from the first changed).
struct Record {
  SentenceCopy words;
  RecordWriter writer;

  // The sentence as it stands: undoes the replacements made for an earlier record.
  void Fresh() {
    CopySentence(words, SentArray);
    writer.Changed(0);
  }
  void Put(int p, const char (&word)[kWordSize], const Affixes& affixes) {
    PutWord(words, p, word, affixes);
    writer.Changed(p);
  }
  void CopyOf(const Record& other) {
    CopyWhole(words, other.words);
    writer.CopyFrom(other.writer);
  }
};

// What one generator run works with: the output (through the window's MergeFile), the
// category directory, held open for the run's many loads, and the run's one word list.
// The records the last generator run wrote.
int RecordsWritten = 0;

struct Generator {
  TTestWindow& window;
  const CategoryDirectoryHandle directory{Directory};
  WordList words{};

  // The bytes of WriteOneSentence, kept slot by slot between the records.
  void Write(Record& record) {
    record.writer.Write(window.MergeFile, record.words, DoubleSpace != 0);
    ++RecordsWritten;
  }
  void Load(int category) { LoadCategory(directory, category, words); }

  // The sentence as it stands, written: the first record of every output.
  void WriteUnchangedSentence(Record& record) {
    record.Fresh();
    Write(record);
  }

  // One record for each word of the word list, put in slot p of the record within the
  // punctuation of the sentence word there.
  void WriteEachWordIn(Record& record, int p) {
    const Affixes affixes = AffixesAt(p);
    for (int w = 0; w < kWordsPerCat && words[w][0] != '\0'; ++w) {
      record.Put(p, words[w], affixes);
      Write(record);
    }
  }

  static Affixes AffixesAt(int p) {
    return p >= 0 && p < kSentSlots ? AffixesOf(SentArray[p]) : Affixes{};
  }
};

// Complex Auto Merge's combinations with one replacement of the chosen word in slot p (it
// stands in `second` already): every replacement of a chosen word later in the sentence, each
// of that word's categories loaded into the one word list in turn. Only the first chosen word
// has a later one, since WordsSelectedInd is in the order of the sentence.
void WriteLaterReplacements(Generator& run, Record& second, int p) {
  for (int l = 0, chosen = ChosenWords(kComplexMax); l < chosen; ++l) {
    const int q = WordsSelectedInd[l];
    if (q <= p) continue;
    for (int d = 0, cats = ChosenCategories(l, kComplexMax); d < cats; ++d) {
      run.Load(CatsSelectedPerWord[l][d]);
      run.WriteEachWordIn(second, q);
    }
  }
}

// Complex Auto Merge for one category of the chosen word in slot p: each of its words in that
// slot, written, then followed by its combinations with the later words' replacements.
void WriteCategoryWithCombinations(Generator& run, int category, int p, Record& first,
                                   Record& second) {
  // A fresh copy undoes the replacement made for the previous category or word.
  first.Fresh();
  run.Load(category);
  const Affixes affixes = Generator::AffixesAt(p);
  for (int w = 0; w < kWordsPerCat && run.words[w][0] != '\0'; ++w) {
    first.Put(p, run.words[w], affixes);
    run.Write(first);
    second.CopyOf(first);
    WriteLaterReplacements(run, second, p);
    // The run has one word list, which the later words' categories took: this category is
    // read from its file again before its next word.
    run.Load(category);
  }
}

// The first 999 characters of the editor's text.
void ReadSentenceText(TTestWindow& window, char (&text)[kSentenceTextSize]) {
  window.Editor->GetText(text, sizeof text);
  CutSentenceText(text);
}

// Whether the first 999 characters of the editor's text fit the sentence table: at most 50
// words of at most 19 characters. Otherwise tells the user what is too long.
bool SentenceFits(TTestWindow& window) {
  char text[kSentenceTextSize];
  ReadSentenceText(window, text);
  const SentenceFit fit = CheckSentence(text);
  if (fit.kind == SentenceFit::TooManyWords) {
    MessageBox(&window, "Auto Merge works on at most 50 words; this text has more.", kCaption,
               MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (fit.kind == SentenceFit::WordTooLong) {
    char message[kSentenceTextSize + 128];
    std::snprintf(message, sizeof message,
                  "The word \"%s\" is too long for Auto Merge: words of at most %d characters "
                  "can be merged.",
                  fit.word.c_str(), kSentWordMax);
    MessageBox(&window, message, kCaption, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  return true;
}

// The output file: the window's file, or "MERGE.TXT" when it has none.
std::string MergeFileName(TTestWindow& window) {
  return window.GetFileName()[0] != '\0' ? std::string(window.GetFileName()) : kDefaultMergeFile;
}

void ReportWriteFailure(TTestWindow& window, const std::string& name, const std::string& reason) {
  const std::string text = "Unable to write the merged sentences to \"" + name + "\": " + reason;
  MessageBox(&window, text.c_str(), kCaption, MB_OK | MB_ICONEXCLAMATION);
}

// Whether the output file name can take a file: its target (behind any links) is a regular
// file or does not exist yet. Otherwise tells why not.
bool OutputCanBeWritten(TTestWindow& window, const std::string& name) {
  std::string target, reason;
  if (!ResolveWriteTarget(name, target, reason)) {
    ReportWriteFailure(window, name, reason);
    return false;
  }
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    ReportWriteFailure(window, name,
                       S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file");
    return false;
  }
  return true;
}

// Whether the user lets the output go ahead: an existing file that no Auto Merge of this run
// wrote is the user's and is replaced only on a Yes; otherwise, since the editor shows the
// output, a modified and unsaved text is replaced only on an OK. The default button of both
// questions keeps what the user has.
bool UserAgreesToWrite(TTestWindow& window, const std::string& name) {
  struct stat st {};
  const bool exists = ::lstat(name.c_str(), &st) == 0;
  if (exists && !MergeFilesWritten.contains(AbsolutePath(name.c_str()))) {
    const std::string question = "Auto Merge will replace the contents of \"" + name +
                                 "\" with the merged sentences.  Continue?";
    return MessageBox(&window, question.c_str(), kCaption,
                      MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
  }
  return !window.Editor->IsModified() ||
         MessageBox(&window, kUnsavedText, kCaption,
                    MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDOK;
}

// Makes ready to write the output file into MergeFile: the window's file, or "MERGE.TXT"
// (which becomes the window's file once it is written) when it has none. The output must be
// able to take a file, and the user must let it replace what it replaces (a link whose target
// is missing counts as an existing file); on No or Cancel nothing is changed. False when
// nothing is to be written.
bool OpenMergeFile(TTestWindow& window) {
  const std::string name = MergeFileName(window);
  if (!OutputCanBeWritten(window, name) || !UserAgreesToWrite(window, name)) return false;
  window.MergeFile = OpenMergeOutput();
  if (window.MergeFile == nullptr) {
    ReportWriteFailure(window, name, std::strerror(errno));
    return false;
  }
  return true;
}

// Closes MergeFile and writes what it holds to the output file. Only once the file is written
// does "MERGE.TXT" become the window's file; a failure is told with the system's reason and
// leaves the file, the editor and the caption as they were. `size` is the output's length.
bool CloseMergeFile(TTestWindow& window, size_t& size) {
  const std::string name = MergeFileName(window);
  std::string_view bytes;
  int err = 0;
  const bool complete = CloseMergeOutput(window.MergeFile, bytes, err);
  window.MergeFile = nullptr;
  std::string reason;
  if (!complete) reason = std::strerror(err);
  const bool written = complete && WriteFileAtomically(name, bytes, reason);
  const size_t length = bytes.size();
  ReleaseMergeOutput();
  if (!written) {
    ReportWriteFailure(window, name, reason);
    return false;
  }
  if (window.GetFileName()[0] == '\0') window.SetFileName(kDefaultMergeFile);
  MergeFilesWritten.insert(AbsolutePath(name.c_str()));
  size = length;
  return true;
}

enum class Kind { Simple, Complex };

// Empties the choices of the previous Auto Merge and the sentence table, so that the
// dialogs start from nothing and LoadSentence fills the table from slot 0.
void ResetChoices() {
  for (int16& entry : WordsSelectedInd) entry = -1;
  for (int slot = 0; slot < kSentSlots; ++slot) {
    std::memset(SentArray[slot], 0, kSentWordSize);
    for (int16& entry : CatsSelectedPerWord[slot]) entry = -1;
  }
}

// The categories of each chosen word, one dialog per word in the order of the sentence (each
// shows the sentence word in SwapWord). False when one of them was cancelled.
bool ChooseCategories(TTestWindow& window, int n, Kind kind) {
  TModule* module = window.GetApplication();
  const TSentenceCount count =
      kind == Kind::Simple ? TSentenceCount::Simple : TSentenceCount::Complex;
  for (int r = 0; r < kIndexListSize && WordsSelectedInd[r] != -1; ++r) {
    const int slot = WordsSelectedInd[r];
    if (slot >= 0 && slot < kSentSlots) CopyText(SwapWord, kSwapSize, SentArray[slot]);
    if (module->ExecDialog(new TDialog6(&window, DLG_AUTOMERGECATEGORIES, r, n, count)) == IDCANCEL)
      return false;
  }
  return true;
}

// The dialogs of both commands, up to the last category chosen: the sentence (refused when it
// does not fit the table), its words, the directory's categories (loaded also when no word was
// chosen) and each word's categories. False when the command ends here: a sentence that does
// not fit, a dialog cancelled, or no word chosen.
bool ChooseWordsAndCategories(TTestWindow& window, Kind kind) {
  const int n = kind == Kind::Simple ? kSimpleMax : kComplexMax;
  ResetChoices();
  if (!SentenceFits(window)) return false;
  window.LoadSentence();
  if (window.GetApplication()->ExecDialog(new TDialog2(&window, DLG_AUTOMERGEWORDS, n)) == IDCANCEL)
    return false;
  LoadAllCats();
  if (!ChooseCategories(window, n, kind)) return false;
  return WordsSelectedInd[0] != -1;
}

// Both commands up to the written output file, whose length `size` gets: the choices, then
// the generator's records, which reach the file only when all of them are written. False when
// the command ended before the file was written.
bool RunAutoMerge(TTestWindow& window, Kind kind, size_t& size) {
  if (!ChooseWordsAndCategories(window, kind)) return false;
  if (!OpenMergeFile(window)) return false;
  RecordsWritten = 0;
  if (kind == Kind::Simple) window.DoAutoMerge();
  else window.DoComplexAutoMerge();
  return CloseMergeFile(window, size);
}

// A count as the program's messages write numbers: 1,234.
std::string Grouped(long n) {
  std::string digits = std::to_string(n);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<size_t>(at), ",");
  return digits;
}

// "N sentences were written to PATH": where the output is and what it holds, for a box that
// tells why it is not shown.
std::string WrittenTo(int records, const std::string& name) {
  return Grouped(records) + (records == 1 ? " sentence was" : " sentences were") + " written to " +
         AbsolutePath(name.c_str());
}

// The output is on disk and the editor does not show it: the window must not keep a name
// whose contents it does not show, or Save would write the text shown over the output. As a
// new, changed text, Save asks where the text goes.
void LeaveOutputUnshown(TTestWindow& window) {
  window.SetFileName("");
  window.Editor->SetModify();
}

// Shows an output of `size` bytes in the editor when the editor can read it; a larger one
// stays on disk, and the box says where it is.
void ShowInEditor(TTestWindow& window, size_t size) {
  const std::string fileName = window.GetFileName();
  if (size <= static_cast<size_t>(kEditorReadMax)) {
    window.ReplaceWith(fileName.c_str());
    return;
  }
  LeaveOutputUnshown(window);
  const std::string text = WrittenTo(RecordsWritten, fileName) +
                           "; it is larger than the editor's limit of 32,766 bytes.";
  MessageBox(&window, text.c_str(), kCaption, MB_OK | MB_ICONEXCLAMATION);
}

// Hands a large output to the word processor. When it cannot show the file (it ends with a
// failure), a box says where the output is, since nothing else would.
void ShowInWordProcessor(TTestWindow& window) {
  const std::string fileName = window.GetFileName();
  const std::string written = WrittenTo(RecordsWritten, fileName);
  WinExecWatched(("write.exe " + fileName).c_str(), SW_SHOW,
                 [written](const std::string& program, int status) {
                   const std::string text = written + "; " + program +
                                            " could not show it (it ended with status " +
                                            std::to_string(status) + ").";
                   TApplication* app = GetApplicationObject();
                   MessageBox(app != nullptr ? app->MainWindow : nullptr, text.c_str(), kCaption,
                              MB_OK | MB_ICONEXCLAMATION);
                 });
  LeaveOutputUnshown(window);
}

}  // namespace

void TTestWindow::CMSimpleAutoMerge() {
  size_t size = 0;
  if (!RunAutoMerge(*this, Kind::Simple, size)) return;
  // The status line keeps where the output went, whether or not the editor shows it.
  SetStatusMessage((WrittenTo(RecordsWritten, GetFileName()) + ".").c_str());
  ShowInEditor(*this, size);
}

void TTestWindow::CMComplexAutoMerge() {
  size_t size = 0;
  if (!RunAutoMerge(*this, Kind::Complex, size)) return;
  SetStatusMessage((WrittenTo(RecordsWritten, GetFileName()) + ".").c_str());
  if (size <= static_cast<size_t>(kEditorShowMax)) ShowInEditor(*this, size);
  else ShowInWordProcessor(*this);
}

void TTestWindow::LoadSentence() {
  char text[kSentenceTextSize];
  ReadSentenceText(*this, text);
  SplitSentence(text, SentArray);
}

void TTestWindow::WriteOneSentence(FILE* file, const SentenceCopy& sentence) {
  WriteRecord(file, sentence, DoubleSpace != 0);
}

void TTestWindow::DoAutoMerge() {
  Generator run{*this};
  Record copy;
  run.WriteUnchangedSentence(copy);
  // Every other record differs from the sentence in exactly one word.
  for (int i = 0, chosen = ChosenWords(kSimpleMax); i < chosen; ++i) {
    const int p = WordsSelectedInd[i];
    for (int c = 0, cats = ChosenCategories(i, kSimpleMax); c < cats; ++c) {
      // A fresh copy undoes the replacement made for the previous category or word.
      copy.Fresh();
      run.Load(CatsSelectedPerWord[i][c]);
      run.WriteEachWordIn(copy, p);
    }
  }
}

void TTestWindow::DoComplexAutoMerge() {
  Generator run{*this};
  Record first;   // the first replacement
  Record second;  // both replacements
  run.WriteUnchangedSentence(first);
  for (int i = 0, chosen = ChosenWords(kComplexMax); i < chosen; ++i) {
    const int p = WordsSelectedInd[i];
    for (int c = 0, cats = ChosenCategories(i, kComplexMax); c < cats; ++c)
      WriteCategoryWithCombinations(run, CatsSelectedPerWord[i][c], p, first, second);
  }
}
