#pragma once
// StatOptions: the three options of QUIRN6.INI section "TQ_KC" that steer the statistics and the
// investigation import, and the one place that reads and writes them. Start-up reads them into
// the application's session (whose option globals mirror them), the options dialog shows what the
// file holds, the options command writes the user's choice back and puts it into the session, and
// every computation is handed them with its session (tqadmin reads the file for each command).

#include "platform/Status.h"

struct StatOptions
{
    // YW_CUT_MORE: in-situ segments below a hole's deepest layer are cut off (default 1).
    int cutInSituBeyondLayer = 1;
    // ALL_TJ_DK: a summary table always recomputes its per-hole table first (default 1).
    int statSingleHoleFirst = 1;
    // BG_POS: the depth that places an SPT test in a layer, 1 start, 2 middle, 3 end (default 2).
    int sptLayerPosition = 2;

    // Reads the three keys from QUIRN6.INI as start-up does: the numbers as written, BG_POS only
    // when it is 1, 2 or 3. A missing file or key gives the default; a value that is no number,
    // an empty one included, reads as 0.
    static StatOptions ReadFromIni();
    // Writes the three keys (BG_POS only when it is 1, 2 or 3). On failure the error names the
    // file and the reason; keys written before the failure stay written.
    Status WriteToIni() const;
};
