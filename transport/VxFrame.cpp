#include "transport/VxFrame.h"

#include <cstring>

#include "rtl/Exceptions.h"
#include "rtl/Utf.h"

namespace kr {

namespace {

constexpr std::size_t kKeepCapacity = 1u << 20;  // a buffer emptied after a large frame gives its memory back

struct TFramePart {
  std::u16string Text;  // kind, command and argument; the argument alone once dispatched
  bool Malformed = false;
  std::string Error;
};

std::u16string BufferReadingError(std::string_view aReason) {
  return u"Error on buffer reading (" + Utf8ToUtf16(aReason) + u")";
}

TFramePart DecodePart(const std::uint8_t* aPayload, std::size_t aSize) {
  TFramePart part;
  if (aSize >= 3 && aPayload[0] == 0xEF && aPayload[1] == 0xBB && aPayload[2] == 0xBF) {
    aPayload += 3, aSize -= 3;  // a byte-order mark is not part of the text
  }
  try {
    Utf8ToUtf16(aPayload, aSize, part.Text);
  } catch (const EEncodingError& e) {
    // Raised only when this part's turn comes, so that the parts before it still go out.
    part.Malformed = true;
    part.Error = e.Message();
    part.Text.clear();
  }
  return part;
}

// Cuts every complete frame at the front of aCache into aParts. Returns the reason of a framing failure,
// empty when there was none. A failure empties the buffer.
std::string CutFrames(TVxSocketCache& aCache, std::size_t aMaxFrameSize, std::vector<TFramePart>& aParts) {
  while (aCache.Size() >= vx::kHeaderSize) {
    const std::uint8_t* frame = aCache.Unread();
    if (frame[0] != vx::kIdent) {
      aCache.Clear();
      return "Content does not start with ident char";
    }
    const std::int32_t announced = vx::GetInt32LE(frame + 1);
    if (announced <= 0) {
      aCache.Clear();
      return "Invalid message size";
    }
    const auto size = static_cast<std::size_t>(announced);
    if (size > aMaxFrameSize) {
      aCache.Clear();
      return "Frame of " + std::to_string(size) + " bytes exceeds the limit of " + std::to_string(aMaxFrameSize) +
             " bytes";
    }
    if (aCache.Size() - vx::kHeaderSize < size) break;  // the rest arrives with a later step
    aParts.push_back(DecodePart(frame + vx::kHeaderSize, size));
    aCache.Consume(vx::kHeaderSize + size);
  }
  aCache.Compact();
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

void TVxSocketCache::Compact() {
  if (FStart == 0) return;
  if (FStart == FData.size()) {
    Clear();
    return;
  }
  std::memmove(FData.data(), FData.data() + FStart, FData.size() - FStart);
  FData.resize(FData.size() - FStart);
  FStart = 0;
}

void ReceiveFrames(TVxSocketCache& aCache, TVxByteSource& aSource, std::size_t aMaxFrameSize,
                   const TVxFailureReport& aOnFailure, const TVxCommandReceiver& aOnInternal,
                   const TVxCommandReceiver& aOnData) {
  std::vector<TFramePart> parts;
  {
    std::lock_guard<std::recursive_mutex> lock(aCache.Single);
    const std::size_t pending = aSource.Pending();
    if (pending == 0) return;
    std::uint8_t* tail = aCache.Reserve(pending);
    aCache.Commit(aSource.Read(tail, pending), pending);
    const std::string failure = CutFrames(aCache, aMaxFrameSize, parts);
    if (!failure.empty() && aOnFailure) aOnFailure(BufferReadingError(failure));
  }
  for (TFramePart& part : parts) {
    if (part.Malformed) throw EEncodingError(part.Error);
    if (part.Text.size() < 2) {
      if (aOnFailure) aOnFailure(BufferReadingError("Invalid size of message part"));
      continue;
    }
    const char16_t kind = part.Text[0];
    const char16_t cmd = part.Text[1];
    const TVxCommandReceiver* receiver = kind == vx::kInternalKind ? &aOnInternal
                                         : kind == vx::kDataKind   ? &aOnData
                                                                   : nullptr;
    if (!receiver) {
      if (aOnFailure) aOnFailure(BufferReadingError("Invalid internal command"));
      continue;
    }
    part.Text.erase(0, 2);
    if (*receiver) (*receiver)(cmd, part.Text);
  }
}

}  // namespace kr
