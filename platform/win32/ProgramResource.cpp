/*
 * Finds a raw-data resource by name in the running executable and returns a view straight into the
 * loaded image, so nothing is copied or freed; empty when missing.
 */
#include "platform/ProgramResource.h"

#include "platform/win32/WideText.h"

#include <windows.h>

namespace zelvar {

std::string_view ProgramResource(const char* name) {
  HMODULE self = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(self, Wide(name).c_str(), MAKEINTRESOURCEW(10));  // RT_RCDATA
  if (found == nullptr) return {};
  HGLOBAL loaded = LoadResource(self, found);
  const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (bytes == nullptr) return {};
  return {static_cast<const char*>(bytes), SizeofResource(self, found)};
}

}  // namespace zelvar
