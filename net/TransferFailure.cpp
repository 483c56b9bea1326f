#include "core/Language.h"
#include "net/Http.h"

namespace zelvar {

std::string TransferFailureText(std::int32_t code) {
  const std::string number = std::to_string(code);
  if (IsHttpStatusCode(code)) return Tr("сервер ответил кодом ", "the server answered with status ") + number;
  switch (code) {
    case kStoppedCode: return Tr("передача остановлена", "the transfer was stopped");
    case kTimedOutCode: return Tr("время ожидания истекло", "the transfer timed out");
    case kBodyTooLargeCode: return Tr("ответ слишком велик", "the answer is too large");
    case -1: return Tr("внутренняя ошибка", "an internal error");
    default: return Tr("ошибка сети ", "network error ") + number;
  }
}

}  // namespace zelvar
