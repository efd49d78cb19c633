#pragma once
// Conversion between the GBK (code page 936) text of the files the program reads and writes
// ("1.txt", delimited table files, INI files) and the UTF-8 text used everywhere inside.
// Built on iconv. Invalid input never crashes: the conversion fails and says at which byte.

#include "platform/Status.h"

#include <string>
#include <string_view>

class GbkCodec
{
public:
    // Converts GBK bytes to UTF-8. On an invalid or truncated byte sequence returns an error whose
    // message names the byte, counted from 1 ("GBK 编码错误: 第 N 字节无效"), and leaves out untouched.
    static Status toUtf8(std::string_view gbk, std::string& out);

    // Converts UTF-8 text to GBK bytes. Text that is not valid UTF-8, or a character GBK cannot
    // represent, fails with the byte offset in the UTF-8 input; out is left untouched.
    static Status fromUtf8(std::string_view utf8, std::string& out);
};
