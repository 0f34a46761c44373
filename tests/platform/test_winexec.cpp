// Starting programs: the command line becomes a program and one argument, old program names
// become the programs that do their work here, and a help document's name its shipped page.
#include <cstdlib>
#include <optional>

#include "platform/Paths.h"
#include "platform/TestHooks.h"
#include "platform/Windows.h"
#include <gtest/gtest.h>

namespace {

class Env {
 public:
  Env(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~Env() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

struct StartCase {
  const char* line;
  const char* program;
  std::vector<std::string> args;  // "@help/" stands for the shipped help folder
};

TEST(WinExec, SplitsAndMapsTheCommandLine) {
  const Env write("TESSARIN_WRITE", nullptr);
  const Env dict("TESSARIN_DICT", nullptr);
  const std::string help = DataDirectory() + "/help/";
  const StartCase cases[] = {
      {"write.exe tsreadme.wri", "xdg-open", {help + "tsreadme.html"}},
      {"WRITE.EXE tsorder.wri", "xdg-open", {help + "tsorder.html"}},
      {"dict.exe", "tessarin-dict", {}},
      // A document that is not shipped is handed on as it is, as one argument.
      {"write.exe my story; rm -rf x.txt", "xdg-open", {"my story; rm -rf x.txt"}},
      {"write.exe /tmp/out/MERGE.TXT", "xdg-open", {"/tmp/out/MERGE.TXT"}},
      {"other-program arg", "other-program", {"arg"}},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.line);
    testhooks::SetTestMode(true);
    EXPECT_EQ(WinExec(c.line, SW_SHOW), 33);
    ASSERT_EQ(testhooks::ProgramStarts().size(), 1u);
    EXPECT_EQ(testhooks::ProgramStarts()[0].program, c.program);
    EXPECT_EQ(testhooks::ProgramStarts()[0].args, c.args);
  }
}

TEST(WinExec, FailureIsReportedOnlyToTheCaller) {
  testhooks::SetProgramStartResult(false);
  EXPECT_EQ(WinExec("write.exe tsreadme.wri", SW_SHOW), 2);
  EXPECT_TRUE(testhooks::MessageBoxes().empty());
  testhooks::SetTestMode(false);
  const Env write("TESSARIN_WRITE", "/nonexistent/word-processor");
  EXPECT_EQ(WinExec("write.exe tsreadme.wri", SW_SHOW), 2);
  EXPECT_EQ(WinExec(nullptr, SW_SHOW), 2);
  testhooks::SetTestMode(true);
}

}  // namespace
