// libFuzzer target for the record-file reader: any bytes must end in a graph or a typed error, and a
// record that reads must write and read back to the same bytes. Built and run by scripts/fuzz.
#include <cstdint>
#include <cstdlib>

#include "engine/formats/nrbf.h"
#include "engine/formats/nrbf_json.h"
#include "engine/formats/save_records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace engine::nrbf;
  const auto graph = ReadNrbf({data, size});
  if (!graph) return 0;
  (void)GraphToJson(graph.value());
  const auto record = SaveRecordFromGraph(graph.value());
  if (!record) return 0;
  const auto bytes = WriteSaveRecord(record.value());
  const auto again = ReadSaveRecord(bytes);
  if (!again || WriteSaveRecord(again.value()) != bytes) std::abort();
  return 0;
}
