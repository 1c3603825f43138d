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
        return s;
    }();
    return all;
}

} // namespace app
