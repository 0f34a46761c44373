// The main window's operations of the category store: the word index lookup, which Find Word,
// Substitute Highlighted Word and Merge call, and the Category Type command.
#include "categories/dialogs/CategoryDialogs.h"
#include "categories/Loaders.h"
#include "platform/Application.h"
#include "resources/Ids.h"
#include "window/TestWindow.h"

bool TTestWindow::GetMatchingCats() { return LoadMatchingCats(SelText, WholeWordMatches != 0); }

// Runs the Category Type dialog. Nothing is reloaded: the next category command reads the new
// Directory.
void TTestWindow::CMDirectory() {
  GetApplication()->ExecDialog(new TDialog5(this, DLG_CATEGORYTYPE));
}
