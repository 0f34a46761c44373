// Shared fixtures: the application with its main window, and category directories written by
// the test itself.
#pragma once

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/TestApp.h"
#include "platform/Controls.h"
#include "platform/TestHooks.h"
#include "window/TestWindow.h"

// Every table of the program state back to its start-up value (all zero).
void ZeroProgramState();

// The application with its main window made and shown, as after start-up (without entering
// the message loop). The program state starts zero, as in a new run.
class AppFixture : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  TTestWindow& Window() { return *window_; }
  TEdit& Editor() { return *window_->Editor; }
  TTestApp& App() { return *app_; }

  // The editor's text and selection, with "\r\n" line breaks.
  void SetText(const std::string& text);
  std::string Text();
  void Select(int start, int end) { Editor().SetSelection(start, end); }
  std::pair<int, int> Selection();

  // Message boxes shown so far.
  const std::vector<testhooks::MessageBoxCall>& Boxes() { return testhooks::MessageBoxes(); }

 private:
  std::unique_ptr<TTestApp> app_;
  TTestWindow* window_ = nullptr;
};

// A category directory in a temporary folder.
class CategoryDir {
 public:
  CategoryDir();
  // The folder's absolute path.
  std::string Path() const;
  // Writes a file of exactly these bytes.
  void File(const std::string& name, const std::string& bytes) const;
  // Writes a consistent directory: CATEGORY.NDX, one .CAT file per category (its file name
  // derived from the display name) and WORD.NDX.
  void Categories(const std::vector<std::pair<std::string, std::vector<std::string>>>& cats) const;
  // Makes this folder the category directory (Directory).
  void Use() const;

 private:
  QTemporaryDir dir_;
};

// The category file base name of a display name, as the editor derives it.
std::string CategoryBaseName(const std::string& displayName);
