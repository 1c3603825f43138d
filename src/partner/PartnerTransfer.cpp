/*
 * Turns the partner settings into a setup that callers test before a transfer, and carries out the
 * sending. partnerSetup reads the settings and records either an empty text or the reason no
 * transfer can run; ready() rests on that text alone. The folder comes from the settings, not from
 * the endpoint, so a file can be written even when it cannot be sent. Uploads run as a background
 * job whose outcome comes back through the event loop.
 */
#include "partner/PartnerTransfer.h"

#include "platform/core/Folders.h"
#include "platform/transfer/Job.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/Messages.h"
#include "shell/Config.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace partner {

namespace {

// The reason no transfer can run, or an empty text when one can. Each state that rules a transfer
// out must return a text here, since an empty one makes ready() true.
QString whyNotSetUp(const PartnerSettingsRead& read)
{
    switch (read.state) {
    case SettingsState::Missing:
        return u"The transfer to Zurove is not set up: there is no %1 in %2."_s.arg(PartnerSettingsFileName,
                                                                                    shell::settingsPlaces(QCoreApplication::applicationDirPath()));
    case SettingsState::Exposed:
        return u"The transfer to Zurove is not set up: other users may read or change %1, which holds the "
               "account's password. Make it readable by its owner only (chmod 600)."_s.arg(QDir::toNativeSeparators(read.path));
    case SettingsState::Unreadable:
        return u"The transfer to Zurove is not set up: %1 cannot be read (%2)."_s.arg(QDir::toNativeSeparators(read.path),
                                                                                      read.problem);
    case SettingsState::Found:
        // The address is the one setting whose absence is refused here; an empty user, password or
        // caFile does not stop the setup from being ready.
        if (read.settings.url.isEmpty())
            return u"The transfer to Zurove is not set up: %1 names no Url."_s.arg(QDir::toNativeSeparators(read.path));
        break;
    }
    return {};
}

} // namespace

PartnerSetup partnerSetup()
{
    PartnerSetup setup;
    setup.read = readPartnerSettings(shell::findSettingsFile(PartnerSettingsFileName, QCoreApplication::applicationDirPath()));
    setup.notSetUp = whyNotSetUp(setup.read);
    const PartnerSettings& s = setup.read.settings;
    setup.endpoint.url = s.url;
    setup.endpoint.user = s.user;
    setup.endpoint.password = s.password;
    setup.endpoint.caFile = s.caFile;
    return setup;
}

bool makePartnerFolder(const PartnerSetup& setup)
{
    if (core::makePrivateFolder(setup.folder()))
        return true;
    ui::Messages::exclamation(u"The folder %1 cannot be made."_s.arg(QDir::toNativeSeparators(setup.folder())),
                              PartnerTransferTitle);
    return false;
}

void sendFile(const PartnerSetup& setup, const QString& path)
{
    if (!setup.ready()) {
        ui::Messages::exclamation(setup.notSetUp + u" %1 was written and not sent."_s.arg(QDir::toNativeSeparators(path)),
                                  PartnerTransferTitle);
        return;
    }
    // Copied, as is the path below, because the upload goes on after this call has returned and
    // the caller's setup may be gone.
    const transfer::Endpoint to = setup.endpoint;
    transfer::Job::start([to, path] { return transfer::upload(to, path); },
                         // Delivered by the event loop: nothing may unwind through it.
                         [](const transfer::Result& r) {
                             ui::guarded([&] {
                                 if (r.outcome != transfer::Outcome::Done)
                                     ui::Messages::exclamation(r.message, PartnerTransferTitle);
                             });
                         });
}

} // namespace partner
