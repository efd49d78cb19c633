#pragma once
// INI files with the behaviour of the Windows profile functions the program relies on:
// case-insensitive section and key names, the default returned for a missing file, section or key,
// and writes that keep every other line of the file.
//
// The program writes GBK, as it always did; the user's editor saves UTF-8. A file that is UTF-8 as
// a whole, or begins with a UTF-8 byte order mark, is read as UTF-8, any other as GBK (a file with
// damaged lines as most of its lines read); a line that is text in neither encoding is passed over
// (it spoils only itself) and the message service set here is told of it once. Writes keep the file's encoding and its byte order mark.
//
// A bare file name ("QUIRN6.INI") lives in the folder that stands for the Windows directory:
// $TQ_WINDOWS_DIR when set, else $XDG_CONFIG_HOME/Varnholt, else ~/.config/Varnholt.
// A path with a folder is used as it is (yxq.ini below the investigation program's path).

#include "platform/Status.h"

#include <filesystem>
#include <string>

class IMessageService;

class IniFile
{
public:
    // Who is told when a line of an INI file cannot be read: one warning per file read that names
    // the file and the lines not told of before, each line (its file, number and bytes) told once
    // while this service is set. Null, the default, tells no one. The service is called on the
    // thread that reads the file, without any lock held. Returns the service set before.
    static IMessageService* SetMessageService(IMessageService* messages);

    // The folder that stands for the Windows directory (see above). Not created by this call.
    static std::filesystem::path windowsDirectory();

    // Where fileName is read and written: itself when it names a folder, else windowsDirectory()/fileName.
    static std::filesystem::path resolve(const std::string& fileName);

    // The value of key in section, with surrounding blanks removed (and one pair of surrounding
    // quotes, as Windows does), truncated to bufferSize - 1 characters. The default (also trimmed
    // of trailing blanks) when the file, section or key is missing or the file cannot be read. Lines that are neither "[section]" nor "key=value", or that cannot be read, are
    // passed over.
    static std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                               const std::string& defaultValue, const std::string& fileName,
                                               std::size_t bufferSize = 256);

    // The value read as atoi does (leading blanks, sign, digits; 0 for no digits); the default when
    // the key is missing or its value is empty, as on Windows.
    static int GetPrivateProfileInt(const std::string& section, const std::string& key, int defaultValue,
                                    const std::string& fileName);

    // Sets key=value in section, creating the file (and the Windows folder), the section or the key as
    // needed; every other line stays byte for byte as it was (an unreadable one too), and new text
    // takes the file's encoding (GBK in a new file) and line ends (CRLF in a new file). The file is
    // written whole into a temporary file and renamed into place, so a failed write leaves the old
    // file. Returns an error when the folder or file cannot be read or written, or the names or value
    // would not read back (a line break, '=' in the key, ']' in the section, a character a GBK file
    // cannot hold).
    static Status WritePrivateProfileString(const std::string& section, const std::string& key,
                                            const std::string& value, const std::string& fileName);
};
