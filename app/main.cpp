// Tessarin: a creativity editor that puts words from categories in place of marked words.
#include "app/TestApp.h"
#include "platform/Windows.h"

int main(int argc, char** argv) {
  SetProcessArguments(argc, argv);
  // The command line is never examined.
  return TessarinMain(nullptr, nullptr, "", SW_SHOWNORMAL);
}
