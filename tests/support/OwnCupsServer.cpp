/*
 * Starts a private CUPS server through a shell script and points this process at it, so that jobs
 * really pass through a print queue and can be read back. The constructor also takes away the
 * print sink, and the destructor restores it, resets the server choice and stops the server. Every
 * script call names the same folder, which is how the script finds the server again.
 */
#include "OwnCupsServer.h"

#include "CapturedPrints.h"
#include "RunProgram.h"

#include <QFile>
#include <QElapsedTimer>
#include <QThread>
#include <cups/cups.h>
#include <gtest/gtest.h>

namespace testing_support {

namespace {

const QString Script = QStringLiteral(SELVAGE_SOURCE_DIR "/tools/cups-test-server.sh");

// Sets both the environment, which child processes inherit, and libcups' own setting, which holds
// for the calling thread. An empty socket clears both.
void useServer(const QString& socket)
{
    if (socket.isEmpty()) {
        qunsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
        return;
    }
    qputenv("CUPS_SERVER", socket.toUtf8());
    cupsSetServer(socket.toUtf8().constData());
}

} // namespace

OwnCupsServer::OwnCupsServer()
{
    // Run as root, the server's filters run as lp, who must reach the job files in its folder.
    QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                            | QFileDevice::ExeGroup | QFileDevice::ExeOther);
    try {
        m_socket = run({QStringLiteral("start"), m_dir.filePath(QStringLiteral("server"))}).trimmed();
    } catch (const QString& why) {
        // Neither the server choice nor the sink has been touched yet, which is why the destructor
        // restores them only when m_failure is empty.
        m_failure = why;
        return;
    }
    useServer(m_socket);
    // setSink hands back the sink it replaces, kept for the destructor.
    m_sink = ui::PrintService::setSink(nullptr);
}

OwnCupsServer::~OwnCupsServer()
{
    if (m_failure.isEmpty()) {
        ui::PrintService::setSink(m_sink);
        useServer({});
    }
    // Also after a start that failed: whatever it began ends with the object.
    try {
        run({QStringLiteral("stop"), m_dir.filePath(QStringLiteral("server"))});
    } catch (const QString& why) {
        ADD_FAILURE() << why.toStdString();
    }
}

void OwnCupsServer::setDefault(const QString& queue)
{
    run({QStringLiteral("default"), m_dir.filePath(QStringLiteral("server")), queue});
}

void OwnCupsServer::goAway()
{
    // The server keeps running; only this process loses sight of it. The destructor can still stop
    // it, since it goes by the folder and not by the socket.
    useServer(m_dir.filePath(QStringLiteral("nothing-listens.sock")));
}

QList<OwnCupsServer::Job> OwnCupsServer::jobs(int waitMs) const
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        cups_job_t* found = nullptr;
        // Asks for the jobs of all queues, all users and all states. On an error the count is -1,
        // so the list stays empty and is returned at once.
        const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &found, nullptr, 0, CUPS_WHICHJOBS_ALL);
        QList<Job> list;
        bool printing = false;
        for (int i = 0; i < count; ++i) {
            list.append({found[i].id, QString::fromUtf8(found[i].title), QString::fromUtf8(found[i].dest), int(found[i].state)});
            // Pending (3), held (4) and processing (5) lie below stopped (6), so a held job is
            // waited for too.
            printing = printing || found[i].state < IPP_JSTATE_STOPPED;
        }
        cupsFreeJobs(count, found);
        // When the time runs out the list is returned with jobs still unfinished; a waitMs of 0
        // looks just once.
        if (!printing || waited.elapsed() >= waitMs)
            return list;
        QThread::msleep(100);
    }
}

QString OwnCupsServer::documentPath(int id) const
{
    // Job 7 gives "d00007-001", the first document of that job in the spool folder.
    return m_dir.filePath(QStringLiteral("server/spool/d%1-001").arg(id, 5, 10, QLatin1Char('0')));
}

QString OwnCupsServer::documentText(int id) const
{
    return CapturedPrints::pdfText(documentPath(id));
}

QByteArray OwnCupsServer::document(int id) const
{
    QFile f(documentPath(id));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString OwnCupsServer::run(const QStringList& arguments) const
{
    const ProgramRun p = runProgram(QStringLiteral("bash"), QStringList{Script} + arguments, 60000);
    // Throws a QString, which the constructor and destructor catch by that type; from setDefault
    // it goes on to the test.
    if (!p.ran() || p.exitCode != 0)
        throw QStringLiteral("%1 %2 failed: %3%4").arg(Script, arguments.join(u' '), p.failure, QString::fromUtf8(p.errors));
    return QString::fromUtf8(p.output);
}

} // namespace testing_support
