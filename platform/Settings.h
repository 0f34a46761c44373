// What the program remembers from one run to the next: only its own desktop additions (the
// window's size and place, Word Wrap, Show Category Words, the recent files). The program
// state that commands share always starts as a new run starts it and is never kept here.
//
// The settings live in $XDG_CONFIG_HOME/tessarin/tessarin.conf (QSettings, INI format), read
// afresh at every call. A file that cannot be read or parsed is ignored: the defaults hold and
// one line on standard error says so, once per run; a file that cannot be written is told the
// same way, and the program goes on as if it had been.
#pragma once

#include <string>
#include <vector>

// The settings file's path (it may not exist).
std::string SettingsPath();

int GetSettingInt(const char* key, int defaultValue);
void SetSettingInt(const char* key, int value);
std::vector<std::string> GetSettingList(const char* key);
void SetSettingList(const char* key, const std::vector<std::string>& values);

// The main window's frame: its place and size when not maximized, and whether it is. False
// (nothing set) when nothing valid is remembered.
struct WindowPlace {
  int x = 0, y = 0, width = 0, height = 0;
  bool maximized = false;
};
bool GetWindowPlace(WindowPlace& place);
void SetWindowPlace(const WindowPlace& place);

// Platform use (test mode): the next trouble is told again.
void ForgetSettingsWarnings();
