/*
 * Implements the span arithmetic and root finding of the electional search. Spans are lists of
 * half-open [start, end) moments in Julian days. UniteSpans, IntersectSpans and ComplementSpans
 * combine such lists in a single pass. TimeGrid lays out a sorted grid of moments. AngleCrossings
 * and ScalarRoots look for a sign change between neighbouring grid moments and hand each bracket
 * to RefineRoot. SpansWhere then cuts a range at the edges found and keeps the pieces in which a
 * test holds. Every routine except UniteSpans expects its input lists already sorted.
 */
#include "election/ElectionSpans.h"

#include <algorithm>
#include <cmath>

namespace quorvel {

// Sorting first lets the input come in any order. Because the join test is start <= end, touching
// spans are joined as well as overlapping ones. For example [1,3), [2,5) and [5,6) become [1,6).
SpanList UniteSpans(SpanList spans) {
    std::sort(spans.begin(), spans.end(), [](const TimeSpan& a, const TimeSpan& b) { return a.start < b.start; });
    SpanList out;
    for (const TimeSpan& s : spans) {
        // This drops empty and reversed spans, and NaN ends too, since every comparison with NaN
        // is false.
        if (!(s.end > s.start)) continue;
        if (!out.empty() && s.start <= out.back().end) out.back().end = std::max(out.back().end, s.end);
        else out.push_back(s);
    }
    return out;
}

// Two indices walk the lists, and the one whose span ends first moves on. For example a = [0,4),
// [6,8) and b = [2,7) give [2,4), then [6,7).
SpanList IntersectSpans(const SpanList& a, const SpanList& b) {
    SpanList out;
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const double s = std::max(a[i].start, b[j].start), e = std::min(a[i].end, b[j].end);
        if (e > s) out.push_back({s, e});
        if (a[i].end < b[j].end) ++i;
        else ++j;
    }
    return out;
}

// A cursor marks the first moment not yet covered. For example the spans {[2,3)} over 0 to 5 give
// [0,2) and [3,5).
SpanList ComplementSpans(const SpanList& spans, double from, double to) {
    SpanList out;
    double cursor = from;
    for (const TimeSpan& s : spans) {
        // Spans that end before the range begins are skipped; spans that start past its end stop
        // the walk.
        if (s.end <= cursor) continue;
        if (s.start >= to) break;
        if (s.start > cursor) out.push_back({cursor, std::min(s.start, to)});
        cursor = std::max(cursor, s.end);
    }
    if (cursor < to) out.push_back({cursor, to});
    return out;
}

// For example 190 gives fmod(370, 360) = 10, so the result is -170. And -190 gives -10, then 350,
// so the result is 170.
double Wrap180(double x) {
    double r = std::fmod(x + 180.0, 360.0);
    if (r < 0) r += 360.0;
    return r - 180.0;
}

double Wrap360(double x) {
    double r = std::fmod(x, 360.0);
    if (r < 0) r += 360.0;
    // For a tiny negative x, r + 360 can round to exactly 360, so it is mapped to 0 to stay inside
    // [0, 360).
    return r >= 360.0 ? 0.0 : r;
}

double RefineRoot(const std::function<double(double)>& f, double a, double fa, double b, double fb,
                  double tolerance) {
    if (fa == 0.0) return a;
    if (fb == 0.0) return b;
    // Regula falsi with the Illinois weighting: the functions here are nearly
    // straight over a bracket, so a few steps reach the second; bisection
    // takes over whenever the bracket stops shrinking.
    int side = 0;
    for (int i = 0; i < 200 && b - a > tolerance; ++i) {
        const double width = b - a;
        // This is the point where the chord from (a, fa) to (b, fb) crosses zero.
        double c = (a * fb - b * fa) / (fb - fa);
        // The method bisects on every fourth step, and also whenever the chord point falls outside
        // the bracket. This guarantees progress even when one end barely moves.
        if (!(c > a && c < b) || i % 4 == 3) c = 0.5 * (a + b);
        // Close to the root, bracket it from both sides at once.
        const double fc = f(c);
        if (fc == 0.0) return c;
        if ((fc < 0) == (fa < 0)) {
            a = c, fa = fc;
            // This is the Illinois step: when the same end moves twice running, the value kept at
            // the other end is halved, which pulls the next chord point toward it.
            if (side == -1) fb *= 0.5;
            side = -1;
            // This probe is only made once the bracket is under an hour wide. If the sign flips
            // within half a tolerance past c, the root is pinned, and their midpoint is returned.
            const double d = c + 0.5 * tolerance;
            if (d < b && width < 1.0 / 24.0) {
                const double fd = f(d);
                if ((fd < 0) != (fa < 0) || fd == 0.0) return 0.5 * (c + d);
                a = d, fa = fd;
            }
        } else {
            b = c, fb = fc;
            if (side == 1) fa *= 0.5;
            side = 1;
            const double d = c - 0.5 * tolerance;
            if (d > a && width < 1.0 / 24.0) {
                const double fd = f(d);
                if ((fd < 0) == (fa < 0) || fd == 0.0) return 0.5 * (c + d);
                b = d, fb = fd;
            }
        }
    }
    // The loop ends after 200 steps or once the bracket is within tolerance.
    return 0.5 * (a + b);
}

std::vector<double> TimeGrid(double from, double to, double step, const std::vector<double>& extra) {
    std::vector<double> g;
    // A reversed or empty range, or a step that is not positive, yields just the two ends.
    if (!(to > from) || !(step > 0)) return {from, to};
    // The last point is replaced by `to`. For example 0 to 1 in steps of 0.3 gives n = 4 and the
    // points 0, 0.3, 0.6, 0.9, 1.
    const long n = static_cast<long>(std::ceil((to - from) / step));
    g.reserve(static_cast<size_t>(n) + 1 + extra.size());
    for (long k = 0; k < n; ++k) g.push_back(from + k * step);
    g.push_back(to);
    for (double x : extra)
        if (x > from && x < to) g.push_back(x);
    std::sort(g.begin(), g.end());
    // This removes duplicates, so an extra moment that falls on a grid moment leaves no zero-width
    // step.
    g.erase(std::unique(g.begin(), g.end()), g.end());
    return g;
}

std::vector<AngleCrossing> AngleCrossings(const std::function<double(double)>& phi, const std::vector<double>& grid,
                                          const std::vector<double>& targets, bool forwardOnly) {
    std::vector<AngleCrossing> out;
    if (grid.size() < 2) return out;
    double pa = phi(grid[0]);
    for (size_t i = 1; i < grid.size(); ++i) {
        const double a = grid[i - 1], b = grid[i];
        const double pb = phi(b);
        // With forwardOnly the move lies in [0, 360); otherwise it is the shortest signed turn.
        const double move = forwardOnly ? Wrap360(pb - pa) : Wrap180(pb - pa);
        for (size_t k = 0; k < targets.size(); ++k) {
            const double c = targets[k];
            bool crossed;
            double u;
            if (forwardOnly) {
                // u is how far the target lies beyond the start angle. For example pa = 350, pb =
                // 10 and target 0 give move = 20 and u = 10, which counts as a crossing.
                u = Wrap360(c - pa);
                crossed = u > 0 && u <= move;
            } else {
                u = Wrap180(c - pa);
                crossed = move > 0 ? (u > 0 && u <= move) : (move < 0 && u < 0 && u >= move);
            }
            if (!crossed) continue;
            // Measured from the target, phi passes zero once in the step.
            auto g = [&phi, c, forwardOnly, pa, u](double t) {
                if (!forwardOnly) return Wrap180(phi(t) - c);
                // A rounding step back from the start must not read as a turn.
                return Wrap360(phi(t) - pa + 10.0) - 10.0 - u;
            };
            // g starts at -u, below zero, and ends at or above zero, so RefineRoot always gets a
            // true bracket.
            const double ga = -u, gb = forwardOnly ? move - u : Wrap180(pb - c);
            out.push_back({RefineRoot(g, a, ga, b, gb), static_cast<int>(k)});
        }
        pa = pb;
    }
    // Crossings are found step by step and target by target, so they are sorted by time here.
    std::sort(out.begin(), out.end(), [](const AngleCrossing& x, const AngleCrossing& y) { return x.t < y.t; });
    return out;
}

std::vector<double> ScalarRoots(const std::function<double(double)>& f, const std::vector<double>& grid) {
    std::vector<double> out;
    if (grid.size() < 2) return out;
    double fa = f(grid[0]);
    for (size_t i = 1; i < grid.size(); ++i) {
        const double fb = f(grid[i]);
        // A step whose ends share a sign yields nothing, so two roots inside one step are not
        // seen. A value of exactly zero counts as non-negative.
        if ((fa < 0) != (fb < 0)) out.push_back(RefineRoot(f, grid[i - 1], fa, grid[i], fb));
        fa = fb;
    }
    return out;
}

SpanList SpansWhere(const std::vector<double>& edges, double from, double to, const std::function<bool(double)>& holds) {
    SpanList out;
    double start = from;
    auto piece = [&](double s, double e) {
        if (!(e > s)) return;
        // Each piece is tested once, at its middle, so an edge moment itself never decides the
        // result.
        if (holds(0.5 * (s + e))) {
            // Neighbouring pieces that both hold are joined, so an edge where the condition holds
            // on both sides leaves no seam.
            if (!out.empty() && out.back().end == s) out.back().end = e;
            else out.push_back({s, e});
        }
    };
    for (double t : edges) {
        // Edges at or before the current start are skipped, and so are repeated edges.
        if (t <= start) continue;
        if (t >= to) break;
        piece(start, t);
        start = t;
    }
    piece(start, to);
    return out;
}

}  // namespace quorvel
