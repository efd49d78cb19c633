// The fee report document (fnCreateReport): the texts of the fee report's transfer file put in
// place of the template's placeholder words, the subtotals that do not fit typed at the
// bookmark "XiaoJiTwo".

#include "platform/ReportFileNames.h"
#include "reportcomp/PordexState.h"
#include "reportcomp/ReportBodies.h"
#include "reportcomp/ReportRoutines.h"

#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr char kLineBreak = '\r';
constexpr std::size_t kSubtotalRoom = 150; // characters of subtotals in place of g_strsums

// The texts read from the transfer file, in the order their placeholders are replaced.
struct FeeReportTexts
{
    std::string g_strgcmc, g_strgcbh, g_strcommonbiaozhun, g_strspecialbiaozhun, g_strtablenames, g_strsums,
        g_strsumTwo, g_strjishuxishu, g_eachJiShuShoufei, g_jiShuHeJi, g_shiWuShouFei, g_ShouFeiJiZhunJia,
        g_strfudongxishu, g_strall;
    std::string overflow; // typed at the bookmark

    std::vector<std::pair<std::string, std::string>> Words() const
    {
        return {{"g_strgcmc", g_strgcmc},
                {"g_strgcbh", g_strgcbh},
                {"g_strcommonbiaozhun", g_strcommonbiaozhun},
                {"g_strspecialbiaozhun", g_strspecialbiaozhun},
                {"g_strtablenames", g_strtablenames},
                {"g_strsums", g_strsums},
                {"g_strsumTwo", g_strsumTwo},
                {"g_strjishuxishu", g_strjishuxishu},
                {"g_eachJiShuShoufei", g_eachJiShuShoufei},
                {"g_jiShuHeJi", g_jiShuHeJi},
                {"g_shiWuShouFei", g_shiWuShouFei},
                {"g_ShouFeiJiZhunJia", g_ShouFeiJiZhunJia},
                {"g_strfudongxishu", g_strfudongxishu},
                {"g_strall", g_strall}};
    }
};

std::size_t characters(const std::string& utf8)
{
    std::size_t count = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80)
            ++count;
    return count;
}

bool ReadFeeReport(FeeReportTexts& t)
{
    std::vector<std::string> lines;
    if (!ReadTransferLines(lines))
        return false;
    std::size_t next = 0;
    const auto line = [&](std::string& out) {
        if (next >= lines.size())
            return false;
        out = lines[next++];
        return true;
    };
    std::string text;
    std::vector<std::string> f;
    if (line(text) && SplitLine(text, f) >= 2) {
        t.g_strgcmc = f[1];
        t.g_strgcbh = f[2];
        State().strGCBH = f[2];
    }
    if (line(text)) {
        const int n = SplitLine(text, f);
        for (int i = 1; i <= n - 1; ++i)
            t.g_strcommonbiaozhun += f[i] + ",";
        if (n > 1)
            t.g_strcommonbiaozhun += f[n];
    }
    if (line(text)) {
        const int n = SplitLine(text, f);
        for (int i = 1; n >= 2 && i <= n - 1; ++i)
            t.g_strspecialbiaozhun += (i > 1 ? "," : "") + f[i];
    }
    if (line(text)) {
        const int n = SplitLine(text, f);
        if (n == 2) {
            t.g_strtablenames = f[1];
        } else if (n > 2) {
            t.g_strtablenames = f[1] + kLineBreak;
            for (int i = 2; i <= n - 1; ++i) {
                t.g_strtablenames += "\t\t" + std::to_string(i) + "、" + f[i];
                if (i <= n - 2)
                    t.g_strtablenames += kLineBreak;
            }
        }
    }
    // Subtotal lines fill g_strsums up to its room; the rest goes to the bookmark.
    int j = 1;
    std::string first;
    bool haveFirst = false;
    while (line(text)) {
        if (text.find("小计") == std::string::npos) {
            first = text;
            haveFirst = true;
            break;
        }
        std::string entry = "(";
        entry += std::to_string(j);
        entry += ')';
        entry += text;
        entry += kLineBreak;
        if (characters(t.g_strsums) < kSubtotalRoom)
            t.g_strsums += (j > 1 ? "\t" : "") + entry;
        else
            t.overflow += entry;
        ++j;
    }
    if (haveFirst) {
        t.g_strsumTwo = "(1)" + first + kLineBreak;
        for (int k = 2; k <= 4 && line(text); ++k)
            t.g_strsumTwo += "\t(" + std::to_string(k) + ")" + text + kLineBreak;
    }
    if (t.g_strsums.size() > 1)
        t.g_strsums.pop_back();
    if (line(text)) {
        t.g_strjishuxishu = text + kLineBreak;
        if (line(text))
            t.g_strjishuxishu += "\t" + text;
    }
    if (line(text)) {
        t.g_eachJiShuShoufei = text + kLineBreak;
        if (line(text))
            t.g_eachJiShuShoufei += "\t\t" + text;
    }
    for (std::string* target : {&t.g_jiShuHeJi, &t.g_shiWuShouFei, &t.g_ShouFeiJiZhunJia, &t.g_strfudongxishu,
                                &t.g_strall})
        line(*target);
    return true;
}

bool FillWordReport(const FeeReportTexts& t)
{
    DocxDocument& doc = *State().document;
    std::vector<std::pair<std::string, std::string>> words = t.Words();
    for (auto& [word, text] : words)
        if (text.empty())
            text = "(无)";
    // Mend: all words in one pass over the template's own text, so that a project name that
    // holds a placeholder word (or "^p", "&", "<") is written as it stands.
    if (Status s = doc.ReplaceWords(words); !s) {
        AbortAndCleanUp(s.message());
        return false;
    }
    if (!t.overflow.empty()) {
        Status typed = Status::Ok();
        if (doc.HasBookmark("XiaoJiTwo")) {
            typed = doc.TypeAtBookmark("XiaoJiTwo", t.overflow);
        } else {
            // Mend: without the bookmark the subtotals that did not fit used to be dropped
            // (or the report failed); they follow the subtotals' paragraph instead.
            const std::string marker = t.g_strsums.substr(0, t.g_strsums.find_first_of("\r\t"));
            typed = doc.InsertParagraphAfter(marker, t.overflow);
        }
        if (!typed) {
            AbortAndCleanUp(typed.message());
            return false;
        }
    }
    return SaveResult();
}
}

void DoCreateReport()
{
    if (!OpenReportTemplateCopy(ReportTemplate::Report))
        return;
    FeeReportTexts texts;
    if (!ReadFeeReport(texts))
        return;
    FillWordReport(texts);
}
