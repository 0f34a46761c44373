// The program's own help window: the shipped help documents (HTML) in a text browser, with
// their links, Back and Forward, and their pictures, so that help never depends on another
// program being installed.
#pragma once

#include <string>

class QTextBrowser;

// Shows the HTML document at path in the help window, which is made on first use and raised
// after (one window for the whole program; it closes with the main window and never keeps the
// program running). Returns "" once shown, else why the document cannot be read (nothing is
// shown then).
std::string ShowHelpDocument(const std::string& path);

// The base name of the shipped help document that name asks for: one of the Help menu's five
// documents ("tsreadme", "tsstart", "tsgenerl", "tstheory", "tsorder") followed by ".wri" (their
// old names) or ".html", the letters in any case ("TSREADME.WRI" is "tsreadme"). "" for any other
// name, and for a name with a folder in it: that is a file of the user's.
std::string HelpDocumentBase(const std::string& name);

// The help window's browser, nullptr while there is no help window (for tests).
QTextBrowser* HelpBrowser();
