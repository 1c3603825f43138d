/*
 * Cuts a label into commands at each "^" or "~", then walks them once while keeping the state a
 * printer would: the current origin, whether a field is open, whether it is under ^FH, and whether
 * UTF-8 was declared. A field is decoded and stored when its ^FS arrives. Problems are added to a
 * list of faults and reading goes on, so one call can report several, and a test has to check that
 * list itself.
 */
#include "ZplReader.h"

#include <QStringDecoder>

namespace testing_support {

namespace {

// The commands our labels are made of: format, field, font, box, bar code.
const QStringList Known{"XA", "XZ", "CI", "FO", "FD", "FS", "FH", "A0", "GB", "BY", "B3"};

bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

} // namespace

// An origin without a field adds nothing, so a caller can pass the places of alternative layouts
// together.
QString ZplLabel::textAt(const QList<QPoint>& origins) const
{
    QString out;
    for (const QPoint& at : origins)
        for (const Field& f : fields)
            if (f.origin == at)
                out += f.text;
    return out;
}

ZplLabel readZpl(const QByteArray& label)
{
    ZplLabel out;
    // The label cut into commands: prefix, name and what follows up to the next prefix.
    struct Command {
        QByteArray name, rest;
    };
    QList<Command> commands;
    // Without any "^" this is -1: the loop below does not run, and the missing start and end are
    // both faults.
    qsizetype at = label.indexOf('^');
    if (at != 0)
        out.faults << QStringLiteral("text before the first command: %1").arg(QString::fromLatin1(label.left(at)));
    while (at >= 0 && at < label.size()) {
        qsizetype next = at + 1;
        while (next < label.size() && label[next] != '^' && label[next] != '~')
            ++next;
        const QByteArray whole = label.mid(at, next - at);
        // A name is the prefix and two characters, so "^FO010,080" becomes "^FO" and "010,080",
        // and "^A0N,75,75" becomes "^A0" and "N,75,75".
        commands.append({whole.mid(0, 3), whole.mid(3)});
        at = next;
    }
    if (commands.isEmpty() || commands.front().name != "^XA")
        out.faults << QStringLiteral("the label does not start with ^XA");
    if (commands.isEmpty() || commands.back().name != "^XZ" || !commands.back().rest.isEmpty())
        out.faults << QStringLiteral("the label does not end with ^XZ");

    QPoint origin;
    bool hex = false, open = false, ended = false;
    QByteArray data;
    for (const Command& c : commands) {
        const QString name = QString::fromLatin1(c.name);
        if (ended)
            out.faults << QStringLiteral("%1 after ^XZ").arg(name);
        if (c.name[0] == '~' || !Known.contains(name.mid(1))) {
            out.faults << QStringLiteral("a command the labels do not use: %1").arg(QString::fromLatin1(c.name + c.rest));
            continue;
        }
        // The field stays open after this fault, so its data is still stored at the next ^FS.
        if (open && c.name != "^FS")
            out.faults << QStringLiteral("field data ended by %1 instead of ^FS").arg(name);
        if (c.name == "^XZ") {
            ended = true;
        } else if (c.name == "^CI") {
            if (c.rest != "28")
                out.faults << QStringLiteral("character set %1 instead of 28 (UTF-8)").arg(QString::fromLatin1(c.rest));
            out.utf8 = true;
        } else if (c.name == "^FO") {
            const QList<QByteArray> xy = c.rest.split(',');
            // Leading zeros are harmless, "000,010" is (0, 10). Anything but two parts gives (-1,
            // -1), which matches none of the places the tests ask for.
            origin = xy.size() == 2 ? QPoint(xy[0].toInt(), xy[1].toInt()) : QPoint(-1, -1);
        } else if (c.name == "^FH") {
            if (!c.rest.isEmpty() && c.rest != "_")
                out.faults << QStringLiteral("hex indicator %1").arg(QString::fromLatin1(c.rest));
            hex = true;
        } else if (c.name == "^FD") {
            open = true;
            data = c.rest;
        } else if (c.name == "^FS") {
            if (!c.rest.isEmpty())
                out.faults << QStringLiteral("data after ^FS: %1").arg(QString::fromLatin1(c.rest));
            if (!open)
                continue; // the end of a box or a bar code's settings
            QByteArray bytes;
            for (qsizetype i = 0; i < data.size(); ++i) {
                if (hex && data[i] == '_') {
                    // Both digits must lie within the data. "_C3" becomes the single byte 0xC3 and
                    // the loop moves on past it; a "_" without two hex digits is a fault and is
                    // itself left out of the text.
                    if (i + 2 < data.size() && isHex(data[i + 1]) && isHex(data[i + 2])) {
                        bytes += char(data.mid(i + 1, 2).toInt(nullptr, 16));
                        i += 2;
                    } else {
                        out.faults << QStringLiteral("a bad hex escape in %1").arg(QString::fromLatin1(data));
                    }
                } else {
                    bytes += data[i];
                }
            }
            QString text;
            if (out.utf8) {
                // Stateless makes a sequence cut off at the end of the field an error instead of
                // keeping it for a next call. The decoding happens on assignment to `text`, so
                // hasError() has to come after it.
                QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
                text = utf8(bytes);
                if (utf8.hasError())
                    out.faults << QStringLiteral("bytes that are no UTF-8: %1").arg(QString::fromLatin1(bytes.toHex()));
            } else {
                for (const char b : bytes)
                    if (quint8(b) >= 0x80)
                        out.faults << QStringLiteral("a byte beyond ASCII without ^CI28: %1").arg(quint8(b), 2, 16);
                text = QString::fromLatin1(bytes);
            }
            out.fields.append({origin, text, hex});
            // ^FH holds for one field only, while the origin stays until the next ^FO.
            open = hex = false;
        }
    }
    if (open)
        out.faults << QStringLiteral("a field left open");
    return out;
}

} // namespace testing_support
