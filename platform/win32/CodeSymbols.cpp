#include "platform/ThrowSite.h"
#include "platform/TypeNames.h"

#include "platform/win32/WideText.h"

#include <dbghelp.h>
#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace zelvar {

// Written by the throw hook when it is linked in (platform/win32/throwsite).
std::atomic<std::uintptr_t> gLastThrowAddress{0};

std::uintptr_t LastThrowAddress() { return gLastThrowAddress.load(); }

namespace {

// The symbol engine reads the module's own tables (the exports, or a mingw build's
// COFF symbols); nothing is fetched from a symbol server.
std::string FunctionAt(std::uintptr_t address) {
  static std::mutex mutex;  // the symbol engine is single-threaded
  std::lock_guard lock(mutex);
  static const bool ready = [] {
    SymSetOptions(SYMOPT_UNDNAME | SYMOPT_DEFERRED_LOADS | SYMOPT_NO_PROMPTS);
    return SymInitializeW(GetCurrentProcess(), nullptr, TRUE) != FALSE;
  }();
  if (!ready) return {};
  alignas(SYMBOL_INFO) char buffer[sizeof(SYMBOL_INFO) + MAX_SYM_NAME] = {};
  auto* symbol = reinterpret_cast<SYMBOL_INFO*>(buffer);
  symbol->SizeOfStruct = sizeof(SYMBOL_INFO);
  symbol->MaxNameLen = MAX_SYM_NAME;
  DWORD64 displacement = 0;
  if (!SymFromAddr(GetCurrentProcess(), address, &displacement, symbol)) return {};
  return DemangledName(symbol->Name);
}

}  // namespace

RCodeSymbol LookupCodeAddress(std::uintptr_t address) {
  RCodeSymbol symbol;
  if (address == 0) return symbol;
  HMODULE module = nullptr;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          reinterpret_cast<LPCWSTR>(address), &module))
    return symbol;
  wchar_t name[MAX_PATH + 1] = {};
  const DWORD n = GetModuleFileNameW(module, name, MAX_PATH);
  if (n > 0) symbol.Module = NarrowPath(std::wstring_view(name, n));
  symbol.Offset = address - reinterpret_cast<std::uintptr_t>(module);
  if (std::string function = FunctionAt(address); !function.empty()) symbol.Procedure = function;
  return symbol;
}

}  // namespace zelvar
