/*
 * Holds one shared help handler; RequestHelp does nothing while none is set.
 */
#include "layout/app/HelpRequest.h"

namespace mobrik {

THelpHandler& HelpHandler()
{
    static THelpHandler handler;
    return handler;
}

void RequestHelp(int Topic)
{
    if (const THelpHandler& h = HelpHandler()) h(Topic);
}

} // namespace mobrik
