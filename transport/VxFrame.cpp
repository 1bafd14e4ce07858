#include "transport/VxFrame.h"

#include <algorithm>
#include <cstring>


#include "rtl/Exceptions.h"
#include "rtl/Utf.h"

namespace kr {

namespace {

constexpr std::size_t kKeepCapacity = 1u << 20;  // a buffer emptied after a large frame gives its memory back

// Where one payload lies in the bytes a receive step took out of the buffer.
struct TFramePart {
  std::size_t Offset;
  std::size_t Size;
};

std::u16string BufferReadingError(std::string_view aReason) {
  return u"Error on buffer reading (" + Utf8ToUtf16(aReason) + u")";
}

// Cuts every complete frame at the front of aCache into aParts, as offsets into the buffer's bytes (a step
// starts with nothing consumed). Returns the reason of a framing failure, empty when there was none.
std::string CutFrames(TVxSocketCache& aCache, std::size_t aMaxFrameSize, std::vector<TFramePart>& aParts) {
  std::size_t offset = 0;
  const std::uint8_t* unread = aCache.Unread();
  const std::size_t size = aCache.Size();
  while (size - offset >= vx::kHeaderSize) {
    const std::uint8_t* frame = unread + offset;
    if (frame[0] != vx::kIdent) return "Content does not start with ident char";
    const std::int32_t announced = vx::GetInt32LE(frame + 1);
    if (announced <= 0) return "Invalid message size";
    const auto length = static_cast<std::size_t>(announced);
    if (length > aMaxFrameSize) {
      return "Frame of " + std::to_string(length) + " bytes exceeds the limit of " + std::to_string(aMaxFrameSize) +
             " bytes";
    }
    if (size - offset - vx::kHeaderSize < length) break;  // the rest arrives with a later step
    aParts.push_back({offset + vx::kHeaderSize, length});
    offset += vx::kHeaderSize + length;
  }
  aCache.Consume(offset);
  return {};
}

}  // namespace

std::size_t CheckedFrameSize(std::size_t aPayloadSize) {
  if (aPayloadSize > vx::kMaxPayloadSize) throw Exception("The message size is too large");
  return vx::kHeaderSize + aPayloadSize;
}

std::vector<std::uint8_t> BuildFrame(char16_t aCmd, std::u16string_view aA, bool aInternal) {
  const char16_t head[2] = {aInternal ? vx::kInternalKind : vx::kDataKind, aCmd};
  const std::u16string_view headText(head, 2);
  const std::size_t payload = Utf8Length(headText) + Utf8Length(aA);
  std::vector<std::uint8_t> frame(CheckedFrameSize(payload));
  frame[0] = vx::kIdent;
  vx::PutInt32LE(frame.data() + 1, static_cast<std::int32_t>(payload));
  EncodeUtf8(aA, EncodeUtf8(headText, frame.data() + vx::kHeaderSize));
  return frame;
}

void TVxSocketCache::Clear() {
  FStart = 0;
  FData.clear();
  if (FData.capacity() > kKeepCapacity) FData.shrink_to_fit();
}

std::uint8_t* TVxSocketCache::Reserve(std::size_t aCount) {
  const std::size_t old = FData.size();
  FData.resize(old + aCount);
  return FData.data() + old;
}

void TVxSocketCache::Commit(std::size_t aFilled, std::size_t aReserved) {
  FData.resize(FData.size() - (aReserved - aFilled));
}

std::size_t TVxMemorySource::Read(std::uint8_t* aBuffer, std::size_t aCount) {
  const std::size_t n = std::min(aCount, FSize);
  std::memcpy(aBuffer, FData, n);
  FData += n, FSize -= n;
  return n;
}

std::vector<std::uint8_t> TVxSocketCache::TakeAll() {
  std::vector<std::uint8_t> taken = std::move(FData);
  FData = {};
  FStart = 0;
  return taken;
}

std::vector<std::uint8_t> TVxSocketCache::TakeConsumed() {
  std::vector<std::uint8_t> taken = std::move(FData);
  FData.assign(taken.begin() + static_cast<std::ptrdiff_t>(FStart), taken.end());
  FStart = 0;
  return taken;
}

void ReceiveFrames(TVxSocketCache& aCache, TVxByteSource& aSource, std::size_t aMaxFrameSize,
                   const TVxFailureReport& aOnFailure, const TVxCommandReceiver& aOnInternal,
                   const TVxCommandReceiver& aOnData) {
  std::vector<TFramePart> parts;
  std::vector<std::uint8_t> arrived;  // the cut frames' bytes, out of the buffer's way during dispatch
  {
    std::lock_guard<std::recursive_mutex> lock(aCache.Single);
    const std::size_t pending = aSource.Pending();
    if (pending == 0) return;
    std::uint8_t* tail = aCache.Reserve(pending);
    aCache.Commit(aSource.Read(tail, pending), pending);
    const std::string failure = CutFrames(aCache, aMaxFrameSize, parts);
    // A framing failure drops everything not cut yet; the frames cut before it still go out.
    if (!failure.empty()) {
      arrived = aCache.TakeAll();
    } else if (!parts.empty()) {
      arrived = aCache.TakeConsumed();
    }
    if (!failure.empty() && aOnFailure) aOnFailure(BufferReadingError(failure));
  }
  std::u16string text;
  for (const TFramePart& part : parts) {
    const std::uint8_t* payload = arrived.data() + part.Offset;
    std::size_t size = part.Size;
    if (size >= 3 && payload[0] == 0xEF && payload[1] == 0xBB && payload[2] == 0xBF) payload += 3, size -= 3;
    // Malformed UTF-8 raises while decoding, at its part's turn. Kind and command are one byte each in
    // practice: then the argument is decoded straight into its own text, with no copy after.
    char16_t kind, cmd;
    std::u16string argument;
    if (size >= 2 && payload[0] < 0x80 && payload[1] < 0x80) {
      Utf8ToUtf16(payload + 2, size - 2, argument);
      kind = payload[0], cmd = payload[1];
    } else {
      text.clear();
      Utf8ToUtf16(payload, size, text);
      if (text.size() < 2) {
        if (aOnFailure) aOnFailure(BufferReadingError("Invalid size of message part"));
        continue;
      }
      kind = text[0], cmd = text[1];
      argument.assign(text, 2);
    }
    const TVxCommandReceiver* receiver = kind == vx::kInternalKind ? &aOnInternal
                                         : kind == vx::kDataKind   ? &aOnData
                                                                   : nullptr;
    if (!receiver) {
      if (aOnFailure) aOnFailure(BufferReadingError("Invalid internal command"));
      continue;
    }
    if (*receiver) (*receiver)(cmd, argument);
  }
}

}  // namespace kr
