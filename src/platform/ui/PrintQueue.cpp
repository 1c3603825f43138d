/*
 * Asks the CUPS server, over libcups's default connection, for the default destination and hands
 * it jobs step by step: look up the queue, create the job, start its document, write the bytes,
 * finish. A failure at any step becomes a sentence for the user. The sentences are chosen from
 * libcups's last error, which each new request replaces, so that error has to be read before
 * anything else is asked of the server.
 */
#include "platform/ui/PrintQueue.h"

#include <cups/cups.h>

namespace ui::printqueue {

namespace {

QString lastError()
{
    return QString::fromLocal8Bit(cupsLastErrorString());
}

// Whether the print server takes a connection at all: a failed request
// alone does not tell an absent server from an empty one.
bool serverUnreachable()
{
    // The last request's own status can settle the question; otherwise a new connection is tried
    // for at most 5000 ms.
    if (cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE)
        return true;
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
    if (!http)
        return true;
    // Only whether the connection opens matters, so it is closed unused.
    httpClose(http);
    return false;
}

// This computer's own print server, as libcups falls back to it when
// nothing names another: when it does not answer, no printer is installed.
bool ownServer()
{
    // A server named in the environment is not taken for this computer's own, even when the name
    // is localhost.
    if (qEnvironmentVariableIsSet("CUPS_SERVER"))
        return false;
    const QString server = QString::fromLocal8Bit(cupsServer());
    return server == QLatin1String("localhost") || server == QLatin1String("/run/cups/cups.sock")
        || server == QLatin1String("/var/run/cups/cups.sock");
}

QString unreachable()
{
    if (ownServer())
        return QStringLiteral("no printer is installed.");
    return QStringLiteral("the print server %1 cannot be reached.").arg(QString::fromLocal8Bit(cupsServer()));
}

// The text the queue's administrator gave when it stopped taking jobs ("" when none).
QString refusalMessage(const QByteArray& queue)
{
    char uri[HTTP_MAX_URI];
    // The URI only names the queue, with special characters in it encoded; the request itself
    // travels over the default connection.
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s", queue.constData());
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-state-message");
    // cupsDoRequest frees the request, so only the response is deleted below. The text is copied
    // into a QString before that.
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    QString text;
    if (ipp_attribute_t* a = ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT))
        text = QString::fromUtf8(ippGetString(a, 0, nullptr)).trimmed();
    ippDelete(response);
    return text;
}

QString refused(const QString& queue)
{
    if (serverUnreachable())
        return unreachable();
    // refusalMessage sends a request of its own and so replaces the last error; it is called only
    // once that error has been recognised.
    if (cupsLastError() == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS) {
        const QString why = refusalMessage(queue.toUtf8());
        return why.isEmpty() ? QStringLiteral("the printer \"%1\" does not accept jobs.").arg(queue)
                             : QStringLiteral("the printer \"%1\" does not accept jobs (%2).").arg(queue, why);
    }
    return QStringLiteral("the printer \"%1\" refused the job (%2).").arg(queue, lastError());
}

} // namespace

std::optional<QString> defaultQueue(QString* failure)
{
    // A null name asks for the default destination. Its name is copied out before the destination
    // is freed.
    if (cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr)) {
        const QString name = QString::fromUtf8(dest->name);
        cupsFreeDests(1, dest);
        return name;
    }
    // An unreachable server gives no destination either, so this is ruled out before a count of 0
    // is read as no printer installed.
    if (serverUnreachable()) {
        *failure = unreachable();
        return std::nullopt;
    }
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    cupsFreeDests(count, dests);
    *failure = count > 0 ? QStringLiteral("no default printer is set.") : QStringLiteral("no printer is installed.");
    return std::nullopt;
}

QString submit(const Job& job, const QByteArray& document)
{
    const QByteArray queue = job.queue.toUtf8();
    // An empty queue name is not looked up and ends in the same answer as an unknown one.
    cups_dest_t* dest = queue.isEmpty() ? nullptr : cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(), nullptr);
    if (!dest)
        return serverUnreachable() ? unreachable() : QStringLiteral("there is no printer \"%1\".").arg(job.queue);
    cupsFreeDests(1, dest);

    cups_option_t* options = nullptr;
    int optionCount = 0;
    if (job.copies > 1)
        optionCount = cupsAddOption("copies", QByteArray::number(job.copies).constData(), optionCount, &options);
    // cupsAddOption copies both strings, so the temporaries may go. It also replaces an option of
    // the same name: a "copies" entry here would win over job.copies.
    for (const auto& [name, value] : job.options)
        optionCount = cupsAddOption(name.toUtf8().constData(), value.toUtf8().constData(), optionCount, &options);
    const QByteArray title = job.title.toUtf8();
    const int id = cupsCreateJob(CUPS_HTTP_DEFAULT, queue.constData(), title.constData(), optionCount, options);
    cupsFreeOptions(optionCount, options);
    if (id <= 0)
        return refused(job.queue);

    const QByteArray format = job.format.toUtf8();
    // The last argument, 1, marks this as the job's only and final document.
    bool sent = cupsStartDocument(CUPS_HTTP_DEFAULT, queue.constData(), id, title.constData(), format.constData(), 1)
        == HTTP_STATUS_CONTINUE;
    sent = sent
        && cupsWriteRequestData(CUPS_HTTP_DEFAULT, document.constData(), size_t(document.size())) == HTTP_STATUS_CONTINUE;
    // The answer to the document: only now is it known whether the queue took it.
    const ipp_status_t status = cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.constData());
    // The successful statuses run up to this one, so a job taken with some attributes ignored or
    // substituted counts as accepted.
    if (sent && status <= IPP_STATUS_OK_EVENTS_COMPLETE)
        return QString();
    // The reason is worked out first because cancelling replaces the last error. The cancel keeps
    // the job created above from staying in the queue without its document.
    const QString why = refused(job.queue);
    cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.constData(), id, 0);
    return why;
}

} // namespace ui::printqueue
