// The message function and its standard-error form; the on-screen form is installed by the
// widgets platform.
#include "platform/core/MessageBox.h"

#include <cstdio>

namespace {

int shownCount = 0;
MessageBoxForm installedForm = nullptr;

}  // namespace

int DefaultMessageBoxAnswer(unsigned style) {
  // The mask drops the icon and default-button bits: style 0x0121 leaves 1, MB_OKCANCEL, and as
  // its MB_DEFBUTTON2 bit is set the answer is IDCANCEL.
  const unsigned buttons = style & 0x0F;
  if (buttons == MB_OKCANCEL && (style & MB_DEFBUTTON2) != 0) return IDCANCEL;
  return buttons == MB_YESNO ? IDNO : buttons == MB_YESNOCANCEL ? IDCANCEL : IDOK;
}

int MessageBoxToStandardError(const char* text, const char* caption, unsigned style) {
  std::fprintf(stderr, "%s: %s\n", caption, text);
  return DefaultMessageBoxAnswer(style);
}

void SetMessageBoxForm(MessageBoxForm form) { installedForm = form; }

int MessageBox(TWindow* owner, const char* text, const char* caption, unsigned style) {
  // Printing a null pointer with %s is undefined, so either form gets an empty string instead.
  if (text == nullptr) text = "";
  if (caption == nullptr) caption = "";
  // Counted here and not in the forms, so a direct call of MessageBoxToStandardError leaves the
  // count as it was.
  ++shownCount;
  if (installedForm != nullptr) return installedForm(owner, text, caption, style);
  return MessageBoxToStandardError(text, caption, style);
}

int MessageBoxesShown() { return shownCount; }
