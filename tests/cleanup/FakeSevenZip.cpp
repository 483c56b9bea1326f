// Stand-ins for libraries that must be refused: a shared library without 7-Zip's exports,
// an old module without GetModuleProp (p7zip's interface layout) and a module that
// reports the layout with destructor slots. Nothing here may ever be called through the
// interface declarations.
#include <cstdint>

namespace {
struct Variant {
  std::uint16_t vt;
  std::uint16_t reserved[3];
  std::uint64_t value;
};
}  // namespace

#if FAKE_KIND == 0
extern "C" int ZelvarFakeUnrelated() { return 1; }
#else
extern "C" std::int32_t CreateObject(const void*, const void*, void** out) {
  *out = nullptr;
  return static_cast<std::int32_t>(0x80004005u);
}
extern "C" std::int32_t GetNumberOfFormats(std::uint32_t* count) {
  *count = 0;
  return 0;
}
extern "C" std::int32_t GetHandlerProperty2(std::uint32_t, std::uint32_t, Variant* value) {
  value->vt = 0;
  return 0;
}
extern "C" wchar_t* SysAllocString(const wchar_t*) { return nullptr; }
extern "C" void SysFreeString(wchar_t*) {}
#if FAKE_KIND == 2
extern "C" std::int32_t GetModuleProp(std::uint32_t id, Variant* value) {
  value->vt = 19;
  value->value = id == 0 ? 1 : 0x00160001;  // interface type 1: a destructor in IUnknown
  return 0;
}
#endif
#endif
