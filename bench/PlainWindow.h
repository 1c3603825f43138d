#pragma once

// The least work that shows a window of given controls: the same number and
// kinds of plain Qt widgets (captions, boxes, drop-down lists, buttons, tick
// boxes, frames, tabs, and each grid as a plain table of the same columns
// holding the rows on its first screen), made, each put where it stood
// (no layout to work out), shown and painted once. None of our classes, no
// handlers, no lists behind the drop-down lists (each shows its one chosen
// text), each table's rows in the plainest model, told once: what a window
// of those controls cannot do without, whatever it reads. A timing program
// takes it as the window's own floor, beside its queries, and times both
// to the window painted and the event loop free (Answered.h).

#include "Answered.h"
#include "platform/grid/Grid.h"

#include <QAbstractItemView>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStringListModel>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <algorithm>
#include <vector>

namespace bench {

class PlainWindow {
public:
    // Describes `window` as it stands: its shown controls and, in its
    // grids, the rows on screen.
    explicit PlainWindow(QWidget& window)
    {
        QWidget* frame = window.parentWidget() && qobject_cast<QMdiSubWindow*>(window.parentWidget())
            ? window.parentWidget()
            : &window;
        m_size = frame->size();
        m_inArea = frame != &window;
        m_title = window.windowTitle();
        describeChildren(window, window, m_root);
    }
    ~PlainWindow() { close(); }
    PlainWindow(const PlainWindow&) = delete;
    PlainWindow& operator=(const PlainWindow&) = delete;

    // The controls shown: made, laid out, shown (a child window of the
    // workspace when the described one was) and painted.
    void open(QMdiArea* area)
    {
        auto* form = new QDialog;
        m_form = form;
        form->setWindowTitle(m_title);
        place(m_root, *form);
        if (m_inArea && area) {
            QMdiSubWindow* sub = area->addSubWindow(form);
            sub->setAttribute(Qt::WA_DeleteOnClose);
            sub->resize(m_size);
            sub->show();
            m_shown = sub;
        } else {
            form->resize(m_size);
            form->show();
            m_shown = form;
        }
    }

    // Its tables (or the one at `table`, counted in the window's reading
    // order) given the described rows again, each model told once: the
    // least a search shows. The paint follows in the event loop, as the
    // program's does: a timing program times both to the loop free.
    void refill(int table = -1)
    {
        for (int t = 0; t < int(m_tables.size()); ++t)
            if (table < 0 || t == table)
                m_tables[t].model->fill(m_tables[t].columns, m_tables[t].values);
    }

    void close()
    {
        m_tables.clear();
        delete m_shown.data();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The window shown (open), or nullptr.
    QWidget* shown() const { return m_form.data(); }

    // How many controls it shows (the frames holding them included).
    int controls() const { return count(m_root) - 1; }

private:
    enum class Kind { Frame, Group, Tabs, Label, Edit, MultiLine, Combo, Button, Check, Radio, Table, List };

    struct Control {
        Kind kind = Kind::Frame;
        QString text;
        QRect place;
        bool editable = false;
        QStringList headers; // tables; tab captions
        QList<int> widths;
        int rowHeight = 0; // tables: the height of their rows, so as many show
        QList<QStringList> rows; // tables and lists: the rows on screen
        std::vector<Control> children;
    };

    static int count(const Control& c)
    {
        int n = 1;
        for (const Control& child : c.children)
            n += count(child);
        return n;
    }

    static QList<QStringList> rowsOnScreen(const QAbstractItemView& view, const QList<int>& columns)
    {
        QList<QStringList> rows;
        const QAbstractItemModel* model = view.model();
        if (!model)
            return rows;
        const int bottom = view.viewport()->height();
        for (int r = 0; r < model->rowCount(); ++r) {
            const QRect at = view.visualRect(model->index(r, columns.isEmpty() ? 0 : columns.first()));
            if (at.isValid() && at.top() >= bottom)
                break;
            if (at.isValid() && at.bottom() < 0)
                continue;
            QStringList row;
            for (int c : columns)
                row << model->index(r, c).data().toString();
            rows << row;
        }
        return rows;
    }

    static void describeTable(const QTableView& view, Control& c)
    {
        c.kind = Kind::Table;
        QList<int> columns;
        const QAbstractItemModel* model = view.model();
        for (int col = 0; model && col < model->columnCount(); ++col) {
            if (view.isColumnHidden(col))
                continue;
            columns << col;
            c.headers << model->headerData(col, Qt::Horizontal).toString();
            c.widths << view.columnWidth(col);
        }
        if (view.horizontalHeader()->isHidden())
            c.headers.clear();
        c.rows = rowsOnScreen(view, columns);
        const int top = view.rowAt(0);
        c.rowHeight = top >= 0 ? view.rowHeight(top) : view.verticalHeader()->defaultSectionSize();
    }

    void describeChildren(const QWidget& top, const QWidget& parent, Control& into)
    {
        for (QObject* o : parent.children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || w->isWindow() || !w->isVisibleTo(&top))
                continue;
            Control c;
            c.place = w->geometry();
            if (auto* g = qobject_cast<grid::Grid*>(w)) {
                describeTable(*g->view(), c);
            } else if (auto* t = qobject_cast<QTableView*>(w)) {
                describeTable(*t, c);
            } else if (auto* v = qobject_cast<QAbstractItemView*>(w)) {
                c.kind = Kind::List;
                c.rows = rowsOnScreen(*v, {0});
            } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
                c.kind = Kind::Combo;
                c.text = combo->currentText();
                c.editable = combo->isEditable();
            } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
                c.kind = Kind::Edit;
                c.text = edit->text();
            } else if (qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) {
                c.kind = Kind::MultiLine;
            } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
                c.kind = qobject_cast<QCheckBox*>(w)      ? Kind::Check
                    : qobject_cast<QRadioButton*>(w) ? Kind::Radio
                                                     : Kind::Button;
                c.text = button->text();
            } else if (auto* label = qobject_cast<QLabel*>(w)) {
                c.kind = Kind::Label;
                c.text = label->text();
            } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
                c.kind = Kind::Tabs;
                for (int i = 0; i < tabs->count(); ++i)
                    c.headers << tabs->tabText(i);
                if (QWidget* page = tabs->currentWidget()) {
                    Control shown;
                    shown.place = page->geometry();
                    describeChildren(top, *page, shown);
                    c.children.push_back(std::move(shown));
                }
            } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
                c.kind = Kind::Group;
                c.text = group->title();
                describeChildren(top, *w, c);
            } else {
                describeChildren(top, *w, c);
                if (c.children.empty())
                    continue;
            }
            into.children.push_back(std::move(c));
        }
    }

    // Puts `c`'s children where they stood in the described window: the
    // places are known, so no layout works them out again. Made in reading
    // order (top to bottom, left to right), the order refill counts tables in.
    void place(const Control& c, QWidget& parent)
    {
        std::vector<const Control*> order;
        for (const Control& child : c.children)
            order.push_back(&child);
        std::stable_sort(order.begin(), order.end(), [](const Control* a, const Control* b) {
            return a->place.top() != b->place.top() ? a->place.top() < b->place.top()
                                                    : a->place.left() < b->place.left();
        });
        for (const Control* child : order)
            make(*child, parent)->setGeometry(child->place);
    }

    QWidget* make(const Control& c, QWidget& parent)
    {
        switch (c.kind) {
        case Kind::Label:
            return new QLabel(c.text, &parent);
        case Kind::Edit:
            return new QLineEdit(c.text, &parent);
        case Kind::MultiLine:
            return new QPlainTextEdit(&parent);
        case Kind::Combo: {
            auto* combo = new QComboBox(&parent);
            combo->setEditable(c.editable);
            if (!c.text.isEmpty())
                combo->addItem(c.text);
            return combo;
        }
        case Kind::Button:
            return new QPushButton(c.text, &parent);
        case Kind::Check:
            return new QCheckBox(c.text, &parent);
        case Kind::Radio:
            return new QRadioButton(c.text, &parent);
        case Kind::Table: {
            auto* view = new QTableView(&parent);
            auto* model = new PlainRows(view);
            if (c.headers.isEmpty())
                view->horizontalHeader()->hide();
            else
                model->setHeaders(c.headers);
            view->verticalHeader()->hide();
            view->verticalHeader()->setMinimumSectionSize(std::min(c.rowHeight, view->verticalHeader()->minimumSectionSize()));
            view->verticalHeader()->setDefaultSectionSize(c.rowHeight);
            Table table{model, int(c.widths.size()), {}};
            for (const QStringList& row : c.rows)
                for (const QString& text : row)
                    table.values.append(text);
            model->fill(table.columns, table.values);
            view->setModel(model);
            for (int col = 0; col < c.widths.size(); ++col)
                view->setColumnWidth(col, c.widths[col]);
            m_tables.push_back(std::move(table));
            return view;
        }
        case Kind::List: {
            auto* view = new QListView(&parent);
            QStringList texts;
            for (const QStringList& row : c.rows)
                texts << row.value(0);
            view->setModel(new QStringListModel(texts, view));
            return view;
        }
        case Kind::Tabs: {
            auto* tabs = new QTabWidget(&parent);
            for (int i = 0; i < c.headers.size(); ++i) {
                auto* page = new QWidget;
                if (i == 0 && !c.children.empty())
                    place(c.children.front(), *page);
                tabs->addTab(page, c.headers[i]);
            }
            return tabs;
        }
        case Kind::Group: {
            auto* group = new QGroupBox(c.text, &parent);
            place(c, *group);
            return group;
        }
        case Kind::Frame: {
            auto* frame = new QWidget(&parent);
            place(c, *frame);
            return frame;
        }
        }
        return new QWidget(&parent);
    }

    Control m_root;
    QSize m_size;
    bool m_inArea = false;
    QString m_title;
    QPointer<QWidget> m_shown, m_form;
    // A table shown and the values of its rows, `columns` to a row.
    struct Table {
        PlainRows* model;
        int columns;
        QVariantList values;
    };
    std::vector<Table> m_tables;
};

} // namespace bench
