/*
 * Builds the payment-order layout as plain data. A title band holds the heading, the grid of lines
 * and every label and field of form 0401060, and a summary band holds the signature block. Fields
 * name their queries as aqPP and aqSetup, and these names must match the data sources given when
 * the layout is paginated. Positions are millimetres within the band: at() takes x, y and height,
 * and each line gives its fixed coordinate, then where it starts and ends.
 */
#include "tax/PPLayout.h"

#include "report/LayoutBuilder.h"
#include "tax/TaxFields.h"

namespace tarvo {

using namespace fields::tax;

using namespace report;
using namespace report::build;

Layout ppLayout()
{
    // Must equal the object names of PPReport's data sets, because fields are looked up by these
    // names.
    const QString pp = QStringLiteral("aqPP");
    const QString setup = QStringLiteral("aqSetup");
    // Bold Arial 12 for the heading and its order number, bold Arial 10 for the printed date.
    const FontDef heading = font(QStringLiteral("Arial"), 12, true);
    const FontDef date = font(QStringLiteral("Arial"), 10, true);
    // Texts are left-aligned, 4.4 mm high, one line, unless stated otherwise.
    const double h = 4.4;
    // The left block's texts end before the line at x 96.5.
    const double left = 96.0;
    // Shorthand for a field of the SETUP row, e.g. s("OurINN") reads OurINN from aqSetup.
    auto s = [&setup](const char *name) { return field(setup, QString::fromLatin1(name)); };

    Layout l;
    l.name = QStringLiteral("qrPP");
    l.page.font = font(QStringLiteral("Times New Roman"), 10);
    // aqPP drives the layout.
    l.driver = pp;

    // A 185 mm band holds the whole form: the payer block lies between the full-width lines at y
    // 39.6 and 100.1, the payee block between 100.1 and 159.6, and the purpose below 159.6. The
    // payer's INN wraps up to x 38.3 and the name starts at 38.8, and the payee's INN and name
    // split the same way at 40.1 and 40.6, so they never overlap. The amount uses "#.00" like the
    // file's amountText. The purpose text at x 7.1 and the month at 90.8 share y 172.6, the line
    // paymentOrderOf rebuilds as one string.
    Band title{QStringLiteral("TitleBand1"), BandKind::Title, 185.0, false, false, {
        // Heading.
        {"QRLabel1",    label("ПЛАТЕЖНОЕ ПОРУЧЕНИЕ № "), at(2.2, 12.8, 6.2), false, false, heading},
        {"QRDBText1",   field(pp, IdAvans), sized(67.2, 12.4, 11.4, 6.1), false, false, heading},
        {"QRSysData1",  sysDate(), span(95.2, 118.8, 7.4, 5.6, Align::Centre), false, false, date},
        hline("QRShape1", 13.8, 95.2, 118.8),
        {"QRLabel2",    label("Дата"), at(103.2, 15.0, h)},
        {"QRLabel4",    label(QString::fromUtf8(PaymentMethod)), at(132.3, 7.7, h)},
        hline("QRShape2", 13.8, 129.9, 153.5),
        {"QRLabel3",    label("Вид платежа"), at(131.2, 14.8, h)},
        {"QRLabel5",    label("0401060"), span(167.1, 179.0, 8.4, h, Align::Centre), true},

        // Grid: across the whole band, then the two columns.
        hline("QRShape3", 39.6, -0.5, 190.8),
        hline("QRShape4", 100.1, -0.2, 191.2),
        hline("QRShape5", 159.6, 0.0, 191.4),
        vline("QRShape6", 96.5, 39.5, 159.9),
        vline("QRShape8", 119.8, 39.5, 159.9),
        hline("QRShape7", 79.5, 0.0, 120.2),
        hline("QRShape9", 119.6, 0.0, 120.2),
        hline("QRShape10", 59.6, 96.1, 190.7),
        hline("QRShape11", 139.7, 95.9, 190.9),
        hline("QRShape12", 87.3, 96.1, 120.2),
        hline("QRShape13", 106.7, 96.1, 120.2),
        hline("QRShape14", 145.7, 96.1, 120.2),
        hline("QRShape15", 153.2, 96.1, 120.2),
        hline("QRShape17", 145.7, 147.3, 171.3),
        hline("QRShape16", 153.2, 147.3, 171.3),
        rect("QRShape18", 147.5, 170.9, 139.6, 159.9),

        // Texts of the grid. The parties' texts stay left of the line at
        // 96.5 and wrap down their block; the numbers of the right column
        // keep to one line, made smaller where they are too wide.
        {"QRLabel27",  label("ИНН"),               at(5.3, 41.5, h)},
        {"QRDBText13", s("OurINN"),                at(14.1, 41.5, h).until(38.3).down(74.5)},
        {"QRDBText14", s("OurName"),               at(38.8, 41.5, h).until(left).down(79.0)},
        {"QRLabel6",   label("Сумма"),             at(100.1, 41.0, h)},
        {"QRDBText9",  field(pp, Summa, QStringLiteral("#.00")), at(121.7, 41.5, h)},
        {"QRLabel7",   label("Сч. №"),             at(100.5, 60.9, h)},
        {"QRDBText8",  s("OurRs"),                 at(121.7, 60.9, h)},
        {"QRLabel13",  label("Плательщик"),        at(5.3, 75.0, h)},
        {"QRLabel8",   label("БИК"),               at(100.3, 80.3, h)},
        {"QRDBText7",  s("OurBIK"),                at(121.7, 82.0, h)},
        {"QRDBText10", s("OurBank"),               at(5.3, 83.8, h).until(left).down(95.2)},
        {"QRLabel9",   label("Сч. №"),             at(100.1, 89.1, h)},
        {"QRDBText6",  s("OurKorrSch"),            at(121.7, 89.1, h)},
        {"QRLabel14",  label("Банк Плательшика"),  at(5.3, 95.7, h)},
        {"QRLabel12",  label("БИК"),               at(100.3, 100.8, h)},
        {"QRDBText5",  s("MNSBank"),               at(5.3, 101.4, h).until(left).down(114.4)},
        {"QRDBText2",  s("MNSBIK"),                at(121.7, 101.4, h)},
        {"QRLabel10",  label("Сч. №"),             at(100.8, 108.3, h)},
        {"QRDBText3",  s("MNSKorrSch"),            at(121.7, 110.2, h)},
        {"QRLabel15",  label("Банк Получателя"),   at(6.2, 114.9, h)},
        {"QRLabel11",  label("Сч. №"),             at(100.5, 122.1, h)},
        {"QRLabel26",  label("ИНН"),               at(7.1, 122.6, h)},
        {"QRDBText11", s("MNSINN"),                at(15.9, 122.6, h).until(40.1).down(154.0)},
        {"QRDBText12", s("MNSNAME"),               at(40.6, 122.6, h).until(left).down(159.1)},
        {"QRDBText4",  s("MNSRs"),                 at(121.7, 122.6, h)},
        {"QRLabel18",  label("Вид. оп."),          at(100.1, 140.2, h)},
        {"QRLabel20",  label(QString::fromUtf8(PaymentKind)), at(130.5, 140.2, h)},
        {"QRLabel22",  label("Срок плат."),        at(149.9, 140.2, h)},
        {"QRLabel19",  label("Наз. пл."),          at(100.5, 147.3, h)},
        {"QRLabel23",  label("Очер плат."),        at(149.9, 147.3, h)},
        {"QRLabel25",  label(QString::fromUtf8(PaymentPriority)), at(178.2, 147.3, h)},
        {"QRLabel21",  label("Код"),               at(100.5, 154.3, h)},
        {"QRLabel24",  label("Рез. поле"),         at(149.9, 154.3, h)},
        {"QRLabel16",  label("Получатель"),        at(8.2, 154.6, h)},
        {"QRLabel17",  label("Назначение платежа"), at(5.3, 161.4, h)},
        {"QRLabel31",  label(QString::fromUtf8(PaymentPurpose)), at(7.1, 172.6, h)},
        {"QRDBText15", field(pp, Data, QString::fromUtf8(PaymentMonthFormat)), at(90.8, 172.6, h)},
    }};
    // The same width as the summary band.
    title.width = 189.8;

    // A 25.1 mm band with the signature block: the two lines at y 12.2 and 19.7, from x 35.3 to
    // 81.4, sit beside the "М,П," mark.
    Band summary{QStringLiteral("SummaryBand1"), BandKind::Summary, 25.1, true, false, {
        {"QRLabel28", label("Подписи"),       at(47.6, 1.1, h)},
        {"QRLabel29", label("Отметки банка"), at(128.8, 1.1, h)},
        {"QRLabel30", label("М,П,"),          at(14.1, 9.9, h)},
        hline("QRShape19", 12.2, 35.3, 81.4),
        hline("QRShape20", 19.7, 35.3, 81.4),
    }};
    summary.width = 189.8;

    // Bands in print order: the title, then the summary.
    l.bands = {title, summary};
    return l;
}

} // namespace tarvo
