// The main menu and the accelerator table "FILECOMMANDS". A shortcut text follows the
// character with code 8 in an item text.
#include "resources/Resources.h"

namespace {

const MenuTemplate kMainMenu = {
    "FILECOMMANDS",
    {
        {"&File", 0,
         {
             {"&New", 24329, {}},
             {"&Open...", 24330, {}},
             {"&Save", 24333, {}},
             {"Save &As...", 24334, {}},
             {nullptr, 0, {}},
             {"E&xit", 24340, {}},
         }},
        {"&Edit", 0,
         {
             {"&Undo\bAlt+BkSp", 24325, {}},
             {nullptr, 0, {}},
             {"&Cut\bShift+Del", 24320, {}},
             {"C&opy\bCtrl+Ins", 24321, {}},
             {"&Paste\bShift+Ins", 24322, {}},
             {"&Delete\bDel", 24323, {}},
             {"C&lear All\bCtrl+Del", 24324, {}},
         }},
        {"&Search", 0,
         {
             {"&Find...", 24326, {}},
             {"&Replace...", 24327, {}},
             {"&Next\bF3", 24328, {}},
         }},
        {"&Create", 0,
         {
             {"&Merge...\bCtrl+Shift+M", 208, {}},
             {"&Auto Merge", 0,
              {
                  {"&Simple...\bCtrl+Shift+J", 214, {}},
                  {"&Complex...\bCtrl+Shift+X", 215, {}},
              }},
             {nullptr, 0, {}},
             {"&Substitute Highlighted Word...\bCtrl+Shift+R", 202, {}},
             {"&Find Word to Substitute...\bCtrl+Shift+I", 201, {}},
             {nullptr, 0, {}},
             {"&Replace by Category", 207, {}, true},
             {nullptr, 0, {}},
             {"&Category Type...\bCtrl+Shift+Y", 204, {}},
             {"&Edit Categories...", 205, {}},
             {nullptr, 0, {}},
             {"Show Category &Words", 216, {}, true},
         }},
        {"&Help", 0,
         {
             {"&Read Me", 209, {}},
             {"&Getting Started", 210, {}},
             {"General &Functions", 213, {}},
             {"&Tessarin Theory", 212, {}},
             {"&Ordering", 211, {}},
             {nullptr, 0, {}},
             {"&About", 206, {}},
         }},
    }};

// Delete has no entry: it is the editor's own key.
const AccelTemplate kAccelerators = {
    "FILECOMMANDS",
    {
        {FVIRTKEY | FSHIFT, VK_DELETE, 24320},
        {FVIRTKEY | FCONTROL, VK_INSERT, 24321},
        {FVIRTKEY | FSHIFT, VK_INSERT, 24322},
        {FVIRTKEY | FCONTROL, VK_DELETE, 24324},
        {FVIRTKEY | FALT, VK_BACK, 24325},
        {FVIRTKEY, VK_F3, 24328},
        // The Create commands: Ctrl+Shift with a letter that no usual Linux editor key, input
        // method key (Ctrl+Shift+U, Ctrl+Shift+E) or terminal key takes.
        {FVIRTKEY | FCONTROL | FSHIFT, 'R', 202},
        {FVIRTKEY | FCONTROL | FSHIFT, 'I', 201},
        {FVIRTKEY | FCONTROL | FSHIFT, 'M', 208},
        {FVIRTKEY | FCONTROL | FSHIFT, 'J', 214},
        {FVIRTKEY | FCONTROL | FSHIFT, 'X', 215},
        {FVIRTKEY | FCONTROL | FSHIFT, 'Y', 204},
    }};

}  // namespace

const MenuTemplate& ProgramMainMenu() { return kMainMenu; }

const AccelTemplate& ProgramAccelerators() { return kAccelerators; }
