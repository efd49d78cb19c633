#include "reportcomp/ReportBodies.h"

#include "reportcomp/ReportRoutines.h"

// Bodies whose builders are not in this library yet fail with a clear text.
namespace
{
void notYetProvided()
{
    AbortAndCleanUp("该报表尚未提供");
}
}

void DoCreateZK() { notYetProvided(); }
void DoCreateZK_DK() { notYetProvided(); }
void DoCreateQY() { notYetProvided(); }
void DoCreateShNSY() { notYetProvided(); }
void DoCreateYuanWei() { notYetProvided(); }
void DoCreateReport() { notYetProvided(); }
