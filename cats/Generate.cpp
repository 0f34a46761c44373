// tessarin-cats generate: the sentences of the editor's Simple and Complex Auto Merge, and of
// every combination of the chosen words, written with the editor's record writer.
//
// The sentences of a run form a set with a fixed order, so that any sentence is found from
// its index without writing the ones before it: a count is a product and a sum, a sample draws
// indexes, and a shard is a range of indexes.
#include "cats/Generate.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "automerge/core/SentenceRecords.h"
#include "cats/BigCount.h"
#include "categories/Loaders.h"
#include "platform/core/AtomicWrite.h"
#include "platform/core/CommandLine.h"
#include "platform/core/MessageBox.h"
#include "state/ProgramState.h"

using namespace automerge;

const char kGenerateHelp[] =
    "Usage: tessarin-cats generate [--simple|--complex|--all] -d DIR --word WORD=CAT[,CAT...]...\n"
    "                              [options] [SENTENCE]\n"
    "Write the sentences that the editor's Auto Merge makes of SENTENCE, putting the words of\n"
    "the named categories of DIR in place of the chosen words. Without SENTENCE, each line of\n"
    "--input FILE (or of standard input) is a sentence of its own run.\n"
    "\n"
    "  --simple          one chosen word replaced at a time (the default; at most 5 words)\n"
    "  --complex         the editor's Complex Auto Merge: pairs of words (at most 2 words)\n"
    "  --all             every combination: each chosen word kept or replaced by each word of\n"
    "                    its categories (at most 10 words)\n"
    "  --word WORD=CATS  a word of the sentence and its categories by display name, separated\n"
    "                    by commas (at most 5 categories, 2 for --complex); repeat for each\n"
    "                    word. A word met more than once is named by its position:\n"
    "                    --word 3:runs=Motion (the third word of the sentence). WORD may\n"
    "                    leave out the word's punctuation, which stays around each new word.\n"
    "  -d, --directory DIR  the category directory, looked up as the editor looks it up\n"
    "  --double-space    an empty line after each record (records format)\n"
    "  --input FILE      read the sentences from FILE, one a line ('-': standard input)\n"
    "  --count           print the exact number of sentences the run would write (its shard's\n"
    "                    or sample's with those); write nothing\n"
    "  --format F        records (the editor's output file, the default), lines, csv, jsonl\n"
    "  -o, --output FILE write to FILE, which is replaced only once all is written\n"
    "  --sample N        N distinct sentences drawn uniformly, written in their order\n"
    "                    (N from 1 to 100000000; not with --shard)\n"
    "  --seed S          the seed of --sample (printed to standard error when not given)\n"
    "  --shard K/N       the K-th of N parts of the sentences (by index); shards 1..N one\n"
    "                    after the other are the whole output\n"
    "  --unique          leave out a sentence equal to an earlier one (not with --sample or\n"
    "                    --shard; --count then counts before they are left out)\n"
    "\n"
    "Order: the sentence as it stands first. --simple and --complex as the editor writes them;\n"
    "--all as an odometer over the chosen words in the order of the sentence, the last word\n"
    "changing fastest, each word kept first and then replaced by the words of its categories in\n"
    "the order given. Every run but --count first writes its count to standard error, and\n"
    "a run of more than a second shows its progress there when it is a terminal.\n"
    "\n"
    "Exit status: 0 when all was written; 1 for a failure (an unknown category, a word not in\n"
    "the sentence, a directory or file that cannot be read or written, a category file read\n"
    "for the run that the loader told of, which stops it before it writes); 2 for a usage\n"
    "error. A run reads the category index up to the last category it names.\n";

namespace {

constexpr const char* kProgram = "tessarin-cats";

// A number of at most 20 digits up to MAX: the size of a sample, a shard, a seed.
bool ParseNumber(const std::string& text, std::uint64_t max, std::uint64_t& out) {
  BigCount n;
  if (text.size() > 20 || !BigCount::Parse(text, n) || n > BigCount(max)) return false;
  out = n.Low64();
  return true;
}

enum class Mode { Simple, Complex, All };
enum class Format { Records, Lines, Csv, Jsonl };

struct WordSpec {
  int position = 0;  // 1-based; 0: found by the word
  std::string word;
  std::vector<std::string> categories;
  std::string text;  // as given, for messages
};

struct Options {
  Mode mode = Mode::Simple;
  std::vector<WordSpec> words;
  std::string directory;
  bool haveDirectory = false;
  bool doubleSpace = false;
  bool count = false;
  Format format = Format::Records;
  std::string output;
  bool sample = false;
  std::uint64_t sampleSize = 0;
  bool haveSeed = false;
  std::uint64_t seed = 0;
  bool shard = false;
  std::uint64_t shardK = 0, shardN = 0;
  bool unique = false;
  std::string input;
  bool haveInput = false;
  bool haveSentence = false;
  std::string sentence;
};

int WordsAllowed(Mode mode) { return mode == Mode::Simple ? 5 : mode == Mode::Complex ? 2 : 10; }
int CategoriesAllowed(Mode mode) { return mode == Mode::Complex ? 2 : 5; }

volatile std::sig_atomic_t interrupted = 0;
void OnSignal(int) { interrupted = 1; }

int Failure(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
  return 1;
}

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// A chosen word of one sentence: its slot and the words that may take its place, the words of
// its categories one after the other.
struct Chosen {
  int slot = 0;
  Affixes affixes;
  std::vector<const char (*)[kWordSize]> options;
  std::string name;  // as given
};

// The words of each category named in the run, each category read once.
class CategoryWords {
 public:
  explicit CategoryWords(const char* directory) : held_(directory) {}
  // The words of the category of CatArray row; read on first use.
  const std::vector<std::array<char, kWordSize>>& Of(int row) {
    auto found = words_.find(row);
    if (found != words_.end()) return found->second;
    char name[kSwapSize];
    CopyText(name, sizeof name, CatArray[row]);
    WordList list{};
    GetWordsFromCat(name, list, held_);
    std::vector<std::array<char, kWordSize>> words;
    for (int w = 0; w < kWordsPerCat && list[w][0] != '\0'; ++w) {
      std::array<char, kWordSize> word{};
      std::memcpy(word.data(), list[w], kWordSize);
      word[kWordSize - 1] = '\0';
      words.push_back(word);
    }
    return words_.emplace(row, std::move(words)).first->second;
  }

 private:
  const CategoryDirectoryHandle held_;
  std::map<int, std::vector<std::array<char, kWordSize>>> words_;
};

// One sentence's run: the sentence table, its chosen words in the order of the sentence, and
// the set of sentences in its order.
class Run {
 public:
  Run(Mode mode, std::vector<Chosen> chosen) : mode_(mode), chosen_(std::move(chosen)) {
    CopySentence(base_, SentArray);
    CopyWhole(work_, base_);
    state_.assign(chosen_.size(), -1);
  }

  // The number of sentences: a product over the chosen words for --all, which grows past any
  // machine word; a sum (Simple) or a sum of products of two (Complex), which stay small.
  BigCount Size() const {
    if (mode_ == Mode::All) {
      BigCount n = 1;
      for (const Chosen& c : chosen_) n *= 1 + c.options.size();
      return n;
    }
    if (mode_ == Mode::Simple) {
      std::uint64_t n = 1;
      for (const Chosen& c : chosen_) n += c.options.size();
      return n;
    }
    const std::uint64_t a = chosen_.empty() ? 0 : chosen_[0].options.size();
    const std::uint64_t b = chosen_.size() < 2 ? 0 : chosen_[1].options.size();
    return chosen_.size() < 2 ? 1 + a : 1 + a * (1 + b) + b;
  }

  // The choice of sentence index: for each chosen word -1 (kept) or its option.
  void Decode(const BigCount& index, std::vector<long>& choice) const {
    if (mode_ != Mode::All) return DecodeSmall(index.Low64(), choice);
    choice.assign(chosen_.size(), -1);
    BigCount rest = index;
    for (size_t w = chosen_.size(); w-- > 0;)
      choice[w] = static_cast<long>(rest.DivideBy(1 + chosen_[w].options.size())) - 1;
  }

  // The next choice: --all's order is an odometer; the others decode their index NEXT (their
  // sets are small, so that the index fits).
  void Advance(std::uint64_t next, std::vector<long>& choice) const {
    if (mode_ != Mode::All) return DecodeSmall(next, choice);
    for (size_t w = chosen_.size(); w-- > 0;) {
      if (++choice[w] < static_cast<long>(chosen_[w].options.size())) return;
      choice[w] = -1;
    }
  }

  // The sentence of a choice, in the copy that the record writer takes.
  const SentenceCopy& Sentence(const std::vector<long>& choice) {
    for (size_t w = 0; w < chosen_.size(); ++w) {
      if (choice[w] == state_[w]) continue;
      const int p = chosen_[w].slot;
      if (choice[w] < 0) std::memcpy(work_[p], base_[p], kCopyWordSize);
      else
        PutWord(work_, p, *chosen_[w].options[static_cast<size_t>(choice[w])], chosen_[w].affixes);
      state_[w] = choice[w];
    }
    return work_;
  }

  const std::vector<Chosen>& ChosenWords() const { return chosen_; }
  Mode RunMode() const { return mode_; }
  const SentenceCopy& Base() const { return base_; }

 private:
  // Decode for Simple and Complex.
  void DecodeSmall(std::uint64_t index, std::vector<long>& choice) const {
    choice.assign(chosen_.size(), -1);
    if (index == 0) return;
    std::uint64_t j = index - 1;
    if (mode_ == Mode::Complex && chosen_.size() == 2) {
      const std::uint64_t b = chosen_[1].options.size();
      const std::uint64_t block = chosen_[0].options.size() * (1 + b);
      if (j < block) {
        choice[0] = static_cast<long>(j / (1 + b));
        choice[1] = static_cast<long>(j % (1 + b)) - 1;
      } else {
        choice[1] = static_cast<long>(j - block);
      }
      return;
    }
    for (size_t w = 0; w < chosen_.size(); ++w) {
      if (j < chosen_[w].options.size()) {
        choice[w] = static_cast<long>(j);
        return;
      }
      j -= chosen_[w].options.size();
    }
  }

  Mode mode_;
  std::vector<Chosen> chosen_;
  SentenceCopy base_{}, work_{};
  std::vector<long> state_;
};

std::string Joined(const SentenceCopy& s) {
  std::string text;
  for (int k = 0; k < kSentSlots && s[k][0] != '\0'; ++k) {
    if (k > 0) text += ' ';
    text.append(s[k], strnlen(s[k], kCopyWordSize));
  }
  return text;
}

std::string CsvField(const std::string& s) {
  if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
  std::string out = "\"";
  for (char c : s) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') out += '\\', out += static_cast<char>(c);
    else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// Writes one sentence in the chosen format.
void Emit(FILE* out, Format format, bool doubleSpace, const Run& run, const SentenceCopy& s,
          const std::vector<long>& choice) {
  if (format == Format::Records) return WriteRecord(out, s, doubleSpace);
  if (format == Format::Lines) {
    // The words straight into the stream's buffer: no text is built for a line.
    for (int k = 0; k < kSentSlots && s[k][0] != '\0'; ++k) {
      if (k > 0) fputc_unlocked(' ', out);
      fwrite_unlocked(s[k], 1, strnlen(s[k], kCopyWordSize), out);
    }
    fputc_unlocked('\n', out);
    return;
  }
  std::string line;
  const std::string text = Joined(s);
  if (format == Format::Lines) {
    line = text + "\n";
  } else {
    const auto& chosen = run.ChosenWords();
    if (format == Format::Csv) line = CsvField(text);
    else line = "{\"sentence\":" + JsonString(text) + ",\"words\":[";
    for (size_t w = 0; w < chosen.size(); ++w) {
      const std::string with =
          choice[w] < 0 ? "" : std::string(*chosen[w].options[static_cast<size_t>(choice[w])]);
      if (format == Format::Csv) line += "," + CsvField(with);
      else line += (w > 0 ? "," : "") + (choice[w] < 0 ? std::string("null") : JsonString(with));
    }
    line += format == Format::Csv ? "\r\n" : "]}\n";
  }
  fwrite_unlocked(line.data(), 1, line.size(), out);
}

// The chosen words of the sentence in SentArray, by the --word options; categories by their
// display names among CatArray's. Empty message when all were found.
std::string ChooseWords(const Options& o, CategoryWords& words, std::vector<Chosen>& chosen) {
  int filled = 0;
  while (filled < kSentSlots && SentArray[filled][0] != '\0') ++filled;
  for (const WordSpec& spec : o.words) {
    int slot = -1;
    if (spec.position > 0) {
      if (spec.position > filled)
        return "the sentence has no word " + std::to_string(spec.position) + " (" +
               Quoted(spec.text) + ")";
      slot = spec.position - 1;
      const Affixes a = AffixesOf(SentArray[slot]);
      const std::string whole = SentArray[slot];
      if (whole != spec.word && whole.substr(a.lead, a.tail - a.lead) != spec.word)
        return "word " + std::to_string(spec.position) + " of the sentence is " + Quoted(whole) +
               ", not " + Quoted(spec.word);
    } else {
      int found = 0;
      for (int k = 0; k < filled; ++k) {
        const Affixes a = AffixesOf(SentArray[k]);
        const std::string whole = SentArray[k];
        if (whole == spec.word || whole.substr(a.lead, a.tail - a.lead) == spec.word) {
          if (found++ == 0) slot = k;
        }
      }
      if (found == 0) return "the word " + Quoted(spec.word) + " is not in the sentence";
      if (found > 1)
        return "the word " + Quoted(spec.word) + " occurs " + std::to_string(found) +
               " times in the sentence; name it by its position, as in --word " +
               std::to_string(slot + 1) + ":" + spec.text;
    }
    for (const Chosen& c : chosen)
      if (c.slot == slot) return "the word " + Quoted(spec.word) + " is chosen twice";
    Chosen c;
    c.slot = slot;
    c.affixes = AffixesOf(SentArray[slot]);
    c.name = spec.word;
    for (const std::string& name : spec.categories) {
      int row = -1;
      for (int r = 0; r < kCatCount && CatArray[r][0] != '\0'; ++r)
        if (name == CatArray[r]) {
          row = r;
          break;
        }
      if (row < 0) return "the category " + Quoted(name) + " is not in the directory";
      // The loader has told why; a run without the category's words is no run of it.
      const int shown = MessageBoxesShown();
      const auto& list = words.Of(row);
      if (MessageBoxesShown() != shown)
        return "the words of the category " + Quoted(name) + " cannot be read";
      for (const auto& w : list)
        c.options.push_back(reinterpret_cast<const char(*)[kWordSize]>(w.data()));
    }
    chosen.push_back(std::move(c));
  }
  std::sort(chosen.begin(), chosen.end(),
            [](const Chosen& a, const Chosen& b) { return a.slot < b.slot; });
  return {};
}

std::string Grouped(const std::string& digits) {
  std::string s = digits;
  for (int at = static_cast<int>(s.size()) - 3; at > 0; at -= 3)
    s.insert(static_cast<size_t>(at), 1, ',');
  return s;
}

// A progress line on standard error when it is a terminal and the run has taken more than a
// second: the count done, the rate and the time left, rewritten in place.
class Progress {
 public:
  explicit Progress(const BigCount& total)
      : total_(total.ToDouble()),
        totalText_(total.Decimal()),
        shown_(::isatty(STDERR_FILENO) != 0) {
    start_ = Now();
  }
  ~Progress() {
    if (drawn_) std::fputs("\r\033[K", stderr);
  }
  void Show(std::uint64_t done) {
    if (!shown_) return;
    const double elapsed = Now() - start_;
    if (elapsed < 1.0 || done == 0) return;
    const double rate = static_cast<double>(done) / elapsed;
    const double left = (total_ - static_cast<double>(done)) / rate;
    std::fprintf(stderr, "\r\033[K%llu of %s, %.0f a second, %.0f s left",
                 static_cast<unsigned long long>(done), totalText_.c_str(), rate, left);
    drawn_ = true;
  }

 private:
  static double Now() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  }
  double total_;
  std::string totalText_;
  bool shown_;
  bool drawn_ = false;
  double start_ = 0;
};

// The length of a range of sentences, taken one by one in stretches that fit a machine word,
// so that the loops that write a range count in a machine word whatever its length.
class Remaining {
 public:
  explicit Remaining(BigCount length) : rest_(std::move(length)) { Refill(); }
  bool None() const { return now_ == 0; }
  // Takes one; false when it was the last.
  bool Take() { return --now_ != 0 || Refill(); }

 private:
  bool Refill() {
    if (rest_.IsZero()) return false;
    constexpr std::uint64_t kStretch = std::uint64_t{1} << 62;
    now_ = rest_ < BigCount(kStretch) ? rest_.Low64() : kStretch;
    rest_ -= now_;
    return true;
  }
  BigCount rest_;
  std::uint64_t now_ = 0;
};

// The text of one chosen word of --all, kept or replaced, within the sentence word's
// punctuation as PutWord makes it, and its characters as a record's line breaks count them.
struct WordText {
  std::string bytes;
  int chars = 0;
};

WordText SlotText(const SentenceCopy& s, int k) {
  std::string bytes(s[k], strnlen(s[k], kCopyWordSize));
  const int chars = Utf8Characters(bytes.data(), static_cast<int>(bytes.size()));
  return {std::move(bytes), chars};
}

// options[w][0]: chosen word w kept; options[w][1 + j]: replaced by its option j.
std::vector<std::vector<WordText>> ChosenTexts(const Run& run) {
  const std::vector<Chosen>& chosen = run.ChosenWords();
  std::vector<std::vector<WordText>> options(chosen.size());
  struct Scratch {
    SentenceCopy copy;
  };
  const auto scratch = std::make_unique<Scratch>();
  for (size_t w = 0; w < chosen.size(); ++w) {
    const int p = chosen[w].slot;
    options[w].push_back(SlotText(run.Base(), p));
    for (const auto* option : chosen[w].options) {
      PutWord(scratch->copy, p, *option, chosen[w].affixes);
      options[w].push_back(SlotText(scratch->copy, p));
    }
  }
  return options;
}

int FilledSlots(const SentenceCopy& s) {
  int filled = 0;
  while (filled < kSentSlots && s[filled][0] != '\0') ++filled;
  return filled;
}

// --all's current line, rewritten from a chosen word on: the text between two chosen words is
// one piece, with its spaces, and the last ends with the line break.
class LineLayout {
 public:
  explicit LineLayout(const Run& run) : chosen_(run.ChosenWords()), options_(ChosenTexts(run)) {
    const size_t m = chosen_.size();
    const int filled = FilledSlots(run.Base());
    gaps_.resize(m + 1);
    int k = 0;
    for (size_t w = 0; w <= m; ++w) {
      const int until = w < m ? chosen_[w].slot : filled;
      for (; k < until; ++k) {
        if (k > 0) gaps_[w] += ' ';
        gaps_[w] += SlotText(run.Base(), k).bytes;
      }
      if (w < m) {
        if (k > 0) gaps_[w] += ' ';
        ++k;
      }
    }
    gaps_[m] += '\n';
    start_.resize(m);
  }
  const std::string& Text() const { return line_; }
  // Lays the line out again from chosen word w on, with the words of choice.
  void RewriteFrom(size_t w, const std::vector<long>& choice) {
    if (w == 0) line_ = gaps_[0];
    else line_.resize(start_[w]);
    for (size_t v = w; v < chosen_.size(); ++v) {
      start_[v] = line_.size();
      line_ += options_[v][static_cast<size_t>(choice[v] + 1)].bytes;
      line_ += gaps_[v + 1];
    }
  }

 private:
  const std::vector<Chosen>& chosen_;
  std::vector<std::vector<WordText>> options_;
  std::vector<std::string> gaps_;  // the text before word w; gaps_[m] ends the line
  std::vector<size_t> start_;      // where word w's text begins in the line
  std::string line_;
};

// --all's current record, laid out again from a chosen word on as WriteRecord lays it out: a
// line may break before any word, once it is longer than 70 characters, so the record is kept
// with the characters of its last line before each chosen word, and the words from there on are
// laid out one by one.
class RecordLayout {
 public:
  RecordLayout(const Run& run, bool doubleSpace)
      : chosen_(run.ChosenWords()),
        options_(ChosenTexts(run)),
        filled_(FilledSlots(run.Base())),
        end_(doubleSpace ? " \r\n\r\n" : " \r\n"),
        of_(static_cast<size_t>(filled_), -1),
        savedLen_(chosen_.size()),
        savedChars_(chosen_.size()) {
    for (int k = 0; k < filled_; ++k) fixed_.push_back(SlotText(run.Base(), k));
    for (size_t w = 0; w < chosen_.size(); ++w)
      of_[static_cast<size_t>(chosen_[w].slot)] = static_cast<int>(w);
    // Every word is followed by its space.
    for (WordText& t : fixed_) t.bytes += ' ', ++t.chars;
    for (auto& texts : options_)
      for (WordText& t : texts) t.bytes += ' ', ++t.chars;
  }
  const std::string& Text() const { return record_; }
  void RewriteFrom(size_t w, const std::vector<long>& choice) {
    int k = 0;
    if (laidOut_) {
      record_.resize(savedLen_[w]);
      chars_ = savedChars_[w];
      k = chosen_[w].slot;
    }
    laidOut_ = true;
    for (; k < filled_; ++k) {
      const int v = of_[static_cast<size_t>(k)];
      if (v < 0) {
        Append(k, fixed_[static_cast<size_t>(k)]);
        continue;
      }
      const auto c = static_cast<size_t>(v);
      savedLen_[c] = record_.size();
      savedChars_[c] = chars_;
      Append(k, options_[c][static_cast<size_t>(choice[c] + 1)]);
    }
    // The empty slot that ends the sentence, with its space, and the record's end.
    if (chars_ > kRecordLineBreakAt) record_ += "\r\n";
    record_ += end_;
  }

 private:
  void Append(int k, const WordText& t) {
    if (k > 0 && chars_ > kRecordLineBreakAt) record_ += "\r\n", chars_ = 0;
    record_ += t.bytes;
    chars_ += t.chars;
  }
  const std::vector<Chosen>& chosen_;
  std::vector<std::vector<WordText>> options_;
  int filled_;
  const char* end_;
  std::vector<WordText> fixed_;   // the text of each slot
  std::vector<int> of_;           // the chosen word of each slot, or -1
  std::vector<size_t> savedLen_;  // the record's length before chosen word w
  std::vector<int> savedChars_;   // the characters of its last line there
  std::string record_;
  int chars_ = 0;
  bool laidOut_ = false;  // the whole record was laid out once
};

// --all's lines or records of LENGTH sentences from FROM on, without building each sentence:
// the layout keeps the current sentence's text and rewrites it like an odometer, only from the
// word that changed on. The texts are gathered in a buffer of 64 KB that goes out in one write.
// The bytes are those that Emit writes for each sentence. False when interrupted.
template <class Layout>
bool WriteAllFast(const Run& run, FILE* out, const BigCount& from, const BigCount& length,
                  Layout& layout) {
  const std::vector<Chosen>& chosen = run.ChosenWords();
  const size_t m = chosen.size();
  std::vector<long> choice;
  run.Decode(from, choice);
  layout.RewriteFrom(0, choice);

  // The buffer goes to the stream's descriptor itself, once the stream has nothing pending:
  // through the stream it would be copied once more, into the stream's own buffer. What a write
  // refuses is handed to the stream, which meets the same error and keeps it for ferror.
  static char buffer[1 << 16];
  // A word, its space and a line break for every slot, and the empty slot and the end.
  static_assert(kSentSlots * (kCopyWordSize + 3) + 6 <= sizeof buffer, "every sentence fits");
  size_t used = 0;
  const int fd = std::fflush(out) == 0 ? fileno(out) : -1;
  auto flush = [&] {
    size_t written = 0;
    while (fd >= 0 && written < used) {
      const ssize_t n = ::write(fd, buffer + written, used - written);
      if (n > 0) written += static_cast<size_t>(n);
      else if (n < 0 && errno == EINTR) continue;
      else break;
    }
    if (written < used) fwrite_unlocked(buffer + written, 1, used - written, out);
    used = 0;
  };
  Progress progress(length);
  Remaining left(length);
  for (std::uint64_t i = 0;; ++i) {
    if ((i & 0x3FF) == 0 && interrupted) return flush(), false;
    if ((i & 0xFFFF) == 0) progress.Show(i);
    const std::string& text = layout.Text();
    if (text.size() > sizeof buffer - used) flush();
    used += text.copy(buffer + used, text.size());
    if (!left.Take()) break;
    size_t w = m;
    while (w-- > 0) {
      if (++choice[w] < static_cast<long>(chosen[w].options.size())) break;
      choice[w] = -1;
    }
    layout.RewriteFrom(w, choice);
  }
  flush();
  return true;
}

// Writes the run's LENGTH sentences from FROM on or, with a sample, at the sample's indexes.
// False when interrupted.
bool WriteRange(Run& run, const Options& o, FILE* out, const SampleIndexes* indexes,
                const BigCount& from, const BigCount& length,
                std::unordered_set<std::string>* seen) {
  std::vector<long> choice;
  auto put = [&] {
    const SentenceCopy& s = run.Sentence(choice);
    if (seen != nullptr && !seen->insert(Joined(s)).second) return;
    Emit(out, o.format, o.doubleSpace, run, s, choice);
  };
  if (indexes != nullptr) {
    for (size_t i = 0; i < indexes->Size(); ++i) {
      if (interrupted) return false;
      run.Decode(indexes->At(i), choice);
      put();
    }
    return true;
  }
  if (length.IsZero()) return true;
  if (run.RunMode() == Mode::All && seen == nullptr &&
      (o.format == Format::Lines || o.format == Format::Records)) {
    if (o.format == Format::Records) {
      RecordLayout records(run, o.doubleSpace);
      return WriteAllFast(run, out, from, length, records);
    }
    LineLayout lines(run);
    return WriteAllFast(run, out, from, length, lines);
  }
  run.Decode(from, choice);
  Progress progress(length);
  Remaining left(length);
  for (std::uint64_t i = 0;; ++i) {
    if ((i & 0x3FF) == 0 && interrupted) return false;
    if ((i & 0xFFFF) == 0) progress.Show(i);
    put();
    if (!left.Take()) break;
    run.Advance(from.Low64() + i + 1, choice);
  }
  return true;
}

int UsageFail(const std::string& message) { return UsageError(kProgram, message); }

int ParseOptions(int argc, char** args, Options& o) {
  bool modeGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--simple" || a == "--complex" || a == "--all") {
      const Mode m = a == "--simple" ? Mode::Simple : a == "--complex" ? Mode::Complex : Mode::All;
      if (modeGiven && m != o.mode)
        return UsageFail("only one of --simple, --complex and --all may be given");
      o.mode = m;
      modeGiven = true;
    } else if (a == "--word") {
      if (!value(v)) return UsageFail("--word needs WORD=CATEGORY[,CATEGORY...]");
      WordSpec spec;
      spec.text = v;
      const size_t eq = v.find('=');
      if (eq == std::string::npos || eq == 0 || eq + 1 == v.size())
        return UsageFail("--word " + Quoted(v) + " is not WORD=CATEGORY[,CATEGORY...]");
      std::string word = v.substr(0, eq);
      const size_t colon = word.find(':');
      if (colon != std::string::npos && colon > 0 &&
          word.find_first_not_of("0123456789") == colon && colon + 1 < word.size()) {
        spec.position = std::atoi(word.substr(0, colon).c_str());
        if (spec.position < 1 || colon > 3)
          return UsageFail("--word " + Quoted(v) + ": a position counts from 1");
        word = word.substr(colon + 1);
      }
      spec.word = word;
      std::string rest = v.substr(eq + 1);
      for (size_t at = 0;;) {
        const size_t comma = rest.find(',', at);
        const std::string name =
            rest.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        if (name.empty()) return UsageFail("--word " + Quoted(v) + " names an empty category");
        spec.categories.push_back(name);
        if (comma == std::string::npos) break;
        at = comma + 1;
      }
      o.words.push_back(spec);
    } else if (a == "-d" || a == "--directory") {
      if (!value(o.directory)) return UsageFail(a + " needs a directory");
      o.haveDirectory = true;
    } else if (a == "--double-space") {
      o.doubleSpace = true;
    } else if (a == "--count") {
      o.count = true;
    } else if (a == "--unique") {
      o.unique = true;
    } else if (a == "--format") {
      if (!value(v)) return UsageFail("--format needs records, lines, csv or jsonl");
      if (v == "records") o.format = Format::Records;
      else if (v == "lines") o.format = Format::Lines;
      else if (v == "csv") o.format = Format::Csv;
      else if (v == "jsonl") o.format = Format::Jsonl;
      else return UsageFail("unknown format " + Quoted(v) + " (records, lines, csv, jsonl)");
    } else if (a == "-o" || a == "--output") {
      if (!value(o.output) || o.output.empty()) return UsageFail(a + " needs a file");
    } else if (a == "--input") {
      if (!value(o.input)) return UsageFail("--input needs a file");
      o.haveInput = true;
    } else if (a == "--sample") {
      if (!value(v) || !ParseNumber(v, 100000000, o.sampleSize) || o.sampleSize == 0)
        return UsageFail("--sample " + Quoted(v) + " is not a number from 1 to 100000000");
      o.sample = true;
    } else if (a == "--seed") {
      if (!value(v) || !ParseNumber(v, ~std::uint64_t{0}, o.seed))
        return UsageFail("--seed " + Quoted(v) + " is not a number from 0 to 18446744073709551615");
      o.haveSeed = true;
    } else if (a == "--shard") {
      const size_t slash = value(v) ? v.find('/') : std::string::npos;
      if (slash == std::string::npos || !ParseNumber(v.substr(0, slash), 1000000000, o.shardK) ||
          !ParseNumber(v.substr(slash + 1), 1000000000, o.shardN) || o.shardK < 1 ||
          o.shardK > o.shardN)
        return UsageFail("--shard " + Quoted(v) + " is not K/N with 1 <= K <= N");
      o.shard = true;
    } else if (a == "--") {
      if (i + 1 < argc) o.sentence = args[++i], o.haveSentence = true;
      if (i + 1 < argc) return UsageFail("more than one sentence; quote the sentence");
    } else if (!a.empty() && a[0] == '-') {
      return UsageFail("unknown option " + Quoted(a));
    } else {
      if (o.haveSentence) return UsageFail("more than one sentence; quote the sentence");
      o.sentence = a;
      o.haveSentence = true;
    }
  }
  if (!o.haveDirectory) return UsageFail("no category directory: give it with -d DIR");
  if (o.words.empty()) return UsageFail("no word to replace: give it with --word WORD=CATEGORY");
  if (static_cast<int>(o.words.size()) > WordsAllowed(o.mode))
    return UsageFail(std::to_string(o.words.size()) + " words given; this mode takes at most " +
                     std::to_string(WordsAllowed(o.mode)));
  for (const WordSpec& w : o.words)
    if (static_cast<int>(w.categories.size()) > CategoriesAllowed(o.mode))
      return UsageFail("--word " + Quoted(w.text) + " names " +
                       std::to_string(w.categories.size()) +
                       " categories; this mode takes at most " +
                       std::to_string(CategoriesAllowed(o.mode)) + " a word");
  if (o.unique && (o.sample || o.shard))
    return UsageFail("--unique cannot be used with --sample or --shard");
  if (o.sample && o.shard) return UsageFail("--sample cannot be used with --shard");
  if (o.haveSeed && !o.sample) return UsageFail("--seed is for --sample");
  if (o.haveSentence && o.haveInput) return UsageFail("a sentence and --input both given");
  if (o.directory.size() > sizeof Directory - 1)
    return UsageFail("the directory " + Quoted(o.directory) + " is longer than " +
                     std::to_string(sizeof Directory - 1) + " bytes");
  return -1;
}

}  // namespace

int RunGenerate(int argc, char** args) {
  Options o;
  if (const int status = ParseOptions(argc, args, o); status >= 0) return status;

  CopyText(Directory, sizeof Directory, o.directory.c_str());
  const int shownBefore = MessageBoxesShown();
  // The index is read up to the last category named: a run reads a few of a large directory's
  // files, and a file it does not reach cannot fail it.
  std::vector<std::string> named;
  for (const WordSpec& spec : o.words)
    named.insert(named.end(), spec.categories.begin(), spec.categories.end());
  LoadCatsUpTo(named);
  if (CatArray[0][0] == '\0')
    return Failure("the category directory " + Quoted(o.directory) + " cannot be read" +
                   (MessageBoxesShown() != shownBefore ? "" : " or holds no category"));
  // A file of the index that cannot be read ends the list there (the loader has told which):
  // a category named after it would be missing, so the run fails before it writes anything.
  if (MessageBoxesShown() != shownBefore)
    return Failure("the category directory " + Quoted(o.directory) + " cannot be read whole");
  CategoryWords words(Directory);

  if (o.sample && !o.haveSeed && !o.count) {
    o.seed = (static_cast<std::uint64_t>(std::time(nullptr)) << 20) ^
             static_cast<std::uint64_t>(::getpid()) ^ 0x5DEECE66DULL;
    std::fprintf(stderr, "%s: seed %llu\n", kProgram, static_cast<unsigned long long>(o.seed));
  }

  std::unique_ptr<std::ifstream> file;
  std::istream* in = nullptr;
  if (!o.haveSentence) {
    if (o.haveInput && o.input != "-") {
      file = std::make_unique<std::ifstream>(o.input, std::ios::binary);
      if (!*file) return Failure("cannot read " + Quoted(o.input) + ": " + std::strerror(errno));
      in = file.get();
    } else {
      in = &std::cin;
    }
  }

  AtomicFileWriter writer;
  FILE* out = stdout;
  // Large buffers: a run writes many short lines.
  static char stdoutBuffer[1 << 16];
  std::setvbuf(stdout, stdoutBuffer, _IOFBF, sizeof stdoutBuffer);
  if (!o.count && !o.output.empty()) {
    std::string reason;
    if (!writer.Open(o.output, reason))
      return Failure("cannot write " + Quoted(o.output) + ": " + reason);
    out = fdopen(::dup(writer.Descriptor()), "wb");
    if (out == nullptr)
      return Failure("cannot write " + Quoted(o.output) + ": " + std::strerror(errno));
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  auto fail = [&](const std::string& message) {
    if (out != stdout) std::fclose(out);
    writer.Abort();
    return Failure(message);
  };

  std::unordered_set<std::string> seen;
  std::string line;
  for (long lineNo = 1;; ++lineNo) {
    std::string sentence;
    if (o.haveSentence) {
      if (lineNo > 1) break;
      sentence = o.sentence;
    } else {
      if (!std::getline(*in, line)) break;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      sentence = line;
    }
    const std::string where = o.haveSentence ? "" : "line " + std::to_string(lineNo) + ": ";
    char text[kSentenceTextSize];
    CopyText(text, sizeof text, sentence.c_str());
    CutSentenceText(text);
    const SentenceFit fit = CheckSentence(text);
    if (fit.kind == SentenceFit::TooManyWords)
      return fail(where + "the sentence has more than 50 words");
    if (fit.kind == SentenceFit::WordTooLong)
      return fail(where + "the word " + Quoted(fit.word) + " is longer than 19 characters");
    std::memset(SentArray, 0, sizeof SentArray);
    SplitSentence(text, SentArray);
    std::vector<Chosen> chosen;
    if (const std::string problem = ChooseWords(o, words, chosen); !problem.empty())
      return fail(where + problem);
    Run run(o.mode, std::move(chosen));
    const BigCount size = run.Size();
    BigCount from = 0, length = size;
    if (o.shard) {
      // Shard k of n is [(k-1)q + min(k-1, r), kq + min(k, r)) for size = nq + r: the first r
      // shards have one sentence more than the others.
      BigCount q = size;
      const std::uint64_t r = q.DivideBy(o.shardN);
      from = q * (o.shardK - 1) + std::min(o.shardK - 1, r);
      length = q + (o.shardK <= r ? 1 : 0);
    }
    const bool drawSample = o.sample && BigCount(o.sampleSize) < size;
    if (o.count) {
      // What the run would write: its shard, or its sample.
      const BigCount written = drawSample ? BigCount(o.sampleSize) : length;
      std::printf("%s%s\n", written.Decimal().c_str(),
                  o.unique ? " (before duplicates are left out)" : "");
      continue;
    }
    SampleIndexes sample;
    std::string told = Grouped(size.Decimal()) + " sentences";
    if (o.shard) {
      told = Grouped(length.Decimal()) + " of " + told + " (shard " + std::to_string(o.shardK) +
             "/" + std::to_string(o.shardN) + ")";
    } else if (drawSample) {
      sample = DrawSample(size, o.sampleSize, o.seed);
      told = Grouped(std::to_string(o.sampleSize)) + " of " + told + " (sample)";
    }
    if (o.unique) told += ", duplicates left out";
    std::fprintf(stderr, "%s: %s%s\n", kProgram, where.c_str(), told.c_str());
    if (o.format == Format::Csv && lineNo == 1) {
      std::string header = "sentence";
      for (const Chosen& c : run.ChosenWords()) header += "," + CsvField(c.name);
      header += "\r\n";
      std::fwrite(header.data(), 1, header.size(), out);
    }
    if (o.unique) seen.clear();
    if (!WriteRange(run, o, out, sample.Empty() ? nullptr : &sample, from, length,
                    o.unique ? &seen : nullptr))
      return fail("interrupted; nothing was written" +
                  (o.output.empty() ? std::string() : " to " + Quoted(o.output)));
    if (std::ferror(out)) return fail(std::string("cannot write: ") + std::strerror(errno));
  }
  if (in != nullptr && in->bad()) return fail("cannot read the sentences");
  if (o.count) return 0;
  if (out != stdout) {
    if (std::fclose(out) != 0) {
      writer.Abort();
      return Failure("cannot write " + Quoted(o.output) + ": " + std::strerror(errno));
    }
    std::string reason;
    if (!writer.Commit(reason)) return Failure("cannot write " + Quoted(o.output) + ": " + reason);
  } else if (std::fflush(stdout) != 0) {
    return Failure(std::string("cannot write: ") + std::strerror(errno));
  }
  return 0;
}
