// Waiting for a program a test runs for real. The wait has a bound far above any normal run,
// so that a program that hangs fails its test with a message instead of stopping the run.
#pragma once

#include <QProcess>
#include <gtest/gtest.h>

// How long a test waits for a program it started before it gives up on it.
constexpr int kProcessBoundSeconds = 60;

// Waits until the program has finished. Fails, with the reason, when it could not be started
// or was still running after the bound; it is killed then, so that it outlives no test.
inline testing::AssertionResult FinishOrKill(QProcess& p) {
  if (p.waitForFinished(kProcessBoundSeconds * 1000)) return testing::AssertionSuccess();
  const std::string program = p.program().toStdString();
  if (p.state() == QProcess::NotRunning)
    return testing::AssertionFailure()
           << program << " did not run: " << p.errorString().toStdString();
  p.kill();
  p.waitForFinished(kProcessBoundSeconds * 1000);
  return testing::AssertionFailure()
         << program << " still ran after " << kProcessBoundSeconds << " s and was killed";
}
