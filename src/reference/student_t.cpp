// SPDX-License-Identifier: MIT
// Student's t quantiles, from Boost.Math.
#include "reference/student_t.h"

#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <limits>

namespace curvfit {
namespace {

namespace policies = boost::math::policies;

// Bad arguments are answered by the checks below, never by an exception; an overflow, which
// the checks leave no room for, gives an infinity. Doubles stay doubles: promoting them to
// long double would make the bits depend on the system's long double.
using quantile_policy =
    policies::policy<policies::domain_error<policies::ignore_error>,
                     policies::pole_error<policies::ignore_error>,
                     policies::overflow_error<policies::ignore_error>,
                     policies::evaluation_error<policies::ignore_error>,
                     policies::promote_float<false>, policies::promote_double<false>>;

}  // namespace

double student_t_quantile(double probability, double degrees_of_freedom) {
    if (!(probability >= 0.0 && probability <= 1.0) || !(degrees_of_freedom > 0.0)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (probability == 0.0) return -std::numeric_limits<double>::infinity();
    if (probability == 1.0) return std::numeric_limits<double>::infinity();
    if (std::isinf(degrees_of_freedom)) {
        const boost::math::normal_distribution<double, quantile_policy> normal;
        return boost::math::quantile(normal, probability);
    }
    const boost::math::students_t_distribution<double, quantile_policy> t(degrees_of_freedom);
    return boost::math::quantile(t, probability);
}

}  // namespace curvfit
