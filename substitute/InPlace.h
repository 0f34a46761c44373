// Substitution where the writer is looking: the editor's context menu offers the words of a
// word's categories, and Show Category Words marks the words that have categories.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "categories/WordCategories.h"
#include "platform/Controls.h"

// Marks the words of the text that the word menu would offer a category in the category
// directory (Directory): the words that a category holds, and their inflected forms
// (categories/WordCategories.h). What that takes is kept in memory by this object alone (the
// loaders read the files afresh each time) and read again whenever WORD.NDX or FORMS.TXT is
// another file or has another size or modification time.
class TCategoryWordMarks : public TWordMarker {
 public:
  bool BeginMarking() override;
  void MarkLine(const char* line, int len, std::vector<std::pair<int, int>>& ranges) override;
  // Whether the word of len bytes would be offered a category (after BeginMarking).
  bool Offers(const char* word, int len) const;

 private:
  void Build(const char* programPath);

  bool known_ = false;
  std::string mapped_;  // WORD.NDX as found on disk, "" when it was missing
  dev_t dev_ = 0;
  ino_t ino_ = 0;
  off_t size_ = 0;
  timespec mtime_{};
  dev_t formsDev_ = 0;  // FORMS.TXT beside it, as WORD.NDX is known
  ino_t formsIno_ = 0;
  off_t formsSize_ = -1;
  timespec formsTime_{};
  wordcats::WordsWithOffers words_;
};
