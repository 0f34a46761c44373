// The program's own dialog classes, each made on its template as its command makes it, for the
// checks that hold for every dialog (bindings, accessible names). A new dialog class gets its
// line here, so that every such check reads it.
#pragma once

#include <functional>
#include <vector>

#include "automerge/AutoMergeDialogs.h"
#include "categories/dialogs/CategoryDialogs.h"
#include "platform/Dialog.h"
#include "resources/Ids.h"
#include "substitute/CategoriesDialog.h"

inline std::vector<std::function<TDialog*()>> ProgramDialogMakers(TWindow* parent) {
  return {
      [parent] { return new TDialog1(parent, DLG_CATEGORIES); },
      [parent] { return new TDialog2(parent, DLG_AUTOMERGEWORDS, 5); },
      [parent] { return new TDialog6(parent, DLG_AUTOMERGECATEGORIES, 0, 5); },
      [parent] { return new TDialog5(parent, DLG_CATEGORYTYPE); },
      [parent] { return new TDialog3(parent, DLG_DIRECTORIES); },
  };
}
