/*
 * Checks how ShowMessageBox finds its answer: from an installed handler or, with neither handler
 * nor display, from the default button after printing the call to stderr. The handler is shared by
 * the whole process, so each test that installs one clears it again.
 */
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <vector>

namespace kiv {
namespace {

TEST(MessageBox, HandlerSeesTheCallAndAnswers) {
  std::vector<MessageBoxCall> calls;
  SetMessageBoxHandler([&](const MessageBoxCall& call) {
    calls.push_back(call);
    return IDNO;
  });
  EXPECT_EQ(ShowMessageBox("Wirklich beenden?", "*kiv626", MB_YESNO | MB_ICONQUESTION), IDNO);
  // The handler refers to the local calls, so it must be gone before this test returns.
  SetMessageBoxHandler(nullptr);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, "Wirklich beenden?");
  EXPECT_EQ(calls[0].caption, "*kiv626");
  EXPECT_EQ(calls[0].flags, unsigned(MB_YESNO | MB_ICONQUESTION));
}

TEST(MessageBox, HandlerMayReplaceItselfWhileAnswering) {
  int first = 0;
  SetMessageBoxHandler([&](const MessageBoxCall&) {
    ++first;
    // Replaces the handler while it is still running. The current call must still finish and
    // return IDOK, and the new answer counts from the next call on.
    SetMessageBoxHandler([](const MessageBoxCall&) { return IDCANCEL; });
    return IDOK;
  });
  EXPECT_EQ(ShowMessageBox("a", "b", MB_OKCANCEL), IDOK);
  EXPECT_EQ(ShowMessageBox("a", "b", MB_OKCANCEL), IDCANCEL);
  EXPECT_EQ(first, 1);
  SetMessageBoxHandler(nullptr);
}

TEST(MessageBox, DefaultAnswers) {
  struct Case {
    unsigned flags;
    int answer;
  };
  const Case cases[] = {{MB_OK, IDOK},
                        {MB_OKCANCEL | MB_ICONWARNING, IDOK},
                        {MB_YESNO | MB_ICONQUESTION, IDYES},
                        {MB_YESNOCANCEL, IDYES},
                        {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, IDNO},
                        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
                        {MB_ICONERROR, IDOK}};
  for (const Case& c : cases) EXPECT_EQ(DefaultAnswer(c.flags), c.answer) << c.flags;
}

TEST(MessageBox, WithoutHandlerOrDisplayItIsPrintedOnOneLine) {
  SetMessageBoxHandler(nullptr);
  ::testing::internal::CaptureStderr();
  int answer = ShowMessageBox("Zeile 1\r\nZeile 2\nZeile 3", "\xC4nderung", MB_YESNO | MB_ICONQUESTION);
  std::string printed = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(answer, IDYES);
  // The flags 0x24 are MB_YESNO, 4, plus MB_ICONQUESTION, 0x20. Both kinds of line end become a
  // slash, and the Latin-1 byte C4 is printed as UTF-8, C3 84.
  EXPECT_EQ(printed, "\xC3\x84nderung | flags 0x24 | Zeile 1 / Zeile 2 / Zeile 3\n");
}

}  // namespace
}  // namespace kiv
