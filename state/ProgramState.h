// The shared state of the program: every table the commands and dialogs share, with its
// shape. All of it starts zero; the main window's constructor gives the few start values, and
// File New resets the part it names (ResetProgramState). The sizes are part of the program's
// behaviour (a text of N holds at most N - 1 characters and its terminator; an index list ends
// at its first -1): every writer stays within them.
#pragma once

#include <cstdint>

using int16 = std::int16_t;

constexpr int kCatCount = 500;    // rows of CatArray
constexpr int kCatNameSize = 40;  // a display name: 39 characters
constexpr int kWordSlots = 24;    // a word list: 23 words and the empty slot after them
constexpr int kWordSize = 33;     // a category word: 32 characters
constexpr int kSentSlots = 50;    // words of a sentence
constexpr int kSentWordMax = 19;  // a sentence word: 19 characters of the editor's text,
constexpr int kSentWordSize = kSentWordMax * 3 + 1;  // in UTF-8 (at most 3 bytes a character)
constexpr int kIndexListSize = 6;                    // at most 5 indexes and the closing -1
constexpr int kSwapSize = 80;                        // SwapWord, SwapCat: 79 characters
constexpr int kSelTextChars = 79;                    // SelText: 79 characters of the editor's text,
constexpr int kSelTextSize = kSelTextChars * 3 + 1;  // in UTF-8 (at most 3 bytes a character)
constexpr int kDirectorySize = 132;                  // Directory: 131 characters

// The words of one category: at most 23 words; the slot after the last word is empty.
typedef char WordList[kWordSlots][kWordSize];
// A sentence: the first empty slot ends it; a reader also stops after the last slot.
typedef char SentenceTable[kSentSlots][kSentWordSize];
// The generators' copies of a sentence: slots wide enough for a whole category word with the
// punctuation of the sentence word it replaces around it (all of that word but a letter at
// least), so that the new word is carried and written whole.
constexpr int kCopyWordSize = (kSentWordSize - 1) + (kWordSize - 1);
typedef char SentenceCopy[kSentSlots][kCopyWordSize];

extern char SwapWord[kSwapSize];        // the chosen word (Categories dialog) / sentence word
extern char SwapCat[kSwapSize];         // the category pointed at last
extern int16 Replace;                   // 1 when the Categories dialog ended with a word
extern int16 DoubleSpace;               // 1 for double-spaced merge output
extern char Directory[kDirectorySize];  // the category directory
extern char CatArray[kCatCount][kCatNameSize];  // category list; ends at its first empty name
extern SentenceTable SentArray;                 // the words of the editor's text (Auto Merge)
extern int16 WordsSelectedInd[kIndexListSize];  // chosen sentence slots, then -1
extern int16 CatsSelectedPerWord[kSentSlots][kIndexListSize];  // per chosen word: CatArray rows

// The line break that NewLine inserts into the editor.
extern const char NewLineText[];

// File New: MergeDone is the main window's and is reset there; this resets the tables.
void ResetProgramState();

// Copies src into a text of dstSize, cutting it (never inside a UTF-8 character) so that it
// and its terminator fit. Returns false when it had to cut.
bool CopyText(char* dst, int dstSize, const char* src);
// The number of bytes of s that hold its first maxChars characters as the editor counts them
// (one for each character, two beyond the Basic Multilingual Plane), never a split one.
int CharacterCut(const char* s, int maxChars);
