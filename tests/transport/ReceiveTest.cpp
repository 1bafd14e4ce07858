// The receive step on its own: bytes in, commands and failure reports out.
#include <gtest/gtest.h>

#include <future>

#include "rtl/Exceptions.h"
#include "rtl/Utf.h"
#include "tests/transport/FrameBytes.h"

namespace kr::test {
namespace {

// Feeds reads to one buffer and logs what comes out as readable lines.
class ReceiveStep : public ::testing::Test {
 protected:
  void Feed(const TBytes& aBytes) {
    TVxMemorySource source(aBytes.data(), aBytes.size());
    ReceiveFrames(Cache, source, MaxFrameSize, OnFailure, OnInternal, OnData);
  }

  static std::string Line(const char* aKind, char16_t aCmd, const std::u16string& aA) {
    return std::string(aKind) + " " + Utf16ToUtf8(std::u16string(1, aCmd)) + " " + Utf16ToUtf8(aA);
  }

  TVxSocketCache Cache;
  std::size_t MaxFrameSize = vx::kDefaultMaxFrameSize;
  std::vector<std::string> Log;
  TVxFailureReport OnFailure = [this](const std::u16string& aMsg) { Log.push_back("error " + Utf16ToUtf8(aMsg)); };
  TVxCommandReceiver OnInternal = [this](char16_t aCmd, const std::u16string& aA) { Log.push_back(Line("internal", aCmd, aA)); };
  TVxCommandReceiver OnData = [this](char16_t aCmd, const std::u16string& aA) { Log.push_back(Line("data", aCmd, aA)); };
};

struct TReadCase {
  friend void PrintTo(const TReadCase& aCase, std::ostream* aOut) { *aOut << aCase.Name; }
  const char* Name;
  TBytes Read;
  std::vector<std::string> Expected;
  std::size_t BufferedAfter;
};

class ReceiveOneRead : public ReceiveStep, public ::testing::WithParamInterface<TReadCase> {};

TEST_P(ReceiveOneRead, GivesTheseCommandsAndReports) {
  const auto& c = GetParam();
  MaxFrameSize = 1000;
  Feed(c.Read);
  EXPECT_EQ(Log, c.Expected);
  EXPECT_EQ(Cache.Size(), c.BufferedAfter);
}

TBytes WithoutLastByte(TBytes aBytes) {
  aBytes.pop_back();
  return aBytes;
}

const std::string kIdentError = "error Error on buffer reading (Content does not start with ident char)";
const std::string kSizeError = "error Error on buffer reading (Invalid message size)";

INSTANTIATE_TEST_SUITE_P(
    Cases, ReceiveOneRead,
    ::testing::Values(
        TReadCase{"TwoFramesInOrder", Concat({DataFrame(u'M', u"one"), InternalFrame(u'A', u"ok")}),
                  {"data M one", "internal A ok"}, 0},
        TReadCase{"DataWithEmptyArgument", RawFrame(Bytes({0x10, 0x4D})), {"data M "}, 0},
        TReadCase{"ArgumentKeepsControlCharacters", DataFrame(u'M', u"a\r\nb\x1d\x1f"), {"data M a\r\nb\x1d\x1f"}, 0},
        TReadCase{"UnknownInternalCommandStillReachesReceiver", RawFrame(Bytes({0x05, 0x58})), {"internal X "}, 0},
        TReadCase{"ByteOrderMarkIsSkipped", RawFrame(Bytes({0xEF, 0xBB, 0xBF, 0x10, 0x4D, 0x61})), {"data M a"}, 0},
        TReadCase{"WrongIdent", Bytes({0x03, 0, 0, 0, 0}), {kIdentError}, 0},
        TReadCase{"NegativeLength", Bytes({0x02, 0xFF, 0xFF, 0xFF, 0xFF}), {kSizeError}, 0},
        TReadCase{"ZeroLength", Bytes({0x02, 0, 0, 0, 0, 0x10, 0x4D}), {kSizeError}, 0},
        TReadCase{"OneCharacterPart", RawFrame(Bytes({0x10})),
                  {"error Error on buffer reading (Invalid size of message part)"}, 0},
        TReadCase{"UnknownKind", RawFrame(Bytes({0x11, 0x4D})),
                  {"error Error on buffer reading (Invalid internal command)"}, 0},
        TReadCase{"BadPartDoesNotStopTheNext", Concat({RawFrame(Bytes({0x11, 0x4D})), DataFrame(u'M', u"x")}),
                  {"error Error on buffer reading (Invalid internal command)", "data M x"}, 0},
        TReadCase{"FramingFailureIsReportedBeforeEarlierFramesGoOut",
                  Concat({DataFrame(u'M', u"first"), Bytes({0x07, 1, 2, 3, 4, 5, 6}), DataFrame(u'M', u"lost")}),
                  {kIdentError, "data M first"}, 0},
        TReadCase{"FewerThanFiveBytesAreNotLookedAt", Bytes({0x03, 0, 0, 0}), {}, 4},
        TReadCase{"IncompleteFrameWaits", WithoutLastByte(DataFrame(u'M', u"abc")), {}, 9},
        TReadCase{"FrameAboveTheLimit", Bytes({0x02, 0xE9, 0x03, 0, 0}),
                  {"error Error on buffer reading (Frame of 1001 bytes exceeds the limit of 1000 bytes)"}, 0}),
    [](const auto& aInfo) { return std::string(aInfo.param.Name); });

TEST_F(ReceiveStep, FrameSplitAtAnyByteIsDispatchedOnceWhenComplete) {
  const TBytes stream = Concat({DataFrame(u'M', u"\u00E9t\u00E9"), InternalFrame(u'R', u"no"), DataFrame(u'C', u"")});
  const std::vector<std::string> all = {"data M \xC3\xA9t\xC3\xA9", "internal R no", "data C "};
  for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
    Log.clear();
    Cache.Clear();
    Feed(TBytes(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(cut)));
    const std::size_t afterFirst = Log.size();
    Feed(TBytes(stream.begin() + static_cast<std::ptrdiff_t>(cut), stream.end()));
    EXPECT_EQ(Log, all) << "cut at " << cut;
    // A frame goes out with the read that brings its last byte.
    const std::size_t complete = (cut >= 12 ? 1u : 0u) + (cut >= 21 ? 1u : 0u) + (cut >= 28 ? 1u : 0u);
    EXPECT_EQ(afterFirst, complete) << "cut at " << cut;
    EXPECT_EQ(Cache.Size(), 0u);
  }
}

TEST_F(ReceiveStep, ByteByByteStreamOfManyFrames) {
  TBytes stream;
  std::vector<std::string> expected;
  for (int i = 0; i < 50; ++i) {
    const std::u16string a = Utf8ToUtf16(std::to_string(i * 7919));
    auto frame = DataFrame(u'M', a);
    stream.insert(stream.end(), frame.begin(), frame.end());
    expected.push_back("data M " + std::to_string(i * 7919));
  }
  for (std::uint8_t b : stream) Feed({b});
  EXPECT_EQ(Log, expected);
}

TEST_F(ReceiveStep, BadBytesAfterAFailureStartANewStream) {
  Feed(Bytes({0x09, 0, 0, 0, 0, 0x02}));
  Feed(DataFrame(u'M', u"next"));
  EXPECT_EQ(Log, (std::vector<std::string>{kIdentError, "data M next"}));
}

TEST_F(ReceiveStep, SilentWithoutReportButStillEmptiesTheBuffer) {
  OnFailure = nullptr;
  Feed(Bytes({0x02, 0, 0, 0, 0, 0x02, 0x05}));
  EXPECT_TRUE(Log.empty());
  EXPECT_EQ(Cache.Size(), 0u);
}

TEST_F(ReceiveStep, MalformedUtf8RaisesAtItsTurnAndDropsTheRest) {
  const TBytes stream = Concat({DataFrame(u'M', u"before"), RawFrame(Bytes({0x10, 0x4D, 0xC3, 0x28})),
                                DataFrame(u'M', u"after"), Bytes({0x02, 0x09})});
  EXPECT_THROW(Feed(stream), EEncodingError);
  EXPECT_EQ(Log, (std::vector<std::string>{"data M before"}));
  EXPECT_EQ(Cache.Size(), 2u);  // the next frame's start stays for the next read
  EXPECT_TRUE(Cache.Single.try_lock());
  Cache.Single.unlock();
}

TEST_F(ReceiveStep, HoldsTheLockForFailureReportsButNotForDispatch) {
  auto lockedElsewhere = [this] {
    return std::async(std::launch::async, [this] {
             if (!Cache.Single.try_lock()) return true;
             Cache.Single.unlock();
             return false;
           }).get();
  };
  std::vector<bool> held;
  OnFailure = [&](const std::u16string&) { held.push_back(lockedElsewhere()); };
  OnData = [&](char16_t, const std::u16string&) { held.push_back(lockedElsewhere()); };
  Feed(Concat({DataFrame(u'M', u"x"), Bytes({0x02, 0, 0, 0, 0})}));
  EXPECT_EQ(held, (std::vector<bool>{true, false}));
}

TEST_F(ReceiveStep, ReceiverMayRunANestedStep) {
  bool nested = false;
  OnData = [&](char16_t aCmd, const std::u16string& aA) {
    Log.push_back(Line("data", aCmd, aA));
    if (!nested) {
      nested = true;
      Feed(DataFrame(u'N', u"inner"));
    }
  };
  Feed(Concat({DataFrame(u'M', u"outer1"), DataFrame(u'M', u"outer2")}));
  EXPECT_EQ(Log, (std::vector<std::string>{"data M outer1", "data N inner", "data M outer2"}));
}

}  // namespace
}  // namespace kr::test
