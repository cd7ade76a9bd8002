// SPDX-License-Identifier: MIT
// How reading a companion's command line into its options record ended.
#pragma once

namespace curvfit {

enum class options_outcome {
    run,          // the record holds the run asked for
    help,         // --help: the help is all the run says
    version,      // --version: the version line is all the run says
    usage_error,  // the command line is refused; the record's problem says why
};

}  // namespace curvfit
