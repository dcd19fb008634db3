#include "tax/NspLayout.h"

#include "report/LayoutBuilder.h"
#include "report/ValueText.h"
#include "tax/TaxFields.h"

namespace tarvo {

using namespace fields::tax;

using namespace report;
using namespace report::build;

Layout nspLayout()
{
    const QString setup = QStringLiteral("aqSetup");
    const QString nsp = QStringLiteral("aqNsp");
    const QString hash00 = QStringLiteral("#.00");
    const bool transparent = true;
    // Every text one line, 4.5 mm high; the width follows the text.
    const double h = 4.5;
    // The amounts end here (the two balance amounts at 178.6).
    const double amounts = 178.9;
    const double balance = 178.6;
    // The amounts keep clear of the column line at x 162.3 and may take the
    // height of their row; only one of the two balance amounts prints, so
    // each may take the rest of line 5.
    const double column = 162.8;
    // First column: the row numbers.
    const double no = 12.7;

    Layout l;
    l.name = QStringLiteral("qrNsp");
    l.page.font = font(QStringLiteral("Arial"), 10);

    Band title{QStringLiteral("TitleBand1"), BandKind::Title, 195.5, false, false, {
        // Heading; the fields print over the blanks of the labels beneath them,
        // made smaller where they are too long for the blank. The firm's name
        // with its INN may run on past its blank, up to the right column.
        {"QRLabel1",  label("В Инспекцию МНС России №  ______ по"),   at(7.4, 4.2, h, 65.6)},
        {"QRDBText1", field(setup, OurImns), at(56.1, 4.2, h, 14.3).until(69.1).shrinking(), false, transparent},
        {"QRLabel2",  label("__________________ административному "), at(7.4, 9.8, h, 67.5)},
        {"QRLabel16", label("Центральному"),                          at(13.5, 9.5, h, 23.3), false, transparent},
        {"QRLabel3",  label("округу г.Москвы"),                       at(7.4, 15.1, h, 26.5)},
        {"QRLabel4",  label("от __________________________________"), at(7.4, 20.6, h, 67.5)},
        {"QRDBText2", field(setup, Name),    at(14.0, 20.4, h, 9.3).until(139.2).shrinking(), false, transparent},
        {"QRLabel5",  label("(полное наименование огранизации, ИНН)"), at(9.0, 25.9, h, 67.2)},
        {"QRLabel6",  label("_____________________________________"), at(7.4, 31.5, h, 68.8)},
        {"QRDBText3", field(setup, OurFio),  at(9.8, 31.2, h, 13.2).until(79.9).shrinking(), false, transparent},
        {"QRLabel7",  label("ФИО ответственного лица (исполнителя)"), at(7.4, 36.8, h, 64.6)},
        {"QRLabel8",  label("телефон ____________________________"),  at(7.4, 42.3, h, 66.1)},
        {"QRDBText4", field(setup, OurTel),  at(22.5, 42.1, h, 10.3).until(77.5).shrinking(), false, transparent},
        {"QRLabel9",  label("Дата высылки расчета"),                  at(141.8, 6.3, h, 36.0)},
        {"QRLabel10", label("\"___\"  __________ 20__ г."),           at(139.7, 12.7, h, 41.0)},
        {"QRLabel11", label("Штамп или отметка"),                     at(146.1, 25.7, h, 30.4)},
        {"QRLabel12", label("налогового органа"),                     at(146.1, 30.2, h, 29.4)},
        {"QRLabel13", label("Расчет"),                                at(86.8, 57.1, h, 11.4)},
        {"QRLabel14", label("по налогу с продаж"),                    at(78.3, 63.5, h, 31.5)},
        {"QRLabel15", label("за"),                                    at(75.4, 69.8, h, 3.7)},
        {"QRDBText5", field(QStringLiteral("aqPeriods"), PeriodName), at(84.7, 69.8, h, 10.1)},

        // Table of indicators: ten row outlines, each starting 0.3 mm above
        // the bottom of the one before, and the two column lines.
        rect("QRShape1",  10.3, 180.2, 80.2, 90.0),
        rect("QRShape2",  10.3, 180.2, 89.7, 99.5),
        rect("QRShape3",  10.3, 180.2, 99.2, 109.0),
        rect("QRShape4",  10.3, 180.2, 108.7, 118.5),
        rect("QRShape5",  10.3, 180.2, 118.3, 128.1),
        rect("QRShape6",  10.3, 180.2, 127.8, 139.4),
        rect("QRShape7",  10.3, 180.2, 139.2, 149.0),
        rect("QRShape8",  10.3, 180.2, 148.7, 158.5),
        rect("QRShape9",  10.3, 180.2, 158.2, 168.0),
        rect("QRShape10", 10.3, 180.2, 167.7, 186.8),
        vline("QRShape11", 23.4, 80.2, 186.5),
        vline("QRShape12", 162.3, 80.2, 186.5),

        // Heading row.
        {"QRLabel19", label("№ п/п"),      at(11.9, 82.8, h)},
        {"QRLabel20", label("Показатели"), at(73.0, 83.1, h)},
        {"QRLabel21", label("рублей"),     at(165.4, 82.8, h)},
        // Line 1.
        {"QRLabel22", label("1."), at(no, 92.6, h)},
        {"QRLabel23", label("Стоимость реализованных товаров (работ, услуг) без налога с продаж всего"),
                                   at(26.5, 91.3, 5.3)},
        {"QRDBText6", field(nsp, SumTotal, hash00), rightAt(amounts, 91.5, h).from(column).down(99.2)},
        {"QRLabel24", label("в том числе:"), at(29.9, 101.6, h)},
        // Line 1а.
        {"QRLabel25", label("1а)"), at(no, 111.7, h)},
        {"QRLabel26", label("облагаемых налогом с продаж"), at(29.6, 110.1, h)},
        {"QRDBText7", field(nsp, SumNspNsp, hash00), rightAt(amounts, 110.6, h).from(column).down(118.2)},
        // Line 1б.
        {"QRLabel27", label("1б)"), at(no, 120.4, h)},
        {"QRLabel28", label("не облагаемых налогом с продаж"), at(29.6, 120.7, h)},
        {"QRDBText8", field(nsp, SumNoNsp, hash00), rightAt(amounts, 121.2, h).from(column).down(127.8)},
        // Line 1в: no data behind it.
        {"QRLabel29", label("1в)"), at(no, 130.4, h)},
        {"QRLabel30", label("стоимость облагаемых налогм с продаж товаров (работ, услуг), реализованных "),
                                    at(29.6, 129.1, h)},
        {"QRLabel31", label("в других субъектах Российской федерации"), at(29.6, 133.9, h)},
        {"QRLabel32", label("0.00"), rightAt(amounts, 131.2, h).from(column)},
        // Line 2.
        {"QRLabel33", label("2."), at(no, 140.0, h)},
        {"QRLabel34", label("Ставка налога с продаж в процентах"), at(29.9, 140.8, h)},
        {"QRDBText9", field(setup, NspVal, QString::fromLatin1(DecimalText)), rightAt(amounts, 141.8, h).from(column).down(148.7)},
        // Line 3: "1a" and the "x" are Latin letters.
        {"QRLabel35", label("3."), at(no, 150.5, h)},
        {"QRLabel36", label("Сумма налога с продаж, подлежащая взносу в бюджет (стр. 1a) x (стр. 2)"),
                                    at(29.6, 150.5, h)},
        {"QRDBText10", field(nsp, SumNsp, hash00), rightAt(amounts, 150.8, h).from(column).down(158.2)},
        // Line 4.
        {"QRLabel37", label("4."), at(no, 159.0, h)},
        {"QRLabel38", label("Сумма авансовых взносов, внесенных в бюджет за отченый период"), at(29.6, 159.8, h)},
        {"QRDBText11", field(QStringLiteral("aqAvans"), Avans), rightAt(amounts, 160.9, h).from(column).down(167.7)},
        // Line 5: both captions always, one of the two amounts.
        {"QRLabel39", label("5."), at(no, 169.3, h)},
        {"QRLabel40", label("Сальдо расчетов с бюджетом на конец отчетного периода (стр. 3) - (стр. 4)"),
                                    at(29.6, 170.4, h)},
        {"QRLabel41", label("Подлежит доплате"), at(29.6, 175.7, h)},
        {"QRLabel42", label("Подлежит зачету (возврату)"), at(29.6, 180.2, h)},
        {"Doplata", expr(QStringLiteral("Doplata")), rightAt(balance, 175.2, h).from(column).down(186.3)},
        {"Zachet",  expr(QStringLiteral("Zachet")),  rightAt(balance, 179.7, h).from(column).down(186.3)},
    }};

    Band summary{QStringLiteral("SummaryBand1"), BandKind::Summary, 10.6, false, false, {
        {"QRLabel17", label("Руководитель"),     at(6.3, 2.1, h, 22.5)},
        {"QRLabel18", label("Главный бухгатер"), at(154.5, 2.1, h, 28.6)},
    }};

    l.bands = {title, summary};
    return l;
}

} // namespace tarvo
