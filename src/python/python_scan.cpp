// SPDX-License-Identifier: MIT
// Every power range searched from Python, ranked as curvfit-scan ranks them.
#include "python/python_scan.h"

#include <cmath>
#include <memory>
#include <vector>

#include "data/refusals.h"
#include "python/python_input.h"
#include "python/python_points.h"
#include "python/python_reference.h"
#include "ranges/range_scan.h"
#include "ranges/scan_table.h"
#include "ranges/scan_wording.h"

namespace curvfit {
namespace py = pybind11;
namespace {

// A figure that exists, or None for one that does not (a refused range has none). An infinite
// score (a leave-one-out RMS where a point decides its own fit) stays an infinity.
py::object figure(double value) {
    // NaN is the mark of a missing figure. Only NaN becomes None, so an infinity passes through as
    // a Python float.
    if (std::isnan(value)) return py::none();
    return py::float_(value);
}

// One range that was not refused is enough for false. An empty list would give true, and run_scan
// then reads results.front(), so results must not be empty there.
bool every_range_refused(const std::vector<range_result>& results) {
    for (const range_result& result : results) {
        if (result.verdict != range_verdict::refused) return false;
    }
    return true;
}

// The threads asked for: a count, or ONE_THREAD_PER_PROCESSOR for None.
long long threads_asked(py::handle threads) {
    if (threads.is_none()) return ONE_THREAD_PER_PROCESSOR;
    const long long count = whole_number(threads, "threads");
    if (count < 1)
        throw py::value_error("threads must be at least 1, or None for one per processor");
    return count;
}

}  // namespace

// Checks rank, powers, threads, file name, points and sigma in that order, all before the search
// starts.
py::list run_scan(py::handle x, py::handle y, py::handle threads, py::handle powers,
                  const std::string& rank, py::handle data_file_name, py::handle sigma,
                  bool absolute_sigma) {
    rank_criterion criterion = DEFAULT_CRITERION;
    if (!read_rank_criterion(rank, criterion)) {
        throw py::value_error("rank must be 'aicc', 'bic', 'loo' or 'search'");
    }
    int lowest = LOWEST_INDEX;
    int highest = HIGHEST_INDEX;
    if (!powers.is_none()) {
        // PySequence_Fast returns a new reference, which pair takes over, or null with a Python
        // error set. It accepts any iterable: range(0, 2) gives lo 0 and hi 1.
        const py::object pair = py::reinterpret_steal<py::object>(
            PySequence_Fast(powers.ptr(), "powers must be (lo, hi) with -2 <= lo <= hi <= 5"));
        if (!pair) throw py::error_already_set();
        if (PySequence_Fast_GET_SIZE(pair.ptr()) != 2) {
            throw py::value_error("powers must be (lo, hi) with -2 <= lo <= hi <= 5");
        }
        // The items are borrowed references, valid while pair is alive.
        const long long lo = whole_number(PySequence_Fast_GET_ITEM(pair.ptr(), 0), "lo of powers");
        const long long hi = whole_number(PySequence_Fast_GET_ITEM(pair.ptr(), 1), "hi of powers");
        // Compared as long long, before the casts to int, so a huge number is refused and not
        // wrapped into the range. (3, 3) passes as a single power.
        if (lo < LOWEST_INDEX || lo > hi || hi > HIGHEST_INDEX) {
            throw py::value_error("powers must be (lo, hi) with -2 <= lo <= hi <= 5");
        }
        lowest = static_cast<int>(lo);
        highest = static_cast<int>(hi);
    }
    const long long threads_wanted = threads_asked(threads);
    const std::string name =
        data_file_name.is_none() ? std::string("data") : file_name_bytes(data_file_name);
    const auto data = std::make_unique<fit_workspace>();
    take_points(x, y, name, *data);
    std::vector<double> sigmas;
    const point_weights weights = take_weights(sigma, absolute_sigma, data->point_count, sigmas);
    // Null when sigma is None even if sigmas holds ones for absolute_sigma, so the records show no
    // sigma, as those of run_least_squares do.
    const double* given_sigma = sigma.is_none() ? nullptr : sigmas.data();

    const std::vector<power_range> ranges = ranges_within(lowest, highest);
    std::vector<range_result> results;
    const int thread_count =
        search_thread_count(threads_wanted, static_cast<int>(ranges.size()), data->point_count);
    {
        // The search works on C++ data alone; the lock is held again when the block ends, before
        // the rows are built.
        const py::gil_scoped_release unlocked;
        scan_ranges(*data, ranges, thread_count, results, weights);
    }
    // A scan with some ranges refused still returns rows for them. Only when all are does it
    // throw, with the message of the first result's search.
    if (every_range_refused(results)) {
        throw refused_error{search_refusal_message(results.front().search, name)};
    }
    const scan_ranking ranking = rank_scan(results, criterion);
    py::list rows;
    // The order holds positions in results, which itself stays unsorted.
    for (const int index : ranking.order) {
        const range_result& result = results[static_cast<std::size_t>(index)];
        const bool refused = result.verdict == range_verdict::refused;
        // The position of each field is what the caller relies on. The cast to py::object gives
        // both branches of the conditional a common type.
        rows.append(py::make_tuple(
            result.range.min_index, result.range.max_index, result.term_count, outcome_text(result),
            refused ? py::object(py::none()) : py::int_(result.iteration_count),
            figure(result.deviation_share), figure(result.rms_difference),
            figure(result.largest_difference), figure(least_squares_rms(result)),
            least_squares_record(result.least_squares, data->data_set.x, data->data_set.y,
                                 given_sigma),
            figure(result.scores.aicc), figure(result.scores.bic),
            figure(result.scores.adjusted_r_squared), figure(result.scores.loo_rms)));
    }
    return rows;
}

}  // namespace curvfit
