// The lookup of the resources the program installed (platform/ResourceTypes.h).
#include <strings.h>

#include <utility>

#include "platform/ResourceTypes.h"

namespace {

// Built at its first call, so code that runs during another file's static initialization still
// gets an empty set, not an unbuilt one.
ResourceTables& Installed() {
  static ResourceTables tables;
  return tables;
}

// Gives the first match in list order, so of two names that differ only in case the later is never
// found. A null name or entry is not allowed, since both are read unchecked.
template <typename T>
const T* ByName(const std::vector<const T*>& all, const char* name) {
  for (const T* t : all)
    if (strcasecmp(t->name, name) == 0) return t;
  return nullptr;
}

}  // namespace

void InstallResources(ResourceTables tables) { Installed() = std::move(tables); }

const std::vector<DialogTemplate>& AllDialogTemplates() {
  // Static because the caller gets a reference, which must outlive the call.
  static const std::vector<DialogTemplate> none;
  return Installed().dialogs != nullptr ? *Installed().dialogs : none;
}

const DialogTemplate* FindDialogTemplate(const char* name) {
  for (const DialogTemplate& t : AllDialogTemplates())
    if (strcasecmp(t.name, name) == 0) return &t;
  return nullptr;
}

const MenuTemplate* FindMenuTemplate(const char* name) { return ByName(Installed().menus, name); }

const AccelTemplate* FindAccelTemplate(const char* name) {
  return ByName(Installed().accelerators, name);
}

const char* const* FindIconXpm(const char* name) {
  for (const IconResource& icon : Installed().icons)
    if (strcasecmp(icon.name, name) == 0) return icon.xpm;
  return nullptr;
}
