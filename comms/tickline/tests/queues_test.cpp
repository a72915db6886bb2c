#include <gtest/gtest.h>

#include <vector>

#include "comms/tickline/queues.h"
#include "comms/tickline/result_codes.h"
#include "platform/sync/sync.h"

using namespace korvane;
using namespace korvane::tickline;

TEST(ReceiveQueue, AFullQueueDropsAndReportsTheLossBehindTheQueuedWords) {
  CQueue queue;
  ASSERT_EQ(queue.Initialize(4), S_OK);
  EXPECT_EQ(queue.Initialize(4), E_ACCESSDENIED);
  for (std::uint16_t w = 1; w <= 4; ++w) EXPECT_EQ(queue.Push(w), S_OK);
  EXPECT_EQ(queue.Push(5), TL_S_TRUNCATED);
  EXPECT_FALSE(queue.RoomEvent().IsSet());
  std::uint16_t word = 0;
  ASSERT_EQ(queue.Pop(word), S_OK);
  EXPECT_EQ(word, 1);
  std::vector<std::uint16_t> rest;
  while (queue.Pop(word) == S_OK) rest.push_back(word);
  EXPECT_EQ(rest, (std::vector<std::uint16_t>{2, 3, 4, rmOverrun}));
  word = 0x7777;
  EXPECT_EQ(queue.Pop(word), TL_S_EMPTY);
  EXPECT_EQ(word, 0x7777);
  EXPECT_FALSE(queue.DataEvent().IsSet());
}

TEST(ReceiveQueue, PushBytesStopsAtTheFirstRefusal) {
  CQueue queue;
  ASSERT_EQ(queue.Initialize(8), S_OK);
  queue.Push(0x41);
  queue.Push(0x42);
  EXPECT_EQ(queue.Room(), 6u);
  const std::uint8_t bytes[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  EXPECT_EQ(queue.PushBytes(bytes, 10), TL_S_TRUNCATED);
  EXPECT_EQ(queue.Count(), 8u);
  EXPECT_EQ(queue.PushBytes(bytes, 0), S_OK);
  CQueue zero;
  EXPECT_EQ(zero.Initialize(0), E_INVALIDARG);
}

TEST(Terminators, ByteSequencesMarksAndTheResetRule) {
  const std::uint8_t crlf[] = {'\r', '\n'};
  struct Case {
    std::vector<std::uint16_t> words;
    int matchedAt;  // index of the word that completes the match, or -1
  } cases[] = {
      {{'\r', '\n'}, 1},
      {{'\r', '\r', '\n'}, -1},  // the second CR resets and is not a new start
      {{'\r', rmEndOfPacket, '\n'}, 2},
      {{'\r', rmParity, '\n'}, 2},
      {{'a', '\r', '\n'}, 2},
  };
  for (const Case& c : cases) {
    const TerminatorDescriptor d[] = {{0, crlf, 2}};
    CTerminators set;
    ASSERT_EQ(set.Initialize(d, 1), 0u);
    int at = -1;
    for (size_t i = 0; i < c.words.size() && at < 0; ++i)
      if (set.Check(c.words[i]) == 0) at = static_cast<int>(i);
    EXPECT_EQ(at, c.matchedAt);
  }
  CTerminators set;
  const TerminatorDescriptor empty[] = {{0, crlf, 0}};
  EXPECT_EQ(set.Initialize(empty, 1), 232u);
  EXPECT_EQ(set.Initialize(empty, 0), 87u);
  const TerminatorDescriptor mixed[] = {{0, crlf, 0}, {0, crlf, 2}, {1, nullptr, 0}};
  ASSERT_EQ(set.Initialize(mixed, 3), 0u);
  EXPECT_EQ(set.Check(rmEndOfPacket), 1);  // indexes count only the kept terminators
}

TEST(Terminators, CommErrorFlagsBecomeMarksInOrder) {
  EXPECT_EQ(MarksOfCommErrors(0x8000), (std::vector<std::uint16_t>{rmModeError}));
  EXPECT_EQ(MarksOfCommErrors(0x0004 | 0x0008), (std::vector<std::uint16_t>{rmParity, rmFraming}));
  EXPECT_EQ(MarksOfCommErrors(0x0001 | 0x0400 | 0x1000 | 0x8000),
            (std::vector<std::uint16_t>{rmRxOverflow, rmIOError, rmOutOfPaper}));
}
