// The client record as JSON, its keys the record's field names in their order: the form
// --client-info prints and the scan report's "client" object.
#pragma once

#include <nlohmann/json.hpp>

#include "client/WOTInfo.h"

namespace zelvar {

nlohmann::ordered_json ClientRecordToJson(const RWOTInfo& info);

}  // namespace zelvar
