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

// The help window's browser, nullptr while there is no help window (for tests).
QTextBrowser* HelpBrowser();
