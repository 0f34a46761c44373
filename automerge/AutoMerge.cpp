// Simple and Complex Auto Merge.
#include "app/TestWindow.h"

void TTestWindow::CMSimpleAutoMerge() {}
void TTestWindow::CMComplexAutoMerge() {}
void TTestWindow::LoadSentence() {}
void TTestWindow::DoAutoMerge() {}
void TTestWindow::DoComplexAutoMerge() {}
void TTestWindow::WriteOneSentence(FILE*, const SentenceCopy&) {}
