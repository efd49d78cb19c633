#pragma once
// The report component's one class ("Pordex.TQKCExcel"): the program puts the report's
// properties and calls one report method by its fixed DISPID (PordexDispIds); the method runs
// the report's body and returns 1 (produced) or 0 (failed) as a 16-bit integer. Property gets
// give an empty value, except our own strLastError, which gives the last report's failure text.
//
// All objects share the library's one state (PordexState).

#include "platform/IDispatchObject.h"

class TQKCExcel : public IDispatchObject
{
public:
    Status Invoke(DispId id, InvokeKind kind, const std::vector<Variant>& args, Variant& result) override;
    void Release() override { delete this; }

private:
    ~TQKCExcel() override = default;
};
