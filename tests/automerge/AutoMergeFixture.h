// The main window in a temporary working folder (so that a default MERGE.TXT lands there),
// with helpers that script the two Auto Merge dialogs through their real controls.
#pragma once

#include <QDir>
#include <QTemporaryDir>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "automerge/AutoMergeDialogs.h"
#include "resources/Ids.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/Fixtures.h"

class AutoMergeTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    ASSERT_TRUE(work_.isValid());
    previousDir_ = QDir::currentPath();
    QDir::setCurrent(work_.path());
  }
  void TearDown() override {
    QDir::setCurrent(previousDir_);
    AppFixture::TearDown();
  }

  // A path inside the working folder.
  std::string WorkPath(const std::string& name) const {
    return work_.filePath(QString::fromStdString(name)).toStdString();
  }

 private:
  QTemporaryDir work_;
  QString previousDir_;
};

inline bool Exists(const std::string& path) { return std::ifstream(path).good(); }

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The word dialog: clicks these items of the word list (a click toggles), then OK.
inline void ChooseWords(std::vector<int> items) {
  testhooks::QueueDialogScript(DLG_AUTOMERGEWORDS, [items](TDialog& d) {
    DialogDriver drv(d);
    for (int i : items) drv.SelectItem(ID_SENTLISTBOX, i);
    drv.Click(IDOK);
  });
}

// A category dialog: points at and adds each category (rows of the list), sets the check
// box, then OK. counts, when given, receives the sentence count shown after each Add.
inline void ChooseCategories(std::vector<int> cats, bool doubleSpace = false,
                             std::shared_ptr<std::vector<std::string>> counts = nullptr) {
  testhooks::QueueDialogScript(DLG_AUTOMERGECATEGORIES, [cats, doubleSpace, counts](TDialog& d) {
    DialogDriver drv(d);
    for (int c : cats) {
      drv.SelectItem(ID_CATLISTBOX, c);
      drv.Click(ID_ADDBTN);
      if (counts) counts->push_back(drv.Text(ID_COUNTTEXT));
    }
    drv.SetCheck(ID_DOUBLESPACEBOX, doubleSpace);
    drv.Click(IDOK);
  });
}

inline void CancelDialog(const char* name) {
  testhooks::QueueDialogScript(name, [](TDialog& d) { DialogDriver(d).Click(IDCANCEL); });
}

// One record of a sentence that fits one line: each word and a space, one more space, the
// line break, and an empty line when double spaced.
inline std::string Record(const std::string& sentence, bool doubleSpace = false) {
  return sentence + "  \r\n" + (doubleSpace ? "\r\n" : "");
}
