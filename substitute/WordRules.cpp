/*
 * Chooses one of three ways to write a substitute word from the capitals of the text it replaces.
 */
#include "substitute/WordRules.h"

#include "platform/qtcore/TextCase.h"
#include "state/ProgramState.h"

void KeepCapitals(const char* replaced, const char* word, char* out, int outSize) {
  if (outSize < 1) return;
  const TextCaseInfo was = CaseOfText(replaced);
  if (was.letters >= 2 && was.upper == was.letters) {
    UpperCaseText(word, out, outSize);
    return;
  }
  if (was.firstUpper && was.upper == 1) {
    const TextCaseInfo now = CaseOfText(word);
    // A word with a capital of its own, such as "Paris", falls through to the plain copy.
    if (now.upper == 0) {
      CapitaliseText(word, out, outSize);
      return;
    }
  }
  CopyText(out, outSize, word);
}
