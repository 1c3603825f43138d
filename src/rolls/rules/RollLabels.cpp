#include "rolls/rules/RollLabels.h"

#include "ledger/Barcodes.h"
#include "platform/db/Query.h"
#include "rolls/rules/RollRecord.h"

#include <QTextBoundaryFinder>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace rolls {

namespace {

constexpr int NameLineLength = 20;

// Where each layout puts its fields; the pieces in between are its frame.
struct Layout {
    QString frame;      // the outer frame, after "^XA"
    QString oneLine;    // field origin and font of a short name (its data follows: textField)
    QString firstLine;  // … of the first of two lines
    QString secondLine; // … of the second
    QString nameRule;   // the rule under the name and the yards caption
    QString longYards;  // field origin and font of yards written longer than two characters
    QString shortYards; // … of one or two characters
    QString panelRules; // the rules around the yards panel
    bool rulesBeforeYards = false;
    QString po;
    QString line;
    QString date;
    QString bottomRule;
    QString barcode;
    QString serial;
};

const Layout& layout(LabelSize size)
{
    static const Layout large{
        u"^FO000,010^GB790,590,3,,1^FS"_s,
        u"^FO010,080^A0N,75,75"_s,
        u"^FO010,040^A0N,75,75"_s,
        u"^FO010,120^A0N,75,75"_s,
        u"^FO000,190^GB790,1,3,,0^FS^FO100,200^A0N,40,40^FDYards^FS"_s,
        u"^FO030,280^A0N,100,100^FD"_s,
        u"^FO090,280^A0N,100,100^FD"_s,
        u"^FO000,240^GB300,1,3,,0^FS^FO300,190^GB1,210,3,,0^FS"_s,
        false,
        u"^FO330,220^A0N,60,60^FDPO #: "_s,
        u"^FO650,220^A0N,60,60^FD"_s,
        u"^FO580,340^A0N,40,40^FD"_s,
        u"^FO000,400^GB790,1,3,,0^FS"_s,
        u"^FO110,420^BY3,3.0,50^B3N,N,130,N,N^FDSN"_s,
        u"^FO300,565^A0N,30,30^FDSN "_s,
    };
    static const Layout small{
        u"^FO200,100^GB400,400,3,,1^FS"_s,
        u"^FO210,140^A0N,35,35"_s,
        u"^FO210,120^A0N,35,35"_s,
        u"^FO210,160^A0N,35,35"_s,
        u"^FO200,200^GB400,1,3,,0^FS^FO250,210^A0N,20,20^FDYards^FS"_s,
        u"^FO210,250^A0N,50,50^FD"_s,
        u"^FO250,250^A0N,50,50^FD"_s,
        u"^FO200,230^GB150,1,3,,0^FS^FO350,200^GB1,100,3,,0^FS"_s,
        true,
        u"^FO370,210^A0N,30,30^FDPO #: "_s,
        u"^FO540,210^A0N,30,30^FD"_s,
        u"^FO470,270^A0N,20,20^FD"_s,
        u"^FO200,300^GB400,1,3,,0^FS"_s,
        u"^FO230,310^BY2,2.7,50^B3N,N,140,N,N^FDSN"_s,
        u"^FO350,465^A0N,20,20^FDSN "_s,
    };
    return size == LabelSize::Large ? large : small;
}

const QString FieldEnd = u"^FS"_s;

// A printer reads "^" and "~" as the start of a command wherever they
// stand, field data included, and knows no character set it was not told.
bool needsEscape(char32_t c)
{
    return c < 0x20 || c >= 0x7F || c == U'^' || c == U'~';
}

bool needsEscape(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return needsEscape(c.unicode()); });
}

// Where a name's first line ends: after its first NameLineLength
// characters, as a reader counts them (a letter with its marks, a joined
// emoji, a pair of surrogates: one cluster each, never cut in two), or,
// where both lines then fit as many, after the last blank among them, so
// that no word is cut; the name's length where it fits on one line.
qsizetype firstLineEnd(const QString& name)
{
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, name);
    qsizetype end = 0, afterBlank = 0;
    int counted = 0;
    for (qsizetype next = clusters.toNextBoundary(); next > 0 && counted < NameLineLength; next = clusters.toNextBoundary(), ++counted) {
        if (name.at(end) == u' ' && end > 0)
            afterBlank = next;
        end = next;
    }
    if (end == name.size() || afterBlank == 0)
        return end;
    int rest = 0;
    for (clusters.setPosition(int(afterBlank)); clusters.toNextBoundary() > 0;)
        ++rest;
    return rest <= NameLineLength ? afterBlank : end;
}

// A field of typed text after its origin and font. Text that needs it goes
// under ^FH with those characters (and the hex indicator "_" itself) as
// "_" and the hex of their UTF-8 bytes, which the label's ^CI28 declares;
// any other text goes as it is, so that a label of plain names reads as
// it always has.
QString textField(const QString& originAndFont, const QString& text)
{
    if (!needsEscape(text))
        return originAndFont + u"^FD"_s + text + FieldEnd;
    QString data;
    for (const char32_t c : text.toUcs4()) {
        if (!needsEscape(c) && c != U'_') {
            data += QChar(char16_t(c));
            continue;
        }
        for (const char byte : QString::fromUcs4(&c, 1).toUtf8())
            data += u'_' + QString::number(quint8(byte), 16).rightJustified(2, u'0').toUpper();
    }
    return originAndFont + u"^FH^FD"_s + data + FieldEnd;
}

} // namespace

QString rollLabelText(const LabelRoll& roll, LabelSize size)
{
    const Layout& l = layout(size);
    QString zpl = u"^XA"_s;
    if (needsEscape(roll.ItemName))
        zpl += u"^CI28"_s; // first, so that it holds for every field
    zpl += l.frame;
    const QString& name = roll.ItemName;
    const qsizetype firstLine = firstLineEnd(name);
    if (firstLine == name.size())
        zpl += textField(l.oneLine, name);
    else
        zpl += textField(l.firstLine, name.left(firstLine)) + textField(l.secondLine, name.mid(firstLine));
    zpl += l.nameRule;

    // The stored value as the general number text: 45 is "45", two
    // characters, printed as it is; a longer text is rounded to cents.
    const QString yards = roll.Yards ? roll.Yards->toString() : QString();
    const QString yardsField = yards.size() > 2 ? l.longYards + roll.Yards->roundedHalfEven().toString() + FieldEnd
                                                : l.shortYards + yards + FieldEnd;
    if (l.rulesBeforeYards)
        zpl += l.panelRules + yardsField;
    else
        zpl += yardsField + l.panelRules;

    zpl += l.po + rollNumberText(roll.POID) + FieldEnd;
    zpl += l.line + rollNumberText(roll.PORow) + FieldEnd;
    const QDateTime& dated = roll.ReceivedDate.isValid() ? roll.ReceivedDate : roll.PrintedDate;
    zpl += l.date + (dated.isValid() ? dated.date().toString(u"MM/dd/yyyy"_s) : QString()) + FieldEnd;
    zpl += l.bottomRule;
    const QString digits = ledger::rollSerialDigits(roll.ID);
    zpl += l.barcode + digits + FieldEnd;
    zpl += l.serial + digits + FieldEnd;
    zpl += u"^XZ"_s;
    return zpl;
}

std::optional<QString> rollLabelText(db::Connection& c, qint64 rollId, LabelSize size)
{
    db::Query q(c, u"SELECT ID, ItemName, Yards, POID, PORow, ReceivedDate, PrintedDate FROM RollSN WHERE ID = ?"_s);
    q.exec({rollId});
    if (!q.next())
        return std::nullopt;
    LabelRoll roll;
    roll.ID = q.toInt64(u"ID"_s);
    roll.ItemName = q.text(u"ItemName"_s);
    roll.Yards = q.optionalMoney(u"Yards"_s);
    roll.POID = q.optionalInt(u"POID"_s);
    roll.PORow = q.optionalInt(u"PORow"_s);
    roll.ReceivedDate = q.dateTime(u"ReceivedDate"_s);
    roll.PrintedDate = q.dateTime(u"PrintedDate"_s);
    return rollLabelText(roll, size);
}

} // namespace rolls
