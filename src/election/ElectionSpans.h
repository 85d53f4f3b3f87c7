#pragma once
// Spans of time and the edges between them: the arithmetic of the electional
// search. Every edge is the root of a smooth function of time, bracketed on a
// grid of moments chosen so that no event falls between two of them unseen,
// then refined to a fraction of a second.
#include <functional>
#include <vector>

namespace quorvel {

inline constexpr double kSecondJD = 1.0 / 86400.0;
// Edges are refined to this width (days): well inside one second.
inline constexpr double kEdgeTolerance = 0.2 * kSecondJD;

// [start, end) in Julian days (UT).
struct TimeSpan {
    double start = 0.0, end = 0.0;
    double Length() const { return end - start; }
    bool operator==(const TimeSpan&) const = default;
};
using SpanList = std::vector<TimeSpan>;

// Sorted, with overlapping and touching spans joined and empty ones dropped.
SpanList UniteSpans(SpanList spans);
// Both lists sorted and disjoint; the moments in both.
SpanList IntersectSpans(const SpanList& a, const SpanList& b);
// The moments of [from, to) outside the (sorted, disjoint) spans.
SpanList ComplementSpans(const SpanList& spans, double from, double to);

// x - 360 k in [-180, 180).
double Wrap180(double x);
// x - 360 k in [0, 360).
double Wrap360(double x);

// The root of f between a and b, where f(a) = fa and f(b) = fb differ in
// sign (or one is zero), to within `tolerance` days.
double RefineRoot(const std::function<double(double)>& f, double a, double fa, double b, double fb,
                  double tolerance = kEdgeTolerance);

// Moments from `from` to `to` every `step` days, both ends included, with the
// extra moments merged in (those outside are ignored).
std::vector<double> TimeGrid(double from, double to, double step, const std::vector<double>& extra = {});

// The moments at which the angle phi(t) (degrees) passes one of the target
// degrees. Between two grid moments phi must be monotone and move less than
// 180 degrees, so each target is passed at most once per step; with
// forwardOnly phi only ever grows and may move up to 360 degrees per step.
struct AngleCrossing {
    double t = 0.0;
    int target = 0;  // index into the targets
};
std::vector<AngleCrossing> AngleCrossings(const std::function<double(double)>& phi, const std::vector<double>& grid,
                                          const std::vector<double>& targets, bool forwardOnly = false);

// The roots of f, at most one between two grid moments.
std::vector<double> ScalarRoots(const std::function<double(double)>& f, const std::vector<double>& grid);

// [from, to) cut at the sorted moments `edges`; the pieces in which `holds`
// (asked once per piece, at its middle) is true, joined.
SpanList SpansWhere(const std::vector<double>& edges, double from, double to, const std::function<bool(double)>& holds);

}  // namespace quorvel
