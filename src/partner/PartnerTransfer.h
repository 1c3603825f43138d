#pragma once

#include "partner/rules/PartnerSettings.h"
#include "platform/transfer/Transfer.h"

#include <QString>

// The files' way to and from the partner, as partner.conf sets it up.
namespace partner {

// The title of every message about a transfer.
inline const QString PartnerTransferTitle = QStringLiteral("Partner Transfer");

struct PartnerSetup {
    PartnerSettingsRead read;
    transfer::Endpoint endpoint; // meaningful when ready()
    QString notSetUp;            // why no transfer can run, for the user; empty when one can

    bool ready() const { return notSetUp.isEmpty(); }
    // Where the partner files are written and downloaded to.
    const QString& folder() const { return read.settings.folder; }
};

// partner.conf found where config.txt is looked for (the user's settings
// folder, the workstation's, beside the program), and read.
PartnerSetup partnerSetup();

// Makes sure the folder of the partner files exists; says so when it cannot
// be made. False then.
bool makePartnerFolder(const PartnerSetup& setup);

// Sends a written file to the partner: the upload starts off the
// user-interface thread and the call returns at once; when it ends, a failure
// is shown (success says nothing). Without a transfer set up, says that the
// file was written and not sent.
void sendFile(const PartnerSetup& setup, const QString& path);

} // namespace partner
