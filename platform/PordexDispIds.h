#pragma once
// The report component's automation contract, one table for the program and the component:
// its ProgID and the fixed member numbers (DISPIDs) of its object.

#include "platform/IDispatchObject.h"

namespace PordexDispIds
{
inline constexpr const char* kProgId = "Pordex.TQKCExcel";

// Report methods: no arguments, result a 16-bit integer, 1 produced and 0 failed.
inline constexpr DispId fnCreateZK = 0x60030006;
inline constexpr DispId fnCreateZK_DK = 0x60030007;
inline constexpr DispId fnCreateQY = 0x60030008;
inline constexpr DispId fnCreateShNSY = 0x60030009;
inline constexpr DispId fnCreateYuanWei = 0x6003000A;
inline constexpr DispId fnCreateReport = 0x6003000B;
inline constexpr DispId fnQuitExcel = 0x6003000C;
inline constexpr DispId fnQuitWord = 0x6003000D;
inline constexpr DispId fnGetProgressPos = 0x6003000E;

// Properties, put by the program before each report; a get gives an empty value.
inline constexpr DispId nYuanWeiLX = 0x68030000;
inline constexpr DispId nZK_TJ_Type = 0x68030001;
inline constexpr DispId nBiaoZhunXuHao = 0x68030002;
inline constexpr DispId nGongChengXuHao = 0x68030003;
inline constexpr DispId bWithMoney = 0x68030004;
inline constexpr DispId strGCBH = 0x68030005;

// Our own addition: the text of the last report's failure ("" after a report that was
// produced), a get-only property, so that the program can tell the user why a report failed.
inline constexpr DispId strLastError = 0x68030006;

// Our own addition: the path of the transfer file that the next report reads, a put-only
// property. Every export writes a file of its own and puts its path here, so that two exports
// at once never share one. The path holds for one report; a report without a put reads "1.txt"
// in the user's data folder.
inline constexpr DispId strTransferFile = 0x68030007;
}
