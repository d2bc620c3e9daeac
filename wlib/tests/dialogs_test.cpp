/*
 * Tests dialogs against the test seam. SeamTest installs the seam before each test and removes it
 * after, so queued answers stand in for the user and shown windows are recorded.
 */
#include "wfiledialog.h"
#include "wmessagebox.h"
#include "wtestseam.h"

#include <gtest/gtest.h>

class SeamTest : public testing::Test {
  protected:
    void SetUp() override { WTestSeam::Install(); }
    void TearDown() override { WTestSeam::Remove(); }
};

TEST_F(SeamTest, SelectionLongerThanTheFileNameBufferFailsAsAWhole) {
    WFileDialog dialog;
    dialog.SetMultipleSelection(true);
    dialog.SetFileNameBufferLength(17);
    // "/d/", "a.97o" and "bb.97o", each with its terminator, and one more: 18 characters.
    WTestSeam::QueueFileDialog(WAnswer{true, {"/d/a.97o", "/d/bb.97o"}});
    // With "b.97o" the total is 17, which fits the buffer.
    WTestSeam::QueueFileDialog(WAnswer{true, {"/d/a.97o", "/d/b.97o"}});
    // The rejected selection still uses up its queued answer, so the next Prompt takes the second
    // one.
    EXPECT_FALSE(dialog.Prompt());
    ASSERT_TRUE(dialog.Prompt());
    ASSERT_EQ(dialog.GetFileNames().GetCount(), 2);
    EXPECT_EQ(dialog.GetFileNames()[1].str(), "/d/b.97o");
}

TEST_F(SeamTest, PromptsAreAnsweredInOrderAndUnansweredOnesSayNo) {
    WMessageBox box;
    WTestSeam::QueuePrompt(true);
    EXPECT_EQ(box.Prompt(nullptr, "c", "t", WMBYesNo), WMBResultYes);
    EXPECT_EQ(WMessageBox::Message(nullptr, "ok box", "t", WMBOk), WMBResultOk);
    // The one queued answer went to the first prompt, so this prompt gets No. Only this prompt
    // counts as unanswered; the OK box does not.
    EXPECT_EQ(box.Prompt(nullptr, "c2", "t", WMBYesNo | WMBIconInformation), WMBResultNo);
    EXPECT_EQ(WTestSeam::Unanswered(), 1);
    ASSERT_EQ(WTestSeam::Shown().size(), 3u);
    EXPECT_EQ(WTestSeam::Shown()[1].caption, "ok box");
    EXPECT_EQ(WTestSeam::Shown()[2].style, WMBYesNo | WMBIconInformation);
}
