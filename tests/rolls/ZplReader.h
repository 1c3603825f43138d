#pragma once

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

namespace testing_support {

// Reads a label as a ZPL printer does, as far as our labels go: one label
// from ^XA to ^XZ; commands start at "^" or "~" wherever they stand, field
// data included; ^FO sets the next field's origin, ^FD its data up to the
// next command, which must be ^FS; ^FH makes "_" and two hex digits one
// byte within that field; the bytes of a field are ASCII unless ^CI28
// declared UTF-8 earlier in the label. Anything else is a fault: a command
// the labels do not use, data outside a field, a field left open, a bad
// escape, bytes the declared character set cannot read.
struct ZplLabel {
    struct Field {
        QPoint origin;
        QString text; // as the printer prints it
        bool hex = false; // written under ^FH
    };
    QList<Field> fields;
    bool utf8 = false; // ^CI28 seen
    QStringList faults;

    // The texts of the fields at these origins, in order, joined.
    QString textAt(const QList<QPoint>& origins) const;
};

ZplLabel readZpl(const QByteArray& label);

} // namespace testing_support
