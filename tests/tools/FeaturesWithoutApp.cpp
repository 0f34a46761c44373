// Linked from every object of substitute/, merge/ and automerge/ and the layers below them, but
// not app/: a subsystem that called anything app/ defines would leave a symbol undefined and
// this program would not link. Reach names the window's operations that the subsystems call
// (the word index lookup by name, as a virtual call would not), so the layer that defines
// them must be linked too.
#include "window/TestWindow.h"

void Reach(TTestWindow& window) {
  window.TTestWindow::GetMatchingCats();
  window.CMDirectory();
  window.RefreshStatusLine();
}

int main() { return 0; }
