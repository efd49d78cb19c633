#pragma once
// Where reports are made, one answer for the program and for the report component (both run in
// one process):
//   program folder   the "Program Path" setting of "Software\Varnholt\ZUVEK", else the user's
//                    data folder; its letter case is kept
//   templates        <program folder>/templet/<template file>; without the setting, when the
//                    data folder has no templet folder, the one beside the executable
//   results          <program folder>/Output/<project code>/Res<template file>
//   transfer file    <user data folder>/1.txt (always writable, whatever folder the program
//                    was started in); each export writes its own file of a unique name beside
//                    it (TransferFile)

#include "platform/Status.h"

#include <cassert>
#include <filesystem>
#include <string>
#include <string_view>

class ReportFolders
{
public:
    static constexpr const char* kTemplateFolderName = "templet";
    static constexpr const char* kOutputFolderName = "Output";
    static constexpr const char* kTransferFileName = "1.txt";

    static std::filesystem::path ProgramFolder();
    static std::filesystem::path TemplateFolder();
    static std::filesystem::path OutputFolder() { return ProgramFolder() / kOutputFolderName; }
    // The project's result folder; the code must have passed CheckProjectCode.
    static std::filesystem::path ProjectOutputFolder(const std::string& projectCode)
    {
        assert(CheckProjectCode(projectCode).ok());
        return OutputFolder() / projectCode;
    }
    static std::filesystem::path TransferFile();

    // The longest folder name the file system takes, in bytes of UTF-8 (Linux's NAME_MAX): 255
    // letters or digits, 85 Chinese characters.
    static constexpr std::size_t kLongestFolderName = 255;

    // A project code names a folder below Output and goes into the transfer file: refused, with
    // a message naming the character at fault, when it is empty or blanks only (spaces of any
    // width, the full-width "　" too), "." or "..", longer than kLongestFolderName bytes, or holds
    // "/", "\", a control character, a character GBK cannot hold or bytes that are no UTF-8. The
    // one rule for the reports, for making a project and for renaming it to an import's source.
    static Status CheckProjectCode(const std::string& projectCode);
    // The code as a project keeps it, wherever it is set (the New dialog, tqadmin project-new,
    // the rename to an import's source code): without the characters at its ends that show
    // nothing, the full-width "　" and the zero-width marks among them. " KC-1　" -> "KC-1".
    static std::string TrimProjectCode(std::string_view projectCode);
    // What CheckProjectCode finds at fault, as its message's first sentence without the advice
    // ("工程编号\"a/b\"不能用作文件夹名：含有字符“/”"); "" when the code can name its folder.
    static std::string ProjectCodeFault(const std::string& projectCode);
};
