// The main menu and the accelerator table "FILECOMMANDS". A shortcut text follows the
// character with code 8 in an item text.
#include "resources/Ids.h"
#include "resources/Resources.h"

namespace {

// An entry gives its text, its command and its children: a popup has command 0 and a filled child
// list, as Auto Merge does inside Create, and a null text with command 0 divides groups. The
// letter after & differs from the others in the same popup, so a new item needs a free one. The
// shortcut in a text is only shown; the key works through kAccelerators, so both must change
// together. For example, "Ctrl+Shift+M" on Merge matches the 'M' entry that sends CM_MERGE. Show
// Category Words, one of the four entries ending in true, is switched by CMShowCatWords.
const MenuTemplate kMainMenu = {
    MENU_FILECOMMANDS,
    {
        {"&File",
         0,
         {
             {"&New", CM_FILENEW, {}},
             {"&Open...", CM_FILEOPEN, {}},
             {"&Save", CM_FILESAVE, {}},
             {"Save &As...", CM_FILESAVEAS, {}},
             {"Recent &Files", CM_FILERECENT, {}},
             {nullptr, 0, {}},
             {"E&xit", CM_EXIT, {}},
         }},
        {"&Edit",
         0,
         {
             {"&Undo\bAlt+BkSp", CM_EDITUNDO, {}},
             {nullptr, 0, {}},
             {"&Cut\bShift+Del", CM_EDITCUT, {}},
             {"C&opy\bCtrl+Ins", CM_EDITCOPY, {}},
             {"&Paste\bShift+Ins", CM_EDITPASTE, {}},
             {"&Delete\bDel", CM_EDITDELETE, {}},
             {"C&lear All\bCtrl+Del", CM_EDITCLEAR, {}},
             {nullptr, 0, {}},
             {"&Redo", CM_EDITREDO, {}},
             {"Select &All", CM_EDITSELECTALL, {}},
             {nullptr, 0, {}},
             {"&Word Wrap", CM_EDITWORDWRAP, {}, true},
         }},
        {"&Search",
         0,
         {
             {"&Find...", CM_EDITFIND, {}},
             {"&Replace...", CM_EDITREPLACE, {}},
             {"&Next\bF3", CM_EDITFINDNEXT, {}},
         }},
        {"&Create",
         0,
         {
             {"&Merge...\bCtrl+Shift+M", CM_MERGE, {}},
             {"&Auto Merge",
              0,
              {
                  {"&Simple...\bCtrl+Shift+J", CM_SIMPLEAUTOMERGE, {}},
                  {"&Complex...\bCtrl+Shift+X", CM_COMPLEXAUTOMERGE, {}},
              }},
             {nullptr, 0, {}},
             {"&Substitute Highlighted Word...\bCtrl+Shift+R", CM_SUBHIWD, {}},
             {"&Find Word to Substitute...\bCtrl+Shift+I", CM_FINDWDTOSUB, {}},
             {nullptr, 0, {}},
             {"&Replace by Category", CM_REPBYCAT, {}, true},
             {"W&hole Word Matches", CM_WHOLEWORD, {}, true},
             {nullptr, 0, {}},
             {"&Category Type...\bCtrl+Shift+Y", CM_DIRECTORY, {}},
             {"&Edit Categories...", CM_EDITWDS, {}},
             {nullptr, 0, {}},
             {"Show Category &Words", CM_SHOWCATWORDS, {}, true},
         }},
        {"&Help",
         0,
         {
             {"&Read Me", CM_READ_ME, {}},
             {"&Getting Started", CM_GETSTARTED, {}},
             {"General &Functions", CM_GENERAL, {}},
             {"&Tessarin Theory", CM_THEORY, {}},
             {"&Ordering", CM_ORDER, {}},
             {nullptr, 0, {}},
             {"&About", CM_ABOUT, {}},
         }},
    }};

// Delete has no entry: it is the editor's own key.
const AccelTemplate kAccelerators = {
    MENU_FILECOMMANDS,
    {
        {FVIRTKEY | FSHIFT, VK_DELETE, CM_EDITCUT},
        {FVIRTKEY | FCONTROL, VK_INSERT, CM_EDITCOPY},
        {FVIRTKEY | FSHIFT, VK_INSERT, CM_EDITPASTE},
        {FVIRTKEY | FCONTROL, VK_DELETE, CM_EDITCLEAR},
        {FVIRTKEY | FALT, VK_BACK, CM_EDITUNDO},
        {FVIRTKEY, VK_F3, CM_EDITFINDNEXT},
        // The Create commands: Ctrl+Shift with a letter that no usual Linux editor key, input
        // method key (Ctrl+Shift+U, Ctrl+Shift+E) or terminal key takes.
        {FVIRTKEY | FCONTROL | FSHIFT, 'R', CM_SUBHIWD},
        {FVIRTKEY | FCONTROL | FSHIFT, 'I', CM_FINDWDTOSUB},
        {FVIRTKEY | FCONTROL | FSHIFT, 'M', CM_MERGE},
        {FVIRTKEY | FCONTROL | FSHIFT, 'J', CM_SIMPLEAUTOMERGE},
        {FVIRTKEY | FCONTROL | FSHIFT, 'X', CM_COMPLEXAUTOMERGE},
        {FVIRTKEY | FCONTROL | FSHIFT, 'Y', CM_DIRECTORY},
    }};

}  // namespace

// InstallProgramResources stores the address of the result, so this has to return the table itself
// and not a copy, which would be gone after the call. Call it once main has begun: a static
// initialiser in another file could run before the table is built.
const MenuTemplate& ProgramMainMenu() { return kMainMenu; }

// With FVIRTKEY the second value of an entry is a virtual key code, not a character. The codes of
// the letter keys equal the capital letters, so a new entry needs 'R' and not 'r': the small
// letter has the value 0x72, which is the code of VK_F3. Ctrl and Shift are named by their own
// flags, never by the case of the letter.
const AccelTemplate& ProgramAccelerators() { return kAccelerators; }
