#include "platform/ui/ReportDialog.h"

#include "platform/core/Clock.h"
#include "platform/report/ReportExport.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/DocumentEntries.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/WaitCursor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <exception>
#include <stdexcept>

namespace ui {

namespace {

ReportDialog::Services& installed()
{
    static ReportDialog::Services services;
    return services;
}

} // namespace

void ReportDialog::setServices(Services services) { installed() = std::move(services); }

db::Connection& ReportDialog::connection()
{
    if (!installed().connection)
        throw std::logic_error("the report dialogs were used before the program was wired");
    return installed().connection();
}

ReportDialog::ReportDialog(Setup setup, QWidget* parent) : Form(parent), m_setup(std::move(setup))
{
    setObjectName(m_setup.name);
    setWindowTitle(m_setup.caption);

    btnPreview = ui::button(this, QStringLiteral("btnPreview"), QStringLiteral("Preview"));
    btnPrint = ui::button(this, QStringLiteral("btnPrint"), QStringLiteral("Print"));
    btnExport = ui::button(this, QStringLiteral("btnExport"), QStringLiteral("Export"));
    (m_setup.output == Output::Prints ? btnPrint : btnPreview)->setDefault(true);
    btnCancel = ui::button(this, QStringLiteral("btnCancel"), QStringLiteral("Cancel"));
    setCancelButton(btnCancel);
    ui::shortcut(btnPrint, QKeySequence::Print);
    ui::shortcut(btnCancel, QKeySequence::Close);

    m_rows = new QGridLayout;
    m_rows->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {btnPreview, btnPrint, btnExport, btnCancel})
        buttons->addWidget(b);
    auto* page = new QVBoxLayout(this);
    page->addLayout(m_rows);
    page->addStretch();
    page->addLayout(buttons);

    ui::on(btnPreview, &QPushButton::clicked, this, [this] { btnPreview_Click(); });
    ui::on(btnPrint, &QPushButton::clicked, this, [this] { btnPrint_Click(); });
    ui::on(btnExport, &QPushButton::clicked, this, [this] { btnExport_Click(); });
    ui::on(btnCancel, &QPushButton::clicked, this, [this] { btnCancel_Click(); });
}

void ReportDialog::Form_Load()
{
    for (DatePicker* d : std::as_const(m_dates))
        d->setValue(core::Clock::today());
    // One box for a failing query: the lists after it stay empty.
    guarded([this] {
        db::Connection& c = connection();
        for (const auto& fill : m_fills)
            fill(c);
    });
}

void ReportDialog::btnOK_Click() { runReport(m_setup.output == Output::Prints ? Run::Print : Run::Preview); }

void ReportDialog::btnPreview_Click() { runReport(Run::Preview); }

void ReportDialog::btnPrint_Click() { runReport(Run::Print); }

void ReportDialog::btnExport_Click() { runReport(Run::Export); }

void ReportDialog::runReport(Run how)
{
    m_previewing = how != Run::Print;
    const auto back = qScopeGuard([this] { m_previewing = true; });
    report::ReportRoute route(how == Run::Print    ? report::ReportRoute::To::Printer
                              : how == Run::Export ? report::ReportRoute::To::File
                                                   : report::ReportRoute::To::Viewer);
    bool ran = ranReport();
    // The file is asked for once the report has run; cancelled, nothing was
    // written and the dialog stays as it is.
    if (ran && how == Run::Export)
        ran = route.exportKept();
    if (ran && m_setup.after == AfterRun::Closes)
        unload();
}

bool ReportDialog::ranReport()
{
    if (m_setup.checkAt == CheckAt::BeforePermission && !check())
        return false;
    if (!m_setup.permission.isEmpty()) {
        if (!installed().permitsRun)
            throw std::logic_error("the report dialogs were used before the program was wired");
        if (!installed().permitsRun(m_setup.permission))
            return false;
    }
    if (m_setup.checkAt == CheckAt::AfterPermission && !check())
        return false;
    bool ran = false;
    std::exception_ptr failure;
    {
        const WaitCursor wait;
        if (m_setup.checkAt == CheckAt::UnderWaitCursor && !check())
            return false;
        try {
            ran = run();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // Shown with the normal pointer back; the dialog keeps its choices.
    if (failure) {
        guarded([&] { std::rethrow_exception(failure); });
        return false;
    }
    return ran;
}

void ReportDialog::btnCancel_Click() { unload(); }

ComboBox* ReportDialog::pickList(const QString& name, Names names, const QString& allEntry, TypeAhead typeAhead)
{
    ComboBox* list = ui::pickList(this, name, typeAhead == TypeAhead::Yes);
    fillAtLoad([list, names = std::move(names), allEntry](db::Connection& c) {
        list->clear();
        if (!allEntry.isEmpty())
            list->addItem(allEntry);
        list->addItems(names(c));
        if (!allEntry.isEmpty())
            list->chooseIndex(0);
    });
    return list;
}

ComboBox* ReportDialog::keyedPickList(const QString& name, KeyedNames entries, std::optional<core::ListEntry> allEntry,
                                      TypeAhead typeAhead)
{
    ComboBox* list = ui::pickList(this, name, typeAhead == TypeAhead::Yes);
    fillAtLoad([list, entries = std::move(entries), allEntry](db::Connection& c) {
        list->clear();
        if (allEntry)
            list->addItem(allEntry->text, allEntry->key);
        for (const core::ListEntry& e : entries(c))
            list->addItem(e.text, e.key);
        if (allEntry)
            list->chooseIndex(0);
    });
    return list;
}

ComboBox* ReportDialog::documentList(const QString& name, std::function<db::EntryList()> entries, TypeAhead typeAhead,
                                     std::optional<core::ListEntry> allEntry)
{
    ComboBox* list = ui::pickList(this, name, typeAhead == TypeAhead::Yes);
    const bool all = allEntry.has_value();
    auto* read = new DocumentEntries(list, std::move(entries), std::move(allEntry));
    fillAtLoad([list, read, all](db::Connection& c) {
        read->read(c);
        if (all)
            list->chooseIndex(0);
    });
    return list;
}

ListBox* ReportDialog::tickList(const QString& name, Names names)
{
    ListBox* list = ui::listBox(this, name, ListBox::Mode::Ticks);
    fillAtLoad([list, names = std::move(names)](db::Connection& c) {
        list->clear();
        for (const QString& n : names(c))
            list->addEntry(n);
    });
    return list;
}

ListBox* ReportDialog::keyedTickList(const QString& name, KeyedNames entries)
{
    ListBox* list = ui::listBox(this, name, ListBox::Mode::Ticks);
    fillAtLoad([list, entries = std::move(entries)](db::Connection& c) {
        list->clear();
        for (const core::ListEntry& e : entries(c))
            list->addEntry(e.text, e.key);
    });
    return list;
}

ListBox* ReportDialog::longTickList(const QString& name, std::function<db::EntryList()> entries)
{
    ListBox* list = ui::listBox(this, name, ListBox::Mode::Ticks);
    fillAtLoad([list, entries = std::move(entries)](db::Connection& c) {
        // The list's reader lives as long as what it reads for.
        struct Reader {
            qint64 counted = 0;
            std::unique_ptr<EntryPages> pages;
        };
        auto reader = std::make_shared<Reader>();
        reader->pages = std::make_unique<EntryPages>(c, entries(), reader->counted);
        list->clear();
        list->setMore({[reader](int limit) { return reader->pages->nextEntries(limit); },
                       [reader] { return reader->pages->restEntries(); }});
        list->readMore();
    });
    return list;
}

void ReportDialog::fillAtLoad(std::function<void(db::Connection&)> fill) { m_fills.push_back(std::move(fill)); }

DatePicker* ReportDialog::datePicker(const QString& name)
{
    DatePicker* d = ui::datePicker(this, name);
    m_dates << d;
    return d;
}

QLineEdit* ReportDialog::searchBox() { return ui::textBox(this, QStringLiteral("txtSearch")); }

QCheckBox* ReportDialog::checkBox(const QString& name, const QString& caption) { return ui::checkBox(this, name, caption); }

QRadioButton* ReportDialog::option(const QString& name, const QString& caption) { return ui::option(this, name, caption); }

void ReportDialog::addRow(const QString& caption, QWidget* control)
{
    const int r = m_rows->rowCount();
    // A date refused names the box by its caption.
    if (auto* date = qobject_cast<DatePicker*>(control); date && !caption.isEmpty()) {
        QString name = caption.trimmed();
        while (name.endsWith(u':'))
            name.chop(1);
        date->setFieldName(name);
    }
    if (!caption.isEmpty()) {
        QLabel* label = ui::caption(caption, this);
        // A list's caption stands by its first entry.
        if (qobject_cast<ListBox*>(control))
            label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        m_rows->addWidget(label, r, 0);
    }
    m_rows->addWidget(control, r, 1);
}

void ReportDialog::addRow(const QString& caption, QLayout* controls)
{
    const int r = m_rows->rowCount();
    if (!caption.isEmpty())
        m_rows->addWidget(ui::caption(caption, this), r, 0);
    m_rows->addLayout(controls, r, 1);
}

void ReportDialog::addRow(QWidget* control) { m_rows->addWidget(control, m_rows->rowCount(), 0, 1, 2); }

void ReportDialog::addRow(QLayout* controls) { m_rows->addLayout(controls, m_rows->rowCount(), 0, 1, 2); }

QList<int> tickedIds(const ListBox* list)
{
    QList<int> ids;
    for (const QVariant& key : list->tickedKeys())
        ids << key.toInt();
    return ids;
}

} // namespace ui
