// Our own declarations of 7-Zip's library interface: the basic types, the interface ids
// and the vtable layouts of the interfaces that writing and reading a ZIP needs. Only the
// layout of 7-Zip 23.01 and later is declared: IUnknown without a virtual destructor
// (every Windows build, and Linux builds that report interface type 0). Older Linux
// builds (p7zip, 7-Zip 22 and before) put two destructor slots after Release; the loader
// refuses them, because calling them through this layout corrupts memory.
#pragma once

#include <cstdint>

#if defined(_WIN32) && !defined(_WIN64)
#define Z7_CALL __stdcall
#else
#define Z7_CALL
#endif

// The library's objects have its own C++ types, not ours: a function that calls through
// these declarations must be exempt from the sanitizer's dynamic-type check.
#if defined(__GNUC__) || defined(__clang__)
#define Z7_FOREIGN_CALLS __attribute__((no_sanitize("vptr")))
#else
#define Z7_FOREIGN_CALLS
#endif

namespace zelvar::sevenzip {

using HResult = std::int32_t;
using PropId = std::uint32_t;
using VarType = std::uint16_t;
// wchar_t is UTF-32 on Linux, UTF-16 on Windows; a BSTR points at its first character,
// with its length in bytes in the four bytes before it.
using Bstr = wchar_t*;

inline constexpr HResult kOk = 0;
inline constexpr HResult kFalse = 1;
inline constexpr HResult kNotImplemented = static_cast<HResult>(0x80004001u);
inline constexpr HResult kNoInterface = static_cast<HResult>(0x80004002u);
inline constexpr HResult kAbort = static_cast<HResult>(0x80004004u);
inline constexpr HResult kFail = static_cast<HResult>(0x80004005u);
inline constexpr HResult kOutOfMemory = static_cast<HResult>(0x8007000Eu);
inline constexpr HResult kInvalidArgument = static_cast<HResult>(0x80070057u);
inline constexpr HResult kInvalidFunction = static_cast<HResult>(0x80030001u);
inline constexpr HResult kClassNotAvailable = static_cast<HResult>(0x80040111u);

// The library's Linux build reports system errors as 0x8800xxxx with errno in the low bits.
inline constexpr HResult HResultFromErrno(int error) {
  return static_cast<HResult>(0x88000000u | (static_cast<std::uint32_t>(error) & 0xFFFFu));
}

struct Guid {
  std::uint32_t Data1;
  std::uint16_t Data2;
  std::uint16_t Data3;
  std::uint8_t Data4[8];

  friend constexpr bool operator==(const Guid& a, const Guid& b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
    for (int i = 0; i < 8; ++i)
      if (a.Data4[i] != b.Data4[i]) return false;
    return true;
  }
};
static_assert(sizeof(Guid) == 16);

// 7-Zip's interface ids: 23170F69-40C1-278A-0000-00GG00SS0000.
constexpr Guid InterfaceId(std::uint8_t group, std::uint8_t sub) {
  return Guid{0x23170F69u, 0x40C1, 0x278A, {0, 0, 0, group, 0, sub, 0, 0}};
}

inline constexpr Guid IID_IUnknown{0x00000000u, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr Guid IID_IProgress = InterfaceId(0x00, 0x05);
inline constexpr Guid IID_ISequentialInStream = InterfaceId(0x03, 0x01);
inline constexpr Guid IID_ISequentialOutStream = InterfaceId(0x03, 0x02);
inline constexpr Guid IID_IInStream = InterfaceId(0x03, 0x03);
inline constexpr Guid IID_IOutStream = InterfaceId(0x03, 0x04);
inline constexpr Guid IID_ISetProperties = InterfaceId(0x06, 0x03);
inline constexpr Guid IID_IArchiveOpenCallback = InterfaceId(0x06, 0x10);
inline constexpr Guid IID_IArchiveExtractCallback = InterfaceId(0x06, 0x20);
inline constexpr Guid IID_IInArchive = InterfaceId(0x06, 0x60);
inline constexpr Guid IID_IArchiveUpdateCallback = InterfaceId(0x06, 0x80);
inline constexpr Guid IID_IOutArchive = InterfaceId(0x06, 0xA0);

// The Zip handler's class id; the loader also reads it from the library's format table.
inline constexpr Guid CLSID_ZipHandler{0x23170F69u, 0x40C1, 0x278A, {0x10, 0, 0, 0x01, 0x10, 0x01, 0, 0}};

inline constexpr VarType VT_EMPTY = 0;
inline constexpr VarType VT_BSTR = 8;
inline constexpr VarType VT_BOOL = 11;
inline constexpr VarType VT_UI4 = 19;
inline constexpr VarType VT_UI8 = 21;
inline constexpr VarType VT_FILETIME = 64;

inline constexpr std::int16_t kVariantTrue = -1;
inline constexpr std::int16_t kVariantFalse = 0;

struct FileTime {
  std::uint32_t Low;
  std::uint32_t High;
};

// PROPVARIANT's layout: 16 bytes on Linux x86-64. On Windows the pair member gives the
// union the size of the system type's largest members (a count and a pointer), so the
// struct is 24 bytes on 64-bit Windows, as the library expects in arrays.
struct PropVariant {
  VarType vt = VT_EMPTY;
  std::uint16_t Reserved1 = 0;  // the library puts a time's precision here
  std::uint16_t Reserved2 = 0;
  std::uint16_t Reserved3 = 0;
  union {
    std::uint32_t ulVal;
    std::uint64_t uhVal;
    std::int16_t boolVal;
    Bstr bstrVal;
    FileTime filetime;
#if defined(_WIN32)
    struct {
      std::uint32_t Count;
      void* Elements;
    } pair;
#endif
  };
  PropVariant() : uhVal(0) {}
};
#if defined(_WIN64)
static_assert(sizeof(PropVariant) == 24);
#elif defined(__x86_64__) || defined(__aarch64__) || defined(_WIN32)
static_assert(sizeof(PropVariant) == 16);
#endif

// Item property ids asked by the Zip handler.
inline constexpr PropId kpidPath = 3;
inline constexpr PropId kpidIsDir = 6;
inline constexpr PropId kpidSize = 7;
inline constexpr PropId kpidAttrib = 9;
inline constexpr PropId kpidCTime = 10;
inline constexpr PropId kpidATime = 11;
inline constexpr PropId kpidMTime = 12;
inline constexpr PropId kpidIsAnti = 21;
inline constexpr PropId kpidMethod = 22;
inline constexpr PropId kpidComment = 28;
// Asked when reading.
inline constexpr PropId kpidCrc = 19;
inline constexpr PropId kpidPosixAttrib = 53;
inline constexpr PropId kpidErrorFlags = 71;
inline constexpr PropId kpidWarningFlags = 72;

// Format properties of GetHandlerProperty2 and module properties of GetModuleProp.
inline constexpr PropId kFormatName = 0;
inline constexpr PropId kFormatClassId = 1;
inline constexpr PropId kModuleInterfaceType = 0;
inline constexpr PropId kModuleVersion = 1;

// The interfaces. Each begins with IUnknown's three slots and adds its methods in the
// library's order; none has a destructor slot.
struct IUnknown7 {
  virtual HResult Z7_CALL QueryInterface(const Guid& iid, void** out) = 0;
  virtual std::uint32_t Z7_CALL AddRef() = 0;
  virtual std::uint32_t Z7_CALL Release() = 0;
};

struct ISequentialInStream7 : IUnknown7 {
  // May give fewer bytes than asked, at least one unless at the end; processed may be null.
  virtual HResult Z7_CALL Read(void* data, std::uint32_t size, std::uint32_t* processed) = 0;
};

struct IInStream7 : ISequentialInStream7 {
  // origin: 0 from the start, 1 from the current position, 2 from the end.
  virtual HResult Z7_CALL Seek(std::int64_t offset, std::uint32_t origin, std::uint64_t* newPosition) = 0;
};

struct ISequentialOutStream7 : IUnknown7 {
  virtual HResult Z7_CALL Write(const void* data, std::uint32_t size, std::uint32_t* processed) = 0;
};

struct IOutStream7 : ISequentialOutStream7 {
  virtual HResult Z7_CALL Seek(std::int64_t offset, std::uint32_t origin, std::uint64_t* newPosition) = 0;
  virtual HResult Z7_CALL SetSize(std::uint64_t newSize) = 0;
};

struct IProgress7 : IUnknown7 {
  virtual HResult Z7_CALL SetTotal(std::uint64_t total) = 0;
  virtual HResult Z7_CALL SetCompleted(const std::uint64_t* completed) = 0;
};

struct IArchiveUpdateCallback7 : IProgress7 {
  virtual HResult Z7_CALL GetUpdateItemInfo(std::uint32_t index, std::int32_t* newData, std::int32_t* newProps,
                                            std::uint32_t* indexInArchive) = 0;
  virtual HResult Z7_CALL GetProperty(std::uint32_t index, PropId propId, PropVariant* value) = 0;
  virtual HResult Z7_CALL GetStream(std::uint32_t index, ISequentialInStream7** stream) = 0;
  virtual HResult Z7_CALL SetOperationResult(std::int32_t result) = 0;
};

struct IOutArchive7 : IUnknown7 {
  virtual HResult Z7_CALL UpdateItems(ISequentialOutStream7* out, std::uint32_t count,
                                      IArchiveUpdateCallback7* callback) = 0;
  virtual HResult Z7_CALL GetFileTimeType(std::uint32_t* type) = 0;
};

struct ISetProperties7 : IUnknown7 {
  // Every call first resets all settings: pass everything in one call.
  virtual HResult Z7_CALL SetProperties(const wchar_t* const* names, const PropVariant* values,
                                        std::uint32_t count) = 0;
};

// Reading archives.
struct IArchiveOpenCallback7 : IUnknown7 {
  virtual HResult Z7_CALL SetTotal(const std::uint64_t* files, const std::uint64_t* bytes) = 0;
  virtual HResult Z7_CALL SetCompleted(const std::uint64_t* files, const std::uint64_t* bytes) = 0;
};

struct IArchiveExtractCallback7 : IProgress7 {
  virtual HResult Z7_CALL GetStream(std::uint32_t index, ISequentialOutStream7** stream, std::int32_t askMode) = 0;
  virtual HResult Z7_CALL PrepareOperation(std::int32_t askMode) = 0;
  virtual HResult Z7_CALL SetOperationResult(std::int32_t opResult) = 0;
};

struct IInArchive7 : IUnknown7 {
  // Gives kFalse (a success code) for a file of another format: test for kOk.
  virtual HResult Z7_CALL Open(IInStream7* stream, const std::uint64_t* maxCheckStartPosition,
                               IArchiveOpenCallback7* callback) = 0;
  virtual HResult Z7_CALL Close() = 0;
  virtual HResult Z7_CALL GetNumberOfItems(std::uint32_t* count) = 0;
  virtual HResult Z7_CALL GetProperty(std::uint32_t index, PropId propId, PropVariant* value) = 0;
  // Data errors do not fail Extract: they arrive in SetOperationResult.
  virtual HResult Z7_CALL Extract(const std::uint32_t* indices, std::uint32_t count, std::int32_t testMode,
                                  IArchiveExtractCallback7* callback) = 0;
  virtual HResult Z7_CALL GetArchiveProperty(PropId propId, PropVariant* value) = 0;
  virtual HResult Z7_CALL GetNumberOfProperties(std::uint32_t* count) = 0;
  virtual HResult Z7_CALL GetPropertyInfo(std::uint32_t index, Bstr* name, PropId* propId, VarType* type) = 0;
  virtual HResult Z7_CALL GetNumberOfArchiveProperties(std::uint32_t* count) = 0;
  virtual HResult Z7_CALL GetArchivePropertyInfo(std::uint32_t index, Bstr* name, PropId* propId, VarType* type) = 0;
};

// The library's exports.
extern "C" {
using CreateObjectFn = HResult(Z7_CALL*)(const Guid* classId, const Guid* interfaceId, void** out);
using GetNumberOfFormatsFn = HResult(Z7_CALL*)(std::uint32_t* count);
using GetHandlerProperty2Fn = HResult(Z7_CALL*)(std::uint32_t format, PropId propId, PropVariant* value);
using GetModulePropFn = HResult(Z7_CALL*)(PropId propId, PropVariant* value);
using SysAllocStringFn = Bstr(Z7_CALL*)(const wchar_t* text);
using SysFreeStringFn = void(Z7_CALL*)(Bstr text);
}

}  // namespace zelvar::sevenzip
