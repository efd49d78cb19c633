/*
 * Holds one fixed table of page layouts and finds a template's entry by a linear search on its id.
 */
#include "reportcomp/TemplateLayout.h"

namespace
{
using T = ReportTemplate;
// Values follow the member order of TemplateLayout. In each entry the page total row directly
// follows the last data row and the grand total row comes next: rows 7 to 29 give 23 data lines,
// with totals in 30 and 31.
constexpr TemplateLayout kLayouts[] = {
    {T::ZK, 3, 7, 29, 30, 31, "C", "I", "I", ""},
    {T::TJ, 3, 7, 29, 30, 31, "C", "I", "I", ""},
    {T::ZK_M, 2, 7, 29, 30, 31, "C", "AD", "AD", "Y3"},
    {T::TJ_M, 2, 7, 29, 30, 31, "C", "AD", "AD", "Y3"},
    {T::ZK_DK, 4, 7, 43, 44, 45, "D", "AA", "AA", "V3"},
    {T::TJ_DK, 4, 7, 43, 44, 45, "D", "AA", "AA", "V3"},
    {T::QY, 6, 7, 42, 43, 44, "D", "AG", "AG", ""},
    {T::QY_M, 5, 7, 42, 43, 44, "D", "AQ", "AQ", ""},
    {T::SHN, 8, 7, 42, 43, 44, "E", "E", "H", "H3"},
    {T::SHN_M, 5, 7, 42, 43, 44, "E", "J", "J", "I3"},
    {T::BG, 3, 7, 29, 30, 31, "D", "J", "J", ""},
    {T::DT, 3, 7, 29, 30, 31, "D", "J", "J", ""},
    {T::JT, 3, 7, 29, 30, 31, "D", "J", "J", ""},
    {T::SHZB, 3, 7, 29, 30, 31, "D", "J", "J", ""},
    {T::BG_M, 9, 7, 29, 30, 31, "D", "AE", "AE", ""},
    {T::DT_M, 9, 7, 29, 30, 31, "D", "AE", "AE", ""},
    {T::JT_M, 9, 7, 29, 30, 31, "D", "AE", "AE", ""},
    {T::SHZB_M, 9, 7, 29, 30, 31, "D", "AE", "AE", ""},
};
}

const TemplateLayout* TemplateLayoutOf(ReportTemplate id)
{
    for (const TemplateLayout& layout : kLayouts)
        if (layout.id == id)
            return &layout;
    // Callers must test for null before using the layout.
    return nullptr;
}
