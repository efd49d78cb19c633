#include "reportcomp/ReportBodies.h"

#include "reportcomp/ReportRoutines.h"

// The fee report document's builder is not in this library yet: it fails with a clear text.
void DoCreateReport()
{
    AbortAndCleanUp("该报表尚未提供");
}
