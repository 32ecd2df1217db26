// The message of a failed engine run: the reason and the engine's own words.
#include <gtest/gtest.h>

#include "RunFailure.h"

namespace {

// Feeds literal engine texts to the functions that build a failure message and compares the
// results character by character. The first test covers the cutting: lastLines and lastBlock pick
// the final lines of a text under a limit. The second fills RunFailure records and compares the
// whole string from runFailureMessage, in which the screen, error and log parts each get a section
// when the record has something for them. The log text travels in the record, so no file is
// created here.
TEST(RunFailure, LastLinesAndLastBlock) {
  // Empty lines do not count towards the limit and trailing blanks are cut, so "b   " comes back
  // as "b".
  EXPECT_EQ(lastLines("a\n\nb   \nc\n\n", 2), QStringList({"b", "c"}));
  EXPECT_EQ(lastLines("one\r\ntwo\r\n", 5), QStringList({"one", "two"}));
  EXPECT_EQ(lastLines("", 3), QStringList());
  const QString log =
      " FILE \n wd/MONITOR.SPE          \n  DOES NOT EXIST\n\n"
      "          FILE MONITOR.SPE            DOES NOT EXIST\n\n"
      "          MONITOR UNAVAILABLE; EXITING\n\n\n";
  // The engine's stop ends in short records of their own: the reason before
  // them stays in view.
  EXPECT_EQ(lastBlock(log, 12), QStringList({" FILE", " wd/MONITOR.SPE", "  DOES NOT EXIST", "",
                                             "          FILE MONITOR.SPE            DOES NOT EXIST",
                                             "", "          MONITOR UNAVAILABLE; EXITING"}));
  // The limit cuts inside the four-line record: inner empty lines count, so five lines reach back
  // to "  IS INCOMPLETE OR EMPTY" and its first line is lost.
  EXPECT_EQ(lastBlock("dump 1\ndump 2\n FILE wd/O.SPE\n  IS INCOMPLETE OR EMPTY\n\n"
                      "  DETECTOR SPECTRUM UNAVAILABLE;\n\n  EXITING\n",
                      5),
            QStringList({"  IS INCOMPLETE OR EMPTY", "", "  DETECTOR SPECTRUM UNAVAILABLE;", "",
                         "  EXITING"}));
  // All seven lines would fit in 12, but a last block of three lines is enough on its own.
  EXPECT_EQ(lastBlock("one\ntwo\nthree\n\nlast\nblock\nof three\n", 12),
            QStringList({"last", "block", "of three"}));
  EXPECT_EQ(lastBlock("a\nb\nc\nd\n", 2), QStringList({"c", "d"}));
  // Empty lines alone give an empty list, not a list of empty strings.
  EXPECT_EQ(lastBlock("\n\n", 4), QStringList());
  const QString wide(500, QLatin1Char('x'));
  // The 500 characters must exceed kMaxLineLength; the cut line then carries three characters more
  // than the limit.
  EXPECT_EQ(lastLines(wide, 1).first().size(), kMaxLineLength + 3);
}

TEST(RunFailure, MessageQuotesTheEngine) {
  RunFailure f;
  f.reason = "its status file PROGRESS.ERD holds -1, not 101";
  // An empty tail drops its whole section, heading included.
  f.errorTail = "";
  f.screenTail = " TOFELE =  0 NSTRATA= 0\n RUN STOPPED\n";
  f.logFile = "wd/run.log";
  f.logText = "header\n\n          MONITOR UNAVAILABLE; EXITING\n";
  EXPECT_EQ(runFailureMessage(f),
            "An error occurred in Tarvex: its status file PROGRESS.ERD holds -1, not 101.\n"
            "\n"
            "Screen output:\n"
            "   TOFELE =  0 NSTRATA= 0\n"
            "   RUN STOPPED\n"
            "\n"
            "End of the log wd/run.log:\n"
            "  header\n"
            "  \n"
            "            MONITOR UNAVAILABLE; EXITING");

  // An earlier run's log is not quoted as this run's.
  RunFailure stale;
  stale.reason = "it ended with exit status 2";
  stale.errorTail = "cannot open stopping coefficient file SCOEF.95A\n";
  stale.logFile = "wd/run.log";
  stale.logStale = true;
  EXPECT_EQ(runFailureMessage(stale),
            "An error occurred in Tarvex: it ended with exit status 2.\n"
            "\n"
            "Error output:\n"
            "  cannot open stopping coefficient file SCOEF.95A\n"
            "\n"
            "The log wd/run.log is not from this run: Tarvex did not write it.");

  RunFailure crash;
  crash.reason = "it ended with exit status 2";
  crash.errorTail = "tarvex: cannot open stopping coefficient file SCOEF.95A\n";
  crash.logFile = "wd/run.log";
  // With neither a log text nor logStale set, the log section says that the file cannot be read.
  EXPECT_EQ(runFailureMessage(crash),
            "An error occurred in Tarvex: it ended with exit status 2.\n"
            "\n"
            "Error output:\n"
            "  tarvex: cannot open stopping coefficient file SCOEF.95A\n"
            "\n"
            "The log wd/run.log cannot be read.");
}

}  // namespace
