#pragma once

#include <QString>
#include <QStringList>

// The names the generated business gives its busiest customers, items and
// vendors, written as the world writes them: letters beyond Latin-1, Hebrew
// and Arabic read right to left, Chinese, an emoji, a letter and its
// combining mark stored as two characters, the label language's "^ ~ _", and
// quotes. Spelt out here, not read from the generator, so a name it loses or
// changes is found.
namespace testing_support {

struct AwkwardNames {
    QStringList customers, items, vendors;
    QStringList all() const { return customers + items + vendors; }
};

inline const AwkwardNames& awkwardNames()
{
    static const AwkwardNames names{
        {QStringLiteral(u"Łódź Textiles"), QStringLiteral(u"Ωμέγα Interiors"), QStringLiteral(u"O'Brien \"Best\" Drapery"),
         QStringLiteral(u"Crème ^ Brûlée ~ Décor_2"), QStringLiteral(u"שלום Fabrics"),
         QStringLiteral(u"نسيج القاهرة Cairo")},
        {QStringLiteral(u"Ωμέγα Velvet"), QStringLiteral(u"Łódź Bouclé"), QStringLiteral(u"Toile ^ Jouy ~ No_7"),
         QStringLiteral(u"Жаккард 'Роза'"), QStringLiteral(u"Velvet \U0001F9F5 Spool"), QStringLiteral(u"Cafe\u0301 Linen")},
        {QStringLiteral(u"Ткани Москва"), QStringLiteral(u"Tissage d'Été \"Lyon\""), QStringLiteral(u"Gdańsk ^ Weaving ~ Co_3"),
         QStringLiteral(u"東京 Silk Co")},
    };
    return names;
}

} // namespace testing_support
