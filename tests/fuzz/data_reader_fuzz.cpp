// SPDX-License-Identifier: MIT
// Fuzzes the data file reader: whatever the bytes, it stores at most MAX_POINTS points, every
// stored X passes the zero test, and its outcome agrees with what it stored.
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

#include "data/data_reader.h"
#include "fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    std::istringstream stream(std::string(reinterpret_cast<const char*>(bytes), size));
    static curvfit::fit_workspace workspace;
    const curvfit::read_outcome outcome = curvfit::read_data_file(stream, workspace);
    FUZZ_CHECK(workspace.point_count >= 0 && workspace.point_count <= curvfit::MAX_POINTS);
    for (int p = 0; p < workspace.point_count; ++p) {
        FUZZ_CHECK(std::fabs(workspace.data_set.x[p]) > curvfit::PRACTICALLY_ZERO_X);
        FUZZ_CHECK(std::isfinite(workspace.data_set.x[p]));
        FUZZ_CHECK(std::isfinite(workspace.data_set.y[p]));
    }
    switch (outcome) {
        case curvfit::read_outcome::complete:
            FUZZ_CHECK(workspace.point_count > 0);
            break;
        case curvfit::read_outcome::no_points:
            FUZZ_CHECK(workspace.point_count == 0);
            break;
        case curvfit::read_outcome::too_many_points:
            FUZZ_CHECK(workspace.point_count == curvfit::MAX_POINTS);
            break;
        case curvfit::read_outcome::lone_x_value:
            break;
        case curvfit::read_outcome::read_error:
            FUZZ_CHECK(false);  // a string stream never fails to read
    }
    return 0;
}
