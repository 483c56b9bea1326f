#include "core/Texts.h"
#include "net/Http.h"

namespace zelvar {

std::string TransferFailureText(std::int32_t code) {
  const std::string number = std::to_string(code);
  if (IsHttpStatusCode(code)) return TextWith(sServerAnsweredStatus, {number});
  switch (code) {
    case kStoppedCode: return Text(sTransferStopped);
    case kTimedOutCode: return Text(sTransferTimedOut);
    case kBodyTooLargeCode: return Text(sAnswerTooLarge);
    case -1: return Text(sInternalError);
    default: return TextWith(sNetworkError, {number});
  }
}

}  // namespace zelvar
