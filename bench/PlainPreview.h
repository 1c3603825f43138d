#pragma once

// The floor of a report as the clerk waits for it, written apart from the
// program: the least statements that give the report's rows, run bare
// (prepared, run, every value read: the report's pages and totals need
// them all), and the plainest rendering of them: a window made in the
// workspace holding a plain table the size of the viewer's page area, given
// the first rows once (more than the table shows), painted, the event loop
// free (Answered.h). No layout read, no fields bound, no pages found, no
// totals worked out, no row kept beyond those shown: a later page could be
// read again when asked for.

#include "Answered.h"
#include "BareStatement.h"
#include "WindowBench.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>
#include <optional>
#include <vector>

namespace bench {

class PlainPreview {
public:
    PlainPreview() : m_window(QSize(1400, 1000)) {}

    // Seconds from the request to the table of the first statement's rows
    // painted and the loop free, its table `area` large; `rows`: the rows
    // the statements read; `cpu`: the window thread's processor time. Each
    // statement runs under `settings` ("name = value", SET LOCAL in a
    // transaction of its own), none on SQLite.
    double answered(db::Connection& c, const std::vector<db::BoundStatement>& statements, const QStringList& settings,
                    QSize area, int* rows, double* cpu = nullptr)
    {
        QApplication::processEvents();
        settleWindows();
        QPointer<QTableView> table;
        PaintWatch painted([&](const QWidget* w) { return table && w == table->viewport(); });
        int read = 0;
        const double seconds = untilAnswered(
            painted,
            [&] {
                QVariantList shown;
                int columns = 1;
                for (std::size_t i = 0; i < statements.size(); ++i) {
                    std::optional<db::Transaction> tx;
                    if (!settings.isEmpty() && c.dialect().isPostgres()) {
                        tx.emplace(c);
                        for (const QString& setting : settings)
                            c.execDirect(QStringLiteral("SET LOCAL ") + setting);
                    }
                    QSqlQuery q(c.database());
                    readAtOnce(c, q);
                    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
                    execBare(c, q, statements[i]);
                    const int cols = q.record().count();
                    if (i == 0)
                        columns = cols;
                    for (int row = 0; q.next(); ++row) {
                        ++read;
                        const bool keep = i == 0 && row < ShownRows;
                        for (int col = 0; col < cols; ++col) {
                            const QVariant v = q.value(col);
                            if (keep)
                                shown.append(v);
                        }
                    }
                    if (tx)
                        tx->commit();
                }
                auto* form = new QDialog;
                table = new QTableView(form);
                auto* model = new PlainRows(table);
                table->setModel(model);
                table->verticalHeader()->hide();
                (new QVBoxLayout(form))->addWidget(table);
                table->setFixedSize(area);
                m_shown = ui::Workspace::area()->addSubWindow(form);
                m_shown->setAttribute(Qt::WA_DeleteOnClose);
                m_shown->show();
                model->fill(columns, std::move(shown));
            },
            cpu);
        if (rows)
            *rows = read;
        return seconds;
    }

private:
    // More rows than a page area shows.
    static constexpr int ShownRows = 200;

    MainWindow m_window;
    QPointer<QMdiSubWindow> m_shown;
};

} // namespace bench
