// The main window over a small category directory written by the test, with helpers that
// queue the user's actions in the Categories dialog.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "resources/Ids.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/Fixtures.h"

namespace subtest {

// The categories of the fixture directory, in their index order.
inline const std::vector<std::pair<std::string, std::vector<std::string>>>& FixtureCats() {
  static const std::vector<std::pair<std::string, std::vector<std::string>>> cats = {
      {"ANIMALS", {"cat", "dog", "tiger", "horse"}},
      {"COLOURS", {"red", "green", "blue", "noir", "blanc"}},
      {"SEA BIRDS", {"gull", "tern", "puffin"}},
      {"PETS", {"cat", "hamster"}},
      {"VERBS", {"sat", "ran", "well-known", "superb"}},
      {"DRINKS", {"thé", "café"}},
      {"LETTERS", {"a", "b"}},
  };
  return cats;
}

inline std::vector<std::string> FixtureCatNames() {
  std::vector<std::string> names;
  for (const auto& c : FixtureCats()) names.push_back(c.first);
  return names;
}

using Script = std::function<void(DialogDriver&)>;

class SubstituteTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    cats_.Categories(FixtureCats());
    cats_.Use();
  }

  // The next Categories dialog runs script.
  static void InDialog(Script script) {
    testhooks::QueueDialogScript(DLG_CATEGORIES, [script](TDialog& d) {
      DialogDriver drv(d);
      script(drv);
    });
  }

  // The editor's selected text.
  std::string SelectedText() {
    const auto [start, end] = Selection();
    std::string buf(static_cast<size_t>(end - start) * 4 + 1, '\0');
    Editor().GetSubText(buf.data(), start, end, static_cast<int>(buf.size()));
    return buf.c_str();
  }

  CategoryDir cats_;
};

// Selects category cat and its word word, then presses OK.
inline Script Choose(int cat, int word) {
  return [cat, word](DialogDriver& d) {
    d.SelectItem(ID_CATLISTBOX, cat);
    d.SelectItem(ID_WORDLISTBOX, word);
    d.Click(ID_CATSOK);
  };
}

inline Script Press(int id) {
  return [id](DialogDriver& d) { d.Click(id); };
}

}  // namespace subtest
