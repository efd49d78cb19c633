/*
 * Turns single values of a source row into what the import stores or decides on: a checked project
 * number, a water depth, kind flags, codes, labels and the pieces of a pit's layer. The functions
 * don't call each other, except that the sample label extends the sample code and the three kind
 * tests share one comparison. They keep no state between calls and report an unusable value
 * through their result.
 */
#include "import/ImportRules.h"

#include "platform/AsciiText.h"
#include "platform/NumberFormat.h"

namespace
{
bool kindIs(const std::string& kind, std::initializer_list<const char*> names)
{
    const std::string_view trimmed = AsciiText::trim(kind, " \t\r\n");
    for (const char* name : names)
        if (AsciiText::equalsNoCase(trimmed, name))
            return true;
    return false;
}
} // namespace

namespace ImportRules
{
std::string SourceProjectNumber(const DbValue& value, int32_t& number)
{
    // Set before any check, so every refusal below leaves -1 without setting it again.
    number = -1;
    double v = 0;
    std::string shown;
    switch (value.type()) {
    case DbValue::Type::Null: return kNoProjectNumber;
    case DbValue::Type::Integer:
        if (value.integer() < 0 || value.integer() > INT32_MAX)
            return "工程序号 " + std::to_string(value.integer()) + " 超出范围";
        number = int32_t(value.integer());
        return {};
    case DbValue::Type::Real:
        v = value.real();
        shown = NumberFormat::Shortest(v);
        break;
    case DbValue::Type::Text:
        if (!NumberFormat::Parse(value.text(), v))
            return "工程序号“" + value.text() + "”不是数值";
        shown = std::string(AsciiText::trim(value.text()));
        break;
    default: return "工程序号不是数值";
    }
    // Written as a negated "in range" so that a NaN, which fails both comparisons, is refused too.
    // It must precede the cast below, which is undefined for a double outside the 32-bit range.
    if (!(v >= 0 && v <= INT32_MAX))
        return "工程序号 " + shown + " 超出范围";
    // 7.5 casts to 7, and 7.0 differs from 7.5, so it is refused; 7.0 passes.
    if (v != double(int32_t(v)))
        return "工程序号 " + shown + " 不是整数";
    number = int32_t(v);
    return {};
}

double WaterDepth(const DbValue& collarElevation, const DbValue& waterElevation)
{
    // Water at 12.30 over a collar at 10.05 gives 2.25; the reverse gives -2.25, which the next
    // line turns into 0.
    const double depth = NumberFormat::RoundDecimal(waterElevation.toDouble() - collarElevation.toDouble(), 2);
    return depth < 0.0001 ? 0.0 : depth;
}

bool IsOldHole(const std::string& kind)
{
    return kindIs(kind, {"已成钻孔", "已完成钻孔"});
}

bool IsInclinedHole(const std::string& kind)
{
    return kindIs(kind, {"斜钻孔"});
}

bool IsRockLayer(const std::string& kind)
{
    return kindIs(kind, {"硬质岩石", "软质岩石"});
}

std::string LayerCode(const DbValue& main, const DbValue& sub, const DbValue& subSub, bool textColumns)
{
    std::string code;
    for (const DbValue* part : {&main, &sub, &subSub}) {
        if (!code.empty())
            code += '-';
        // Numeric parts lose any fraction: 3, 1.0 and null give "3-1-0".
        if (textColumns)
            code += part->isNull() ? std::string("0") : part->toText();
        else
            code += std::to_string(part->type() == DbValue::Type::Integer ? part->integer()
                                                                          : (long long)part->toDouble());
    }
    return code;
}

const std::vector<std::string>& PitKinds()
{
    static const std::vector<std::string> kinds = {"取土井孔",     "取水井孔",     "取土、取水井孔",     "取土试样探井",
                                                   "取水试样探井", "取土、取水试样探井", "探井"};
    return kinds;
}

std::vector<PitSegment> SplitPitLayer(double top, double bottom, double pitDepth)
{
    if (bottom <= pitDepth)
        return {{true, top, bottom}};
    // The bottom is below the pit here. A layer from 1 to 4 in a pit of 3 gives 3 to 4 outside,
    // then 1 to 3 inside.
    if (top < pitDepth)
        return {{false, pitDepth, bottom}, {true, top, pitDepth}};
    return {{false, top, bottom}};
}

std::optional<std::string> SampleKindText(const DbValue& kind, bool edition9)
{
    static const char* const kKinds[] = {"取土不扰动", "取土扰动", "取岩", "取水"};
    const long long value = kind.isNull() ? 0 : (long long)kind.toDouble();
    // Also keeps the index within kKinds.
    if (value < 0 || value > (edition9 ? 1 : 3))
        return std::nullopt;
    return std::string(kKinds[value]);
}

std::string SampleCode(const std::string& hole, const std::string& sample, const std::string& kind)
{
    return hole + "-" + sample + "-" + kind;
}

std::string SampleLabel(const std::string& hole, const std::string& sample, const std::string& kind, double depth)
{
    return SampleCode(hole, sample, kind) + "-" + NumberFormat::Fixed(depth, 2);
}
} // namespace ImportRules
