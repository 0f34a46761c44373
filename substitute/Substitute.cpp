// Substitute Highlighted Word, Find Word to Substitute and Replace by Category.
#include "app/TestWindow.h"

void TTestWindow::CMSubHiWd() {}
void TTestWindow::CMFindWdToSub() {}
void TTestWindow::CMRepByCat() {}
