/*
 * Checks the recording prompt that takes the place of message boxes and file dialogs in tests.
 * ScopedPrompt puts it behind prompt() and restores the earlier one when its block ends, and the
 * fake logs each call and answers from its queues. Two nested scopes show that the restored prompt
 * is the enclosing one.
 */
#include <gtest/gtest.h>

#include "Prompt.h"

namespace {

TEST(RecordingPrompt, RecordsCallsAndAnswersFromItsQueues) {
  RecordingPrompt outer;
  Prompt* before = &prompt();
  {
    ScopedPrompt useOuter(&outer);
    EXPECT_EQ(&prompt(), &outer);
    RecordingPrompt fake;
    {
      ScopedPrompt use(&fake);
      fake.questionAnswers << true;
      fake.fileAnswers << "/tmp/a.exp"
                       << "/tmp/dir";
      EXPECT_TRUE(prompt().question(nullptr, "Ombrel", "Use it anyway?"));
      EXPECT_FALSE(prompt().question(nullptr, "Ombrel", "Again?"));  // queue empty: No
      prompt().warning(nullptr, "OmbrelToF", "w");
      prompt().information(nullptr, "Ombrel", "i");
      EXPECT_EQ(prompt().saveFileName(nullptr, "", "/w//Ombrel.exp", ""), "/tmp/a.exp");
      EXPECT_EQ(prompt().directory(nullptr, "Select a working directory", "/w/", "savedir"),
                "/tmp/dir");
      EXPECT_TRUE(prompt().openFileName(nullptr, "", "", "").isEmpty());  // cancel
    }
    EXPECT_EQ(&prompt(), &outer);  // restored
    // Two questions, a warning, an information and three file dialogs make 7; messages() leaves
    // the file dialogs out.
    ASSERT_EQ(fake.calls.size(), 7);
    EXPECT_EQ(fake.messages(), (QStringList{"Use it anyway?", "Again?", "w", "i"}));
    EXPECT_EQ(fake.callsOf(RecordingPrompt::Kind::Warning).value(0).caption, "OmbrelToF");
    const auto dirs = fake.callsOf(RecordingPrompt::Kind::Directory);
    ASSERT_EQ(dirs.size(), 1);
    EXPECT_EQ(dirs[0].dir, "/w/");
    EXPECT_EQ(dirs[0].objectName, "savedir");
    EXPECT_EQ(fake.callsOf(RecordingPrompt::Kind::SaveFile).value(0).dir, "/w//Ombrel.exp");
    // Calls made while the inner prompt was installed do not reach the outer one.
    EXPECT_TRUE(outer.calls.isEmpty());
  }
  EXPECT_EQ(&prompt(), before);
}

}  // namespace
