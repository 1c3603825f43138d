/*
 * Readies a benchmark database: connects, brings the schema up to date, empties it on request, and
 * generates data only where no order exists.
 */
#include "gendata/Target.h"

#include "app/AppSchema.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"

#include <QElapsedTimer>

using namespace Qt::StringLiterals;

namespace gendata {

void openGenerated(db::Connection& c, const db::ConnectionSettings& settings, const Scale& scale, bool fresh,
                   const std::function<void(const QString&)>& say)
{
    c.open(settings);
    db::ensureSchema(c, app::schema(), app::SchemaVersion);
    if (fresh)
        db::resetData(c, app::schema());
    // A single order keeps the existing data, even if it was generated at another scale.
    if (db::exists(c, u"SELECT 1 FROM Orders"_s))
        return;
    // Seed and last trading day stay at their defaults, so equal scales give equal rows.
    Options o;
    o.scale = scale;
    o.log = [&say](const QString& line) { say(u"  "_s + line); };
    QElapsedTimer t;
    t.start();
    say(u"Generating on "_s + settings.describe());
    say(generate(c, o).text());
    say(u"generated in %1 s"_s.arg(double(t.nsecsElapsed()) / 1e9, 0, 'f', 1));
}

} // namespace gendata
