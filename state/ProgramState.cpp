/*
 * Holds the tables through which commands and dialogs pass their results, and the two text helpers
 * that cut at a length limit without splitting a UTF-8 character.
 */
#include "state/ProgramState.h"

#include "base/Utf8Cut.h"

#include <cstring>

char SwapWord[kSwapSize];
char SwapCat[kSwapSize];
int16 Replace;
int16 DoubleSpace;
char Directory[kDirectorySize];
char CatArray[kCatCount][kCatNameSize];
SentenceTable SentArray;
int16 WordsSelectedInd[kIndexListSize];
int16 CatsSelectedPerWord[kSentSlots][kIndexListSize];

const char NewLineText[] = "\r\n";

// DoubleSpace and Directory are left as they are, so both outlast File New.
void ResetProgramState() {
  std::memset(SwapWord, 0, sizeof SwapWord);
  std::memset(SwapCat, 0, sizeof SwapCat);
  Replace = 0;
  std::memset(CatArray, 0, sizeof CatArray);
  std::memset(SentArray, 0, sizeof SentArray);
  // An index list ends at -1, so these rows read as empty; zeros would choose row 0 of CatArray.
  for (auto& row : CatsSelectedPerWord)
    for (auto& entry : row) entry = -1;
  for (auto& entry : WordsSelectedInd) entry = -1;
}

int CharacterCut(const char* s, int maxChars) {
  int units = 0;
  int at = 0;
  while (s[at] != '\0') {
    units += static_cast<unsigned char>(s[at]) >= 0xF0 ? 2 : 1;
    // An "a" and a four-byte character count 1 + 2 = 3 units, so a limit of 2 returns 1 byte.
    if (units > maxChars) break;
    ++at;
    while ((static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) ++at;
  }
  return at;
}

bool CopyText(char* dst, int dstSize, const char* src) {
  if (dstSize <= 0) return false;
  // strnlen reads no further than the byte the cut looks at.
  const int n =
      Utf8Keep(src, static_cast<int>(strnlen(src, static_cast<size_t>(dstSize))), dstSize - 1);
  std::memmove(dst, src, static_cast<size_t>(n));
  dst[n] = '\0';
  return src[n] == '\0';
}
