// Reads a .wotmod package through 7-Zip's library without extracting it to the disk:
// its res/ files, whether anything is compressed, and the bytes of its meta.xml.
#pragma once

#include <string>

#include "scanner/ModInventory.h"

namespace zelvar {

class TSevenZipPackageReader final : public IModPackageReader {
 public:
  explicit TSevenZipPackageReader(std::string libraryPath) : library_(std::move(libraryPath)) {}
  RPackageContents Read(const std::string& path) const override;

 private:
  std::string library_;
};

}  // namespace zelvar
