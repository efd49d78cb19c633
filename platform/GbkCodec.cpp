#include "platform/GbkCodec.h"

#include "platform/Utf8Text.h"

#include <cerrno>
#include <iconv.h>
#include <string>

namespace
{

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// One iconv descriptor per conversion: a descriptor carries state and must not be shared
// between threads, and opening one costs little next to the file reads around it.
class Converter
{
public:
    explicit Converter(bool toUtf8)
    {
        // glibc knows "GBK"; other iconv builds may only know the code page's name.
        for (const char* name : {"GBK", "CP936"})
        {
            m_cd = toUtf8 ? iconv_open("UTF-8", name) : iconv_open(name, "UTF-8");
            if (m_cd != kNoConverter)
                break;
        }
    }
    ~Converter()
    {
        if (m_cd != kNoConverter)
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return m_cd != kNoConverter; }

    // Converts all of in into out. On an invalid or incomplete sequence returns false with the
    // offset of its first byte in failOffset; out is then unspecified.
    bool convert(std::string_view in, std::string& out, std::size_t& failOffset)
    {
        // GBK to UTF-8 grows at most threefold (0x80 is the three-byte euro sign), UTF-8 to GBK
        // never grows; start with room for the usual case and grow on demand.
        out.assign(in.size() + in.size() / 2 + 16, '\0');
        char* inPtr = const_cast<char*>(in.data());
        std::size_t inLeft = in.size();
        std::size_t used = 0;
        while (inLeft > 0)
        {
            char* outPtr = out.data() + used;
            std::size_t outLeft = out.size() - used;
            std::size_t rc = iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft);
            used = static_cast<std::size_t>(outPtr - out.data());
            if (rc == static_cast<std::size_t>(-1))
            {
                if (errno == E2BIG)
                {
                    out.resize(out.size() * 2);
                    continue;
                }
                failOffset = static_cast<std::size_t>(inPtr - in.data());
                return false;
            }
        }
        out.resize(used);
        return true;
    }

private:
    iconv_t m_cd = kNoConverter;
};

std::string byteNumber(std::size_t offset)
{
    return std::to_string(offset + 1);
}

Status noConverter()
{
    return Status::Error("系统不支持 GBK 编码转换");
}

} // namespace

Status GbkCodec::toUtf8(std::string_view gbk, std::string& out)
{
    if (gbk.empty())
    {
        out.clear();
        return Status::Ok();
    }
    Converter converter(true);
    if (!converter.valid())
        return noConverter();
    std::string result;
    std::size_t failOffset = 0;
    if (!converter.convert(gbk, result, failOffset))
        return Status::Error("GBK 编码错误: 第 " + byteNumber(failOffset) + " 字节无效");
    out = std::move(result);
    return Status::Ok();
}

Status GbkCodec::fromUtf8(std::string_view utf8, std::string& out)
{
    if (utf8.empty())
    {
        out.clear();
        return Status::Ok();
    }
    Converter converter(false);
    if (!converter.valid())
        return noConverter();
    std::string result;
    std::size_t failOffset = 0;
    if (!converter.convert(utf8, result, failOffset))
    {
        std::size_t length = Utf8Text::sequenceLength(utf8, failOffset);
        if (length == 0)
            return Status::Error("UTF-8 编码错误: 第 " + byteNumber(failOffset) + " 字节无效");
        return Status::Error("GBK 编码错误: 第 " + byteNumber(failOffset) + " 字节的字符“" +
                             std::string(utf8.substr(failOffset, length)) + "”无法用 GBK 表示");
    }
    out = std::move(result);
    return Status::Ok();
}
