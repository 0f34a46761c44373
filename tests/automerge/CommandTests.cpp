// Simple and Complex Auto Merge from the menu command to the file on disk and what the
// window shows afterwards, with the dialogs operated through their real controls.
#include <QLabel>
#include <QCoreApplication>
#include <QWidget>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "resources/Ids.h"
#include "state/ProgramState.h"
#include "tests/automerge/AutoMergeFixture.h"
#include "tests/support/CaseNames.h"

namespace {

const std::string kLong32(32, 'L');

// A small category directory: Size (two words) for the first word of "big dog runs", Motion
// and Sound (one word each) for the last, Long, whose one word has 32 characters, and Empty,
// which has no word.
class AutoMerge : public AutoMergeTest {
 protected:
  void SetUp() override {
    AutoMergeTest::SetUp();
    cats_.Categories({{"Size", {"huge", "tiny"}},
                      {"Motion", {"walks"}},
                      {"Sound", {"barks"}},
                      {"Long", {kLong32}},
                      {"Empty", {}}});
    cats_.Use();
    out_ = WorkPath("merged.txt");
    Window().SetFileName(out_.c_str());
  }

  std::string out_;
  CategoryDir cats_;
};

// n words, ten to a line.
std::string ManyWords(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += "w" + std::to_string(i) + (i % 10 == 9 ? "\r\n" : " ");
  return text;
}

using Counts = std::shared_ptr<std::vector<std::string>>;

std::vector<std::string> CountTexts(std::vector<int> counts) {
  std::vector<std::string> texts;
  for (int n : counts) texts.push_back("Sentences to write: " + std::to_string(n));
  return texts;
}

struct MergeCase {
  const char* what;
  int command;
  std::vector<int> words;              // items clicked in the word dialog
  std::vector<std::vector<int>> cats;  // categories added in each category dialog
  bool doubleSpace;                    // ticked in the last category dialog
  std::vector<std::string> records;
  std::vector<std::vector<int>> counts;  // the count shown after each Add
};

void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.what; }

class GeneratedRecords : public AutoMerge, public testing::WithParamInterface<MergeCase> {};

TEST_P(GeneratedRecords, WritesEveryRecordInOrderAndShowsTheFile) {
  const MergeCase& c = GetParam();
  SetText("big dog runs");
  ChooseWords(c.words);
  std::vector<Counts> counts;
  for (size_t i = 0; i < c.cats.size(); ++i) {
    counts.push_back(std::make_shared<std::vector<std::string>>());
    ChooseCategories(c.cats[i], c.doubleSpace && i + 1 == c.cats.size(), counts.back());
  }
  Window().Command(c.command);

  std::string expected;
  for (const std::string& r : c.records) expected += Record(r, c.doubleSpace);
  EXPECT_EQ(ReadFile(out_), expected);
  EXPECT_EQ(Text(), expected);
  EXPECT_STREQ(Window().GetFileName(), out_.c_str());
  for (size_t i = 0; i < c.counts.size(); ++i)
    EXPECT_EQ(*counts[i], CountTexts(c.counts[i])) << "category dialog " << i;
  EXPECT_TRUE(Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Records, GeneratedRecords,
    testing::Values(
        MergeCase{
            "Simple",
            CM_SIMPLEAUTOMERGE,
            {0, 2},
            {{0}, {1, 2}},
            false,
            {"big dog runs", "huge dog runs", "tiny dog runs", "big dog walks", "big dog barks"},
            {{3}, {4, 5}}},
        MergeCase{
            "Simple double spaced",
            CM_SIMPLEAUTOMERGE,
            {0, 2},
            {{0}, {1, 2}},
            true,
            {"big dog runs", "huge dog runs", "tiny dog runs", "big dog walks", "big dog barks"},
            {}},
        MergeCase{
            "Complex",
            CM_COMPLEXAUTOMERGE,
            {0, 2},
            {{0}, {1, 2}},
            false,
            {"big dog runs", "huge dog runs", "huge dog walks", "huge dog barks", "tiny dog runs",
             "tiny dog walks", "tiny dog barks", "big dog walks", "big dog barks"},
            {{3}, {6, 9}}},
        MergeCase{
            "Complex double spaced",
            CM_COMPLEXAUTOMERGE,
            {2, 0},
            {{0}, {1, 2}},
            true,
            {"big dog runs", "huge dog runs", "huge dog walks", "huge dog barks", "tiny dog runs",
             "tiny dog walks", "tiny dog barks", "big dog walks", "big dog barks"},
            {}},
        MergeCase{"Complex with one chosen word",
                  CM_COMPLEXAUTOMERGE,
                  {0},
                  {{0}},
                  false,
                  {"big dog runs", "huge dog runs", "tiny dog runs"},
                  {{3}}},
        MergeCase{"Complex whose first word has no category",
                  CM_COMPLEXAUTOMERGE,
                  {0, 2},
                  {{}, {1, 2}},
                  false,
                  {"big dog runs", "big dog walks", "big dog barks"},
                  {{}, {2, 3}}},
        // A category without words adds no record, and the loops go on with the next one.
        MergeCase{"Simple with an empty category",
                  CM_SIMPLEAUTOMERGE,
                  {0, 2},
                  {{4, 0}, {4, 1}},
                  false,
                  {"big dog runs", "huge dog runs", "tiny dog runs", "big dog walks"},
                  {}},
        MergeCase{"Complex with an empty category",
                  CM_COMPLEXAUTOMERGE,
                  {0, 2},
                  {{4, 0}, {1, 4}},
                  false,
                  {"big dog runs", "huge dog runs", "huge dog walks", "tiny dog runs",
                   "tiny dog walks", "big dog walks"},
                  {}},
        MergeCase{"a 32-character category word is carried whole",
                  CM_SIMPLEAUTOMERGE,
                  {1},
                  {{3}},
                  false,
                  {"big dog runs", "big " + kLong32 + " runs"},
                  {{2}}}),
    ByDescription());

// The punctuation of a chosen word stays around each word put in its place: what comes
// before its first letter or digit and after its last.
struct PunctuationCase {
  const char* what;
  int command;
  std::string sentence;
  std::vector<int> words;
  std::vector<std::vector<int>> cats;
  std::vector<std::string> records;
};

void PrintTo(const PunctuationCase& c, std::ostream* os) { *os << c.what; }

class Punctuation : public AutoMerge, public testing::WithParamInterface<PunctuationCase> {};

TEST_P(Punctuation, StaysAroundTheNewWord) {
  const PunctuationCase& c = GetParam();
  SetText(c.sentence);
  ChooseWords(c.words);
  for (const std::vector<int>& cats : c.cats) ChooseCategories(cats);
  Window().Command(c.command);
  std::string expected;
  for (const std::string& r : c.records) expected += Record(r);
  EXPECT_EQ(ReadFile(out_), expected);
  EXPECT_TRUE(Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Words, Punctuation,
    testing::Values(
        PunctuationCase{
            "Simple: a full stop and brackets",
            CM_SIMPLEAUTOMERGE,
            "(big), dog runs.",
            {0, 2},
            {{0}, {1}},
            {"(big), dog runs.", "(huge), dog runs.", "(tiny), dog runs.", "(big), dog walks."}},
        PunctuationCase{
            "Complex: quotation marks beyond ASCII, in the combinations too",
            CM_COMPLEXAUTOMERGE,
            "«big», dog \"runs!\"",
            {0, 2},
            {{0}, {1}},
            {"«big», dog \"runs!\"", "«huge», dog \"runs!\"", "«huge», dog \"walks!\"",
             "«tiny», dog \"runs!\"", "«tiny», dog \"walks!\"", "«big», dog \"walks!\""}},
        PunctuationCase{"inner punctuation and digits are part of the word",
                        CM_SIMPLEAUTOMERGE,
                        "big dog's 3rd-run.",
                        {1, 2},
                        {{2}, {1}},
                        {"big dog's 3rd-run.", "big barks 3rd-run.", "big dog's walks."}},
        PunctuationCase{"a word without a letter or digit is replaced whole",
                        CM_SIMPLEAUTOMERGE,
                        "big -- runs",
                        {1},
                        {{2}},
                        {"big -- runs", "big barks runs"}}),
    ByDescription());

// The same word twice in the sentence: two items of the word dialog, two chosen words, each
// with a category dialog of its own that shows it.
TEST_F(AutoMerge, TheSameWordTwiceIsChosenTwice) {
  SetText("dog bites dog");
  testhooks::QueueDialogScript(DLG_AUTOMERGEWORDS, [](TDialog& d) {
    DialogDriver drv(d);
    EXPECT_EQ(drv.Items(ID_SENTLISTBOX), (std::vector<std::string>{"dog", "bites", "dog"}));
    drv.SelectItem(ID_SENTLISTBOX, 0);
    drv.SelectItem(ID_SENTLISTBOX, 2);
    drv.Click(IDOK);
  });
  for (const int category : {0, 1}) {
    testhooks::QueueDialogScript(DLG_AUTOMERGECATEGORIES, [category](TDialog& d) {
      DialogDriver drv(d);
      EXPECT_EQ(drv.Text(ID_WORDTEXT), "dog");
      drv.SelectItem(ID_CATLISTBOX, category);
      drv.Click(ID_ADDBTN);
      drv.Click(IDOK);
    });
  }
  Window().Command(CM_SIMPLEAUTOMERGE);
  EXPECT_EQ(ReadFile(out_), Record("dog bites dog") + Record("huge bites dog") +
                                Record("tiny bites dog") + Record("dog bites walks"));
  EXPECT_EQ(testhooks::PendingDialogScripts(), 0);
}

// Five words with five full categories each: 1 + 5 x 5 x 23 records.
TEST_F(AutoMerge, SimpleWritesAtMost576Records) {
  std::vector<std::pair<std::string, std::vector<std::string>>> cats;
  for (int c = 0; c < 25; ++c) {
    std::vector<std::string> words;
    for (int w = 0; w < 23; ++w) words.push_back("k" + std::to_string(c) + "x" + std::to_string(w));
    cats.push_back({"K" + std::to_string(c), words});
  }
  cats_.Categories(cats);
  SetText("one two three four five");
  ChooseWords({0, 1, 2, 3, 4});
  auto counts = std::make_shared<std::vector<std::string>>();
  for (int i = 0; i < 5; ++i)
    ChooseCategories({5 * i, 5 * i + 1, 5 * i + 2, 5 * i + 3, 5 * i + 4}, false, counts);
  Window().Command(CM_SIMPLEAUTOMERGE);

  const std::string out = ReadFile(out_);
  size_t records = 0;
  for (size_t at = out.find("\r\n"); at != std::string::npos; at = out.find("\r\n", at + 2))
    ++records;
  EXPECT_EQ(records, 576u);
  const std::string firstTwo =
      Record("one two three four five") + Record("k0x0 two three four five");
  EXPECT_EQ(out.substr(0, firstTwo.size()), firstTwo);
  const std::string last = Record("one two three four k24x22");
  EXPECT_EQ(out.substr(out.size() - last.size()), last);
  EXPECT_EQ(counts->back(), "Sentences to write: 576");
  EXPECT_EQ(Text(), out);
}

// A Complex output of 7,000 bytes is shown in the editor; one of 7,001 goes to the word
// processor and the editor keeps its text. With the sentence "a b" and one category for each
// word, of S1 = 23 and S2 = 22 words, the file holds 24 x 23 records "x y  \r\n", that is
// 23 (1 + X) + 24 (1 + Y) + 5 x 24 x 23 bytes for word lengths summing to X and Y.
struct OutputSizeCase {
  int firstLong;   // X = 22 x 4 + firstLong
  int secondLong;  // Y = 20 x 3 + 8 + secondLong
  long size;
  bool inEditor;
};

class ComplexOutputSize : public AutoMerge, public testing::WithParamInterface<OutputSizeCase> {
 protected:
  // The editor keeps the sentence and the word processor is started on the output. The window
  // no longer names the file it does not show: Save asks where the text goes, and the output
  // stays as written.
  void ExpectHandedToTheWordProcessor(const std::string& out) {
    EXPECT_EQ(Text(), "a b");
    ASSERT_EQ(testhooks::ProgramStarts().size(), 1u);
    EXPECT_EQ(testhooks::ProgramStarts()[0].args, std::vector<std::string>{out_});
    EXPECT_STREQ(Window().GetFileName(), "");
    EXPECT_EQ(Window().Widget()->windowTitle().toStdString(), "Tessarin - (Untitled)");
    EXPECT_TRUE(Editor().IsModified());
    testhooks::QueueFileDialogAnswer("");
    Window().Command(CM_FILESAVE);
    ASSERT_EQ(testhooks::FileDialogs().size(), 1u);
    EXPECT_TRUE(testhooks::FileDialogs()[0].save);
    EXPECT_EQ(ReadFile(out_), out);
  }
};

TEST_P(ComplexOutputSize, DecidesWhereTheOutputIsShown) {
  const OutputSizeCase& c = GetParam();
  std::vector<std::string> first, second;
  for (int i = 10; i < 32; ++i) first.push_back("x0" + std::to_string(i));
  first.push_back(std::string(static_cast<size_t>(c.firstLong), 'p'));
  for (int i = 10; i < 30; ++i) second.push_back("y" + std::to_string(i));
  second.push_back("qqqqqqqq");
  second.push_back(std::string(static_cast<size_t>(c.secondLong), 'r'));
  cats_.Categories({{"First", first}, {"Second", second}});
  SetText("a b");
  ChooseWords({0, 1});
  ChooseCategories({0});
  ChooseCategories({1});
  Window().Command(CM_COMPLEXAUTOMERGE);

  const std::string out = ReadFile(out_);
  ASSERT_EQ(static_cast<long>(out.size()), c.size);
  if (c.inEditor) {
    EXPECT_EQ(Text(), out);
    EXPECT_TRUE(testhooks::ProgramStarts().empty());
  } else {
    ExpectHandedToTheWordProcessor(out);
  }
  EXPECT_TRUE(Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(AtTheEditorLimit, ComplexOutputSize,
                         testing::Values(OutputSizeCase{15, 8, 7000, true},
                                         OutputSizeCase{14, 9, 7001, false}),
                         [](const testing::TestParamInfo<OutputSizeCase>& p) {
                           return std::to_string(p.param.size) +
                                  (p.param.inEditor ? "_bytes_in_the_editor"
                                                    : "_bytes_to_the_word_processor");
                         });

// Outputs the editor does not show: a Simple output over the editor's limit of 32,766 bytes,
// and a Complex one over 7,000 bytes handed to the word processor. The window then names no
// file (Save asks where its text goes, and the output is never written over), and a box says
// where the output is whenever nothing else shows it.
struct UnshownCase {
  const char* what;
  int command;
  const char* fileName;  // the window's file, relative to the working folder ("": untitled)
  int openerStatus;      // the word processor's exit status
  std::string box;       // after "N sentences were written to PATH"; "" for no box
};

void PrintTo(const UnshownCase& c, std::ostream* os) { *os << c.what; }

class UnshownOutput : public AutoMerge, public testing::WithParamInterface<UnshownCase> {
 protected:
  // One box: how many sentences were written where, and the case's reason ("{opener}" is the
  // word processor started).
  void ExpectTheBoxSaysWhere(const UnshownCase& c, const std::string& path) {
    const bool simple = c.command == CM_SIMPLEAUTOMERGE;
    const std::string count = simple ? std::to_string(1 + 5 * 2 * 23) : "2,209";  // 47 x 47
    ASSERT_EQ(Boxes().size(), 1u);
    std::string box = c.box;
    if (const size_t at = box.find("{opener}"); at != std::string::npos)
      box.replace(at, 8, testhooks::ProgramStarts().at(0).program);
    EXPECT_EQ(Boxes()[0].text, count + " sentences were written to " + path + box);
    EXPECT_EQ(Boxes()[0].caption, "Auto Merge");
  }
};

TEST_P(UnshownOutput, LeavesTheWindowUntitledAndSaysWhereTheOutputIs) {
  const UnshownCase& c = GetParam();
  // Two categories of 23 words for the chosen words of a sentence of 48 words: 1 + 5 x 2 x 23
  // records of about 230 bytes for Simple, (1 + 46) x (1 + 46) for Complex.
  std::vector<std::string> k0, k1;
  for (int w = 0; w < 23; ++w) {
    k0.push_back("a" + std::to_string(w));
    k1.push_back("b" + std::to_string(w));
  }
  cats_.Categories({{"K0", k0}, {"K1", k1}});
  Window().SetFileName(c.fileName);
  const std::string sentence = ManyWords(48);
  SetText(sentence);
  Editor().ClearModify();
  testhooks::SetProgramExitStatus(c.openerStatus);
  const bool simple = c.command == CM_SIMPLEAUTOMERGE;
  ChooseWords(simple ? std::vector<int>{0, 1, 2, 3, 4} : std::vector<int>{0, 1});
  for (int i = 0; i < (simple ? 5 : 2); ++i) ChooseCategories({0, 1});
  Window().Command(c.command);
  QCoreApplication::processEvents();  // the word processor has ended

  const std::string path = WorkPath(c.fileName[0] != '\0' ? c.fileName : "MERGE.TXT");
  const std::string out = ReadFile(path);
  ASSERT_GT(out.size(), simple ? 32766u : 7000u);
  EXPECT_EQ(Text(), sentence);
  EXPECT_STREQ(Window().GetFileName(), "");
  EXPECT_EQ(Window().Widget()->windowTitle().toStdString(), "Tessarin - (Untitled)");
  EXPECT_TRUE(Editor().IsModified());
  if (c.box.empty()) {
    EXPECT_TRUE(Boxes().empty());
  } else {
    ExpectTheBoxSaysWhere(c, path);
  }
  if (!simple) {
    ASSERT_EQ(testhooks::ProgramStarts().size(), 1u);
    EXPECT_EQ(testhooks::ProgramStarts()[0].args, std::vector<std::string>{c.fileName});
  }
  // Save (Ctrl+S) asks for a name, and the output stays as written.
  testhooks::QueueFileDialogAnswer("");
  Window().Command(CM_FILESAVE);
  ASSERT_EQ(testhooks::FileDialogs().size(), 1u);
  EXPECT_TRUE(testhooks::FileDialogs()[0].save);
  EXPECT_EQ(ReadFile(path), out);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, UnshownOutput,
    testing::Values(
        UnshownCase{"Simple over the editor's limit, untitled", CM_SIMPLEAUTOMERGE, "", 0,
                    "; it is larger than the editor's limit of 32,766 bytes."},
        UnshownCase{"Simple over the editor's limit, the window's file", CM_SIMPLEAUTOMERGE,
                    "long.txt", 0, "; it is larger than the editor's limit of 32,766 bytes."},
        UnshownCase{"Complex, the word processor shows it", CM_COMPLEXAUTOMERGE, "out.txt", 0, ""},
        // A file of the user's that ends in .wri is no help document.
        UnshownCase{"Complex named notes.wri", CM_COMPLEXAUTOMERGE, "notes.wri", 0, ""},
        // Nor is one named as a help document, in any case: the output is the user's.
        UnshownCase{"Complex named tsgenerl.wri", CM_COMPLEXAUTOMERGE, "tsgenerl.wri", 0, ""},
        UnshownCase{"Complex named TSREADME.WRI", CM_COMPLEXAUTOMERGE, "TSREADME.WRI", 0, ""},
        UnshownCase{"Complex, the word processor fails", CM_COMPLEXAUTOMERGE, "out.txt", 4,
                    "; {opener} could not show it (it ended with status 4)."}),
    ByDescription());

// Commands that end before writing: no file, the editor and its file name as they were.
struct EndCase {
  const char* what;
  std::function<void()> user;   // queues the dialog scripts
  const char* output;           // the window's file in the working folder; null: the usual
  std::function<void()> after;  // further checks
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.what; }

class EndsWithoutWriting : public AutoMerge, public testing::WithParamInterface<EndCase> {};

TEST_P(EndsWithoutWriting, LeavesNoFileAndTheEditorUnchanged) {
  const EndCase& c = GetParam();
  SetText("big dog runs fast");
  if (c.output != nullptr) {
    out_ = WorkPath(c.output);
    Window().SetFileName(out_.c_str());
  }
  c.user();
  Window().Command(CM_SIMPLEAUTOMERGE);
  EXPECT_FALSE(Exists(out_));
  EXPECT_EQ(Text(), "big dog runs fast");
  EXPECT_STREQ(Window().GetFileName(), out_.c_str());
  EXPECT_TRUE(Boxes().empty());
  if (c.after) c.after();
}

INSTANTIATE_TEST_SUITE_P(Ends, EndsWithoutWriting,
                         testing::Values(EndCase{"Cancel in the word dialog",
                                                 [] { CancelDialog(DLG_AUTOMERGEWORDS); }, nullptr,
                                                 [] { EXPECT_EQ(CatArray[0][0], '\0'); }},
                                         EndCase{"no word chosen, after the categories are loaded",
                                                 [] { ChooseWords({}); }, nullptr,
                                                 [] { EXPECT_STREQ(CatArray[0], "Size"); }},
                                         EndCase{"Cancel in the second of three category dialogs",
                                                 [] {
                                                   ChooseWords({0, 2, 3});
                                                   ChooseCategories({0});
                                                   testhooks::QueueDialogScript(
                                                       DLG_AUTOMERGECATEGORIES, [](TDialog& d) {
                                                         DialogDriver drv(d);
                                                         EXPECT_EQ(drv.Text(ID_WORDTEXT), "runs");
                                                         drv.SelectItem(ID_CATLISTBOX, 1);
                                                         drv.Click(ID_ADDBTN);
                                                         drv.Click(IDCANCEL);
                                                       });
                                                 },
                                                 nullptr,
                                                 [] {
                                                   EXPECT_EQ(CatsSelectedPerWord[0][0], 0);
                                                   EXPECT_EQ(CatsSelectedPerWord[1][0], 1);
                                                   EXPECT_EQ(CatsSelectedPerWord[2][0], -1);
                                                 }}),
                         ByDescription());

// Replacing a file that no Auto Merge of this run wrote needs the user's Yes; No is the
// default. The one question also covers an unsaved text in the editor.
struct AskCase {
  const char* what;
  bool untitled;  // the window has no file: a MERGE.TXT left in the folder is the target
  bool unsaved;   // the editor's text was changed after it was last saved
  int answer;
};

void PrintTo(const AskCase& c, std::ostream* os) { *os << c.what; }

class ReplacingAFile : public AutoMerge, public testing::WithParamInterface<AskCase> {};

TEST_P(ReplacingAFile, AsksFirst) {
  const AskCase& c = GetParam();
  const std::string target = c.untitled ? WorkPath("MERGE.TXT") : out_;
  const std::string shownName = c.untitled ? "MERGE.TXT" : out_;
  { std::ofstream(target, std::ios::binary) << "my own text\r\n"; }
  if (c.untitled) Window().SetFileName("");
  SetText(c.unsaved ? "big do" : "big dog");
  if (c.unsaved) {
    Select(6, 6);
    Editor().Insert("g");
  }
  ChooseWords({0});
  ChooseCategories({1});
  testhooks::QueueMessageBoxAnswer(c.answer);
  Window().Command(CM_SIMPLEAUTOMERGE);

  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "Auto Merge will replace the contents of \"" + shownName +
                                 "\" with the merged sentences.  Continue?");
  EXPECT_EQ(Boxes()[0].caption, "Auto Merge");
  EXPECT_EQ(Boxes()[0].style, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
  EXPECT_EQ(Boxes()[0].owner, &Window());
  if (c.answer == IDYES) {
    const std::string merged = Record("big dog") + Record("walks dog");
    EXPECT_EQ(ReadFile(target), merged);
    EXPECT_EQ(Text(), merged);
    EXPECT_EQ(Window().GetFileName(), shownName);
  } else {
    EXPECT_EQ(ReadFile(target), "my own text\r\n");
    EXPECT_EQ(Text(), "big dog");
    EXPECT_EQ(Window().GetFileName(), std::string(c.untitled ? "" : out_));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ReplacingAFile,
    testing::Values(AskCase{"the window's file, No", false, false, IDNO},
                    AskCase{"the window's file, Yes", false, false, IDYES},
                    AskCase{"a MERGE.TXT left from before, No", true, false, IDNO},
                    AskCase{"a MERGE.TXT left from before, Yes", true, false, IDYES},
                    AskCase{"the window's file and an unsaved text, No", false, true, IDNO},
                    AskCase{"a MERGE.TXT and an unsaved text, Yes", true, true, IDYES}),
    ByDescription());

// An unsaved text that the output would replace: OK goes on, Cancel (the default) ends the
// command before anything is written, whether the output would go to the window's file, to a
// new MERGE.TXT, or (Complex) possibly to the document opener.
struct UnsavedCase {
  const char* what;
  int command;
  bool untitled;
  int answer;
};

void PrintTo(const UnsavedCase& c, std::ostream* os) { *os << c.what; }

class UnsavedText : public AutoMerge, public testing::WithParamInterface<UnsavedCase> {};

TEST_P(UnsavedText, IsReplacedOnlyAfterOk) {
  const UnsavedCase& c = GetParam();
  if (c.untitled) {
    Window().SetFileName("");
  } else {  // an earlier run's output: replacing it needs no question of its own
    ChooseWords({1});
    ChooseCategories({1});
    SetText("Dear dog");
    Window().Command(CM_SIMPLEAUTOMERGE);
    ASSERT_TRUE(Boxes().empty());
  }
  const std::string target = c.untitled ? WorkPath("MERGE.TXT") : out_;
  const std::string before = c.untitled ? "" : ReadFile(target);
  SetText("");
  Editor().Insert("Dear Sir,\r\nbig dog");
  ChooseWords({0});
  ChooseCategories({1});
  testhooks::QueueMessageBoxAnswer(c.answer);
  Window().Command(c.command);

  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "The Auto Merge output will replace the unsaved text in the editor.");
  EXPECT_EQ(Boxes()[0].caption, "Auto Merge");
  EXPECT_EQ(Boxes()[0].style, MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2);
  EXPECT_EQ(Boxes()[0].owner, &Window());
  if (c.answer == IDOK) {
    const std::string out = Record("Dear Sir, big dog") + Record("walks Sir, big dog");
    EXPECT_EQ(ReadFile(target), out);
    EXPECT_EQ(Text(), out);
  } else {
    EXPECT_EQ(Text(), "Dear Sir,\r\nbig dog");
    EXPECT_TRUE(Editor().IsModified());
    if (c.untitled) EXPECT_FALSE(Exists(target));
    else EXPECT_EQ(ReadFile(target), before);
    EXPECT_STREQ(Window().GetFileName(), c.untitled ? "" : out_.c_str());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, UnsavedText,
    testing::Values(UnsavedCase{"Simple, the window's file, Cancel", CM_SIMPLEAUTOMERGE, false,
                                IDCANCEL},
                    UnsavedCase{"Simple, the window's file, OK", CM_SIMPLEAUTOMERGE, false, IDOK},
                    UnsavedCase{"Simple, untitled, Cancel", CM_SIMPLEAUTOMERGE, true, IDCANCEL},
                    UnsavedCase{"Complex, untitled, Cancel", CM_COMPLEXAUTOMERGE, true, IDCANCEL},
                    UnsavedCase{"Complex, untitled, OK", CM_COMPLEXAUTOMERGE, true, IDOK}),
    ByDescription());

TEST_F(AutoMerge, UntitledWritesMergeTxtAndRewritesItWithoutAsking) {
  Window().SetFileName("");
  SetText("big dog runs");
  ChooseWords({0});
  ChooseCategories({0});
  Window().Command(CM_SIMPLEAUTOMERGE);
  EXPECT_STREQ(Window().GetFileName(), "MERGE.TXT");
  EXPECT_EQ(Window().Widget()->windowTitle().toStdString(), "Tessarin - MERGE.TXT");
  EXPECT_EQ(ReadFile(WorkPath("MERGE.TXT")),
            Record("big dog runs") + Record("huge dog runs") + Record("tiny dog runs"));

  // The editor now shows the output: its first words are the next sentence.
  SetText("dog runs");
  ChooseWords({1});
  ChooseCategories({2});
  Window().Command(CM_SIMPLEAUTOMERGE);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(ReadFile(WorkPath("MERGE.TXT")), Record("dog runs") + Record("dog barks"));
}

// The status line tells where the output went and what it holds.
TEST_F(AutoMerge, TheStatusLineTellsWhatWasWrittenWhere) {
  auto* status = Window().Widget()->findChild<QLabel*>(QStringLiteral("status.message"));
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->text().toStdString(), "");
  Window().SetFileName("");
  SetText("big dog runs");
  ChooseWords({0});
  ChooseCategories({0});
  Window().Command(CM_SIMPLEAUTOMERGE);
  EXPECT_EQ(status->text().toStdString(),
            "3 sentences were written to " + WorkPath("MERGE.TXT") + ".");
}

struct TooLongCase {
  const char* what;
  std::string text;
  std::string message;
};

void PrintTo(const TooLongCase& c, std::ostream* os) { *os << c.what; }

class SentenceTooLong : public AutoMerge, public testing::WithParamInterface<TooLongCase> {};

TEST_P(SentenceTooLong, IsRefusedWithAMessage) {
  const TooLongCase& c = GetParam();
  SetText(c.text);
  for (int command : {CM_SIMPLEAUTOMERGE, CM_COMPLEXAUTOMERGE}) {
    testhooks::ClearMessageBoxes();
    Window().Command(command);  // no dialog may open: none is scripted
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, c.message);
    EXPECT_EQ(Boxes()[0].caption, "Auto Merge");
    EXPECT_EQ(Boxes()[0].style, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(Boxes()[0].owner, &Window());
  }
  EXPECT_EQ(testhooks::DialogFaults(), 0);
  EXPECT_FALSE(Exists(out_));
  EXPECT_EQ(Text(), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SentenceTooLong,
    testing::Values(
        TooLongCase{"51 words", ManyWords(51),
                    "Auto Merge works on at most 50 words; this text has more."},
        TooLongCase{"a word of 20 characters", "the abcdefghijklmnopqrst runs",
                    "The word \"abcdefghijklmnopqrst\" is too long for Auto Merge: words of at "
                    "most 19 characters can be merged."},
        TooLongCase{"a word of 20 characters of two bytes each", "the éééééééééééééééééééé runs",
                    "The word \"éééééééééééééééééééé\" is too long for Auto Merge: words of at "
                    "most 19 characters can be merged."}),
    ByDescription());

// Nineteen characters, whatever bytes they take.
TEST_F(AutoMerge, FiftyWordsOfNineteenCharactersAreTaken) {
  for (const std::string& letter : {std::string("z"), std::string("€")}) {
    SCOPED_TRACE(letter);
    std::string longest;
    for (int i = 0; i < 19; ++i) longest += letter;
    SetText(ManyWords(49) + longest);
    testhooks::QueueDialogScript(DLG_AUTOMERGEWORDS, [&longest](TDialog& d) {
      DialogDriver drv(d);
      const std::vector<std::string> items = drv.Items(ID_SENTLISTBOX);
      ASSERT_EQ(items.size(), 50u);
      EXPECT_EQ(items.back(), longest);
      drv.Click(IDCANCEL);
    });
    Window().Command(CM_SIMPLEAUTOMERGE);
    EXPECT_TRUE(Boxes().empty());
  }
}

}  // namespace
