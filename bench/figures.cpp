// Time, statistics, and the store of every figure the table shows.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>

#include "bench.h"

namespace bench {

// Each figure is keyed by a path-like string, and a part writes only under its own keys; a key
// that is never written reads back as NaN through Fig.
std::map<std::string, double> figures;
std::map<std::string, std::string> notes;
std::map<std::string, std::vector<double>> roundMedians;

double Fig(const std::string& key) {
    auto f = figures.find(key);
    return f == figures.end() ? NAN : f->second;
}

double NowMs() {
    using namespace std::chrono;
    // The steady clock never goes backwards, but its epoch is arbitrary, so only differences
    // between two NowMs values mean anything.
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Linear interpolation between the two nearest ranks of a sorted copy. For {1,2,3,4} at p = 0.5:
// at = 1.5, lo = 1, hi = 2, giving 2 + (3 - 2) * 0.5 = 2.5. At p = 1, hi is clamped to the last
// index.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    const double at = p * static_cast<double>(v.size() - 1);
    const auto lo = static_cast<std::size_t>(std::floor(at));
    const auto hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (at - static_cast<double>(lo));
}

double Median(const std::vector<double>& v) { return Percentile(v, 0.5); }

double Mean(const std::vector<double>& v) {
    return v.empty() ? NAN : std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

// n stamps give n - skip - 1 intervals, the first being stamps[skip+1] - stamps[skip]; 600 stamps
// with skip 40 give 559. With skip + 1 or fewer stamps the result is empty.
std::vector<double> Intervals(const std::vector<double>& stamps, int skip) {
    std::vector<double> out;
    for (std::size_t i = static_cast<std::size_t>(skip) + 1; i < stamps.size(); ++i)
        out.push_back(stamps[i] - stamps[i - 1]);
    return out;
}

}  // namespace bench
