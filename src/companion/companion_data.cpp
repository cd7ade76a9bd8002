// SPDX-License-Identifier: MIT
// The data file a companion reads, with its refusals and its warning.
#include "companion/companion_data.h"

#include <fstream>

#include "companion/companion_messages.h"
#include "data/data_reader.h"
#include "data/data_warnings.h"
#include "data/refusals.h"
#include "platform/input_file.h"

namespace curvfit {

companion_data read_companion_data(std::string_view data_name, fit_workspace& data) {
    companion_data result{false, {}, {}, 0};
    std::ifstream file;
    std::string reason;
    if (open_input_file(data_name, file, reason) != input_opening::opened) {
        result.refusal = companion_open_refusal_message(data_name, reason);
        return result;
    }
    data_warning warning{};
    const read_outcome read = read_data_file(file, data, result.left_out, warning);
    if (read != read_outcome::complete) {
        result.refusal = companion_refusal_message(read_refusal_message(read, data_name));
        return result;
    }
    result.read = true;
    if (warning.kind != data_warning_kind::none) {
        result.warning = companion_messages::warning(data_warning_message(warning, data_name));
    }
    return result;
}

}  // namespace curvfit
