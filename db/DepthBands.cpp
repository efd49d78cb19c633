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

bool DepthDivision::TakesWhole(double s, double e) const
{
    if (!HasSigns())
        return false;
    const bool open = DepthBands::IsOpenForTests(end);
    const bool startInside = startKind == 1 ? s >= start : s > start;
    const bool endBelow = open || (endKind == 1 ? e <= end : e < end);
    return startInside && endBelow;
}

bool DepthDivision::TakesSplit(double s, double e) const
{
    if (!HasSigns())
        return false;
    const bool open = DepthBands::IsOpenForTests(end);
    const bool startInside = startKind == 1 ? s >= start : s > start;
    const bool startBelow = open || (endKind == 1 ? s <= end : s < end);
    const bool endBeyond = !open && (endKind == 1 ? e > end : e >= end);
    const bool endBefore = startKind == 1 ? e < start : e <= start;
    return startInside && startBelow && (endBeyond || endBefore);
}

int DepthBands::IsInclusiveSymbol(const std::string& sign)
{
    std::size_t first = 0, last = sign.size();
    while (first < last && isBlank(sign[first]))
        ++first;
    while (last > first && isBlank(sign[last - 1]))
        --last;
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
    if (std::fabs(end - 9999.0) <= 0.0001)
        return from;
    return from + (endKind == 1 ? "≤" : "＜") + NumberFormat::Fixed(end, 1);
}
