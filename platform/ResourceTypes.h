// The shapes of the program's resources: dialog templates, menus and accelerator tables are
// plain data (resources/), built into Qt widgets by the platform. The platform holds no
// resources of its own: the program installs its tables at start (InstallResources), before
// it builds its first window or dialog, and the platform looks them up by name. Positions and sizes
// of dialogs are in dialog units: x in quarters and y in eighths of the dialog font's average
// character width and height.
#pragma once

#include <vector>

// Window and control styles used by the templates.
constexpr unsigned WS_TABSTOP = 0x0001;
constexpr unsigned WS_GROUP = 0x0002;
constexpr unsigned WS_BORDER = 0x0004;
constexpr unsigned WS_VSCROLL = 0x0008;
constexpr unsigned LBS_NOTIFY = 0x0100;       // list box reports selection change, double click
constexpr unsigned LBS_MULTIPLESEL = 0x0200;  // a click toggles an item
constexpr unsigned LBS_HASSTRINGS = 0x0400;
constexpr unsigned LBS_SORT = 0x0800;        // no template of the program sorts
constexpr unsigned ES_AUTOHSCROLL = 0x1000;  // without it an edit takes what fits its width
constexpr unsigned ES_LEFT = 0x0000;

enum class ControlKind {
  ListBox,
  PushButton,
  DefPushButton,
  GroupBox,
  AutoRadioButton,
  AutoCheckBox,
  LText,  // left-aligned static text
  Edit,
};

struct ControlTemplate {
  ControlKind kind;
  int id;
  const char* text;
  int x, y, cx, cy;
  unsigned style;
  // The name a screen reader speaks for a control that no static text labels; the others are
  // named by their label (the static text above or left of them) or by their own text.
  const char* accessibleName = nullptr;
};

struct DialogTemplate {
  const char* name;
  const char* caption;
  int x, y, cx, cy;
  std::vector<ControlTemplate> controls;  // in tab order
};

struct MenuItemTemplate {
  // A popup when children is not empty; a separator when text is nullptr. The shortcut text
  // follows the character with code 8 in the item text and is shown right-aligned.
  const char* text;
  int command;
  std::vector<MenuItemTemplate> children;
  bool checkItem = false;  // a check-mark item: it shows its (empty) check box from the start
};

struct MenuTemplate {
  const char* name;
  std::vector<MenuItemTemplate> popups;
};

// Accelerator keys are given as virtual keys with modifier flags.
constexpr unsigned FVIRTKEY = 0x01;
constexpr unsigned FSHIFT = 0x04;
constexpr unsigned FCONTROL = 0x08;
constexpr unsigned FALT = 0x10;
constexpr int VK_BACK = 0x08;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_F3 = 0x72;
// The virtual key of a letter is its capital: 'A' to 'Z'.

struct AccelEntry {
  unsigned flags;
  int key;
  int command;
};

struct AccelTemplate {
  const char* name;
  std::vector<AccelEntry> entries;
};

struct IconResource {
  const char* name;
  const char* const* xpm;  // the icon as XPM lines
};

// Every resource of a program. The tables stay where they are (they are the program's static
// data); the platform keeps pointers to them.
struct ResourceTables {
  const std::vector<DialogTemplate>* dialogs = nullptr;
  std::vector<const MenuTemplate*> menus;
  std::vector<const AccelTemplate*> accelerators;
  std::vector<IconResource> icons;
};

// Makes tables the resources the lookups below find, in place of any installed before.
void InstallResources(ResourceTables tables);

// Looked up by name regardless of case; nullptr when there is none.
const DialogTemplate* FindDialogTemplate(const char* name);
// Every dialog template of the program, in a fixed order (for checks and the gallery); empty
// before the program installed its tables.
const std::vector<DialogTemplate>& AllDialogTemplates();
const MenuTemplate* FindMenuTemplate(const char* name);
const AccelTemplate* FindAccelTemplate(const char* name);
// The icon as XPM lines, or nullptr.
const char* const* FindIconXpm(const char* name);
