// The status line's own part: the category type and directory in use with the number of
// categories that a command would offer from it, taken again whenever that may have changed.
#include <strings.h>

#include <string>

#include "categories/Loaders.h"
#include "platform/core/Paths.h"
#include "window/TestWindow.h"

std::string CategoryStatusText(const char* directory) {
  static const struct {
    const char* directory;
    const char* type;
  } kTypes[] = {
      {"GEN1", "General 1"}, {"GEN2", "General 2"}, {"GEN3", "General 3"}, {"BIZ", "Business"},
      {"SCI", "Science"},    {"HOME", "Home"},      {"ALL", "All"},
  };
  // The Category Type dialog compares the shipped names regardless of case.
  std::string label;
  for (const auto& t : kTypes)
    if (strcasecmp(directory, t.directory) == 0)
      label = std::string(t.type) + " (" + directory + ")";
  if (label.empty()) label = "Other: " + (directory[0] != '\0' ? ShownPath(directory) : "(none)");
  const CategoryCount found = CountAllCats(directory);
  if (!found.indexRead) return label + ": cannot be read (" + found.failure + ")";
  std::string text =
      label + ": " + std::to_string(found.count) + (found.count == 1 ? " category" : " categories");
  if (!found.failure.empty())
    text += ", then " + found.failure + " " + ShownPath(found.path.c_str());
  return text;
}

void TTestWindow::RefreshStatusLine() { SetStatusText(CategoryStatusText(Directory).c_str()); }

// Back from another window: the category editor may have saved the directory meanwhile.
void TTestWindow::Activated() { RefreshStatusLine(); }
