// A category directory written by the test itself, byte for byte, with Directory pointing at
// it. The directory is "cats" inside a temporary folder, so that a test can also place files
// beside it (where a name like "../X" would lead).
#pragma once

#include <QDir>
#include <QTemporaryDir>

#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/TestHooks.h"
#include "state/ProgramState.h"

namespace cattest {

// A parameterized case's name: its description with every other character an underscore.
template <typename Info>
std::string CaseName(const Info& info) {
  std::string n;
  for (const char* p = info.param.what; *p != '\0'; ++p)
    n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return n;
}

// A consistent category directory of three categories: FRUIT, TREES and SEA BIRDS.
inline const std::map<std::string, std::string>& ThreeCategoryFiles() {
  static const std::map<std::string, std::string> files = {
      {"CATEGORY.NDX", "FRUIT|TREES|SEA_BIRD|"},
      {"FRUIT.CAT", "FRUIT|apple|pear|plum|"},
      {"TREES.CAT", "TREES|oak|pear|willow|"},
      {"SEA_BIRD.CAT", "SEA BIRDS|gull|tern|puffin|"},
      {"WORD.NDX",
       "apple@FRUIT.CAT|pear@FRUIT.CAT|plum@FRUIT.CAT|oak@TREES.CAT|pear@TREES.CAT|"
       "willow@TREES.CAT|gull@SEA_BIRD.CAT|tern@SEA_BIRD.CAT|puffin@SEA_BIRD.CAT|"},
  };
  return files;
}

// The number of open file descriptors of this process.
inline int OpenFds() {
  int n = 0;
  if (DIR* d = ::opendir("/proc/self/fd")) {
    while (::readdir(d) != nullptr) ++n;
    ::closedir(d);
  }
  return n;
}

class CatDirTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp_.isValid());
    root_ = tmp_.path().toStdString();
    dir_ = root_ + "/cats";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dir_)));
    ASSERT_LT(dir_.size(), sizeof Directory);
    std::strcpy(Directory, dir_.c_str());
    std::memset(CatArray, 0, sizeof CatArray);
  }

  // Writes a file of the category directory (or, with a path like "../X", beside it).
  void Write(const std::string& name, const std::string& bytes) const {
    const std::string path = dir_ + "/" + name;
    QDir().mkpath(QString::fromStdString(path.substr(0, path.rfind('/'))));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  void WriteAll(const std::map<std::string, std::string>& files) const {
    for (const auto& [name, bytes] : files) Write(name, bytes);
  }
  void WriteThreeCategories() const { WriteAll(ThreeCategoryFiles()); }

  // A path of the directory as the messages show it: Directory, "/", the name, every "\" of
  // the program's path shown as "/".
  std::string ShownPath(const std::string& name) const {
    std::string shown = dir_ + "/" + name;
    std::replace(shown.begin(), shown.end(), '\\', '/');
    return shown;
  }

  // The message boxes shown are the loader's boxes with these texts and, as captions, the
  // shown paths of these file names (each box has text and caption members).
  template <class Boxes>
  void ExpectBoxes(const Boxes& boxes) const {
    std::vector<std::string> captions;
    for (const auto& b : boxes) captions.push_back(ShownPath(b.caption));
    EXPECT_EQ(Captions(), captions);
    for (size_t i = 0; i < boxes.size() && i < testhooks::MessageBoxes().size(); ++i)
      EXPECT_EQ(testhooks::MessageBoxes()[i].text, boxes[i].text);
  }

  // The categories offered: CatArray up to its first empty entry.
  static std::vector<std::string> Offered() {
    std::vector<std::string> names;
    for (const auto& entry : CatArray) {
      EXPECT_NE(std::memchr(entry, '\0', sizeof entry), nullptr) << "unterminated CatArray row";
      if (entry[0] == '\0') break;
      names.emplace_back(entry);
    }
    return names;
  }
  static std::vector<std::string> Words(const WordList& words) {
    std::vector<std::string> out;
    for (const auto& slot : words) {
      EXPECT_NE(std::memchr(slot, '\0', sizeof slot), nullptr) << "unterminated word slot";
      if (slot[0] == '\0') break;
      out.emplace_back(slot);
    }
    return out;
  }
  // The captions of the message boxes shown so far, after checking that each is a loader's
  // box: no owner, exclamation icon and OK.
  static std::vector<std::string> Captions() {
    std::vector<std::string> out;
    for (const auto& box : testhooks::MessageBoxes()) {
      EXPECT_EQ(box.owner, nullptr);
      EXPECT_EQ(box.style, 0x30u);
      out.push_back(box.caption);
    }
    return out;
  }

  QTemporaryDir tmp_;
  std::string root_;
  std::string dir_;
};

}  // namespace cattest
