// The component as the program reaches it: loaded by ProgID through the dispatch layer, its
// properties put by DISPID, its methods' results as 16-bit numbers, and the reason of a failed
// report readable from our own last-error property.

#include "ComponentFixture.h"

#include "platform/DispatchDriver.h"
#include "platform/PordexDispIds.h"
#include "platform/RegistryStore.h"

#include <gtest/gtest.h>

using namespace PordexDispIds;

namespace
{
// Drives the report component through DispatchDriver, so what is tested is the binding by ProgID
// and DISPID as well as the result. A test gets its own component: SetUp stores the library under
// the ProgID and creates the object from it, then the test puts properties first and invokes a
// report method after. Two outcomes are kept apart throughout: the Status says whether the
// dispatch call itself worked, the Variant carries what the method answered. A report that fails
// is therefore still a successful call, with 0 as its answer and the reason in strLastError.
class TQKCExcelTest : public ComponentFixture
{
protected:
    void SetUp() override
    {
        // CreateDispatch is given the ProgID alone, so the library's path has to be stored under
        // it beforehand. A failed ASSERT here keeps the test body from running without a
        // component.
        ASSERT_TRUE(RegistryStore().SetValue("Software\\Varnholt\\Components", kProgId, TQ_PORDEX_LIBRARY).ok());
        const Status created = m_component.CreateDispatch(kProgId);
        ASSERT_TRUE(created.ok()) << created.message();
    }
    DispatchDriver m_component;
};
}

TEST_F(TQKCExcelTest, PutsConvertGetsAreEmptyAndOverflowsChangeNothing)
{
    struct Case
    {
        DispId id;
        Variant value;
        bool ok;
    };
    // 40000 and -40000 lie outside the 16-bit range of -32768 to 32767: nZK_TJ_Type and nYuanWeiLX
    // refuse them, while nGongChengXuHao takes 40000.
    const Case cases[] = {
        {strGCBH, Variant::String("GC-1"), true},
        {bWithMoney, Variant::I4(5), true},
        {nGongChengXuHao, Variant::I4(40000), true}, // a 32-bit project number is taken as it is
        {nBiaoZhunXuHao, Variant::I4(0), true},
        {nZK_TJ_Type, Variant::I4(2), true},
        {nZK_TJ_Type, Variant::I4(40000), false},
        {nYuanWeiLX, Variant::I4(-40000), false},
        {nYuanWeiLX, Variant::String("x"), false},
        {0x68030099, Variant::I4(1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(m_component.SetProperty(c.id, c.value).ok(), c.ok);
        // A get succeeds with an empty value after an accepted put too, so the Status of the put
        // is the only sign of whether a value was taken.
        EXPECT_TRUE(m_component.GetProperty(c.id).isEmpty());
    }
}

TEST_F(TQKCExcelTest, QuitsAndProgressDoNothingHarmful)
{
    Variant result;
    EXPECT_TRUE(m_component.InvokeHelper(fnQuitExcel, result).ok());
    EXPECT_TRUE(m_component.InvokeHelper(fnQuitWord, result).ok());
    ASSERT_TRUE(m_component.InvokeHelper(fnGetProgressPos, result).ok());
    EXPECT_EQ(result, Variant::I4(1));
    EXPECT_FALSE(m_component.InvokeHelper(0x60030099, result).ok());
}

TEST_F(TQKCExcelTest, AReportThatFailsReturnsZeroAndSaysWhy)
{
    // The properties are valid and no transfer is written, which leaves the missing transfer as
    // the cause of the failure for each of the six methods.
    ASSERT_TRUE(m_component.SetProperty(strGCBH, Variant::String("GC-1")).ok());
    ASSERT_TRUE(m_component.SetProperty(nZK_TJ_Type, Variant::I4(1)).ok());
    for (DispId method : {fnCreateZK, fnCreateZK_DK, fnCreateQY, fnCreateShNSY, fnCreateYuanWei, fnCreateReport}) {
        SCOPED_TRACE(method);
        Variant result;
        ASSERT_TRUE(m_component.InvokeHelper(method, result).ok());
        EXPECT_EQ(result, Variant::I2(0)); // no transfer file
        EXPECT_FALSE(m_component.GetProperty(strLastError).toString().empty());
    }
}

TEST_F(TQKCExcelTest, TestPitSummaryWithoutMoneyIsProducedUnderItsResultName)
{
    // The transfer has to be in place before fnCreateZK runs; with nZK_TJ_Type 2 the result takes
    // the name ending in _TJ.
    writeTransfer("综合楼,GC-1,一队,王工,2024年 3月 5日\n0.0≤D,1.000,0.0,1.0,0.0,\n");
    ASSERT_TRUE(m_component.SetProperty(strGCBH, Variant::String("GC-1")).ok());
    ASSERT_TRUE(m_component.SetProperty(bWithMoney, Variant::I4(0)).ok());
    ASSERT_TRUE(m_component.SetProperty(nZK_TJ_Type, Variant::I4(2)).ok());
    Variant result;
    ASSERT_TRUE(m_component.InvokeHelper(fnCreateZK, result).ok());
    EXPECT_EQ(result, Variant::I2(1)) << m_component.GetProperty(strLastError).toString();
    EXPECT_EQ(m_component.GetProperty(strLastError).toString(), "");
    EXPECT_TRUE(std::filesystem::exists(resultPath("GC-1", "ResTQTJ_TJ.xlsx")));
}
