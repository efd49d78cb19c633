/*
 * Turns numbered property puts and method calls into work on the one state object that State()
 * returns. A put converts the value and stores it there; a report method takes no arguments from
 * the call, so whatever its report needs has to be put beforehand. The report methods go through
 * one runner, which turns exceptions and unsaved output into a failed report and hands back the
 * state's status.
 */
#include "reportcomp/TQKCExcel.h"

#include "platform/PordexDispIds.h"
#include "reportcomp/PordexState.h"
#include "reportcomp/ReportBodies.h"
#include "reportcomp/ReportRoutines.h"

#include <exception>

namespace
{
using namespace PordexDispIds;

Status overflow(const char* name)
{
    return Status::Error(std::string("属性 ") + name + " 的值溢出或不是数字");
}

Status put(DispId id, const Variant& value)
{
    PordexState& state = State();
    switch (id) {
    case strGCBH:
        state.strGCBH = value.toString();
        return Status::Ok();
    case bWithMoney: {
        bool flag = false;
        if (!value.toBool(flag))
            return overflow("bWithMoney");
        // True is kept as -1, the COM form of a true boolean, so readers should test for non-zero
        // and not for 1.
        state.bWithMoney = flag ? -1 : 0;
        return Status::Ok();
    }
    case nGongChengXuHao:
        // Mend: a 32-bit number, so that project numbers above 32767 do not fail the put.
        return value.toInt32(state.nGongChengXuHao) ? Status::Ok() : overflow("nGongChengXuHao");
    case nBiaoZhunXuHao:
        return value.toInt16(state.nBiaoZhunXuHao) ? Status::Ok() : overflow("nBiaoZhunXuHao");
    case nZK_TJ_Type:
        return value.toInt16(state.nZK_TJ_Type) ? Status::Ok() : overflow("nZK_TJ_Type");
    case nYuanWeiLX:
        return value.toInt16(state.nYuanWeiLX) ? Status::Ok() : overflow("nYuanWeiLX");
    case strTransferFile:
        state.transferFile = value.toString();
        return Status::Ok();
    default:
        return Status::Error("组件没有编号为 " + std::to_string(id) + " 的属性");
    }
}

bool isProperty(DispId id)
{
    // strLastError is listed here but has no case in put(), so it can be read while a put of it
    // fails as an unknown property.
    return id == strGCBH || id == bWithMoney || id == nGongChengXuHao || id == nBiaoZhunXuHao || id == nZK_TJ_Type ||
           id == nYuanWeiLX || id == strLastError || id == strTransferFile;
}

// Runs one report: status 1, the body, and the status as the method's result.
Variant runReport(void (*body)())
{
    PordexState& state = State();
    // Success is assumed up front, so a body reports failure only by changing the status; the old
    // error text goes too, so that it cannot be taken for this run's.
    state.status = 1;
    state.lastError.clear();
    try {
        body();
    } catch (const std::exception& e) {
        AbortAndCleanUp(std::string("报表生成失败: ") + e.what());
    }
    // A body that ended without saving produced nothing.
    if (state.workbook || state.document)
        AbortAndCleanUp("报表未能保存");
    // The transfer file put for this report is never read again by another one.
    state.transferFile.clear();
    return Variant::I2(state.status);
}
}

Status TQKCExcel::Invoke(DispId id, InvokeKind kind, const std::vector<Variant>& args, Variant& result)
{
    // Emptied first, so puts, failed calls and the two quit methods leave no earlier value with
    // the caller.
    result = Variant();
    if (kind == InvokeKind::PropertyPut) {
        if (args.size() != 1)
            return Status::Error("属性赋值需要一个值");
        return put(id, args[0]);
    }
    if (kind == InvokeKind::PropertyGet) {
        if (!isProperty(id))
            return Status::Error("组件没有编号为 " + std::to_string(id) + " 的属性");
        if (id == strLastError)
            result = Variant::String(State().lastError);
        return Status::Ok();
    }
    switch (id) {
    case fnCreateZK: result = runReport(&DoCreateZK); return Status::Ok();
    case fnCreateZK_DK: result = runReport(&DoCreateZK_DK); return Status::Ok();
    case fnCreateQY: result = runReport(&DoCreateQY); return Status::Ok();
    case fnCreateShNSY: result = runReport(&DoCreateShNSY); return Status::Ok();
    case fnCreateYuanWei: result = runReport(&DoCreateYuanWei); return Status::Ok();
    case fnCreateReport: result = runReport(&DoCreateReport); return Status::Ok();
    case fnQuitExcel: State().workbook.reset(); return Status::Ok();
    case fnQuitWord: State().document.reset(); return Status::Ok();
    case fnGetProgressPos: result = Variant::I4(State().ProgressValue); return Status::Ok();
    default: return Status::Error("组件没有编号为 " + std::to_string(id) + " 的方法");
    }
}
