/*
 * Ties the menu command mnuZuroveData to opening frmZuroveDataTxfr, once registerMenuActions has
 * been called.
 */
#include "partner/PartnerMenu.h"

#include "partner/frmZuroveDataTxfr.h"
#include "shell/MenuCommands.h"

using namespace Qt::StringLiterals;

namespace partner {

void registerMenuActions()
{
    shell::menuCommand(u"mnuZuroveData"_s).provide(shell::windowCommand<frmZuroveDataTxfr>());
}

} // namespace partner
