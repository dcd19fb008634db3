/*
 * Describes the distributor receipt as data only: one Layout named qrCheck whose page font, driver
 * and four bands are filled in and returned. Every element in a band pairs an object name with a
 * fixed label, or with a field or sum bound to the aqCheck source. It also gives a box from at,
 * span or rightAt in millimetres, a frame flag and an optional font. Nothing is measured or drawn
 * here; CheckReport::prepare passes the result to the Paginator together with the rows of aqCheck.
 */
#include "orders/CheckLayout.h"

#include "orders/OrdersFields.h"
#include "report/LayoutBuilder.h"

namespace tarvo {

using namespace fields::orders;
using namespace report;
using namespace report::build;

// Builds a new Layout on every call and returns it by value; CheckReport keeps the one made in its
// constructor.
Layout checkLayout()
{
    const QString aq = QStringLiteral("aqCheck");
    const FontDef caption = font(QStringLiteral("Arial"), 10, true);
    const FontDef heading = font(QStringLiteral("Arial"), 16, true);
    // Names the frame flag in the element entries so the table cells read as framed; the flag
    // after it is passed as a plain false.
    const bool framed = true;
    // Binds every data field to the aqCheck source, so the entries name only the field; an omitted
    // format is passed as an empty string. The lambda holds aq by reference and is used only
    // inside this function.
    auto f = [&aq](const QString &name, const QString &format = {}) { return field(aq, name, format); };

    Layout l;
    l.name = QStringLiteral("qrCheck");
    l.page.font = font(QStringLiteral("Arial"), 10);
    // The driver matches the key under which CheckReport::prepare registers the rows, which is the
    // query's object name aqCheck.
    l.driver = aq;

    // A4 portrait, margins 10 mm: bands 190 mm wide.
    Band title{QStringLiteral("TitleBand1"), BandKind::Title, 34.66, false, false, {
        {"QRLabel1",   label("Чек Дистрибьютору к заказу №"), at(41.3, 2.1, 6.6), false, false, heading},
        {"QRDBText9",  f(IdOrder),                          at(133.4, 2.1, 6.6), false, false, heading},
        {"QRLabel3",   label("Дата заказа"),                at(2.1, 10.3, 6.1), false, false, caption},
        {"QRDBText2",  f(Date, QStringLiteral("dd mmm yyyy")), at(24.6, 10.3, 6.1)},
        {"QRLabel14",  label("Дистрибьютор"), span(2.1, 187.6, 15.3, 5.3, Align::Centre), framed, false, caption},
        {"QRLabel15",  label("Код"),          span(2.1, 14.8, 20.6, 5.6, Align::Centre), framed, false, caption},
        {"QRLabel2",   label("ФИО"),          span(14.8, 63.8, 20.6, 5.6, Align::Centre), framed, false, caption},
        {"QRLabel17",  label("Телефон"),      span(63.8, 89.7, 20.6, 5.6, Align::Centre), framed, false, caption},
        {"QRLabel16",  label("Адрес"),        span(89.7, 187.6, 20.6, 5.6, Align::Centre), framed, false, caption},
        {"QRDBText7",  f(IdDistributor),    span(2.1, 14.8, 26.2, 5.6, Align::Centre), framed},
        {"QRDBText1",  f(Fio),              span(14.8, 63.8, 26.2, 5.6, Align::Centre), framed},
        {"QRDBText10", f(Phone),            span(63.8, 89.7, 26.2, 5.6, Align::Centre), framed},
        {"QRDBText11", f(Address),          span(89.7, 187.6, 26.2, 5.6, Align::Centre), framed},
    }};

    // The captions sit 0.3 mm above the band's top edge.
    Band header{QStringLiteral("ColumnHeaderBand1"), BandKind::ColumnHeader, 6.35, false, true, {
        {"QRLabel4",  label("Товар"),      at(3.2, 0.0, 5.6), false, false, caption},
        {"QRLabel13", label("Код"),        span(72.2, 82.3, -0.3, 6.1, Align::Centre), false, false, caption},
        {"QRLabel6",  label("Цена"),       span(87.0, 97.1, -0.3, 6.1, Align::Centre), false, false, caption},
        {"QRLabel7",  label("Количество"), span(104.0, 124.6, -0.3, 6.1, Align::Centre), false, false, caption},
        {"QRLabel8",  label("Сумма"),      span(132.3, 145.8, -0.3, 6.1, Align::Centre), false, false, caption},
    }};

    // A line's good name ends before the code's box; a price, quantity or
    // amount too wide for the largest smaller size breaks onto a second line
    // above the band's bottom; the price keeps clear of the "x", the amount
    // of the "=".
    const double line = 6.15;
    // The limits keep the boxes apart: the good's name stops at 71.5, before the code box at 72.0;
    // the price stops at 98.3, left of the x at 99.0; the amount starts no further left than
    // 130.5, right of the = at 127.5.
    Band detail{QStringLiteral("DetailBand1"), BandKind::Detail, 6.35, false, false, {
        {"QRDBText3", f(GoodName),  at(4.2, 0.8, 4.5).until(71.5)},
        {"QRDBText8", f(IdGood),    span(72.0, 82.6, 0.8, 4.5, Align::Centre).down(line)},
        {"QRDBText4", f(Price),     span(86.8, 97.4, 0.8, 4.5, Align::Centre).from(83.1).until(98.3).down(line)},
        {"QRLabel9",  label("x"),     at(99.0, 0.8, 4.5), false, false, caption},
        {"QRDBText5", f(Quantity),  span(103.7, 124.4, 0.8, 4.5, Align::Centre).down(line)},
        {"QRLabel10", label("="),     at(127.5, 0.8, 4.5), false, false, caption},
        {"QRDBText6", f(Summa),     span(132.6, 145.8, 0.8, 4.5, Align::Right).from(130.5).down(line)},
    }};

    // SUM(aqCheck.SUMMA) and SUM(aqCheck.NsP_Sum), clear of their captions.
    Band summary{QStringLiteral("SummaryBand1"), BandKind::Summary, 13.76, true, false, {
        {"QRLabel11", label("Итого"),                      at(3.2, 1.1, 5.6), false, false, caption},
        {"QRExpr1",   sum(aq, Summa),                     rightAt(145.8, 1.1, 4.5).from(14.0)},
        {"QRLabel12", label("В том числе налог с продаж"), at(3.2, 6.35, 5.6), false, false, caption},
        {"QRExpr2",   sum(aq, CheckNspSum),               rightAt(146.05, 6.35, 4.5).from(53.0)},
    }};

    // The bands are stored in title, column header, detail, summary order.
    l.bands = {title, header, detail, summary};
    return l;
}

} // namespace tarvo
