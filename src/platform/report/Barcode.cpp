/*
 * Lets zint lay a text out as vector rectangles and scales these to the symbol's width, so the
 * bars can be drawn at any size. A failure at any step is thrown as report::Error, and the symbol
 * is freed on every way out.
 */
#include "platform/report/Barcode.h"

#include "platform/report/ReportError.h"

#include <memory>
#include <zint.h>

namespace report {

BarcodePattern encodeBarcode(Symbology symbology, const QString& data)
{
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol)
        throw Error(QStringLiteral("The bar code library could not start."));
    symbol->symbology = symbology == Symbology::Code39 ? BARCODE_CODE39 : BARCODE_CODE128;
    symbol->show_hrt = 0;
    symbol->whitespace_width = 0;
    symbol->border_width = 0;
    const QByteArray bytes = data.toUtf8();
    const int rc = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size()));
    // Codes below ZINT_ERROR are warnings: a symbol was still made, so they pass.
    if (rc >= ZINT_ERROR)
        throw Error(QStringLiteral("The bar code cannot hold \"%1\": %2.").arg(data, QString::fromUtf8(symbol->errtxt)));
    if (ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || !symbol->vector)
        throw Error(QStringLiteral("The bar code for \"%1\" could not be drawn: %2.").arg(data, QString::fromUtf8(symbol->errtxt)));

    BarcodePattern p;
    const double width = symbol->vector->width;
    // A rectangle at 20, 10 wide, in a symbol 200 wide becomes the pair 0.1 and 0.15.
    for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next)
        p.bars.emplace_back(r->x / width, (r->x + r->width) / width);
    std::sort(p.bars.begin(), p.bars.end());
    // Code 39 shows its start and stop characters as asterisks, as scanners' users expect.
    p.text = symbology == Symbology::Code39 ? QStringLiteral("*%1*").arg(data) : data;
    return p;
}

} // namespace report
