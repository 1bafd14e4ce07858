// Building frames and cutting them out of a received byte stream, independent of any socket: the client
// component and the broker both use this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "transport/VxFrameFormat.h"

namespace kr {

// One frame: ident, length, and the UTF-8 of kind + aCmd + aA. Throws kr::Exception "The message size is too
// large" when the payload would not fit the length field; nothing is built then.
std::vector<std::uint8_t> BuildFrame(char16_t aCmd, std::u16string_view aA, bool aInternal);

// The frame length for a payload of aPayloadSize bytes; throws as BuildFrame does when it is too large.
std::size_t CheckedFrameSize(std::size_t aPayloadSize);

// The receive buffer of one owner: bytes received and not yet cut into frames. A complete or partial frame
// always starts at its first unread byte. Single guards it during a receive step; it is recursive, as the
// step reports framing failures while holding it and a report handler may run a nested receive step.
class TVxSocketCache {
 public:
  std::recursive_mutex Single;

  std::size_t Size() const { return FData.size() - FStart; }
  const std::uint8_t* Unread() const { return FData.data() + FStart; }
  void Clear();

  // Room for aCount more bytes at the end; Commit says how many of them were filled.
  std::uint8_t* Reserve(std::size_t aCount);
  void Commit(std::size_t aFilled, std::size_t aReserved);
  // Marks aCount bytes at the front as cut.
  void Consume(std::size_t aCount) { FStart += aCount; }
  // Hands over the whole byte store, the cut bytes at its front, and keeps only the uncut rest (less than one
  // frame). Once per receive step: cutting K frames copies nothing K times, and the cut bytes stay valid
  // while a nested step refills the buffer.
  std::vector<std::uint8_t> TakeConsumed();
  // Hands over every byte and leaves the buffer empty.
  std::vector<std::uint8_t> TakeAll();

 private:
  std::vector<std::uint8_t> FData;
  std::size_t FStart = 0;
};

// Where a receive step takes its bytes from.
class TVxByteSource {
 public:
  virtual std::size_t Pending() = 0;
  virtual std::size_t Read(std::uint8_t* aBuffer, std::size_t aCount) = 0;

 protected:
  ~TVxByteSource() = default;
};

// A byte source over memory the caller keeps alive: a received chunk, a test's bytes.
class TVxMemorySource final : public TVxByteSource {
 public:
  TVxMemorySource(const std::uint8_t* aData, std::size_t aSize) : FData(aData), FSize(aSize) {}
  std::size_t Pending() override { return FSize; }
  std::size_t Read(std::uint8_t* aBuffer, std::size_t aCount) override;

 private:
  const std::uint8_t* FData;
  std::size_t FSize;
};

using TVxFailureReport = std::function<void(const std::u16string& aErrorMsg)>;
using TVxCommandReceiver = std::function<void(char16_t aCmd, const std::u16string& aA)>;

// One receive step: reads what aSource has pending into aCache, cuts every complete frame, then hands each
// payload to aOnInternal or aOnData by its kind. Framing failures (wrong ident, length 0 or negative, length
// above aMaxFrameSize) empty the buffer and are reported once, while Single is held; payloads shorter than
// two characters or of an unknown kind are reported and dropped, and the following ones still go out. A
// payload that is not strict UTF-8 raises EEncodingError when its turn comes, which drops the rest of the
// step's payloads. Reports carry the text "Error on buffer reading (...)"; an empty report is skipped.
void ReceiveFrames(TVxSocketCache& aCache, TVxByteSource& aSource, std::size_t aMaxFrameSize,
                   const TVxFailureReport& aOnFailure, const TVxCommandReceiver& aOnInternal,
                   const TVxCommandReceiver& aOnData);

}  // namespace kr
