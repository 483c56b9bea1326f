/*
 * Loads a 7-Zip module, checks it, and makes handler objects and strings through the functions it
 * exports. Load looks for the path in a shared map first; a path not found there is opened and
 * goes through Check, which resolves the exports and picks out the ZIP class id before the library
 * enters the map. Release takes a library out of the map again. One mutex covers both.
 * CreateZipObject, AllocString, FreeString and Clear call through pointers that Check sets, so
 * they are for a library that passed it.
 */
#include "cleanup/SevenZipLibrary.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <system_error>

namespace zelvar::sevenzip {

namespace {

// 23.01 is the first release that reports its interface type.
constexpr std::uint32_t kMinimumVersion = (23u << 16) | 1u;

// The high 16 bits are the major number, the low 16 the minor, padded to two digits: 0x00170001
// gives "23.01".
std::string VersionText(std::uint32_t version) {
  char text[16];
  std::snprintf(text, sizeof text, "%u.%02u", version >> 16, version & 0xFFFFu);
  return text;
}

}  // namespace

namespace {

// Held for the whole of Load, so two threads that ask for the same path cannot both load it: the
// second waits and then finds the entry.
std::mutex gLoadedGuard;
// Never destroyed: unloading the library while the process ends could pull code from
// under a thread of its own.
std::map<std::string, std::shared_ptr<const TSevenZipLibrary>>& Loaded() {
  static auto& loaded = *new std::map<std::string, std::shared_ptr<const TSevenZipLibrary>>();
  return loaded;
}

}  // namespace

// The key is the path's text as given. Failures are not kept, so a later call for the same path
// tries again.
TSevenZipLibrary::RLoadResult TSevenZipLibrary::Load(const std::string& path) {
  std::lock_guard lock(gLoadedGuard);
  auto& loaded = Loaded();
  if (auto found = loaded.find(path); found != loaded.end()) return {found->second, {}};

  if (path.empty()) return {nullptr, "the 7-Zip library's location is not known"};
  // The constructor is private, out of reach of make_shared, hence the plain new.
  std::shared_ptr<TSevenZipLibrary> library(new TSevenZipLibrary());
  library->path_ = path;
  std::string error;
  if (!library->module_.Open(path, &error)) return {nullptr, "cannot load the 7-Zip library " + path + ": " + error};
  error = library->Check();
  if (!error.empty()) return {nullptr, "the library " + path + " cannot be used: " + error};
  loaded.emplace(path, library);
  return {library, {}};
}

bool TSevenZipLibrary::Release(const std::string& path) {
  std::lock_guard lock(gLoadedGuard);
  auto& loaded = Loaded();
  const auto found = loaded.find(path);
  if (found == loaded.end()) return true;
  // A count of 1 is the map's own reference. An open reader holds another, so its library stays.
  // The lock keeps Load from handing out a new reference between this test and the erase.
  if (found->second.use_count() > 1) return false;
  loaded.erase(found);
  return true;
}

// Gives an empty string for a usable library, otherwise a clause that Load puts after "cannot be
// used: ".
std::string TSevenZipLibrary::Check() {
  createObject_ = module_.Export<CreateObjectFn>("CreateObject");
  const auto numberOfFormats = module_.Export<GetNumberOfFormatsFn>("GetNumberOfFormats");
  const auto handlerProperty = module_.Export<GetHandlerProperty2Fn>("GetHandlerProperty2");
  if (createObject_ == nullptr || numberOfFormats == nullptr || handlerProperty == nullptr)
    return "it is not a 7-Zip archive library";
    // The library frees our strings with the allocator it uses: on Linux its own, on
    // Windows the system's.
#if defined(_WIN32)
  std::string systemError;
  if (!stringModule_.Open("oleaut32.dll", &systemError)) return "the system's string functions: " + systemError;
  const TDynamicLibrary& strings = stringModule_;
#else
  const TDynamicLibrary& strings = module_;
#endif
  // These must be resolved before the first property is read below, because Clear frees a string
  // value through freeString_.
  allocString_ = strings.Export<SysAllocStringFn>("SysAllocString");
  freeString_ = strings.Export<SysFreeStringFn>("SysFreeString");
  if (allocString_ == nullptr || freeString_ == nullptr) return "it exports no SysAllocString and SysFreeString";

  const auto moduleProp = module_.Export<GetModulePropFn>("GetModuleProp");
  if (moduleProp == nullptr)
    return "it is p7zip or 7-Zip older than 23.01, whose interface layout differs; "
           "7-Zip 23.01 or later is needed";
  PropVariant kind;
  const HResult kindResult = moduleProp(kModuleInterfaceType, &kind);
  // The union is read only once vt says which member is filled; type 0 is the layout without a
  // destructor slot.
  const bool plainLayout = kindResult == kOk && kind.vt == VT_UI4 && kind.ulVal == 0;
  Clear(kind);
  if (!plainLayout) return "its interface layout (with a destructor slot) is not the one this program uses";
  PropVariant version;
  // When the module gives no version, version_ stays 0 and the comparison below refuses it.
  if (moduleProp(kModuleVersion, &version) == kOk && version.vt == VT_UI4) version_ = version.ulVal;
  Clear(version);
  if (version_ < kMinimumVersion) return "its version " + VersionText(version_) + " is older than 23.01";

  std::uint32_t formats = 0;
  if (numberOfFormats(&formats) != kOk) return "it does not list its formats";
  for (std::uint32_t i = 0; i < formats; ++i) {
    PropVariant name;
    // The type and null tests come before the view, which reads up to the string's terminator. The
    // name must match exactly, in lower case.
    const bool isZip = handlerProperty(i, kFormatName, &name) == kOk && name.vt == VT_BSTR && name.bstrVal != nullptr &&
                       std::wstring_view(name.bstrVal) == L"zip";
    Clear(name);
    if (!isZip) continue;
    PropVariant id;
    bool haveId = false;
    if (handlerProperty(i, kFormatClassId, &id) == kOk && id.vt == VT_BSTR && id.bstrVal != nullptr) {
      // This BSTR holds the 16 raw bytes of the class id, not text, so they are copied as they
      // are.
      std::memcpy(&zipClassId_, id.bstrVal, sizeof zipClassId_);
      haveId = true;
    }
    Clear(id);
    return haveId ? std::string() : "it gives no class id for the ZIP format";
  }
  return "it has no ZIP format";
}

HResult TSevenZipLibrary::CreateZipObject(const Guid& interfaceId, void** out) const {
  *out = nullptr;
  return createObject_(&zipClassId_, &interfaceId, out);
}

Bstr TSevenZipLibrary::AllocString(std::wstring_view text) const {
  // A view need not end in a null, but the allocator reads up to one, so the text is copied first.
  // A null inside the text would end the string there.
  const std::wstring terminated(text);
  return allocString_(terminated.c_str());
}

void TSevenZipLibrary::FreeString(Bstr text) const {
  if (text != nullptr) freeString_(text);
}

void TSevenZipLibrary::Clear(PropVariant& value) const {
  if (value.vt == VT_BSTR) FreeString(value.bstrVal);
  // Emptying the value makes a second Clear harmless: the string is not freed twice.
  value = PropVariant();
}

// Codes without a case give the bare hex number, except 0x8800xxxx, whose low half is an errno:
// 0x88000002 gets the system's text for errno 2.
std::string DescribeHResult(HResult code) {
  const auto u = static_cast<std::uint32_t>(code);
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08X", u);
  switch (code) {
    case kOk: return "no error";
    case kNotImplemented: return std::string(hex) + ", not implemented (an unknown method?)";
    case kAbort: return std::string(hex) + ", canceled";
    case kFail: return std::string(hex) + ", failure";
    case kOutOfMemory: return std::string(hex) + ", out of memory";
    case kInvalidArgument: return std::string(hex) + ", invalid argument";
    case kClassNotAvailable: return std::string(hex) + ", format not available";
    default: break;
  }
  if ((u & 0xFFFF0000u) == 0x88000000u)
    return std::string(hex) + ", " + std::generic_category().message(static_cast<int>(u & 0xFFFFu));
  return hex;
}

}  // namespace zelvar::sevenzip
