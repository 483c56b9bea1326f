#include "core/Texts.h"
#include "net/Http.h"

namespace zelvar {

std::string TransferFailureText(std::int32_t code, unsigned language) {
  const std::string number = std::to_string(code);
  if (IsHttpStatusCode(code)) return TextWith(sServerAnsweredStatus, language, {number});
  switch (code) {
    case kStoppedCode: return Text(sTransferStopped, language);
    case kTimedOutCode: return Text(sTransferTimedOut, language);
    case kBodyTooLargeCode: return Text(sAnswerTooLarge, language);
    case -1: return Text(sInternalError, language);
    default: return TextWith(sNetworkError, language, {number});
  }
}

}  // namespace zelvar
