// The Auto Merge output reaches its file whole or not at all: an output that cannot be
// written (no folder, a folder in its place, a FIFO, a full disk) is told with the system's
// reason, and nothing is loaded, the caption stays and an old file stays whole. A link is
// written through, also one whose target does not exist yet (after the question).
#include <sys/stat.h>
#include <unistd.h>

#include <QWidget>

#include <fstream>

#include "resources/Ids.h"
#include "tests/automerge/AutoMergeFixture.h"
#include "tests/support/Tmpfs.h"

namespace {

class Output : public AutoMergeTest {
 protected:
  void SetUp() override {
    AutoMergeTest::SetUp();
    cats_.Categories({{"Size", {"huge", "tiny"}}});
    cats_.Use();
    SetText("big dog");
  }
  void Merge(int command = CM_SIMPLEAUTOMERGE) {
    ChooseWords({0});
    ChooseCategories({0});
    Window().Command(command);
  }
  std::string Caption() { return Window().Widget()->windowTitle().toStdString(); }
  CategoryDir cats_;
};

const std::string kMerged = Record("big dog") + Record("huge dog") + Record("tiny dog");

enum class Place { MissingFolder, Folder, Fifo, FullDisk };

struct FailCase {
  const char* name;
  Place place;
  bool untitled;  // the output is MERGE.TXT of an untitled window
  const char* reason;
};

const FailCase kFails[] = {
    {"MissingFolder", Place::MissingFolder, false, "No such file or directory"},
    {"FolderInItsPlace", Place::Folder, false, "Is a directory"},
    {"MergeTxtIsAFolder", Place::Folder, true, "Is a directory"},
    {"Fifo", Place::Fifo, false, "not a regular file"},
    {"FullDisk", Place::FullDisk, false, "No space left on device"},
};

class OutputFails : public Output, public testing::WithParamInterface<FailCase> {};

TEST_P(OutputFails, IsToldAndChangesNothing) {
  const FailCase& c = GetParam();
  std::unique_ptr<Tmpfs> fs;
  std::string name = c.untitled ? "MERGE.TXT" : WorkPath("out.txt");
  switch (c.place) {
    case Place::MissingFolder:
      name = WorkPath("no/such/folder/out.txt");
      break;
    case Place::Folder:
      ASSERT_EQ(::mkdir(name.c_str(), 0755), 0);
      break;
    case Place::Fifo:
      ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0);
      break;  // would block
    case Place::FullDisk:
      fs = std::make_unique<Tmpfs>("size=64k");
      if (!fs->SkipReason().empty()) GTEST_SKIP() << fs->SkipReason();
      name = fs->Path("out.txt");
      std::ofstream(name, std::ios::binary) << "old output\r\n";
      fs->FillBlocks();
      SetText("big dog " + std::string(19, 'x') + " " + std::string(19, 'y'));
      break;
  }
  const std::string caption = c.untitled ? "Tessarin - (Untitled)" : "Tessarin - " + name;
  Window().SetFileName(c.untitled ? "" : name.c_str());
  const std::string text = Text();
  if (c.place == Place::FullDisk) testhooks::QueueMessageBoxAnswer(IDYES);  // replace old output
  Merge();

  ASSERT_FALSE(Boxes().empty());
  const auto& box = Boxes().back();
  EXPECT_EQ(box.text, "Unable to write the merged sentences to \"" + name + "\": " + c.reason);
  EXPECT_EQ(box.caption, "Auto Merge");
  EXPECT_EQ(box.style, MB_OK | MB_ICONEXCLAMATION);
  EXPECT_EQ(box.owner, &Window());
  EXPECT_EQ(Text(), text);
  EXPECT_EQ(Caption(), caption);
  if (c.place == Place::FullDisk) {
    EXPECT_EQ(ReadFile(name), "old output\r\n");
    EXPECT_EQ(QDir(QString::fromStdString(fs->Path(""))).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"fill", "out.txt"}));
  }
}

INSTANTIATE_TEST_SUITE_P(Output, OutputFails, testing::ValuesIn(kFails),
                         [](const auto& p) { return std::string(p.param.name); });

// A link to a file not made yet is an existing name: asked about, then its target is written.
TEST_F(Output, DanglingLinkIsAskedAboutAndItsTargetWritten) {
  const std::string link = WorkPath("link.txt");
  ASSERT_EQ(::symlink("target.txt", link.c_str()), 0);
  Window().SetFileName(link.c_str());
  testhooks::QueueMessageBoxAnswer(IDYES);
  Merge();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "Auto Merge will replace the contents of \"" + link +
                                 "\" with the merged sentences.  Continue?");
  EXPECT_EQ(ReadFile(WorkPath("target.txt")), kMerged);
  struct stat st {};
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(Text(), kMerged);
}

// Complex output over the editor's limit goes to the document opener, and the file is whole.
TEST_F(Output, LargeComplexOutputIsWrittenWhole) {
  std::vector<std::string> first, second;
  for (int i = 0; i < 23; ++i) first.push_back(std::string(30, 'a') + std::to_string(i % 10) + "f");
  for (int i = 0; i < 23; ++i)
    second.push_back(std::string(30, 'b') + std::to_string(i % 10) + "s");
  cats_.Categories({{"First", first}, {"Second", second}});
  SetText("a b");
  Window().SetFileName(WorkPath("big.txt").c_str());
  ChooseWords({0, 1});
  ChooseCategories({0, 1});
  ChooseCategories({0, 1});
  Window().Command(CM_COMPLEXAUTOMERGE);
  EXPECT_TRUE(Boxes().empty());
  const std::string out = ReadFile(WorkPath("big.txt"));
  // (1 + 46) × (1 + 46) records of one line each.
  size_t records = 0;
  for (size_t at = 0; (at = out.find("  \r\n", at)) != std::string::npos; at += 4) ++records;
  EXPECT_EQ(records, 47u * 47u);
  EXPECT_GT(out.size(), 32766u);
  ASSERT_EQ(testhooks::ProgramStarts().size(), 1u);
}

}  // namespace
