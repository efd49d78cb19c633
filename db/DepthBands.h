#pragma once
// Depth divisions: how a project's depth bands (u_ShenDuHF) decide which price row takes which
// part of a depth interval, and how a band is shown to the user. Kept apart from the statistics
// engine so that the table editor's coded-value lists can show band texts without linking it.
//
// A band runs from a start depth Q to an end depth Z (metres). Each bound carries a sign text:
// ">=", "<=" or "=" make it inclusive, ">" or "<" exclusive; anything else (an empty text, the
// full-width sign "≥") is no sign, and a band with a bound of no sign takes no depth at all.
// An end within 0.001 of 9999 means the band has no end: it reaches every greater depth (open).

#include <string>

// One depth band as the statistics test intervals against it.
struct DepthDivision
{
    // ShenDuXuHao of the band.
    int number = -1;
    // Start depth Q in metres (ShenDuQiShiZhi).
    double start = 0.0;
    // Sign kind of the start bound: 1 inclusive, 0 exclusive, -1 no sign.
    int startKind = -1;
    // End depth Z in metres (ShenDuZhongZhiZhi); 9999 for an open band.
    double end = 0.0;
    // Sign kind of the end bound.
    int endKind = -1;

    // Both bounds carry a sign; only such a band takes part of an interval.
    bool HasSigns() const { return (startKind == 0 || startKind == 1) && (endKind == 0 || endKind == 1); }
    // The remaining interval [s, e] lies wholly in the band (its start inside, e not past the end).
    bool TakesWhole(double s, double e) const;
    // The interval starts in the band and runs on past its end: the band takes [s, end].
    bool TakesCrossing(double s, double e) const;
    // TakesCrossing, or the interval starts in the band and ends before the band's start (which
    // only an inverted interval does): the band takes [s, end] and the rest goes on.
    bool TakesSplit(double s, double e) const;

private:
    // s lies at or after the start, as the start sign says.
    bool StartsInside(double s) const;
    // x lies before the end, as the end sign says, or the band is open.
    bool BeforeEnd(double x) const;
};

class DepthBands
{
public:
    // The end depth that leaves a band open (m); no depth lies beyond it.
    static constexpr double kOpenEnd = 9999.0;

    // Sign kind of a bound text, trimmed of blanks: -1 when it holds none of '>', '<', '=';
    // 1 when it holds '='; 0 otherwise.
    static int IsInclusiveSymbol(const std::string& sign);

    // The band has no end for the interval tests: |end - 9999| < 0.001.
    static bool IsOpenForTests(double end);

    // The band as the user reads it, from its bounds and sign kinds:
    // 0/">="/9999/"<=" gives "0.0≤D", 2.5/">"/5/"<=" gives "2.5＜D≤5.0". Depths are shown with one
    // decimal. The band is shown open only when its end is within 0.0001 of 9999 (a stricter test
    // than the interval tests use). Empty when either kind is not 0 or 1: the caller shows its own
    // fallback then.
    static std::string BandText(double start, int startKind, double end, int endKind);
};
