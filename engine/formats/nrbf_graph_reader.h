// Reading a file into a graph whose buffers are kept for the next file: the typed save records read
// through this, so loading a record allocates nothing once the buffers have grown to a record's size.
#pragma once

#include <optional>

#include "engine/formats/nrbf.h"

namespace engine::nrbf {

/// The reader's working lists, kept between files together with the graph.
struct ReadScratch {
  struct Frame {  ///< a container whose slots (members or elements) are still being read
    uint32_t object;
    uint32_t next;
  };
  struct Pending {  ///< an id that must exist once the whole file is read
    int32_t id;
    size_t offset;
  };
  IdIndex libraryIndex;
  std::vector<Frame> stack;
  std::vector<Pending> pendingReferences;
  std::vector<Pending> pendingLibraries;

  void Clear();
  [[nodiscard]] size_t HeldBytes() const;
};

/// Reads one object graph into `graph` (emptied first), as ReadNrbf does. The graph's texts view
/// `bytes`, which must outlive the use of the graph.
[[nodiscard]] std::optional<Error> ReadNrbfInto(std::span<const uint8_t> bytes, const ReadOptions& options,
                                                Graph& graph, ReadScratch& scratch);

}  // namespace engine::nrbf
