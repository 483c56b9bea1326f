// The system's own registry through the Win32 API, read-only.
#include "platform/Registry.h"

#include "platform/CaseFold.h"
#include "platform/WindowsPathForm.h"
#include "platform/win32/WideText.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace zelvar {
namespace {

const std::string kClasses = "Software\\Classes\\";

// One place to read: a hive, a key path and the registry view (64-bit, or the 32-bit
// programs' WOW6432Node).
struct RSource {
  HKEY Hive;
  std::string Path;
  REGSAM View;
};

class TKey {
 public:
  explicit TKey(const RSource& source) {
    if (RegOpenKeyExW(source.Hive, Wide(source.Path).c_str(), 0, KEY_READ | source.View, &key_) != ERROR_SUCCESS)
      key_ = nullptr;
  }
  ~TKey() {
    if (key_ != nullptr) RegCloseKey(key_);
  }
  TKey(const TKey&) = delete;
  TKey& operator=(const TKey&) = delete;
  HKEY Get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

// A value's type and bytes; none when absent or larger than a registry value should be.
std::optional<std::pair<DWORD, std::vector<BYTE>>> RawValue(const RSource& source, const std::string& name) {
  const TKey opened(source);
  if (opened.Get() == nullptr) return std::nullopt;
  const std::wstring valueName = Wide(name);
  DWORD type = 0;
  DWORD size = 0;
  for (int attempt = 0; attempt < 4; ++attempt) {
    std::vector<BYTE> data(size);
    const LONG status =
        RegQueryValueExW(opened.Get(), valueName.c_str(), nullptr, &type, data.empty() ? nullptr : data.data(), &size);
    if (status == ERROR_SUCCESS && (!data.empty() || size == 0)) {
      data.resize(size);
      return std::make_pair(type, std::move(data));
    }
    if (status != ERROR_SUCCESS && status != ERROR_MORE_DATA) return std::nullopt;
  }
  return std::nullopt;  // the value kept growing between the calls
}

// %SystemRoot% and the like, as the program that wrote a REG_EXPAND_SZ meant them.
std::wstring Expanded(const std::wstring& text) {
  std::wstring out(text.size() + 1, L'\0');
  for (int attempt = 0; attempt < 4; ++attempt) {
    const DWORD needed = ExpandEnvironmentStringsW(text.c_str(), out.data(), static_cast<DWORD>(out.size()));
    if (needed == 0) return text;
    if (needed <= out.size()) {
      out.resize(needed - 1);
      return out;
    }
    out.assign(needed, L'\0');
  }
  return text;
}

class TSystemRegistry final : public TRegistry {
 public:
  std::optional<std::string> ReadString(RegistryRoot root, const std::string& key,
                                        const std::string& name) const override {
    for (const RSource& source : Sources(root, key)) {
      auto value = RawValue(source, name);
      if (!value) continue;
      if (value->first != REG_SZ && value->first != REG_EXPAND_SZ) return std::nullopt;
      std::wstring text(reinterpret_cast<const wchar_t*>(value->second.data()), value->second.size() / sizeof(wchar_t));
      text = text.substr(0, text.find(L'\0'));
      return Narrow(value->first == REG_EXPAND_SZ ? Expanded(text) : text);
    }
    return std::nullopt;
  }

  std::optional<std::uint32_t> ReadDword(RegistryRoot root, const std::string& key,
                                         const std::string& name) const override {
    for (const RSource& source : Sources(root, key)) {
      auto value = RawValue(source, name);
      if (!value) continue;
      if (value->first != REG_DWORD || value->second.size() != sizeof(std::uint32_t)) return std::nullopt;
      std::uint32_t number = 0;
      std::copy(value->second.begin(), value->second.end(), reinterpret_cast<BYTE*>(&number));
      return number;
    }
    return std::nullopt;
  }

  bool KeyExists(RegistryRoot root, const std::string& key) const override {
    for (const RSource& source : Sources(root, key))
      if (TKey(source).Get() != nullptr) return true;
    return false;
  }

  std::vector<std::string> SubkeyNames(RegistryRoot root, const std::string& key) const override {
    std::vector<std::string> names;
    for (const RSource& source : Sources(root, key)) {
      const TKey opened(source);
      if (opened.Get() == nullptr) continue;
      wchar_t name[256];  // the longest key name the registry allows, with its NUL
      for (DWORD index = 0;; ++index) {
        DWORD length = 256;
        const LONG status = RegEnumKeyExW(opened.Get(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) break;
        if (status != ERROR_SUCCESS) continue;
        std::string text = Narrow(std::wstring_view(name, length));
        if (std::none_of(names.begin(), names.end(), [&](const std::string& n) { return EqualsNoCase(n, text); }))
          names.push_back(std::move(text));
      }
    }
    return names;
  }

  // On Windows a Windows path is the native one: only the separators change.
  std::string ToNativePath(const std::string& windowsPath) const override { return ProgramPathForm(windowsPath); }
  std::string ToWindowsPath(const std::string& nativePath) const override {
    std::string path = ProgramPathForm(nativePath);
    if (!IsWindowsDrivePath(path) && !path.starts_with("//")) return {};
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
  }
  std::string WinePrefix() const override { return {}; }

 private:
  // The class keys are the user's over the machine's, read as two hives, which is also
  // what a registry without a merged view (Wine's) needs. The machine's keys are read in
  // both views: a 32-bit installer writes under WOW6432Node.
  static std::vector<RSource> Sources(RegistryRoot root, const std::string& key) {
    switch (root) {
      case RegistryRoot::CurrentUser: return {{HKEY_CURRENT_USER, key, KEY_WOW64_64KEY}};
      case RegistryRoot::LocalMachine:
        return {{HKEY_LOCAL_MACHINE, key, KEY_WOW64_64KEY}, {HKEY_LOCAL_MACHINE, key, KEY_WOW64_32KEY}};
      case RegistryRoot::ClassesRoot:
        return {{HKEY_CURRENT_USER, kClasses + key, KEY_WOW64_64KEY},
                {HKEY_LOCAL_MACHINE, kClasses + key, KEY_WOW64_64KEY},
                {HKEY_LOCAL_MACHINE, kClasses + key, KEY_WOW64_32KEY}};
    }
    return {};
  }
};

// One instance is shared by all callers: it holds no state, and a function's static is initialized
// once even when several threads arrive together.
PRegistry SystemRegistry() {
  static const PRegistry registry = std::make_shared<const TSystemRegistry>();
  return registry;
}

}  // namespace

std::vector<PRegistry> SearchRegistries() { return {SystemRegistry()}; }
PRegistry RegistryHolding(const std::string&) { return SystemRegistry(); }
// There is no prefix to read on Windows, so callers must be ready for null.
PRegistry PrefixRegistry(const std::string&) { return nullptr; }

}  // namespace zelvar
