// The Merge command.
#include "app/TestWindow.h"

void TTestWindow::CMMerge() {}
void TTestWindow::NewLine() {}
