/*
 * Reads a DbValue as a number or as text by branching on type() first, because integer() and
 * real() throw when the variant holds another kind.
 */
#include "db/DbValue.h"

#include "platform/NumberFormat.h"

double DbValue::toDouble() const
{
    switch (type()) {
    case Type::Integer:
        return double(integer());
    case Type::Real:
        return real();
    case Type::Text: {
        double d = 0.0;
        return NumberFormat::Parse(text(), d) ? d : 0.0;
    }
    // A blob gives 0 here too, even when its bytes spell a number.
    default:
        return 0.0;
    }
}

std::string DbValue::toText() const
{
    switch (type()) {
    case Type::Integer:
        return std::to_string(integer());
    case Type::Real:
        return NumberFormat::Shortest(real());
    case Type::Text:
    case Type::Blob:
        return text();
    default:
        return {};
    }
}
