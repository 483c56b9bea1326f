#include "platform/ThrowSite.h"
#include "platform/TypeNames.h"

#include <dlfcn.h>
#include <elf.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

namespace zelvar {

// Written by the throw hook when it is linked in (platform/posix/throwsite).
std::atomic<std::uintptr_t> gLastThrowAddress{0};

std::uintptr_t LastThrowAddress() { return gLastThrowAddress.load(); }

namespace {

constexpr std::uint64_t kMaxSymbolBytes = 256u << 20;

bool ReadAt(std::ifstream& in, std::uint64_t offset, void* into, std::uint64_t size) {
  in.seekg(static_cast<std::streamoff>(offset));
  return static_cast<bool>(in.read(static_cast<char*>(into), static_cast<std::streamsize>(size)));
}

// The function of an ELF file's full symbol table (.symtab: local functions too, which the
// dynamic table lacks) that holds the address `value`, in the file's own addresses.
std::string ElfFunctionAt(const std::string& file, std::uint64_t value) {
  std::ifstream in(file, std::ios::binary);
  Elf64_Ehdr header{};
  if (!in || !ReadAt(in, 0, &header, sizeof header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
      header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shnum == 0)
    return {};
  std::vector<Elf64_Shdr> sections(header.e_shnum);
  if (!ReadAt(in, header.e_shoff, sections.data(), sections.size() * sizeof(Elf64_Shdr))) return {};
  for (const Elf64_Shdr& table : sections) {
    if (table.sh_type != SHT_SYMTAB || table.sh_link >= sections.size() || table.sh_entsize != sizeof(Elf64_Sym))
      continue;
    const Elf64_Shdr& names = sections[table.sh_link];
    if (table.sh_size > kMaxSymbolBytes || names.sh_size > kMaxSymbolBytes) return {};
    std::vector<Elf64_Sym> symbols(table.sh_size / sizeof(Elf64_Sym));
    std::vector<char> text(names.sh_size + 1, '\0');
    if (!ReadAt(in, table.sh_offset, symbols.data(), symbols.size() * sizeof(Elf64_Sym)) ||
        !ReadAt(in, names.sh_offset, text.data(), names.sh_size))
      return {};
    for (const Elf64_Sym& symbol : symbols)
      if (ELF64_ST_TYPE(symbol.st_info) == STT_FUNC && symbol.st_value <= value &&
          value < symbol.st_value + symbol.st_size && symbol.st_name < names.sh_size)
        return text.data() + symbol.st_name;
  }
  return {};
}

}  // namespace

RCodeSymbol LookupCodeAddress(std::uintptr_t address) {
  RCodeSymbol symbol;
  if (address == 0) return symbol;
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(address), &info) == 0) return symbol;
  if (info.dli_fname != nullptr && *info.dli_fname != '\0') symbol.Module = info.dli_fname;
  symbol.Offset = address - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
  if (info.dli_sname != nullptr) {
    symbol.Procedure = DemangledName(info.dli_sname);
    return symbol;
  }
  // Not exported: the module's full symbol table, where the file still has one. A shared
  // object or position-independent program counts from its load address.
  if (info.dli_fname != nullptr) {
    const std::string name = ElfFunctionAt(info.dli_fname, symbol.Offset);
    const std::string absolute = name.empty() ? ElfFunctionAt(info.dli_fname, address) : name;
    if (!absolute.empty()) symbol.Procedure = DemangledName(absolute.c_str());
  }
  return symbol;
}

}  // namespace zelvar
