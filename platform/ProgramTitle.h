#pragma once
// The program's title: the caption of the message boxes that carry the application's title
// rather than "警告", "提示" or "信息", and the main window's title. The executable's file name
// ("TQ_Main") is not a title a user knows the program by.

inline constexpr const char* kProgramTitle = "Olvenar";
