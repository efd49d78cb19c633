/*
 * Holds the one PordexState the report builders share, built on first use.
 */
#include "reportcomp/PordexState.h"

PordexState& State()
{
    static PordexState state;
    return state;
}
