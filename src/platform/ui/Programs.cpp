#include "platform/ui/Programs.h"

#include <QProcess>

namespace ui {

namespace {
Programs::Starter g_starter;
}

bool Programs::start(const ProgramStart& request)
{
    if (g_starter)
        return g_starter(request);
    if (request.program.isEmpty())
        return false;
    return QProcess::startDetached(request.program, request.arguments, request.workingDirectory);
}

Programs::Starter Programs::setStarter(Starter starter)
{
    Starter previous = std::move(g_starter);
    g_starter = std::move(starter);
    return previous;
}

} // namespace ui
