#include "app/AppSchema.h"

#include "masterdata/MasterDataSchema.h"
#include "shell/ShellSchema.h"

namespace app {

const db::Schema& schema()
{
    static const db::Schema all = [] {
        db::Schema s;
        shell::declareSchema(s);
        masterdata::declareSchema(s);
        return s;
    }();
    return all;
}

} // namespace app
