// What makes one file the one it is, and one version of it: the backup records it as it
// reads a file, the removal compares it with what it finds before it removes the file.
#pragma once

#include <cstdint>

namespace zelvar {

// What a file system says makes an entry itself: device and inode here, volume and file
// id where folders are handles.
struct RNodeIdentity {
  std::uint64_t Volume = 0;
  std::uint64_t Node = 0;
  friend bool operator==(const RNodeIdentity&, const RNodeIdentity&) = default;
};

// One version of one file or link: the same node, of the same size, last written at the
// same moment. A file written again (even with as many bytes) or touched is another one.
struct RFileIdentity {
  RNodeIdentity Node;
  std::uint64_t Size = 0;
  std::int64_t ModifiedNs = 0;  // the last modification, Unix time in nanoseconds
  friend bool operator==(const RFileIdentity&, const RFileIdentity&) = default;
};

}  // namespace zelvar
