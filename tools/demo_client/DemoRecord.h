// The client record of a generated demo client, as client discovery reads it; for
// benchmarks and tests that scan a demo client without going through discovery.
#pragma once

#include "client/WOTInfo.h"
#include "tools/demo_client/DemoClient.h"

namespace zelvar::demo {

RWOTInfo DemoClientRecord(const RDemoClient& made);

}  // namespace zelvar::demo
