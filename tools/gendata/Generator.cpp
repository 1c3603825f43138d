/*
 * Fills a database with three years of made-up business for a wholesaler of cloth, the same for
 * the same seed, scale and day. Generator::run calls one step after another inside one
 * transaction; each step writes its tables through BatchInsert and leaves in memory what later
 * steps need: customers, items, shipped rolls, rolls on hand and open orders. Stock changes go
 * through post, which keeps the running figures and writes the audit row together. The draws come
 * from one sequence, so a draw added or removed in one step changes what follows it.
 */
#include "gendata/Generator.h"

#include "app/AppSchema.h"
#include "gendata/BatchInsert.h"
#include "gendata/BulkWriting.h"
#include "ledger/InvoiceTotals.h"
#include "ledger/OrderCommitment.h"
#include "ledger/StockLedger.h"
#include "platform/db/DbError.h"
#include "platform/db/Identifiers.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"
#include "platform/db/Statistics.h"
#include "platform/db/Transaction.h"
#include "platform/format/Rounding.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

using namespace Qt::StringLiterals;

namespace gendata {

namespace {

// splitmix64: small, fast, and the same sequence on every platform.
class Rng {
public:
    // The product and the sum wrap at 64 bits on purpose. They spread neighbouring seeds apart and
    // give seed 0 a state that is not zero.
    explicit Rng(quint64 seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    quint64 next()
    {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1. For n of 1 or less it returns 0 without taking a number from the sequence,
    // so a list that grows from one entry to two shifts the later draws.
    int below(int n) { return n <= 1 ? 0 : int(next() % quint64(n)); }
    // Both ends are included: between(2, 5) is 2 + below(4), so 2, 3, 4 or 5. A range whose end
    // lies below its start gives the start.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    // Uses the top 53 bits, as many as a double holds exactly, for a value from 0 up to but not
    // including 1. It takes one number from the sequence whatever p is, so changing a probability
    // does not by itself shift later draws.
    bool chance(double p) { return double(next() >> 11) / double(1ull << 53) < p; }
    // Skewed towards the start: a few items and customers do most of the business.
    int popular(int n) { const double u = double(next() >> 11) / double(1ull << 53); return std::min(n - 1, int(n * u * u)); }

private:
    quint64 m_state;
};

QVariant money(Money m) { return QVariant::fromValue(m); }
// For columns that take a date as text: no leading zeros, so the seventh of March 2024 is
// 3/7/2024. Other date columns are given the QDate itself.
QString shortDate(const QDate& d) { return d.toString(u"M/d/yyyy"_s); }

// The lengths of these lists are repeated as plain numbers where they are drawn from (16 here, 12
// for Words2 and Cities, 10 for LocationNames and Colors, 8 for Categories, 4 for Staff).
// Shortening a list without its number reads past its end; a longer one leaves the added entries
// unused until the number follows.
const char* const Words1[] = {"Harbor", "Summit", "Maple", "Coastal", "Bluebird", "Granite", "Willow", "Liberty",
                              "Cedar", "Lakeside", "Magnolia", "Pioneer", "Silver", "Heritage", "Crescent", "Ivy"};
const char* const Words2[] = {"Interiors", "Upholstery", "Design", "Furniture", "Decor", "Drapery", "Home",
                              "Contract", "Studio", "Workroom", "Fabrics", "Trading"};
const char* const Cities[][2] = {{"Dallas", "TX"},    {"Atlanta", "GA"}, {"Charlotte", "NC"}, {"Los Angeles", "CA"},
                                 {"Chicago", "IL"},   {"Newark", "NJ"},  {"Miami", "FL"},     {"Seattle", "WA"},
                                 {"Denver", "CO"},    {"Phoenix", "AZ"}, {"Boston", "MA"},    {"Nashville", "TN"}};
const char* const LocationNames[] = {"MAIN", "DALLAS", "ATLANTA", "CHARLOTTE", "LOS ANGELES",
                                     "CHICAGO", "NEWARK", "MIAMI", "SEATTLE", "DENVER"};
const char* const Categories[] = {"UPHOLSTERY", "DRAPERY", "SHEER", "OUTDOOR", "VELVET", "LEATHERETTE", "LINING", "TRIM"};
const char* const Zones[] = {"EAST", "WEST", "SOUTH", "CENTRAL"};
const char* const CustomerTypes[] = {"CONTRACT", "RESIDENTIAL", "RETAIL", "WORKROOM"};
const char* const ShipMethods[] = {"UPS GROUND", "COMMON CARRIER", "CUSTOMER PICK UP"};
const char* const Colors[] = {"Ivory", "Charcoal", "Navy", "Sage", "Rust", "Blush", "Ochre", "Teal", "Slate", "Linen"};
const char* const Staff[] = {"jsmith", "mlopez", "tnguyen", "kpatel"};

// The first customers, items and vendors (the busiest: the draws favour the
// first) carry names as the world writes them, so that every list, report,
// label and file meets them: letters beyond Latin-1, accents, scripts read
// right to left (Hebrew, Arabic with its joined letters), Chinese, an emoji,
// a letter with a combining mark stored apart, the label language's "^" and
// "~" and its hex sign "_", quotes, and an address with a line break stored
// in it. They replace the made-up names only: every draw stays as it was, so
// a seed makes the same documents. However small the business, it has a
// customer, an item and a vendor for each of them.
struct WorldName {
    const char16_t* name;
    const char16_t* detail; // a customer's street, an item's description, a vendor's first address line
};
const WorldName WorldCustomers[] = {
    {u"Łódź Textiles", u"ul. Piotrkowska 104"},
    {u"Ωμέγα Interiors", u"Οδός Ερμού 22"},
    {u"O'Brien \"Best\" Drapery", u"12 Mill St\nSuite 4"},
    {u"Crème ^ Brûlée ~ Décor_2", u"5 Königstraße"},
    {u"שלום Fabrics", u"רחוב הרצל 12"},
    {u"نسيج القاهرة Cairo", u"شارع التحرير 5"},
};
const WorldName WorldItems[] = {
    {u"Ωμέγα Velvet", u"Βελούδο, 54\" wide"},
    {u"Łódź Bouclé", u"Bouclé z Łodzi"},
    {u"Toile ^ Jouy ~ No_7", u"Toile de Jouy, 54\" wide"},
    {u"Жаккард 'Роза'", u"Jacquard \"Roza\", rose on cream"},
    {u"Velvet 🧵 Spool", u"Spool-dyed velvet 🧵"},
    {u"Cafe\u0301 Linen", u"Linen, cafe\u0301 au lait"},
};
const WorldName WorldVendors[] = {
    {u"Ткани Москва", u"ул. Тверская, 7\nофис 12"},
    {u"Tissage d'Été \"Lyon\"", u"3 rue de l'Épée"},
    {u"Gdańsk ^ Weaving ~ Co_3", u"ul. Długa 8"},
    {u"東京 Silk Co", u"東京都中央区 1-2-3"},
};
// The size of the list is deduced from the array, so entries can be added without a number to keep
// in step. From the end of the list on it returns null, and the caller keeps its made-up name.
template <std::size_t N>
const WorldName* worldName(const WorldName (&names)[N], int index)
{
    return index < int(N) ? &names[index] : nullptr;
}

// A payment term: the invoice falls due after dueDays, and discount is the percentage taken off
// when payment comes within discountDays. Terms without a discount leave both at zero.
struct Term {
    QString name;
    int dueDays, discountDays;
    Money discount;
};

// What the later steps need of a customer already written. Documents carry the name, address and
// terms as copies, so these must be the values stored in the Customer row.
struct Customer {
    int id;
    QString name, street, zip, city, state, terms;
    int rep;
    // Both are percentages, handed as such to ledger::invoiceTotal.
    Money tax, discount;
    // Index into m_terms of the term whose name is in terms.
    int termIndex;
    bool retainsPrices;
};

// What the later steps need of an item. cost is the row's landed cost, price its warehouse price,
// and ypr its yards per roll, which divides quantities into rolls and so must not be zero.
struct Item {
    int id;
    QString name, category, vendor, vendorPart, description;
    Money weight, ypr, cost, price;
};

// Running totals of one item at one location, the sum of what post was given for it. They end up
// as the ItemLocation row.
struct Figures {
    Money quantity, spokenFor, onOrder;
};

// Works for one call of run: the members fill up from step to step and are not reset. The steps
// share them without checking that the earlier ones ran, so their order in run is part of the
// design.
class Generator {
public:
    Generator(db::Connection& c, const Options& o) : m_c(c), m_o(o), m_s(o.scale), m_rng(o.seed)
    {
        // Raises small scales so that each name of the world lists gets a row. Scale::scaled may
        // go down to 5 customers, for example, and the list has 6 names. Vendors have no figure in
        // the scale; masters looks after them.
        m_s.customers = std::max(m_s.customers, int(std::size(WorldCustomers)));
        m_s.items = std::max(m_s.items, int(std::size(WorldItems)));
    }

    Summary run();

private:
    void say(const QString& what)
    {
        // Without a log function nothing is reported. The seconds since the start of run are shown
        // with one decimal, padded to six characters so the lines stay aligned.
        if (m_o.log)
            m_o.log(u"%1 s  %2"_s.arg(double(m_clock.elapsed()) / 1000.0, 6, 'f', 1).arg(what));
    }
    // The first free number of a table, 1 when it is empty. The steps read it once and count on in
    // memory, because rows still pending in a BatchInsert are not yet in the database for MAX to
    // see.
    int nextId(const QString& table, const QString& column = u"ID"_s)
    {
        return db::scalar(m_c, u"SELECT COALESCE(MAX(%1), 0) + 1 FROM %2"_s.arg(column, db::quoteIdentifier(table))).toInt();
    }
    // A day from the first one up to span - 1 days later; a span of zero or less gives the first
    // day.
    QDate dayIn(const QDate& from, int span) { return from.addDays(m_rng.below(std::max(1, span))); }
    Figures& stock(int item, int location) { return m_stock[qint64(item) * 1024 + location]; }
    // Moves the ledger's figures and logs the movement, as the postings do.
    void post(const QDate& day, int item, int location, std::optional<Money> onHand, std::optional<Money> committed,
              std::optional<Money> onOrder, const QString& notes, const QString& by, const QDate& adjDate = {});
    QString staff() { return QString::fromLatin1(Staff[m_rng.below(4)]); }
    // Four times in ten the first location, otherwise an even draw among the generated ones, the
    // first included. With ten locations the first gets 0.4 + 0.6 / 10, or 46 %. The partner's
    // location is left out, because its index is the exclusive bound of the draw.
    int location() { return m_rng.chance(0.4) ? 0 : m_rng.below(m_partnerLocation); }

    void masters();
    void kits();
    void salesOrders();
    void purchaseOrders();
    void shipmentRolls();
    void scans();
    void manualMovements();
    void stockToRolls();
    void ledger();
    void partNumbers();
    void continuity();
    void requisitions();
    void countInProgress();
    void moveSequences();

    db::Connection& m_c;
    // A reference, so the caller's options must outlive the generator. The scale is copied next to
    // it because the constructor raises it.
    const Options& m_o;
    Scale m_s;
    Rng m_rng;
    QElapsedTimer m_clock;
    QDate m_start;
    // Days from m_start to today; order dates are spread over it.
    int m_span = 0;

    std::vector<Term> m_terms;
    std::vector<Customer> m_customers;
    std::vector<Item> m_items;
    std::vector<QString> m_locations; // the generated ones, then the partner's
    // Index of the partner's location in m_locations. It is also the number of generated
    // locations, and the draws of a location use it so.
    int m_partnerLocation = 0;
    std::vector<int> m_reps;
    // The key is the item's ID times 1024 plus the location's index, so there may be no more than
    // 1024 locations. The maps of rolls below use the same key and must change together with this
    // one.
    std::unordered_map<qint64, Figures> m_stock;
    std::vector<qint64> m_stockKeys; // in the order first touched, so choices are reproducible
    // The IDs of the rolls made, shipped ones included.
    std::vector<int> m_rollIds;

    // A shipped line's rolls: its whole rolls, each a place a received roll
    // of the item at the ship-from may take (the roll then carries the
    // shipment), and the cut. Written once purchasing has made the rolls.
    struct ShippedRolls {
        int shipment, order, line;
        Money ypr;
        // The whole rolls in the line's quantity; what is left over, less than a roll, is in cut.
        int whole;
        Money cut;
        std::vector<std::pair<int, int>> rolls; // serial, purchase order
    };
    struct RollPlace {
        // An index and not a pointer, because m_shippedRolls still grows while places are added
        // and would move its entries.
        std::size_t shipped; // in m_shippedRolls
        QDate date;
    };
    std::vector<ShippedRolls> m_shippedRolls;
    std::unordered_map<qint64, std::deque<RollPlace>> m_rollPlaces; // by stock key, in the order shipped
    // Rolls on hand by stock key, and the orders still to ship with their lines (number, item).
    std::unordered_map<qint64, std::vector<int>> m_rollsOnHand;
    // Every roll on hand (not shipped) by location, in the order made.
    std::unordered_map<int, std::vector<int>> m_onHandAt;
    // The yards of those rolls by stock key.
    std::unordered_map<qint64, Money> m_rollYardsOnHand;
    // An order left open or partly shipped, with what scans needs to find rolls for it. big marks
    // the orders of 200 lines.
    struct OpenOrder {
        int id;
        int location;
        bool big;
        std::vector<std::pair<int, int>> lines;
    };
    std::vector<OpenOrder> m_openOrders;

    // May start at 1 because run refuses a database that already has adjustments.
    int m_nextAdjustment = 1;
    qint64 m_auditRows = 0;

    // Shared by the steps that post stock. The last posting must come before its flush in run.
    std::unique_ptr<BatchInsert> m_adjustments;
    QList<QPair<QString, qint64>> m_counts;
};

void Generator::post(const QDate& day, int item, int location, std::optional<Money> onHand,
                     std::optional<Money> committed, std::optional<Money> onOrder, const QString& notes,
                     const QString& by, const QDate& adjDate)
{
    // Item 37 at location 3 gives 37 * 1024 + 3 = 37891; dividing by 1024 gives back the 37, and
    // the remainder the 3.
    const qint64 key = qint64(item) * 1024 + location;
    auto [it, added] = m_stock.try_emplace(key);
    // Keys are listed on their first use. Later steps walk this list and not the hash map, whose
    // order may differ between platforms and would change the result of a seed.
    if (added)
        m_stockKeys.push_back(key);
    // A figure that is not given counts as zero here but is written as NULL below, so a row shows
    // which of the three the movement touched.
    it->second.quantity += onHand.value_or(Money());
    it->second.spokenFor += committed.value_or(Money());
    it->second.onOrder += onOrder.value_or(Money());
    auto v = [](const std::optional<Money>& m) { return m ? money(*m) : QVariant(); };
    // The figures above and this row change together. That is why the stock rows written by
    // ledger() agree with the sum of the adjustments, and why stock should not be changed anywhere
    // but here.
    m_adjustments->add({m_nextAdjustment++, day, QString::number(item), m_locations[std::size_t(location)], v(onHand),
                        v(committed), v(onOrder), notes, by, adjDate.isValid() ? QVariant(adjDate) : QVariant()});
}

// Writes the lists and master rows that documents refer to, and keeps the ones drawn from later.
// It must run first: the other steps index m_items, m_customers and m_locations without asking
// whether they are empty.
void Generator::masters()
{
    // A company already on file stays as it is.
    if (!db::exists(m_c, u"SELECT 1 FROM Company"_s))
        db::exec(m_c,
                 u"INSERT INTO Company (Name, Address1, City, State, Zip, Phone, Fax, KeyPressDelay, SalesOrderPrintQty, "
                 "InvoicePrintQty, PackingSlipPrintQty, PickTicketPrintQty) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                 {u"Wholesale Company Ltd"_s, u"12 Mill Lane"_s, u"Burlington"_s, u"NC"_s, u"27215"_s,
                  u"(336) 555-1234"_s, u"(336) 555-9876"_s, 1.0, 1, 1, 1, 1});

    BatchInsert categories(m_c, u"Category"_s, {u"Name"_s});
    for (const char* name : Categories)
        categories.add({QString::fromLatin1(name)});
    categories.flush();
    // The lists a customer's save asks for, and how orders ship.
    for (const auto& [table, names] : {std::pair{u"Zone"_s, std::span<const char* const>(Zones)},
                                       std::pair{u"CustomerType"_s, std::span<const char* const>(CustomerTypes)},
                                       std::pair{u"ShipMethod"_s, std::span<const char* const>(ShipMethods)}}) {
        BatchInsert rows(m_c, table, {u"Name"_s});
        for (const char* name : names)
            rows.add({QString::fromLatin1(name)});
        rows.flush();
    }

    // A term that is on file already is not inserted again, but it stays in m_terms, and customers
    // point to terms by name, so both cases work alike. The stored row may then differ from the
    // days used here.
    m_terms = {{u"Net 30"_s, 30, 0, {}}, {u"2% 10 Net 30"_s, 30, 10, Money::fromWhole(2)}, {u"Net 45"_s, 45, 0, {}},
               {u"Net 60"_s, 60, 0, {}}};
    BatchInsert terms(m_c, u"Term"_s, {u"Name"_s, u"Description"_s, u"DueDays"_s, u"DiscountDays"_s, u"Discount"_s});
    for (const Term& t : m_terms)
        if (!db::exists(m_c, u"SELECT 1 FROM Term WHERE Name = ?"_s, {t.name}))
            terms.add({t.name, t.name, t.dueDays, t.discountDays, money(t.discount)});
    terms.flush();

    const int locationId = nextId(u"Location"_s);
    BatchInsert locations(m_c, u"Location"_s, {u"ID"_s, u"Name"_s, u"Description"_s, u"City"_s, u"State"_s, u"InActive"_s});
    for (int i = 0; i < m_s.locations; ++i) {
        // Ten names are at hand; from the eleventh location on they are numbered, so index 10
        // becomes WAREHOUSE 11.
        const QString name = i < 10 ? QString::fromLatin1(LocationNames[i]) : u"WAREHOUSE %1"_s.arg(i + 1);
        m_locations.push_back(name);
        locations.add({locationId + i, name, name + u" warehouse"_s, QString::fromLatin1(Cities[i % 12][0]),
                       QString::fromLatin1(Cities[i % 12][1]), 0});
    }
    locations.flush();
    // The partner's stock is kept at a location of its own (seeded with the
    // schema); only purchasing brings stock there.
    m_partnerLocation = int(m_locations.size());
    m_locations.push_back(u"VQP - MS"_s);
    if (!db::exists(m_c, u"SELECT 1 FROM Location WHERE Name = ?"_s, {m_locations.back()}))
        db::exec(m_c, u"INSERT INTO Location (Name, InActive) VALUES (?, 0)"_s, {m_locations.back()});

    const int vendorId = nextId(u"Vendor"_s);
    // One vendor sells for every 125 items; the vendors named as the world
    // writes names are on file however few sell, and the draws stay as they
    // were for a business of few vendors.
    const int sellingVendors = std::max(1, m_s.items / 125);
    // With 250 items two vendors sell, yet the four of the world list are written. Items draw
    // their vendor among the selling ones alone, so the extra rows do not alter the draws.
    const int vendorCount = std::max(int(std::size(WorldVendors)), sellingVendors);
    std::vector<QString> vendors;
    BatchInsert vendorRows(m_c, u"Vendor"_s, {u"ID"_s, u"Name"_s, u"Address1"_s, u"City"_s, u"State"_s, u"Country"_s});
    for (int i = 0; i < vendorCount; ++i) {
        const WorldName* world = worldName(WorldVendors, i);
        vendors.push_back(world ? QString::fromUtf16(world->name)
                                : u"%1 Mills %2"_s.arg(QString::fromLatin1(Words1[i % 16])).arg(i + 1));
        vendorRows.add({vendorId + i, vendors.back(), world ? QVariant(QString::fromUtf16(world->detail)) : QVariant(),
                        QString::fromLatin1(Cities[i % 12][0]), QString::fromLatin1(Cities[i % 12][1]), u"USA"_s});
    }
    vendorRows.flush();

    const int userId = nextId(u"User"_s);
    BatchInsert users(m_c, u"User"_s, {u"ID"_s, u"Name"_s, u"Username"_s, u"Type"_s, u"Inactive"_s, u"DateEntered"_s});
    for (int i = 0; i < 12; ++i) {
        // Twelve representatives with consecutive IDs. The customers' draw below counts on twelve
        // entries here.
        m_reps.push_back(userId + i);
        users.add({userId + i, u"Sales Rep %1"_s.arg(i + 1), u"rep%1"_s.arg(i + 1), u"Sales Rep"_s, 0, m_start});
    }
    users.flush();
    // The administrator takes the ID after the twelve representatives. Without a name no such user
    // is made.
    if (!m_o.adminName.isEmpty())
        db::exec(m_c,
                 u"INSERT INTO \"user\" (ID, Name, Username, Password, Type, Inactive, DateEntered) VALUES (?, ?, ?, ?, ?, 0, ?)"_s,
                 {userId + 12, m_o.adminName, m_o.adminName, m_o.adminPassword, u"Admin"_s, m_start});

    const int customerId = nextId(u"Customer"_s);
    BatchInsert customers(m_c, u"Customer"_s,
                          {u"ID"_s, u"Name"_s, u"Address1"_s, u"City"_s, u"State"_s, u"Zip"_s, u"Phone"_s, u"TaxRate"_s,
                           u"Discounts"_s, u"Terms"_s, u"SalesRep"_s, u"CreditLimit"_s, u"RetainItemPrice"_s,
                           u"Inactive"_s, u"Zone"_s, u"CustomerType"_s, u"BillTo"_s, u"BillAddress1"_s, u"BillCity"_s, u"BillState"_s, u"BillZip"_s, u"ShipTo"_s,
                           u"ShipAddress1"_s, u"ShipCity"_s, u"ShipState"_s, u"ShipZip"_s, u"DateEntered"_s, u"EnteredBy"_s});
    // Percentages: 10,000 units make one, so these are 6.5, 7 and 8.25.
    const Money taxes[] = {Money::fromUnits(65000), Money::fromWhole(7), Money::fromUnits(82500)};
    for (int i = 0; i < m_s.customers; ++i) {
        Customer cu;
        cu.id = customerId + i;
        // The running number, padded to four digits, keeps made-up names apart. Orders, invoices
        // and payments refer to a customer by name, so two customers with one name would share
        // their documents.
        cu.name = u"%1 %2 %3"_s.arg(QString::fromLatin1(Words1[m_rng.below(16)]),
                                    QString::fromLatin1(Words2[m_rng.below(12)]))
                      .arg(i + 1, 4, 10, QChar(u'0'));
        const int city = m_rng.below(12);
        cu.city = QString::fromLatin1(Cities[city][0]);
        cu.state = QString::fromLatin1(Cities[city][1]);
        cu.termIndex = m_rng.below(int(m_terms.size()));
        cu.terms = m_terms[std::size_t(cu.termIndex)].name;
        cu.rep = m_reps[std::size_t(m_rng.below(12))];
        cu.tax = m_rng.chance(0.3) ? taxes[m_rng.below(3)] : Money();
        cu.discount = m_rng.chance(0.2) ? Money::fromWhole(m_rng.chance(0.5) ? 2 : 5) : Money();
        cu.retainsPrices = m_rng.chance(0.1);
        cu.street = u"%1 %2 St"_s.arg(m_rng.between(10, 9999)).arg(QString::fromLatin1(Words1[m_rng.below(16)]));
        // Replaces the name and the street after both were drawn, so the sequence stays the same
        // whether or not the customer is on the world list.
        if (const WorldName* world = worldName(WorldCustomers, i)) {
            cu.name = QString::fromUtf16(world->name);
            cu.street = QString::fromUtf16(world->detail);
        }
        cu.zip = u"%1"_s.arg(m_rng.between(10000, 99999));
        const QString& street = cu.street;
        // Values in braces are worked out from left to right, so the draws among them (phone,
        // credit limit, staff) follow the order of the columns. Moving a column that holds a draw
        // changes what a seed produces. The address serves as billing and shipping address too.
        customers.add({cu.id, cu.name, street, cu.city, cu.state, cu.zip,
                       u"(%1) 555-%2"_s.arg(m_rng.between(200, 989)).arg(m_rng.between(1000, 9999)), money(cu.tax),
                       money(cu.discount), cu.terms, cu.rep, money(Money::fromWhole(5000 * m_rng.between(1, 10))), cu.retainsPrices ? 1 : 0, 0,
                       QString::fromLatin1(Zones[i % 4]), QString::fromLatin1(CustomerTypes[i % 4]),
                       cu.name, street, cu.city, cu.state, cu.zip, cu.name, street, cu.city, cu.state, cu.zip,
                       QDateTime(m_start, QTime(9, 0)), staff()});
        m_customers.push_back(cu);
    }
    customers.flush();

    const int itemId = nextId(u"Item"_s);
    BatchInsert items(m_c, u"Item"_s,
                      {u"ID"_s, u"Name"_s, u"Category"_s, u"Vendor"_s, u"VendorPartNumber"_s, u"Description"_s,
                       u"FactoryCost"_s, u"LandedCost"_s, u"FOBPrice"_s, u"WarehousePrice"_s, u"Weight"_s,
                       u"YardsPerRoll"_s, u"ReorderPoint"_s, u"Inactive"_s, u"NonInventory"_s, u"Discontinued"_s,
                       u"DateEntered"_s, u"EnteredBy"_s});
    // 60 stands twice, so it comes up in two of seven draws.
    const int rollSizes[] = {30, 40, 50, 60, 60, 75, 100};
    for (int i = 0; i < m_s.items; ++i) {
        Item it;
        it.id = itemId + i;
        it.category = QString::fromLatin1(Categories[m_rng.below(8)]);
        it.vendor = vendors[std::size_t(m_rng.below(sellingVendors))];
        // The first three letters of the category and a running number, such as VEL-00042 for the
        // forty-second item if it is a velvet.
        it.name = u"%1-%2"_s.arg(it.category.left(3)).arg(i + 1, 5, 10, QChar(u'0'));
        it.vendorPart = u"V%1"_s.arg(m_rng.between(100000, 999999));
        it.description = u"%1 %2"_s.arg(QString::fromLatin1(Colors[m_rng.below(10)]), it.category.toLower());
        if (const WorldName* world = worldName(WorldItems, i)) {
            it.name = QString::fromUtf16(world->name);
            it.description = QString::fromUtf16(world->detail);
        }
        // From 0.30 to 1.50 for each yard, in steps of a hundredth.
        it.weight = Money::fromUnits(m_rng.between(30, 150) * 100);
        it.ypr = Money::fromWhole(rollSizes[m_rng.below(7)]);
        it.cost = Money::fromCents(m_rng.between(200, 2500));
        // The prices are fixed multiples of the cost: a cost of 10.00 gives a price of 16.00, and
        // below a factory cost of 8.00 and an FOB price of 14.00.
        it.price = it.cost.times(Money::fromCents(160)).roundedHalfAwayFromZero();
        // The reorder point is three rolls, and every fortieth item is marked as discontinued.
        // Such items remain in m_items, so orders still draw them.
        items.add({it.id, it.name, it.category, it.vendor, it.vendorPart, it.description, money(it.cost.times(Money::fromCents(80)).roundedHalfAwayFromZero()),
                   money(it.cost), money(it.cost.times(Money::fromCents(140)).roundedHalfAwayFromZero()), money(it.price), money(it.weight),
                   money(it.ypr), money(it.ypr * 3), 0, 0, i % 40 == 39 ? 1 : 0, m_start, staff()});
        m_items.push_back(it);
    }
    items.flush();
}

// Kits of a few popular items each; one in ten no longer offered.
void Generator::kits()
{
    BatchInsert kitRows(m_c, u"Kit"_s, {u"KitName"_s, u"Status"_s, u"DateAdded"_s});
    BatchInsert members(m_c, u"KitItems"_s, {u"KitName"_s, u"ItemID"_s});
    // One kit for each hundred items, and at least one.
    for (int i = 0, n = std::max(1, m_s.items / 100); i < n; ++i) {
        const QString name = u"KIT %1 %2"_s.arg(QString::fromLatin1(Colors[m_rng.below(10)])).arg(i + 1, 3, 10, QChar(u'0'));
        kitRows.add({name, m_rng.chance(0.9) ? u"Active"_s : u"InActive"_s, m_start});
        // The number of members is drawn once, as the loop starts, and then counted down.
        for (int m = m_rng.between(2, 5); m > 0; --m)
            members.add({name, m_items[std::size_t(m_rng.popular(int(m_items.size())))].id});
    }
    kitRows.flush();
    members.flush();
    m_counts << qMakePair(u"Kit"_s, kitRows.rows()) << qMakePair(u"KitItems"_s, members.rows());
}

// Makes each order with its whole history in one pass: lines, reservation, shipments, an invoice
// for each shipment, payments, and last the status that follows from them. It leaves
// m_shippedRolls, m_rollPlaces and m_openOrders for the steps after it.
void Generator::salesOrders()
{
    const QStringList orderColumns = {
        u"ID"_s,           u"Status"_s,     u"EnteredBy"_s,    u"EnteredDate"_s,  u"Customer"_s,
        u"Location"_s,     u"OrderNumber"_s, u"Terms"_s,       u"SalesType"_s,    u"SalesRep"_s,
        u"OrderDate"_s,    u"ShipDate"_s,   u"OrderType"_s,    u"ShipTo"_s,       u"ShipToAddress1"_s,
        u"ShipToCity"_s,   u"ShipToState"_s, u"ShipToZip"_s,   u"BillTo"_s,       u"BillToAddress1"_s,
        u"BillToCity"_s,   u"BillToState"_s, u"BillToZip"_s,   u"DateAdded"_s,
        u"ShipMethod"_s,   u"Freight"_s,    u"Miscellaneous"_s, u"DiscountPercent"_s, u"TaxPercent"_s,
        u"SubTotal"_s,     u"Total"_s,      u"TotalCost"_s,    u"Memo"_s,         u"DirectSale"_s,
        u"PickTicketPrinted"_s, u"Flagged"_s,  u"RequestedShipDate"_s};
    BatchInsert orders(m_c, u"Orders"_s, orderColumns);
    BatchInsert lines(m_c, u"OrderItems"_s,
                      {u"OrderID"_s, u"ItemNumber"_s, u"ItemName"_s, u"VendorPartNumber"_s, u"ItemDescription"_s,
                       u"Quantity"_s, u"Shipped"_s, u"PriceEach"_s, u"PriceExt"_s, u"WeightEach"_s, u"WeightExt"_s,
                       u"Item"_s, u"CostEach"_s, u"CostExt"_s, u"Category"_s, u"YardsPerRoll"_s, u"ItemStatus"_s,
                       u"PromiseDate"_s});
    BatchInsert shipments(m_c, u"Shipment"_s,
                          {u"ID"_s, u"OrderID"_s, u"Customer"_s, u"EnteredBy"_s, u"ShipDate"_s, u"Freight"_s,
                           u"Miscellaneous"_s, u"Location"_s, u"ShipMethod"_s, u"ShipTo"_s, u"ShipToAddress1"_s,
                           u"ShipToCity"_s, u"ShipToState"_s, u"ShipToZip"_s, u"BillTo"_s, u"BillToAddress1"_s,
                           u"BillToCity"_s, u"BillToState"_s, u"BillToZip"_s, u"TaxPercent"_s,
                           u"DiscountPercent"_s, u"SubTotal"_s, u"Total"_s, u"Weight"_s, u"TotalCost"_s, u"Skids"_s,
                           u"Revision"_s, u"Invoiced"_s, u"InvoiceDate"_s});
    BatchInsert shipmentLines(m_c, u"ShipmentItems"_s,
                              {u"ShipmentID"_s, u"OrderID"_s, u"OrderLineItem"_s, u"Item"_s, u"ItemName"_s, u"Qty"_s,
                               u"CostExt"_s});
    BatchInsert invoices(m_c, u"Invoice"_s,
                         {u"ID"_s, u"Shipment"_s, u"OrderID"_s, u"Customer"_s, u"InvoiceDate"_s, u"DueDate"_s,
                          u"TermName"_s, u"TermDueDays"_s, u"TermDiscountDays"_s, u"TermDiscount"_s, u"Freight"_s,
                          u"Miscellaneous"_s, u"Tax"_s, u"Discount"_s, u"Subtotal"_s, u"Total"_s, u"TotalCost"_s,
                          u"Revision"_s, u"Printed"_s, u"Paid"_s});
    BatchInsert receipts(m_c, u"ReceivePayment"_s,
                         {u"ID"_s, u"Customer"_s, u"PaymentDate"_s, u"Amount"_s, u"PaymentMethod"_s,
                          u"ReferenceNumber"_s, u"Note"_s, u"EnteredBy"_s, u"EnteredDate"_s});
    BatchInsert payments(m_c, u"Payments"_s,
                         {u"ID"_s, u"ReceivePaymentID"_s, u"Invoice"_s, u"Amount"_s, u"EntryDate"_s, u"Adjustment"_s,
                          u"Method"_s, u"CheckNum"_s, u"Customer"_s, u"EnteredBy"_s});
    BatchInsert downPayments(m_c, u"SODownPayment"_s,
                             {u"ID"_s, u"OrderID"_s, u"Amount"_s, u"PaymentMethod"_s, u"CheckNo"_s, u"MovedToPayment"_s});
    // The last price each customer who retains prices got for an item.
    std::map<std::pair<int, int>, std::pair<Money, QDateTime>> retained;

    int orderId = nextId(u"Orders"_s), shipmentId = nextId(u"Shipment"_s);
    int invoiceId = nextId(u"Invoice"_s), receiptId = nextId(u"ReceivePayment"_s), paymentId = nextId(u"Payments"_s);
    int downPaymentId = nextId(u"SODownPayment"_s);
    // A few open orders of 200 lines each, entered in the last days.
    const int bigOrders = std::max(1, m_s.orders / 25000);
    // The average sales line takes about what the purchases bring in.
    const double avgYards = std::max(2.0, 57.0 * 0.95 * m_s.rolls / std::max(1, m_s.orderLines));
    // An average of 3 lines makes the draw below run from 1 to 2 * 3 - 1 = 5, which averages 3
    // again.
    const double linesPerOrder = double(m_s.orderLines) / std::max(1, m_s.orders);

    // A line while its order is worked out. shipped grows with each shipment and is written with
    // the line at the end. item points into m_items, which no longer changes.
    struct Line {
        const Item* item;
        Money quantity, price, shipped;
    };
    // A planned shipment. quantities has one entry for each order line, in the same order, and
    // zero where the line does not go along.
    struct Ship {
        int id;
        QDate date;
        int location;
        std::vector<Money> quantities; // per line
    };

    for (int k = 0; k < m_s.orders + bigOrders; ++k, ++orderId) {
        const bool big = k >= m_s.orders;
        const Customer& cu = m_customers[std::size_t(m_rng.popular(int(m_customers.size())))];
        const Term& term = m_terms[std::size_t(cu.termIndex)];
        // Ordinary orders are spread evenly over the period, so their numbers rise with their
        // dates: order 500 of 1,000 falls on day 500 * 1095 / 1000 = 547. The product is taken in
        // 64 bits because it can outgrow an int. The big orders fall on today and the two days
        // before, in turn.
        const QDate orderDate = big ? m_o.today.addDays(-(k - m_s.orders) % 3)
                                    : m_start.addDays(int(qint64(k) * m_span / std::max(1, m_s.orders)));
        const int age = int(orderDate.daysTo(m_o.today));
        const int loc = location();
        const QString by = staff();
        // A sale at the counter, shipped and paid on the day of the order. Big orders and the last
        // ordinary one, which is the return, are left out.
        const bool directSale = !big && m_rng.chance(0.02) && age > 0 && k != m_s.orders - 1;
        // Now and then a customer sends cloth back: an order of one negative
        // line, shipped back at once and credited on its invoice.
        // The last order before the big ones is one of them, sent back today.
        const bool isReturn = !big && !directSale && ((k % 80 == 17 && age > 14) || k == m_s.orders - 1);

        // Lines
        const int lineCount = big ? 200 : isReturn ? 1 : m_rng.between(1, std::max(1, int(std::lround(2 * linesPerOrder - 1))));
        std::vector<Line> ls;
        Money subtotal, totalCost;
        for (int n = 0; n < lineCount; ++n) {
            const Item& it = m_items[std::size_t(m_rng.popular(int(m_items.size())))];
            // One line in ten takes one or two whole rolls; the others take yards around the
            // average worked out above.
            Money q = m_rng.chance(0.1) ? it.ypr * m_rng.between(1, 2)
                                        : Money::fromWhole(m_rng.between(1, std::max(1, int(2 * avgYards - 1))));
            if (m_rng.chance(0.1))
                q += Money::fromUnits(5000); // half yards are cut too
            // The minus sign runs on through the amounts, the weight and the stock postings, so
            // the return needs no calculation of its own.
            if (isReturn)
                q = -q;
            // Customers with a discount also get a price 5 % lower, before their percentage is
            // taken off the total.
            const Money price = cu.discount.isZero() ? it.price : it.price.times(Money::fromCents(95)).roundedHalfAwayFromZero();
            ls.push_back({&it, q, price, {}});
            // The order's figures as its window works them out: the exact
            // extensions added up, rounded only where they are stored.
            subtotal += q.times(price);
            totalCost += q.times(it.cost);
        }
        // No freight here, because charges are drawn for each shipment. An order whose shipments
        // carry freight is therefore invoiced for more than this total.
        const Money orderTotal = ledger::invoiceTotal({.subtotal = subtotal, .discountPercent = cu.discount, .taxPercent = cu.tax});

        // The reservation of the new order.
        for (const Line& l : ls)
            post(orderDate, l.item->id, loc, std::nullopt, l.quantity, std::nullopt, ledger::ledgerNotes::order(orderId, true), by);

        // What happened to it since.
        const bool isVoid = !big && !directSale && !isReturn && m_rng.chance(0.03);
        // A down payment taken with the order: pending until the first
        // shipment turns it into the first payment.
        const bool downPayment = !directSale && !isVoid && !isReturn && m_rng.chance(0.05);
        std::optional<std::pair<Money, QString>> firstPayment;
        // Orders of one to six days with an even number. Half of them, those whose number divides
        // by four, are also paid today, so today has shipments with and without payment.
        const bool shipsToday = !big && !isVoid && !directSale && !isReturn && age >= 1 && age < 7 && k % 2 == 0;
        // Some of them are paid on the spot.
        const bool paidToday = shipsToday && k % 4 == 0;
        std::vector<Ship> ships;
        if (directSale || isReturn) {
            // A direct sale leaves on the day of the order. A return comes back one to seven days
            // later, except the last one, which comes back today.
            const QDate shipped = !isReturn             ? orderDate
                                  : k == m_s.orders - 1 ? m_o.today
                                                        : std::min(m_o.today, orderDate.addDays(m_rng.between(1, 7)));
            Ship s{shipmentId++, shipped, loc, {}};
            for (const Line& l : ls)
                s.quantities.push_back(l.quantity);
            ships.push_back(std::move(s));
        } else if (shipsToday) {
            // Every other order of the last week goes out whole today.
            Ship s{shipmentId++, m_o.today, loc, {}};
            for (const Line& l : ls)
                s.quantities.push_back(l.quantity);
            ships.push_back(std::move(s));
        } else if (!big && !isVoid && age >= 7 && (age > 45 || m_rng.chance(0.6))) {
            const bool complete = age > 45 ? m_rng.chance(0.93) : m_rng.chance(0.7);
            const bool twoShipments = m_rng.chance(0.15);
            // One order in twenty may leave from another location. The stock then goes down there,
            // while the reservation is released where the order was booked.
            const int from = m_rng.chance(0.05) ? m_rng.below(m_partnerLocation) : loc;
            // The span ends at the order's age, so the shipment cannot lie after today.
            Ship first{shipmentId++, orderDate.addDays(m_rng.between(1, std::min(10, age))), from, {}};
            // Its number stays 0 until the order turns out to have two shipments, so no number is
            // taken for one that is not written.
            Ship second{0, {}, from, {}};
            for (const Line& l : ls) {
                // On an incomplete order each line goes either whole or not at all, with equal
                // chance.
                Money q = complete ? l.quantity : (m_rng.chance(0.5) ? l.quantity : Money());
                if (complete && m_rng.chance(0.01))
                    q += Money::fromWhole(m_rng.between(1, 3)); // a little over
                Money firstPart = q;
                if (twoShipments && q > Money::fromWhole(1))
                    firstPart = Money::fromWhole(q.units() / Money::Scale / 2);
                first.quantities.push_back(firstPart);
                second.quantities.push_back(q - firstPart);
            }
            ships.push_back(std::move(first));
            if (twoShipments) {
                second.id = shipmentId++;
                // Reads the date from ships[0], because first was moved into the list above. The
                // limit keeps the later shipment from falling after today.
                second.date = std::min(m_o.today, ships[0].date.addDays(m_rng.between(3, 20)));
                ships.push_back(std::move(second));
            }
        }

        // Shipments, their invoices and payments.
        Money paid;
        QDate lastShip;
        for (const Ship& s : ships) {
            const QString shipBy = staff();
            // A direct sale ships with the order's charges, none of its own.
            const Money drawnFreight = m_rng.chance(0.25) ? Money::fromCents(m_rng.between(1500, 15000)) : Money();
            const Money freight = directSale ? Money() : drawnFreight;
            Money shipSubtotal, shipCost, weight;
            for (std::size_t n = 0; n < ls.size(); ++n) {
                const Money q = s.quantities[n];
                // Lines that do not go along get no shipment row and no posting.
                if (q.isZero())
                    continue;
                Line& l = ls[n];
                // Counted before the postings below, which take l.shipped - q for the state before
                // this shipment.
                l.shipped += q;
                const Money cost = q.times(l.item->cost);
                // Adds up the amounts that shipmentLineAmount gives line by line, where the
                // order's own subtotal adds up exact extensions.
                shipSubtotal += format::shipmentLineAmount(q, l.price);
                shipCost += cost;
                weight += q.times(l.item->weight);
                shipmentLines.add({s.id, orderId, int(n) + 1, l.item->id, l.item->name, money(q), money(cost)});
                // Direct sales and returns get no rolls, so they neither appear in
                // ShipmentItemsDetail nor leave places for received rolls.
                if (!directSale && !isReturn) {
                    // Whole rolls, then the cut; received rolls take the whole rolls' places later.
                    const qint64 whole = q.units() / l.item->ypr.units();
                    // 130 yards of an item with 60 to the roll are 2 whole rolls and a cut of 10.
                    m_shippedRolls.push_back({s.id, orderId, int(n) + 1, l.item->ypr, int(whole), q - l.item->ypr * whole, {}});
                    std::deque<RollPlace>& places = m_rollPlaces[qint64(l.item->id) * 1024 + s.location];
                    // Each whole roll offers one place at the location it left from.
                    // purchaseOrders fills these places later, and those it leaves empty are
                    // written as rolls without a serial number.
                    for (qint64 w = 0; w < whole; ++w)
                        places.push_back({m_shippedRolls.size() - 1, s.date});
                }
                const QString notes = directSale ? ledger::ledgerNotes::directSale(s.id) : ledger::ledgerNotes::shipment(s.id, true);
                // Two postings, because two locations may be involved: the goods leave the
                // location that ships, and the reservation falls at the order's own. The second
                // amount is the commitment after the shipment less the one before it, so it is
                // negative when the shipment releases some.
                post(s.date, l.item->id, s.location, -q, std::nullopt, std::nullopt, notes, shipBy);
                post(s.date, l.item->id, loc, std::nullopt,
                     ledger::lineCommitment(l.quantity, l.shipped) - ledger::lineCommitment(l.quantity, l.shipped - q),
                     std::nullopt, notes, shipBy);
            }
            // The invoice's total; a direct sale's shipment keeps the order's
            // figures, and its invoice is worked out again from the lines at
            // once, as the order's save does.
            const Money total = ledger::invoiceTotal(
                {.subtotal = shipSubtotal, .freight = freight, .discountPercent = cu.discount, .taxPercent = cu.tax});
            const Money shipmentSubtotal = directSale ? subtotal.roundedHalfAwayFromZero() : shipSubtotal;
            const Money shipmentTotal = directSale ? orderTotal : total;
            // Each shipment is invoiced on the day it ships, hence the invoiced mark and the same
            // date in the last two columns.
            shipments.add({s.id, orderId, cu.name, shipBy, s.date, money(freight), money(Money()), m_locations[std::size_t(s.location)],
                           u"UPS Ground"_s, cu.name, cu.street, cu.city, cu.state, cu.zip, cu.name, cu.street,
                           cu.city, cu.state, cu.zip, money(cu.tax), money(cu.discount), money(shipmentSubtotal), money(shipmentTotal),
                           money(weight), money(shipCost), u""_s, 0, 1, s.date});
            lastShip = s.date;

            // The invoice and what was paid on it.
            const int invoice = invoiceId++;
            const QDate due = directSale ? s.date : s.date.addDays(term.dueDays);
            Money invoicePaid;
            // On a term of 30 days payment falls between day 5 and day 60 after shipping, so some
            // customers pay early and some late.
            const int payAfter = directSale ? 0 : term.dueDays + m_rng.between(-25, 30);
            // Direct sales and the orders picked above are always paid. The others are paid when
            // their day has come, and even then 4 % stay unpaid. Returns are credits and get no
            // payment.
            if (directSale || paidToday
                || (!isReturn && s.date.addDays(payAfter) <= m_o.today && m_rng.chance(0.96))) {
                const QDate payDay = paidToday ? m_o.today : s.date.addDays(std::max(0, payAfter));
                Money adjustment;
                // On the term of 2 % within 10 days an invoice of 500.00 paid on day 8 gets an
                // adjustment of 10.00 and a payment of 490.00.
                if (!directSale && !term.discount.isZero() && payAfter <= term.discountDays)
                    adjustment = (ExactMoney(total) * ExactMoney::percent(term.discount))
                                     .rounded(2, format::Rounding::HalfAwayFromZero);
                // A direct sale takes the order's total with the sale.
                Money amount = directSale ? orderTotal : total - adjustment;
                if (!directSale && m_rng.chance(0.04))
                    amount = amount.times(Money::fromCents(50)).roundedHalfAwayFromZero(); // paid in part so far
                const QString check = QString::number(m_rng.between(1000, 99999));
                QVariant receipt;
                // Payments on account hang on a receipt. A direct sale has none, so its payment
                // keeps a NULL there.
                if (!directSale) {
                    // Kept before receiptId moves on in the next statement, so the payment points
                    // to its own receipt.
                    receipt = receiptId;
                    receipts.add({receiptId++, cu.name, payDay, money(amount), u"Check"_s, check, u""_s, by,
                                  QDateTime(payDay, QTime(11, 0))});
                }
                payments.add({paymentId++, receipt, invoice, money(amount), payDay, money(adjustment),
                              directSale ? u"Cash"_s : u"Check"_s, check, cu.name, by});
                // Remembered for the down payment row, which repeats the amount and the check
                // number of the order's first payment.
                if (!firstPayment)
                    firstPayment = {amount, check};
                // The discount granted counts as paid, so 490.00 and an adjustment of 10.00 settle
                // an invoice of 500.00.
                invoicePaid = amount + adjustment;
            }
            paid += invoicePaid;
            invoices.add({invoice, s.id, orderId, cu.name, s.date, due, directSale ? u"Direct Sale"_s : term.name,
                          directSale ? 0 : term.dueDays, directSale ? 0 : term.discountDays, money(term.discount),
                          money(freight), money(Money()), money(cu.tax), money(cu.discount), money(shipSubtotal),
                          money(total), money(shipCost), 0, age > 2 ? 1 : 0, money(invoicePaid)});
        }

        // The order's state, as the status rule derives it.
        bool allShipped = true, anyShipped = false;
        // The test is for equality, so a line shipped a little over keeps the order from counting
        // as fully shipped, just as a short one does.
        for (const Line& l : ls) {
            allShipped = allShipped && l.quantity == l.shipped;
            anyShipped = anyShipped || !l.shipped.isZero();
        }
        QString status;
        if (isVoid) {
            status = u"Void"_s;
            // The day lies within 20 days of the order and not after today. The postings take back
            // the reservation made above, so a void order leaves nothing committed.
            const QDate voided = orderDate.addDays(m_rng.between(0, std::min(age, 20)));
            for (const Line& l : ls)
                post(voided, l.item->id, loc, std::nullopt, -l.quantity, std::nullopt, ledger::ledgerNotes::order(orderId, false), by);
        } else if (!allShipped)
            status = anyShipped ? u"Partially Shipped"_s : u"Open"_s;
        else if (paid.isZero())
            status = u"Fully Shipped"_s;
        else
            status = paid == orderTotal ? u"Paid"_s : u"Partially Paid"_s;
        // Comes after the other states because it replaces whichever one a fully shipped order
        // has.
        if (allShipped && !isVoid && age > 120 && m_rng.chance(0.02))
            status = u"Closed"_s;

        // The first payment marks the down payment as moved. With no shipment yet, 30 % of the
        // order is recorded as still pending. An order that has shipped but has no payment gets no
        // row.
        if (downPayment && firstPayment)
            downPayments.add({downPaymentId++, orderId, money(firstPayment->first), u"Check"_s, firstPayment->second, 1});
        else if (downPayment && ships.empty())
            downPayments.add({downPaymentId++, orderId, money(orderTotal.times(Money::fromCents(30)).roundedHalfAwayFromZero()),
                              u"Check"_s, QString::number(m_rng.between(1000, 99999)), 0});
        // Kept for the scan station. Line numbers start at 1, as they do in OrderItems.
        if (status == u"Open"_s || status == u"Partially Shipped"_s) {
            OpenOrder open{orderId, loc, big, {}};
            for (std::size_t n = 0; n < ls.size(); ++n)
                open.lines.push_back({int(n) + 1, ls[n].item->id});
            m_openOrders.push_back(std::move(open));
        }
        // A later order overwrites the price of an earlier one, so what remains is the last price
        // written for this customer and item.
        if (cu.retainsPrices)
            for (const Line& l : ls)
                retained[{cu.id, l.item->id}] = {l.price, QDateTime(orderDate, QTime(8, 30))};

        // The lines can be written only now, when the shipments have settled what was shipped of
        // each.
        for (std::size_t n = 0; n < ls.size(); ++n) {
            const Line& l = ls[n];
            lines.add({orderId, int(n) + 1, l.item->name, l.item->vendorPart, l.item->description, money(l.quantity),
                       money(l.shipped), money(l.price), money(l.quantity.times(l.price)), money(l.item->weight),
                       money(l.quantity.times(l.item->weight)), l.item->id, money(l.item->cost),
                       money(l.quantity.times(l.item->cost)), l.item->category, money(l.item->ypr),
                       anyShipped ? u"IN TRANSIT-SHIPPED"_s : u"CONFIRMED-IN STOCK"_s,
                       isVoid ? QVariant() : QVariant(orderDate.addDays(7 + (orderId + int(n)) % 21))});
        }
        orders.add({orderId, status, by, QDateTime(orderDate, QTime(8, 30)), cu.name, m_locations[std::size_t(loc)],
                    u"PO%1"_s.arg(m_rng.between(10000, 999999)), cu.terms, u"Regular"_s, cu.rep, orderDate,
                    lastShip.isValid() ? shortDate(lastShip) : u""_s, u"REGULAR"_s, cu.name, cu.street, cu.city, cu.state,
                    cu.zip, cu.name, cu.street, cu.city, cu.state, cu.zip, orderDate, u"UPS Ground"_s, money(Money()), money(Money()), money(cu.discount),
                    money(cu.tax), money(subtotal.roundedHalfAwayFromZero()), money(orderTotal), money(totalCost), u""_s, directSale ? 1 : 0,
                    anyShipped || age > 3 ? 1 : 0, 0, orderDate.addDays(3 + orderId % 25)});
        if (k % 20000 == 19999)
            say(u"%1 sales orders"_s.arg(k + 1));
    }
    BatchInsert prices(m_c, u"CustomerPriceHistory"_s, {u"Customer"_s, u"ItemID"_s, u"WarehousePrice"_s, u"Modified"_s});
    // The map above is keyed by customer ID, while the price table wants the name. The pointers
    // hold because m_customers is not changed any more.
    std::unordered_map<int, const Customer*> byId;
    for (const Customer& cu : m_customers)
        byId[cu.id] = &cu;
    // A sorted map, so the rows come out by customer and item in the same order on each run.
    for (const auto& [key, price] : retained)
        prices.add({byId[key.first]->name, key.second, money(price.first), price.second});
    // The full batches are already written; this writes the rest of each table. The counts below
    // include pending rows only once they are flushed.
    for (BatchInsert* b :
         {&orders, &lines, &shipments, &shipmentLines, &invoices, &receipts, &payments, &downPayments, &prices})
        b->flush();
    m_counts << qMakePair(u"Orders"_s, orders.rows()) << qMakePair(u"OrderItems"_s, lines.rows())
             << qMakePair(u"Shipment"_s, shipments.rows()) << qMakePair(u"ShipmentItems"_s, shipmentLines.rows())
             << qMakePair(u"Invoice"_s, invoices.rows())
             << qMakePair(u"ReceivePayment"_s, receipts.rows()) << qMakePair(u"Payments"_s, payments.rows())
             << qMakePair(u"SODownPayment"_s, downPayments.rows())
             << qMakePair(u"CustomerPriceHistory"_s, prices.rows());
}

// Makes the purchase orders, their receipts and a roll for each roll length received. Rolls first
// take the places that shipments left in m_rollPlaces, so salesOrders must have run before. The
// others become the stock on hand that scans, stockToRolls and countInProgress work with.
void Generator::purchaseOrders()
{
    BatchInsert pos(m_c, u"PurchaseOrder"_s,
                    {u"PO"_s, u"Status"_s, u"Vendor"_s, u"PODate"_s, u"ShipDate"_s, u"ETA"_s, u"ShipToLocation"_s,
                     u"ShipTo"_s, u"ShipToCity"_s, u"ShipToState"_s, u"Freight"_s, u"Misc"_s, u"SubTotal"_s, u"Total"_s,
                     u"TotalWeight"_s, u"Memo"_s, u"EntryDate"_s, u"EnteredBy"_s});
    BatchInsert lines(m_c, u"PurchaseOrderItems"_s,
                      {u"PO"_s, u"ItemNumber"_s, u"ItemName"_s, u"VendorPartNumber"_s, u"Quantity"_s, u"Received"_s,
                       u"PriceEach"_s, u"PriceExt"_s, u"WeightEach"_s, u"WeightExt"_s, u"Item"_s, u"DueDate"_s, u"Note"_s,
                       u"DueDate2"_s});
    BatchInsert history(m_c, u"PurchaseOrderReceiptHistory"_s,
                        {u"PO"_s, u"ReceiptDate"_s, u"PODateCount"_s, u"ItemNumber"_s, u"ItemName"_s,
                         u"VendorPartNumber"_s, u"Item"_s, u"Received"_s, u"PriceEach"_s, u"PriceExt"_s,
                         u"WeightEach"_s, u"WeightExt"_s, u"ReceiverNumber"_s});
    BatchInsert rolls(m_c, u"RollSN"_s,
                      {u"ID"_s, u"ALU"_s, u"ItemID"_s, u"ItemName"_s, u"Description"_s, u"CategoryName"_s, u"Vendor"_s,
                       u"VendorPartNumber"_s, u"Weight"_s, u"CostPerYard"_s, u"Yards"_s, u"ReceiverNumber"_s, u"POID"_s,
                       u"PORow"_s, u"Location"_s, u"PrintedDate"_s, u"PrintedBy"_s, u"Received"_s, u"ReceivedDate"_s,
                       u"ReceivedBy"_s, u"Shipped"_s, u"ShipmentID"_s, u"ShipDate"_s, u"Deleted"_s, u"ReceivedYards"_s});

    // Pointers into m_items, which no longer grows. The map is only looked up and not walked, so
    // its order does not matter.
    std::unordered_map<QString, std::vector<const Item*>> byVendor;
    for (const Item& it : m_items)
        byVendor[it.vendor].push_back(&it);

    int po = nextId(u"PurchaseOrder"_s, u"PO"_s);
    int rollId = nextId(u"RollSN"_s);
    // Rolls per line so that the receipts bring in about the rolls asked for.
    const int rollsPerLine = std::max(1, int(std::lround(m_s.rolls / (3.0 * 0.9 * std::max(1, m_s.purchaseOrders)))));

    struct Line {
        const Item* item;
        Money quantity, received;
    };
    for (int k = 0; k < m_s.purchaseOrders; ++k, ++po) {
        // The last purchase order is entered today; the one before it, six
        // weeks old, comes in in part today.
        const bool last = k == m_s.purchaseOrders - 1, arrivesToday = k == m_s.purchaseOrders - 2;
        const QDate poDate = last ? m_o.today
                             : arrivesToday ? m_o.today.addDays(-42)
                                            : m_start.addDays(int(qint64(k) * m_span / std::max(1, m_s.purchaseOrders)));
        const int age = int(poDate.daysTo(m_o.today));
        // One order in eight goes to the partner's location, which location() does not return.
        const int loc = k % 8 == 3 ? m_partnerLocation : location();
        const QString by = staff();
        const Item* first = &m_items[std::size_t(m_rng.popular(int(m_items.size())))];
        // An order goes to one vendor, so the other lines come from the items of the first line's
        // vendor. That list holds at least the first item.
        const std::vector<const Item*>& range = byVendor[first->vendor];
        std::vector<Line> ls{{first, {}, {}}};
        for (int n = m_rng.between(1, 5); n > 1; --n)
            ls.push_back({range[std::size_t(m_rng.below(int(range.size())))], {}, {}});
        for (Line& l : ls)
            l.quantity = l.item->ypr * m_rng.between(1, 2 * rollsPerLine - 1);

        for (const Line& l : ls)
            post(poDate, l.item->id, loc, std::nullopt, std::nullopt, l.quantity, ledger::ledgerNotes::purchaseOrder(po, true), by);

        const bool isVoid = m_rng.chance(0.03);
        // Receipts: older orders arrived in full, in one or two deliveries; recent ones in part or not yet.
        int deliveries = 0;
        bool complete = false;
        // Orders older than 75 days are complete, in one or two deliveries. Between 31 and 75 days
        // half of them have had a partial one, and younger ones are still on the way.
        if (!isVoid && age > 75) {
            deliveries = m_rng.chance(0.3) ? 2 : 1;
            complete = true;
        } else if (!isVoid && age > 30 && m_rng.chance(0.5)) {
            deliveries = 1;
        }
        // Overrides the rule by age, so that there is a partial receipt dated today unless the
        // order is void.
        if (arrivesToday && !isVoid) {
            deliveries = 1;
            complete = false;
        }
        QDate receiptDay = poDate;
        for (int d = 1; d <= deliveries; ++d) {
            // Each delivery comes 20 to 35 days after the one before it, the first counted from
            // the order. The limit matters for orders little more than 30 days old.
            receiptDay = arrivesToday ? m_o.today : std::min(m_o.today, receiptDay.addDays(m_rng.between(20, 35)));
            const QString receiver = u"R%1-%2"_s.arg(po).arg(d);
            for (std::size_t n = 0; n < ls.size(); ++n) {
                Line& l = ls[n];
                Money r = l.quantity - l.received;
                // Takes half the open rolls, rounded down, and one more when the order stays
                // incomplete. Of 7 rolls the first of two deliveries brings 3 and the second the
                // other 4; a single partial delivery brings 3 + 1 = 4. A lone roll therefore waits
                // for the second of two deliveries.
                if (d < deliveries || !complete)
                    r = l.item->ypr * (r.units() / l.item->ypr.units() / 2 + (complete ? 0 : 1));
                // Keeps a receipt from going beyond what is still due; lines with nothing to
                // receive are passed over.
                r = std::min(r, l.quantity - l.received);
                if (r.isZero() || r.isNegative())
                    continue;
                l.received += r;
                history.add({po, receiptDay, d, int(n) + 1, l.item->name, l.item->vendorPart, l.item->id, money(r),
                             money(l.item->cost), money(l.item->cost.times(r)), money(l.item->weight),
                             money(r.times(l.item->weight)), receiver});
                // Two movements for one receipt: the yards stop being on order, then they are on
                // hand.
                post(receiptDay, l.item->id, loc, std::nullopt, std::nullopt, -r, ledger::ledgerNotes::purchaseOrder(po, false), by);
                post(receiptDay, l.item->id, loc, r, std::nullopt, std::nullopt, ledger::ledgerNotes::purchaseOrder(po, false), by);
                // The rolls of the delivery, full rolls and the rest.
                for (Money left = r; !left.isZero() && !left.isNegative(); left -= l.item->ypr) {
                    const Money y = std::min(left, l.item->ypr);
                    // Shipped when a shipment of the item from this location, on or
                    // after the day it came in, has a whole roll to take; else on hand.
                    const qint64 key = qint64(l.item->id) * 1024 + loc;
                    std::optional<RollPlace> place;
                    if (const auto found = m_rollPlaces.find(key); found != m_rollPlaces.end()) {
                        std::deque<RollPlace>& places = found->second;
                        // Places dated before this receipt cannot take a roll that had not
                        // arrived. They are dropped for good, and shipmentRolls counts them as
                        // rolls without a serial.
                        while (!places.empty() && places.front().date < receiptDay)
                            places.pop_front();
                        if (!places.empty()) {
                            place = places.front();
                            places.pop_front();
                        }
                    }
                    QVariant shipment, shipped;
                    if (place) {
                        ShippedRolls& taken = m_shippedRolls[place->shipped];
                        // Links the serial and its purchase order to the shipped line, which
                        // shipmentRolls writes out.
                        taken.rolls.push_back({rollId, po});
                        shipment = taken.shipment;
                        shipped = place->date;
                    } else {
                        // The roll enters three records that are used separately: by stock key for
                        // scanning, in yards for the final count, and by location for the count in
                        // progress. Scanning takes rolls from the first alone.
                        m_rollsOnHand[key].push_back(rollId);
                        m_rollYardsOnHand[key] += y;
                        m_onHandAt[loc].push_back(rollId);
                    }
                    m_rollIds.push_back(rollId);
                    // The yards go in twice, as the present length and as the length received.
                    rolls.add({rollId, QString::number(rollId), l.item->id, l.item->name, l.item->description,
                               l.item->category, l.item->vendor, l.item->vendorPart, money(l.item->weight),
                               money(l.item->cost), money(y), receiver, po, int(n) + 1, m_locations[std::size_t(loc)],
                               QDateTime(receiptDay, QTime(8, 0)), by, 1, QDateTime(receiptDay, QTime(9, 0)), by,
                               place ? 1 : 0, shipment, shipped, 0, money(y)});
                    ++rollId;
                }
            }
        }
        // Void orders have no receipts, so the whole quantity comes off the on-order figure again.
        if (isVoid)
            for (const Line& l : ls)
                post(poDate.addDays(m_rng.between(0, std::min(age, 10))), l.item->id, loc, std::nullopt, std::nullopt,
                     -l.quantity, ledger::ledgerNotes::purchaseOrder(po, false), by);

        bool allIn = true;
        Money subtotal, weight;
        for (std::size_t n = 0; n < ls.size(); ++n) {
            const Line& l = ls[n];
            allIn = allIn && l.received == l.quantity;
            const Money ext = l.item->cost.times(l.quantity);
            subtotal += ext;
            weight += l.quantity.times(l.item->weight);
            // The due date goes in twice, first as text and in the last column as a date.
            lines.add({po, int(n) + 1, l.item->name, l.item->vendorPart, money(l.quantity), money(l.received),
                       money(l.item->cost), money(ext), money(l.item->weight), money(l.quantity.times(l.item->weight)),
                       l.item->id, shortDate(poDate.addDays(60)), u""_s, poDate.addDays(60)});
        }
        const Money freight = Money::fromCents(m_rng.between(10000, 90000));
        const QString& loca = m_locations[std::size_t(loc)];
        // Void comes first, because a void order has nothing received and would otherwise look
        // open.
        pos.add({po, isVoid ? u"Void"_s : (allIn ? u"Closed"_s : u"Open"_s), first->vendor, poDate, poDate.addDays(14),
                 shortDate(poDate.addDays(70)), loca, loca, u""_s, u""_s, money(freight), money(Money()), money(subtotal),
                 money(subtotal + freight), money(weight), u""_s, poDate, by});
    }
    for (BatchInsert* b : {&pos, &lines, &history, &rolls})
        b->flush();
    m_counts << qMakePair(u"PurchaseOrder"_s, pos.rows()) << qMakePair(u"PurchaseOrderItems"_s, lines.rows())
             << qMakePair(u"PurchaseOrderReceiptHistory"_s, history.rows()) << qMakePair(u"RollSN"_s, rolls.rows());
}

// Has to run after purchaseOrders, which decides which of the shipped rolls have a serial number.
void Generator::shipmentRolls()
{
    // The rolls behind each shipped line, in the window's order: the whole
    // rolls no received roll took (entered on the line's own row), the rolls
    // that shipped with their serial and vendor PO, then the cut.
    BatchInsert details(m_c, u"ShipmentItemsDetail"_s,
                        {u"ID"_s, u"ShipmentID"_s, u"OrderID"_s, u"OrderLineItem"_s, u"Rolls"_s, u"YardsPerRoll"_s,
                         u"RollNumber"_s, u"PONumber"_s});
    int id = nextId(u"ShipmentItemsDetail"_s);
    for (const ShippedRolls& s : m_shippedRolls) {
        // Of 3 whole rolls with one taken by a received roll, 2 are loose: one row with a count of
        // 2, one row with the serial, and one more for a cut if there is any.
        const int loose = s.whole - int(s.rolls.size());
        if (loose > 0)
            details.add({id++, s.shipment, s.order, s.line, money(Money::fromWhole(loose)), money(s.ypr), QVariant(),
                         QVariant()});
        for (const auto& [serial, po] : s.rolls)
            details.add({id++, s.shipment, s.order, s.line, money(Money::fromWhole(1)), money(s.ypr),
                         QString::number(serial), QString::number(po)});
        if (!s.cut.isZero())
            details.add({id++, s.shipment, s.order, s.line, money(Money::fromWhole(1)), money(s.cut), QVariant(),
                         QVariant()});
    }
    details.flush();
    m_counts << qMakePair(u"ShipmentItemsDetail"_s, details.rows());
}

void Generator::scans()
{
    // Rolls on hand scanned at the scan station for orders still to ship:
    // each big order 300 rolls over the few lines with the most rolls of
    // their item on hand at the order's location, one order in ten a few
    // rolls for a line or two. A roll is scanned once.
    constexpr int BigOrderScans = 300;
    constexpr int RollsPerLine = 75;
    BatchInsert rows(m_c, u"BCScanShipment"_s,
                     {u"OrderID"_s, u"OrderRow"_s, u"SN"_s, u"ScannedDate"_s, u"ScannedBy"_s, u"Scanner"_s, u"Deleted"_s});
    auto scan = [&](const OpenOrder& o, int line, int item, int wanted) {
        // A reference to the shared list, so a roll taken for one order is gone for the orders
        // after it.
        std::vector<int>& onHand = m_rollsOnHand[qint64(item) * 1024 + o.location];
        const QString by = staff();
        int n = 0;
        for (; n < wanted && !onHand.empty(); ++n) {
            // The scans of a line lie 20 seconds apart from seven in the morning; the
            // seventy-fifth is at 7:24:40.
            rows.add({o.id, line, qint64(onHand.back()), QDateTime(m_o.today, QTime(7, 0).addSecs(20 * n)), by, by, 0});
            onHand.pop_back();
        }
        // May be less than was wanted when the rolls run out, and the caller counts on with the
        // true number.
        return n;
    };
    for (const OpenOrder& o : m_openOrders) {
        if (o.big) {
            std::vector<std::pair<int, int>> lines = o.lines;
            // The sort is stable, so lines with equally many rolls keep their order and a seed
            // gives the same scans everywhere.
            std::stable_sort(lines.begin(), lines.end(), [&](const auto& a, const auto& b) {
                return m_rollsOnHand[qint64(a.second) * 1024 + o.location].size()
                       > m_rollsOnHand[qint64(b.second) * 1024 + o.location].size();
            });
            // At 75 rolls a line it takes at least four lines to reach 300. Fewer are scanned when
            // the order's items have too few rolls.
            int left = BigOrderScans;
            for (std::size_t k = 0; k < lines.size() && left > 0; ++k)
                left -= scan(o, lines[k].first, lines[k].second, std::min(left, RollsPerLine));
        } else if (m_rng.chance(0.1)) {
            for (std::size_t k = 0; k < std::min<std::size_t>(2, o.lines.size()); ++k)
                scan(o, o.lines[k].first, o.lines[k].second, m_rng.between(1, 3));
        }
    }
    rows.flush();
    m_counts << qMakePair(u"BCScanShipment"_s, rows.rows());
}

// Tops up the adjustments to the number the scale asks for with movements entered by hand. They
// are drawn without regard to the stock there is, so stockToRolls has to follow.
void Generator::manualMovements()
{
    // The number of rows the documents have posted so far, since IDs started at 1.
    m_auditRows = m_nextAdjustment - 1;
    // Room is left for the last count's adjustment of every stock row.
    const qint64 wanted = std::max<qint64>(m_s.adjustments - m_auditRows - qint64(m_stockKeys.size()), m_s.adjustments / 20);
    if (m_stockKeys.empty())
        return;
    // Gives 0 when there are no rolls, so the note can still be written.
    auto serial = [this] { return m_rollIds.empty() ? 0 : m_rollIds[std::size_t(m_rng.below(int(m_rollIds.size())))]; };
    const char* const reasons[] = {"Cycle count", "Damaged", "Found in bin", "Sample cut", "Water damage"};
    for (qint64 n = 0; n < wanted; ++n) {
        const qint64 key = m_stockKeys[std::size_t(m_rng.below(int(m_stockKeys.size())))];
        // Takes the key apart again into the item's ID and the location's index.
        const int item = int(key / 1024), loc = int(key % 1024);
        const QDate day = dayIn(m_start, m_span);
        const QString by = staff();
        // Of twenty parts, 8 are stock adjustments, 5 roll edits, 3 deleted rolls, 2 splits and 2
        // rolls missed by a count. The notes name the kind; the first two may go up or down, the
        // others only down.
        const int kind = m_rng.below(20);
        if (kind < 8) {
            post(day, item, loc, Money::fromWhole(m_rng.between(1, 30) * (m_rng.chance(0.6) ? -1 : 1)), std::nullopt,
                 std::nullopt, u"INV. ADJ: %1"_s.arg(QString::fromLatin1(reasons[m_rng.below(5)])), by);
        } else if (kind < 13) {
            post(day, item, loc, Money::fromWhole(m_rng.between(1, 10) * (m_rng.chance(0.5) ? -1 : 1)), std::nullopt,
                 std::nullopt, u"Roll Edit:%1"_s.arg(serial()), by);
        } else if (kind < 16) {
            post(day, item, loc, Money::fromWhole(-m_rng.between(10, 60)), std::nullopt, std::nullopt,
                 u"Roll Deleted: %1"_s.arg(serial()), by);
        } else if (kind < 18) {
            // Half a yard to three yards, in half-yard steps.
            post(day, item, loc, Money::fromUnits(-5000 * m_rng.between(1, 6)), std::nullopt, std::nullopt,
                 u"Roll Split: SN%1"_s.arg(serial()), by);
        } else {
            // A roll the count did not find.
            post(day, item, loc, Money::fromWhole(-m_rng.between(10, 60)), std::nullopt, std::nullopt,
                 u"Count %1 SN: %2"_s.arg(shortDate(day)).arg(serial()), by, day);
        }
    }
}

// Must come after the last other posting, or the stock would move away from the rolls again.
void Generator::stockToRolls()
{
    // A count by quantity on the last day brings every stock row to the
    // yards of its rolls on hand: shipments here take no received roll for
    // every whole roll they ship, and the manual movements are drawn at
    // random, so without it on hand would stray far from the rolls, below
    // nothing too.
    const QDate day = m_o.today;
    // Walks a copy, because post can append to m_stockKeys and that would invalidate the loop's
    // iterators.
    for (const qint64 key : std::vector<qint64>(m_stockKeys)) {
        // With 240 yards of rolls and a running figure of -35 the count posts +275. A stock row
        // without rolls is brought to zero.
        const Money difference = m_rollYardsOnHand[key] - m_stock[key].quantity;
        if (!difference.isZero())
            post(day, int(key / 1024), int(key % 1024), difference, std::nullopt, std::nullopt,
                 ledger::ledgerNotes::inventoryAdjustment(u"Cycle count"_s), u"jsmith"_s);
    }
}

// Writes the final figures as stock rows, one for each key, so nothing may be posted after it.
// Then it adds scans of counts long closed.
void Generator::ledger()
{
    BatchInsert rows(m_c, u"ItemLocation"_s, {u"Item"_s, u"Location"_s, u"Quantity"_s, u"SpokenFor"_s, u"OnOrder"_s});
    for (qint64 key : m_stockKeys) {
        const Figures& f = m_stock[key];
        rows.add({int(key / 1024), m_locations[std::size_t(key % 1024)], money(f.quantity), money(f.spokenFor), money(f.onOrder)});
    }
    rows.flush();
    m_counts << qMakePair(u"ItemLocation"_s, rows.rows());

    // The scans of earlier counts, retired ("Clear Previous Inventory Scans").
    BatchInsert scans(m_c, u"InventoryCountRoll"_s, {u"SN"_s, u"Deleted"_s});
    // One scan for 200 rolls, at most 1,000. With fewer than 200 rolls the number is 0, so the
    // loop does not draw from an empty list.
    for (int n = std::min<int>(1000, int(m_rollIds.size()) / 200); n > 0; --n) {
        const qint64 sn = m_rollIds[std::size_t(m_rng.below(int(m_rollIds.size())))];
        m_rng.chance(0.5); // drawn as it always was, so what is drawn after stays the same
        scans.add({sn, 1});
    }
    scans.flush();
    m_counts << qMakePair(u"InventoryCountRoll (retired)"_s, scans.rows());
}

void Generator::partNumbers()
{
    // The partner's cross-reference customer knows every fourth item by its
    // own codes: a style, nearly always a colour, now and then a width; now
    // and then two items share one code. A few busy customers have codes
    // of their own for some items.
    constexpr int PartnerCustomer = 645;
    BatchInsert rows(m_c, u"ItemCustomerPartNumber"_s,
                     {u"ID"_s, u"ItemID"_s, u"CustomerID"_s, u"CustomerPartNumber1"_s, u"CustomerPartNumber2"_s,
                      u"CustomerPartNumber3"_s, u"EnteredBy"_s, u"EnteredDate"_s});
    int id = nextId(u"ItemCustomerPartNumber"_s);
    QString part1, part2, part3;
    for (std::size_t i = 0; i < m_items.size(); i += 4) {
        // Twice in a hundred the codes of the previous item are kept, and the two items share
        // them. The first item always gets new ones, as there are none to keep.
        if (part1.isEmpty() || !m_rng.chance(0.02)) {
            // The item's index plus 10,000 on six digits: index 4 gives ZV-010004.
            part1 = u"ZV-%1"_s.arg(10000 + int(i), 6, 10, QChar(u'0'));
            part2 = m_rng.chance(0.9) ? QString::fromLatin1(Colors[m_rng.below(10)]).toUpper() : u""_s;
            part3 = m_rng.chance(0.2) ? u"54IN"_s : u""_s;
        }
        rows.add({id++, m_items[i].id, PartnerCustomer, part1, part2, part3, staff(), QDateTime(m_start, QTime(10, 0))});
    }
    // Each of the first three customers starts one item further on and takes every fiftieth, so
    // they do not meet on an item: 0, 50, 100 for the first and 1, 51, 101 for the second. Index
    // 50 gives the first one C1-00051.
    for (std::size_t c = 0; c < std::min<std::size_t>(3, m_customers.size()); ++c)
        for (std::size_t i = c; i < m_items.size(); i += 50)
            rows.add({id++, m_items[i].id, m_customers[c].id, u"C%1-%2"_s.arg(c + 1).arg(i + 1, 5, 10, QChar(u'0')), u""_s, u""_s,
                      staff(), QDateTime(m_start, QTime(10, 0))});
    rows.flush();
    m_counts << qMakePair(u"ItemCustomerPartNumber"_s, rows.rows());
}

void Generator::continuity()
{
    // One item in ten is continued for one or two of the busier customers,
    // for six months to a year and a half; some periods have ended.
    BatchInsert rows(m_c, u"ItemContinuity"_s,
                     {u"ID"_s, u"ItemID"_s, u"Customer"_s, u"StartDate"_s, u"EndDate"_s, u"Notes"_s, u"EnteredBy"_s,
                      u"EnteredDate"_s});
    int id = nextId(u"ItemContinuity"_s);
    // The first twentieth of the customers, at least one. They count as busy because the draws of
    // orders favour the start of the list.
    const int busy = std::max(1, int(m_customers.size()) / 20);
    for (const Item& it : m_items) {
        if (!m_rng.chance(0.1))
            continue;
        for (int n = m_rng.between(1, 2); n > 0; --n) {
            const Customer& cu = m_customers[std::size_t(m_rng.below(busy))];
            const QDate start = dayIn(m_start, m_span);
            // The start lies in the past, but the end may fall after today, so ended and running
            // periods both occur.
            const QDate end = start.addDays(m_rng.between(180, 540));
            // The period is stored as text, the time of entry as a date; the entry was made 1 to
            // 20 days before the start.
            rows.add({id++, it.id, cu.name, shortDate(start), shortDate(end),
                      m_rng.chance(0.5) ? u"Continued for the %1 line"_s.arg(it.description) : u""_s, staff(),
                      QDateTime(start.addDays(-m_rng.between(1, 20)), QTime(11, 0))});
        }
    }
    rows.flush();
    m_counts << qMakePair(u"ItemContinuity"_s, rows.rows());
}

void Generator::requisitions()
{
    // Requisitions written by the web shop in the last months: most still
    // waiting to be converted, some approved (converted) or denied.
    const QStringList headerColumns{
        u"ID"_s,          u"OrderNumber"_s,    u"Customer"_s,       u"ReqDate"_s,        u"ReqDelDate"_s,
        u"Status"_s,      u"Total"_s,          u"SalesType"_s,      u"Terms"_s,          u"Memo"_s,
        u"EnteredBy"_s,   u"SalesRep"_s,       u"ShipTo"_s,         u"ShipToAddress1"_s, u"ShipToAddress2"_s,
        u"ShipToCity"_s,  u"ShipToState"_s,    u"ShipToZip"_s,      u"ShipToContact"_s,  u"ShipToPhone"_s,
        u"ShipToFax"_s,   u"BillTo"_s,         u"BillToAddress1"_s, u"BillToAddress2"_s, u"BillToCity"_s,
        u"BillToState"_s, u"BillToZip"_s,      u"BillToContact"_s,  u"BillToPhone"_s,    u"BillToFax"_s};
    BatchInsert headers(m_c, u"OrderReqs"_s, headerColumns);
    BatchInsert lines(m_c, u"OrderReqItems"_s,
                      {u"ReqID"_s, u"ItemNumber"_s, u"Item"_s, u"ItemName"_s, u"Description"_s, u"Quantity"_s,
                       u"PriceEach"_s, u"PriceExt"_s, u"WeightEach"_s, u"WeightExt"_s, u"CubesEach"_s, u"CubesExt"_s});
    int id = nextId(u"OrderReqs"_s);
    // One for 200 orders, and at least three, which the status below relies on. n counts down and
    // also serves as the house number and in the zip code.
    for (int n = std::max(3, m_s.orders / 200); n > 0; --n, ++id) {
        const Customer& cu = m_customers[std::size_t(m_rng.popular(int(m_customers.size())))];
        const QDate day = m_o.today.addDays(-m_rng.below(120));
        // The newest ones wait; the rest were dealt with one way or the other.
        const QString status = n <= 3 ? QStringList{u"Requisition"_s, u"Approved"_s, u"Denied"_s}[n - 1]
                               : day.daysTo(m_o.today) < 14 || m_rng.chance(0.2)
                                   ? u"Requisition"_s
                                   : (m_rng.chance(0.85) ? u"Approved"_s : u"Denied"_s);
        Money total;
        for (int k = 1, count = m_rng.between(1, 6); k <= count; ++k) {
            const Item& it = m_items[std::size_t(m_rng.popular(int(m_items.size())))];
            const Money quantity = Money::fromWhole(m_rng.between(5, 120));
            const Money ext = it.price.times(quantity);
            total += ext;
            lines.add({id, k, it.id, it.name, it.description, money(quantity), money(it.price), money(ext),
                       money(it.weight), money(quantity.times(it.weight)), money(Money()), money(Money())});
        }
        // Changes the name in the shipping address alone; the city and state stay the customer's.
        const bool shipsElsewhere = m_rng.chance(0.3);
        headers.add({id, u"WEB%1"_s.arg(m_rng.between(10000, 99999)), cu.name, day, day.addDays(m_rng.between(7, 30)),
                     status, money(total), u"Regular"_s, cu.terms, m_rng.chance(0.3) ? u"Please call on arrival"_s : u""_s,
                     u"web"_s, cu.rep, shipsElsewhere ? cu.name + u" Job Site"_s : cu.name, u"%1 Mill Rd"_s.arg(n),
                     QVariant(), cu.city, cu.state, u"%1"_s.arg(10000 + n % 89999, 5, 10, QChar(u'0')), QVariant(),
                     QVariant(), QVariant(), cu.name, u"%1 Main St"_s.arg(n), QVariant(), cu.city, cu.state,
                     u"%1"_s.arg(10000 + n % 89999, 5, 10, QChar(u'0')), QVariant(), QVariant(), QVariant()});
    }
    headers.flush();
    lines.flush();
    m_counts << qMakePair(u"OrderReqs"_s, headers.rows()) << qMakePair(u"OrderReqItems"_s, lines.rows());
}

void Generator::countInProgress()
{
    // A count by roll under way at one location: the one with the fewest
    // rolls on hand among those holding at least 5,000 (the most, when none
    // does). About 95 % of its rolls are scanned, one in fifty of those
    // twice, and now and then a roll of another location by mistake. The
    // rolls left unscanned are the ones its save would remove.
    constexpr std::size_t CountedRolls = 5000;
    int counted = -1;
    // Tells whether a location with n rolls suits better than the one held. Of 3,000, 9,000 and
    // 6,000 rolls the choice passes from the first to the second and ends at 6,000, the smallest
    // that is large enough. Of 3,000 and 4,000 it is 4,000.
    auto better = [&](std::size_t n, std::size_t than) {
        if (n >= CountedRolls)
            return than < CountedRolls || n < than;
        return than < CountedRolls && n > than;
    };
    std::size_t held = 0;
    // Goes through the locations by index and not through the hash map. The comparison is strict,
    // so of two equal ones the earlier stays.
    for (int loc = 0; loc < int(m_locations.size()); ++loc)
        if (const auto it = m_onHandAt.find(loc); it != m_onHandAt.end() && !it->second.empty()
                                                   && (counted < 0 || better(it->second.size(), held))) {
            held = it->second.size();
            counted = loc;
        }
    // No location holds a roll, so no count is under way and the summary has no line for it.
    if (counted < 0)
        return;
    BatchInsert scans(m_c, u"InventoryCountRoll"_s, {u"SN"_s, u"Deleted"_s});
    // Up to 20 draws from each other location that has rolls, as the stock of mistaken scans.
    std::vector<int> elsewhere;
    for (int loc = 0; loc < int(m_locations.size()); ++loc)
        if (const auto it = m_onHandAt.find(loc); loc != counted && it != m_onHandAt.end() && !it->second.empty())
            for (int n = 0; n < 20; ++n)
                elsewhere.push_back(it->second[std::size_t(m_rng.below(int(it->second.size())))]);
    // The list still has the rolls scanned for orders, because scans takes them from another
    // record: a scanned roll has not left the shelf.
    for (const int roll : m_onHandAt[counted]) {
        if (!m_rng.chance(0.95))
            continue;
        // 0 marks a live scan; ledger writes the retired ones with 1 into the same table.
        scans.add({qint64(roll), 0});
        if (m_rng.chance(0.02))
            scans.add({qint64(roll), 0});
        if (!elsewhere.empty() && m_rng.chance(0.01))
            scans.add({qint64(elsewhere[std::size_t(m_rng.below(int(elsewhere.size())))]), 0});
    }
    scans.flush();
    m_counts << qMakePair(u"InventoryCountRoll (count at %1)"_s.arg(m_locations[std::size_t(counted)]), scans.rows());
}

void Generator::moveSequences()
{
    // The rows above carry their IDs; new rows continue after them.
    db::moveIdentitiesPastKeys(m_c, app::schema());
}

// Checks the database, sets the period, and runs the steps in the one order in which each finds
// what it needs. Everything up to moveSequences is in one transaction; the statistics follow once
// it is committed.
Summary Generator::run()
{
    m_clock.start();
    m_start = m_o.today.addDays(-3 * 365);
    m_span = int(m_start.daysTo(m_o.today));
    // Comes before anything is changed, so a refused database keeps its settings too. The steps
    // need the empty tables: adjustment IDs start at 1 and stock figures at zero.
    if (db::exists(m_c, u"SELECT 1 FROM Orders"_s) || db::exists(m_c, u"SELECT 1 FROM Adjustments"_s))
        throw db::Error(u"The database already holds documents; generate into an empty one."_s);
    // Declared outside the block of the transaction, so the settings change before it begins and
    // are put back after it has ended. SQLite cannot switch its journal mode to or from WAL inside
    // a transaction.
    const BulkWriting bulk(m_c);
    {
        db::Transaction tx(m_c);
        // Made before the steps run, because post writes to it without asking whether it is there.
        m_adjustments = std::make_unique<BatchInsert>(
            m_c, u"Adjustments"_s,
            QStringList{u"ID"_s, u"EntryDate"_s, u"Item"_s, u"Location"_s, u"AdjQty"_s, u"AdjAcFor"_s, u"AdjOrder"_s,
                        u"Notes"_s, u"AdjBy"_s, u"AdjDate"_s});
        masters();
        kits();
        say(u"customers, items, locations, vendors, reps, kits"_s);
        salesOrders();
        say(u"sales orders, shipments, invoices, payments"_s);
        purchaseOrders();
        say(u"purchase orders, receipts, rolls"_s);
        shipmentRolls();
        scans();
        say(u"shipped rolls, scans"_s);
        manualMovements();
        stockToRolls();
        // After the last posting, and before rows() is read, which does not count pending rows.
        m_adjustments->flush();
        m_counts << qMakePair(u"Adjustments"_s, m_adjustments->rows());
        ledger();
        // Drawn last, so the documents of a seed stay as they were.
        partNumbers();
        continuity();
        requisitions();
        countInProgress();
        moveSequences();
        tx.commit();
        say(u"stock ledger"_s);
    }
    // Gathered from the finished tables, so the query planner knows their real sizes.
    db::analyzeSchema(m_c, app::schema());
    say(u"statistics"_s);

    Summary out;
    // These counts come from memory. The locations include the partner's, even if that one was on
    // file already.
    out.rows << qMakePair(u"Customer"_s, qint64(m_customers.size())) << qMakePair(u"Item"_s, qint64(m_items.size()))
             << qMakePair(u"Location"_s, qint64(m_locations.size()));
    out.rows += m_counts;
    return out;
}

} // namespace

Scale Scale::scaled(double factor) const
{
    // Rounds to the nearest whole number but not below a least size, so that later draws have
    // something to choose from.
    auto at = [factor](int n, int least) { return std::max(least, int(std::lround(n * factor))); };
    Scale s;
    s.customers = at(customers, 5);
    s.items = at(items, 10);
    // Locations shrink with the square root: a quarter of the business keeps 5 of 10, so each
    // still has a fair amount of stock. A factor above 1 adds none, because the present number is
    // the upper limit.
    s.locations = std::min(locations, std::max(2, int(std::lround(locations * std::sqrt(factor)))));
    s.orders = at(orders, 10);
    s.orderLines = at(orderLines, 10);
    s.purchaseOrders = at(purchaseOrders, 5);
    s.rolls = at(rolls, 10);
    s.adjustments = at(adjustments, 10);
    return s;
}

QString Summary::text() const
{
    QStringList out;
    // Names are padded to 28 characters on the right and counts to 10 on the left, so the figures
    // line up in a column.
    for (const auto& [table, count] : rows)
        out << u"%1 %2"_s.arg(table, -28).arg(count, 10);
    return out.join(u'\n');
}

Summary generate(db::Connection& c, const Options& options)
{
    // The generator keeps references to both arguments, which is sound because it is gone when
    // this call returns.
    return Generator(c, options).run();
}

} // namespace gendata
