/*
 * Decides which part of a depth interval a band takes, and words the band for the user.
 * IsInclusiveSymbol turns a sign text into the kind 1, 0 or -1 that the rest branches on.
 * StartsInside and BeforeEnd read any kind but 1 as exclusive, so the Takes tests also ask
 * HasSigns.
 */
#include "db/DepthBands.h"

#include "platform/NumberFormat.h"

#include <cmath>

namespace
{
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
} // namespace

bool DepthDivision::StartsInside(double s) const
{
    return startKind == 1 ? s >= start : s > start;
}

bool DepthDivision::BeforeEnd(double x) const
{
    return DepthBands::IsOpenForTests(end) || (endKind == 1 ? x <= end : x < end);
}

bool DepthDivision::TakesWhole(double s, double e) const
{
    return HasSigns() && StartsInside(s) && BeforeEnd(e);
}

bool DepthDivision::TakesCrossing(double s, double e) const
{
    // The opposite of BeforeEnd: with an inclusive end of 5.0, e = 5.0 is taken whole and e = 5.1
    // crosses.
    const bool endBeyond = !DepthBands::IsOpenForTests(end) && (endKind == 1 ? e > end : e >= end);
    return HasSigns() && StartsInside(s) && BeforeEnd(s) && endBeyond;
}

bool DepthDivision::TakesSplit(double s, double e) const
{
    const bool endBefore = startKind == 1 ? e < start : e <= start;
    return TakesCrossing(s, e) || (HasSigns() && StartsInside(s) && BeforeEnd(s) && endBefore);
}

int DepthBands::IsInclusiveSymbol(const std::string& sign)
{
    std::size_t first = 0, last = sign.size();
    while (first < last && isBlank(sign[first]))
        ++first;
    while (last > first && isBlank(sign[last - 1]))
        --last;
    // A view into sign, not a copy; a text of blanks only leaves it empty and so gives -1.
    const std::string_view text(sign.data() + first, last - first);
    if (text.find_first_of("<>=") == std::string_view::npos)
        return -1;
    return text.find('=') != std::string_view::npos ? 1 : 0;
}

bool DepthBands::IsOpenForTests(double end)
{
    return std::fabs(end - 9999.0) < 0.001;
}

std::string DepthBands::BandText(double start, int startKind, double end, int endKind)
{
    const bool kindsKnown = (startKind == 0 || startKind == 1) && (endKind == 0 || endKind == 1);
    if (!kindsKnown)
        return {};
    const std::string from = NumberFormat::Fixed(start, 1) + (startKind == 1 ? "≤D" : "＜D");
    // An end of 9999.0005 is open for the tests but is still shown with its end.
    if (std::fabs(end - 9999.0) <= 0.0001)
        return from;
    return from + (endKind == 1 ? "≤" : "＜") + NumberFormat::Fixed(end, 1);
}
