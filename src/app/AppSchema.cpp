#include "app/AppSchema.h"

#include "items/ItemsSchema.h"
#include "masterdata/MasterDataSchema.h"
#include "ordernav/OrderNavSchema.h"
#include "orders/OrdersSchema.h"
#include "partner/PartnerSchema.h"
#include "purchasing/PurchasingSchema.h"
#include "receivables/ReceivablesSchema.h"
#include "reports/ReportsSchema.h"
#include "rolls/RollsSchema.h"
#include "shell/ShellSchema.h"
#include "shipping/ShippingSchema.h"

namespace app {

const db::Schema& schema()
{
    static const db::Schema all = [] {
        db::Schema s;
        shell::declareSchema(s);
        masterdata::declareSchema(s);
        items::declareSchema(s);
        orders::declareSchema(s);
        shipping::declareSchema(s);
        receivables::declareSchema(s);
        purchasing::declareSchema(s);
        rolls::declareSchema(s);
        reports::declareSchema(s);
        ordernav::declareSchema(s);
        partner::declareSchema(s);
        // Version 25: the list indexes' columns that hold no NULL take no NULL
        // order on PostgreSQL, as the lists order by them: made again.
        s.upgrade(25, [](db::Connection& c) { db::dropNullOrderedKeyIndexes(c, schema()); });
        return s;
    }();
    return all;
}

} // namespace app
