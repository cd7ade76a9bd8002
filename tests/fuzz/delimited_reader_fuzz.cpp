// SPDX-License-Identifier: MIT
// Fuzzes the reader of delimited lab files: whatever the bytes, the columns it returns are as
// long as each other, every value is finite, every X passes the zero test, every SIGMA is
// positive, and a refusal has its words.
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

#include "data/column_list.h"
#include "data/data_reader.h"
#include "data/delimited_reader.h"
#include "data/delimited_refusals.h"
#include "fuzz_checks.h"

namespace {

// The columns and delimiter a first byte picks.
constexpr const char* COLUMNS[] = {"1,2", "2,1", "1,2,3", "x,y", "y,x,s", "1,y,3", "3,4"};
constexpr curvfit::field_delimiter DELIMITERS[] = {
    curvfit::field_delimiter::detected, curvfit::field_delimiter::comma,
    curvfit::field_delimiter::semicolon, curvfit::field_delimiter::tab,
    curvfit::field_delimiter::blanks};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t columns_count = sizeof COLUMNS / sizeof COLUMNS[0];
    const std::size_t delimiter_count = sizeof DELIMITERS / sizeof DELIMITERS[0];
    curvfit::column_list columns_chosen{};
    FUZZ_CHECK(
        curvfit::parse_column_list(COLUMNS[bytes[0] % columns_count], columns_chosen).empty());
    const curvfit::field_delimiter delimiter =
        DELIMITERS[(bytes[0] / columns_count) % delimiter_count];
    std::istringstream stream(std::string(reinterpret_cast<const char*>(bytes) + 1, size - 1));
    curvfit::delimited_data data;
    const curvfit::delimited_refusal refusal =
        curvfit::read_delimited(stream, columns_chosen, delimiter, data);
    if (refusal.problem != curvfit::delimited_problem::none) {
        FUZZ_CHECK(refusal.problem != curvfit::delimited_problem::read_error);
        FUZZ_CHECK(!curvfit::delimited_refusal_message(refusal, "lab.csv").empty());
        return 0;
    }
    FUZZ_CHECK(!data.x.empty() && data.x.size() == data.y.size());
    FUZZ_CHECK(data.sigma.size() == (columns_chosen.has_sigma ? data.x.size() : 0));
    for (std::size_t i = 0; i < data.x.size(); ++i) {
        FUZZ_CHECK(std::fabs(data.x[i]) > curvfit::PRACTICALLY_ZERO_X);
        FUZZ_CHECK(std::isfinite(data.x[i]) && std::isfinite(data.y[i]));
        if (columns_chosen.has_sigma)
            FUZZ_CHECK(data.sigma[i] > 0.0 && std::isfinite(data.sigma[i]));
    }
    return 0;
}
