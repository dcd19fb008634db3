/*
 * Builds the planning workbook from constant tables: three sheets, each described by its filled
 * cells, column widths, bold heading rows, text boxes and print area. makePlanningWorkbook adds
 * the sheets and hands each sheet's tables to fill, which sets the layout first and then writes
 * every cell's style and content through the Workbook. The formulas link the sheets: the results
 * sheet reads the calculation, and the calculation reads the inputs in column C of the givens
 * sheet. Every cell name and range in the tables is parsed while the workbook is built.
 */
#include "planning/PlanningWorkbook.h"

#include <span>

namespace tarvo::planning {

namespace {

// Chooses which FilledCell field fill reads: text for Text and Formula entries, number for Number
// entries.
enum Kind { Text, Number, Formula };

// One filled cell: its address, what it holds and its number format.
struct FilledCell
{
    // The cell's A1-style name on its own sheet, such as "D41", parsed by at().
    const char *cell;
    Kind kind;
    // Set to nullptr in Number entries, which fill never reads as text.
    const char *text; // the text, or the formula with its "="
    // Read only for Number entries; the 0 in Text and Formula entries is ignored. Percent cells
    // hold fractions, so 0.05 with the format "0.00%" is displayed as 5.00%.
    double number;
    // The number format code, or nullptr for none. A cell with no format and no heading row gets
    // no style at all.
    const char *format;
};

// "Требуется определить": the results.
constexpr FilledCell Results[] = {
    {"A1", Text, "Показатель", 0, nullptr},
    {"B1", Text, "Наименование показателя", 0, nullptr},
    {"C1", Text, "Формула", 0, nullptr},
    {"D1", Text, "Расчет", 0, nullptr},
    {"A2", Text, "NB", 0, nullptr},
    {"B2", Text, "налоговое бремя", 0, nullptr},
    {"C2", Text, "N/V*100%=NB", 0, nullptr},
    {"D2", Formula, "=D3/'Дано'!C5", 0, "0.00%"},
    {"A3", Text, "N0", 0, nullptr},
    {"B3", Text, "валовые налоговые отчисления", 0, nullptr},
    {"C3", Text, "N=Nнсп+NБндс+Nc+Nfr+Nр(ннп)+Npv", 0, nullptr},
    {"D3", Formula, "='Расчет'!D41", 0, "0.00"},
    {"A4", Text, "PV0", 0, nullptr},
    {"B4", Text, "чистая прибыль", 0, nullptr},
    {"C4", Text, "PV=P-Npv", 0, nullptr},
    {"D4", Formula, "='Расчет'!D34", 0, "0.00"},
    {"A6", Text, "Дополнительно: ", 0, nullptr},
    {"A7", Text, "1. Изменить ставку налога.", 0, nullptr},
    {"A8", Text, "2. Изменить ставку налога с продаж и оценить эластичность данного налога.", 0, nullptr},
};

// "Дано": the inputs. Column B repeats them for reading; the formulas read column C.
constexpr FilledCell Givens[] = {
    {"A1", Text, "1. Название фирмы/предприятия", 0, nullptr},
    {"B1", Text, "ООО «Ромашка»", 0, nullptr},
    {"A2", Text, "2. Вид деятельности", 0, nullptr},
    {"B2", Text, "торговля косметикой", 0, nullptr},
    {"A3", Text, "3. Количество работников на фирме(R)", 0, nullptr},
    {"B3", Text, "128 чел.", 0, nullptr},
    {"C3", Number, nullptr, 128, "0"},
    {"A4", Text, "4. Средняя з/п (L)", 0, nullptr},
    {"B4", Text, "8000 руб.", 0, nullptr},
    {"C4", Number, nullptr, 8000, "0.00"},
    {"A5", Text, "5. Объем валовой выручки за квартал (V)", 0, nullptr},
    {"B5", Text, "7,5 млн. руб.", 0, nullptr},
    {"C5", Number, nullptr, 7500000, "0.00"},
    {"A6", Text, "6. Материалоемкость(M0)", 0, nullptr},
    {"B6", Number, nullptr, 0.2, "0%"},
    {"C6", Number, nullptr, 0.2, "0.0"},
    {"A7", Text, "7. Трудоемкость(T0)", 0, nullptr},
    {"B7", Number, nullptr, 0.6, "0%"},
    {"C7", Number, nullptr, 0.6, "0.0"},
    {"A8", Text, "8. Фондоемкость(F0)", 0, nullptr},
    {"B8", Number, nullptr, 0.2, "0%"},
    {"C8", Number, nullptr, 0.2, "0.0"},
    {"B9", Text, "сумма: 100%", 0, nullptr},
};

// "Расчет": the calculation, the rates and the two rate changes.
constexpr FilledCell Calculation[] = {
    {"A1", Text, "Показатель", 0, nullptr},
    {"B1", Text, "Наименование показателя", 0, nullptr},
    {"C1", Text, "Формула", 0, nullptr},
    {"D1", Text, "Расчет", 0, nullptr},
    {"A2", Text, "M", 0, nullptr},
    {"B2", Text, "материалоемкость", 0, nullptr},
    {"C2", Text, "М=Т/Т0*М0", 0, nullptr},
    {"D2", Formula, "=('Расчет'!D3/'Дано'!C7)*'Дано'!C6", 0, "0.00"},
    {"A3", Text, "T", 0, nullptr},
    {"B3", Text, "трудоемкость", 0, nullptr},
    {"C3", Text, "Т=R*L(кол-во работников*ср. з/п)", 0, nullptr},
    {"D3", Formula, "='Дано'!C3*'Дано'!C4", 0, "0.00"},
    {"A4", Text, "F", 0, nullptr},
    {"B4", Text, "фондоемкость", 0, nullptr},
    {"C4", Text, "F=T/T0*F0", 0, nullptr},
    {"D4", Formula, "=('Расчет'!D3/'Дано'!C7)*'Дано'!C8", 0, "0.00"},
    {"A6", Text, "Налоги", 0, nullptr},
    {"B6", Text, "Полное наименование налога", 0, nullptr},
    {"C6", Text, "Формула", 0, nullptr},
    {"D6", Text, "Расчет", 0, nullptr},
    {"A7", Text, "Nc", 0, nullptr},
    {"B7", Text, "налоги,относимые на себестоимость", 0, nullptr},
    {"C7", Text, "Nc=Nнпад+Nесн", 0, nullptr},
    {"D7", Formula, "=D17+D18", 0, "0.00"},
    {"E7", Text, "В себестоимость вкл. Налог на польз-лей автодорог и ЕСН ", 0, nullptr},
    {"A8", Text, "Nfr", 0, nullptr},
    {"B8", Text, "налоги,относимые на финансовый результат", 0, nullptr},
    {"C8", Text, "Nfr=Nрекл.+Nим-во", 0, nullptr},
    {"D8", Formula, "=D19+D20", 0, "0.00"},
    {"E8", Text, "В финансовый результат включаются налог на рекламу и налог на имущество", 0, nullptr},
    {"A9", Text, "Npv", 0, nullptr},
    {"B9", Text, "налоги, относимые на чистую прибыль", 0, nullptr},
    {"C9", Text, "Npv=B*Spv(B-налоговая база)", 0, nullptr},
    {"D9", Number, nullptr, 0, "0.00"},
    {"E9", Text, "нет налогов, относимых на чистую прибыль", 0, nullptr},
    {"A10", Text, "Nv", 0, nullptr},
    {"B10", Text, "налоги, добавляемые к цене", 0, nullptr},
    {"C10", Text, "Nv=Nнсп+Nндс+Nакциз", 0, nullptr},
    {"D10", Formula, "=D12+D13+D16", 0, "0.00"},
    {"A11", Text, "Np", 0, nullptr},
    {"B11", Text, "налог на прибыль", 0, nullptr},
    {"C11", Text, "Nннп=FR*Sннп/100%", 0, nullptr},
    {"D11", Formula, "=(D38*C24)/100%", 0, "0.00"},
    {"A12", Text, "Nнсп", 0, nullptr},
    {"B12", Text, "налог с продаж", 0, nullptr},
    {"C12", Text, "Nнсп=V*Sнсп/100%+Sнсп", 0, nullptr},
    {"D12", Formula, "=('Дано'!C5*'Расчет'!C23)/(100%+'Расчет'!C23)", 0, "0.00"},
    {"A13", Text, "Nнндс", 0, nullptr},
    {"B13", Text, "начисленный НДС", 0, nullptr},
    {"C13", Text, "Nнндс=V1*Sндс/100%+Sндс", 0, nullptr},
    {"D13", Formula, "=(D35*C25)/(100%+C25)", 0, "0.00"},
    {"A14", Text, "Nвндс", 0, nullptr},
    {"B14", Text, "НДС в вычету", 0, nullptr},
    {"C14", Text, "Nвндс=М*Sндс/100%", 0, nullptr},
    {"D14", Formula, "=(D2*C25)/100%", 0, "0.00"},
    {"A15", Text, "Nбндс", 0, nullptr},
    {"B15", Text, "НДС к уплате в бюджет", 0, nullptr},
    {"C15", Text, "NБНДС=Nнндс-Nвндс", 0, nullptr},
    {"D15", Formula, "=D13-D14", 0, "0.00"},
    {"A16", Text, "Nакциз", 0, nullptr},
    {"B16", Text, "акциз", 0, nullptr},
    {"C16", Text, "Nакциз=V2*Sакциз/100%+Sакциз", 0, nullptr},
    {"D16", Formula, "=(D36*C26)/(100%+C26)", 0, "0.00"},
    {"A17", Text, "Nнпад", 0, nullptr},
    {"B17", Text, "налог на пользователей автодорог", 0, nullptr},
    {"C17", Text, "Nнпад=V2*Sнпад/100%(V2-выручка без НДС)", 0, nullptr},
    {"D17", Formula, "=(D36*C27)/100%", 0, "0.00"},
    {"A18", Text, "Nесн", 0, nullptr},
    {"B18", Text, "единый социальный налог", 0, nullptr},
    {"C18", Text, "Nесн=Т*Sесн/100%", 0, nullptr},
    {"D18", Formula, "=(D3*C30)/100%", 0, "0.00"},
    {"A19", Text, "Nрекл.", 0, nullptr},
    {"B19", Text, "налог на рекламу", 0, nullptr},
    {"C19", Text, "Nрекл.=Mрекл.*Sрекл./100%", 0, nullptr},
    {"D19", Formula, "=(F19*C28)/100%", 0, "0.00"},
    {"E19", Text, "Mрекл.=", 0, nullptr},
    {"F19", Number, nullptr, 30000, nullptr},
    {"A20", Text, "Nим-во", 0, nullptr},
    {"B20", Text, "налог на имущество", 0, nullptr},
    {"C20", Text, "Nим-во=F*Sим-во/100%", 0, nullptr},
    {"D20", Formula, "=(D4*C29)/100%", 0, "0.00"},
    {"A22", Text, "Ставка налога", 0, nullptr},
    {"B22", Text, "Полное название ставки", 0, nullptr},
    {"C22", Text, "значение", 0, nullptr},
    {"A23", Text, "Sнсп", 0, nullptr},
    {"B23", Text, "ставка налога с продаж", 0, nullptr},
    {"C23", Number, nullptr, 0.05, "0.00%"},
    {"A24", Text, "Sннп", 0, nullptr},
    {"B24", Text, "ставка налога на прибыль", 0, nullptr},
    {"C24", Number, nullptr, 0.3, "0.00%"},
    {"A25", Text, "Sндс", 0, nullptr},
    {"B25", Text, "ставка налога на добавленную стоимость", 0, nullptr},
    {"C25", Number, nullptr, 0.2, "0.00%"},
    {"A26", Text, "Sакциз", 0, nullptr},
    {"B26", Text, "ставка акциза", 0, nullptr},
    {"C26", Number, nullptr, 0, "0.00%"},
    {"A27", Text, "Sнпад", 0, nullptr},
    {"B27", Text, "ставка налога на пользователей автодорог", 0, nullptr},
    {"C27", Number, nullptr, 0.01, "0.00%"},
    {"A28", Text, "Sрекл.", 0, nullptr},
    {"B28", Text, "ставка налога на рекламу", 0, nullptr},
    {"C28", Number, nullptr, 0.05, "0.00%"},
    {"A29", Text, "Sим-во", 0, nullptr},
    {"B29", Text, "ставка налога на имущество предприятий", 0, nullptr},
    {"C29", Number, nullptr, 0.02, "0.00%"},
    {"A30", Text, "Sесн", 0, nullptr},
    {"B30", Text, "ставка единого социального налога", 0, nullptr},
    {"C30", Number, nullptr, 0.356, "0.00%"},
    {"A31", Text, "Spv", 0, nullptr},
    {"B31", Text, "ставка налога с чистой прибыли", 0, nullptr},
    {"C31", Number, nullptr, 0, "0.00%"},
    {"A33", Text, "Показатель", 0, nullptr},
    {"B33", Text, "Наименование показателя", 0, nullptr},
    {"C33", Text, "Формула", 0, nullptr},
    {"D33", Text, "Расчет", 0, nullptr},
    {"A34", Text, "PV", 0, nullptr},
    {"B34", Text, "чистая прибыль", 0, nullptr},
    {"C34", Text, "PV=P-Npv", 0, nullptr},
    {"D34", Formula, "=D40-D9", 0, "#,##0.00"},
    {"A35", Text, "V1", 0, nullptr},
    {"B35", Text, "выручка без НсП", 0, nullptr},
    {"C35", Text, "V1=V-Nнсп", 0, nullptr},
    {"D35", Formula, "='Дано'!C5-'Расчет'!D12", 0, "#,##0.00"},
    {"A36", Text, "V2", 0, nullptr},
    {"B36", Text, "выручка без НДС(начисленного)", 0, nullptr},
    {"C36", Text, "V2=V1-Nнндс", 0, nullptr},
    {"D36", Formula, "=D35-D13", 0, "#,##0.00"},
    {"A37", Text, "V3", 0, nullptr},
    {"B37", Text, "выручка без акцизов", 0, nullptr},
    {"C37", Text, "V3=V2-Nакциз", 0, nullptr},
    {"D37", Formula, "=D36-D16", 0, "#,##0.00"},
    {"A38", Text, "FR", 0, nullptr},
    {"B38", Text, "финансовый результат", 0, nullptr},
    {"C38", Text, "FR=V2-C-Nfr", 0, nullptr},
    {"D38", Formula, "=D36-D39-D8", 0, "#,##0.00"},
    {"A39", Text, "C", 0, nullptr},
    {"B39", Text, "себестоимость", 0, nullptr},
    {"C39", Text, "С=M+T+F+Nc", 0, nullptr},
    {"D39", Formula, "=D2+D3+D4+D7", 0, "#,##0.00"},
    {"A40", Text, "P", 0, nullptr},
    {"B40", Text, "прибыль", 0, nullptr},
    {"C40", Text, "P=FR-FR*Sннп/100%", 0, nullptr},
    {"D40", Formula, "=D38-((D38*C24)/100%)", 0, "#,##0.00"},
    {"A41", Text, "N", 0, nullptr},
    {"B41", Text, "валовые налоговые отчисления", 0, nullptr},
    {"C41", Text, "N=Nнсп+NБндс+Nc+Nfr+Nр(ннп)+Npv", 0, nullptr},
    {"D41", Formula, "=D12+D15+D7+D8+D11+D9", 0, "#,##0.00"},
    {"A42", Text, "R", 0, nullptr},
    {"B42", Text, "уровень рентабельности", 0, nullptr},
    {"C42", Text, "R=PV/V", 0, nullptr},
    {"D42", Formula, "='Расчет'!D34/'Дано'!C5", 0, "#,##0.00"},
    {"A43", Text, "E1", 0, nullptr},
    {"B43", Text, "эластичность налога на прибыль (при повы-", 0, nullptr},
    {"C43", Text, "E=(dN/N0)/(-dPV/PV0)", 0, nullptr},
    {"D43", Formula, "=(B55/C24)/(-D46/D34)", 0, "#,##0.00"},
    {"B44", Text, "шении ставки)", 0, nullptr},
    {"C44", Text, "(dN-величина, на кот. изменилась S налога; N0-базовая ставка)", 0, nullptr},
    {"A45", Text, "P1'", 0, nullptr},
    {"B45", Text, "прибыль (налог на прибыль - повышение)", 0, nullptr},
    {"C45", Text, "P1'=FR-FR*Sннп/100%", 0, nullptr},
    {"D45", Formula, "=D38-((D38*(C24+B55))/100%)", 0, "#,##0.00"},
    {"A46", Text, "dP1", 0, nullptr},
    {"B46", Text, "изменение P", 0, nullptr},
    {"C46", Text, "dP1=P-P1'", 0, nullptr},
    {"D46", Formula, "=D40-D45", 0, "#,##0.00"},
    {"A47", Text, "E2", 0, nullptr},
    {"B47", Text, "эластичность налога на прибыль(при пони-", 0, nullptr},
    {"C47", Text, "E=(dN/N0)/(-dPV/PV0)", 0, nullptr},
    {"D47", Formula, "=(C55/C24)/(-D50/D34)", 0, "#,##0.00"},
    {"B48", Text, "жении ставки)", 0, nullptr},
    {"C48", Text, "(dN-величина, на кот. изменилась S налога; N0-базовая ставка)", 0, nullptr},
    {"A49", Text, "P2'", 0, nullptr},
    {"B49", Text, "прибыль (налог на прибыль - понижение)", 0, nullptr},
    {"C49", Text, "P2'=FR-FR*Sннп/100%", 0, nullptr},
    {"D49", Formula, "=D38-((D38*(C24-C55))/100%)", 0, "#,##0.00"},
    {"A50", Text, "dP2", 0, nullptr},
    {"B50", Text, "изменение P", 0, nullptr},
    {"C50", Text, "dP2=P-P2'", 0, nullptr},
    {"D50", Formula, "=D40-D49", 0, "0.00"},
    {"B54", Text, "Повышение ставки налога на прибыль", 0, nullptr},
    {"C54", Text, "Понижение ставки налога на прибыль", 0, nullptr},
    {"B55", Number, nullptr, 0.05, "0.00%"},
    {"C55", Number, nullptr, 0.05, "0.00%"},
};

// One column's width in characters, with the column given by its letters.
struct Width
{
    const char *column;
    double characters;
};

// Only the listed columns get a width entry in their sheet's layout.
constexpr Width ResultWidths[] = {{"A", 17.14}, {"B", 46.57}, {"C", 51.43}, {"D", 17.14}};
constexpr Width GivenWidths[] = {{"A", 62.43}, {"B", 49.71}, {"C", 17.14}, {"F", 18.43}};
constexpr Width CalculationWidths[] = {{"A", 19.57}, {"B", 70.43}, {"C", 73.86}, {"D", 23.14},
                                       {"E", 14.29}, {"F", 9.86},  {"J", 4.29}};

// The heading rows, set in bold.
constexpr int ResultHeadings[] = {1, 6};
// Row numbers as the cell names write them; every cell in a listed row is set bold, for example
// A22 "Ставка налога". The results sheet uses ResultHeadings, and the givens sheet is given none.
constexpr int CalculationHeadings[] = {1, 6, 22, 33, 54};

// A text box's text and the range of cells it covers on its sheet.
struct Box
{
    const char *text;
    const char *cells;
};

// fill appends the boxes to the sheet layout in the order they are listed.
constexpr Box ResultBoxes[] = {{"Результатные показатели\nфирмы/предприятия", "C5:C7"}};
constexpr Box GivenBoxes[] = {
    {"Входные параметры фирмы/предприятия", "A10:A12"},
    {"Введите числовые значения входных параметров фирмы/предприятия", "B10:C13"},
};
// The last two boxes sit under B55 and C55, the rise and the fall of the profit-tax rate used by
// D43 to D50. With both at 0.05 and the rate in C24 at 0.3, D46 = 0.05 x D38 and D34 = 0.7 x D38.
// So D43 = (0.05 / 0.3) / (-0.05 / 0.7) = -2.33, and D47 = +2.33 because D50 = -0.05 x D38.
constexpr Box CalculationBoxes[] = {
    {"Введите сумму затрат на рекламу", "E14:F16"},
    {"Введите ставку налога", "D21:E23"},
    {"Введите процент, на который повысится ставка НнП", "B56:B59"},
    {"Введите процент, на который понизится ставка НнП", "C56:C59"},
};

// Turns an A1-style name such as "D41" into a row and column position.
CellPos at(const char *name)
{
    return parseCellName(QString::fromUtf8(name)).value();
}

int column(const char *name)
{
    // A column letter alone does not parse as a cell, so row "1" is appended and only the column
    // is kept: "K" is parsed as "K1".
    return parseCellName(QString::fromUtf8(name) + u'1').value().col;
}

// Fills one sheet: first the layout (widths, text boxes, print area), then each entry in table
// order. Entries are written independently of each other, so a formula may refer to a cell that a
// later entry fills; for example, D2 of the calculation reads D3.
void fill(Workbook &book, int sheet, std::span<const FilledCell> entries, std::span<const Width> widths,
          std::span<const int> headings, std::span<const Box> boxes, const char *printArea)
{
    SheetLayout &layout = book.layout(sheet);
    // The column letters are turned into column indexes for the layout's width map.
    for (const Width &w : widths)
        layout.columnWidths.insert(column(w.column), w.characters);
    // Each box keeps its text together with its parsed cell range.
    for (const Box &b : boxes)
        layout.textBoxes.append({QString::fromUtf8(b.text), parseRangeName(QString::fromUtf8(b.cells)).value()});
    // printArea is one range such as "A1:N71", and it replaces whatever print area the layout held
    // before.
    layout.printArea = parseRangeName(QString::fromUtf8(printArea)).value();
    for (const FilledCell &e : entries) {
        const CellPos pos = at(e.cell);
        // The entry's position on the sheet being filled; references to other sheets appear only
        // inside formula texts.
        const CellRef ref{sheet, pos.row, pos.col};
        CellStyle style;
        // An entry without a format code leaves the style's format empty.
        style.format = e.format ? QString::fromUtf8(e.format) : QString();
        // pos.row + 1 is compared with the heading numbers, which count from 1 as cell names do.
        // A6 therefore has pos.row 5 and is set bold for heading 6.
        for (int row : headings)
            style.bold = style.bold || row == pos.row + 1;
        // Only cells that differ from the default style are given a style, so plain text cells
        // carry no style entry.
        if (style != CellStyle())
            book.setStyle(ref, style);
        // Each entry makes exactly one call, setText, setNumber or setFormula, chosen by its kind.
        switch (e.kind) {
        case Text:
            book.setText(ref, QString::fromUtf8(e.text));
            break;
        case Number:
            book.setNumber(ref, e.number);
            break;
        case Formula:
            // The formula text is passed with its leading "=".
            book.setFormula(ref, QString::fromUtf8(e.text));
            break;
        }
    }
}

} // namespace

// The sheets are added in the order results, givens, calculation. The index returned by each
// addSheet call is what fill and the later calls use.
Workbook makePlanningWorkbook()
{
    Workbook book;
    const int results = book.addSheet(QString::fromUtf8(SheetResults));
    const int givens = book.addSheet(QString::fromUtf8(SheetGivens));
    const int calculation = book.addSheet(QString::fromUtf8(SheetCalculation));
    // On the results sheet, D2 divides D3 by the quarterly revenue in C5 of the givens, while D3
    // and D4 copy D41 and D34 of the calculation. With the given inputs D41 comes to about
    // 3,055,742.80, so D2 shows 3,055,742.80 / 7,500,000 = 40.74%.
    fill(book, results, Results, ResultWidths, ResultHeadings, ResultBoxes, "A1:E10");
    // The givens sheet has no heading rows. Its formulas read column C, so changing a value only
    // in column B changes no result.
    fill(book, givens, Givens, GivenWidths, {}, GivenBoxes, "A1:F13");
    // Traced with the given inputs: D3 = 128 x 8000 = 1,024,000; D2 and D4 = 1,024,000 / 0.6 x 0.2
    // = 341,333.33; D12 = 7,500,000 x 0.05 / 1.05 = 357,142.86; D35 = 7,142,857.14; D13 = D35 x
    // 0.2 / 1.2 = 1,190,476.19; D36 = 5,952,380.95; D38 = 3,813,319.81; D40 = D34 = 2,669,323.87.
    // In a formula "100%" is 1, so "/100%" leaves a product unchanged.
    fill(book, calculation, Calculation, CalculationWidths, CalculationHeadings, CalculationBoxes, "A1:N71");
    // Column K is hidden only on the calculation sheet; column() turns the letter into its index.
    book.layout(calculation).hiddenColumns.insert(column("K"));
    // The calculation sheet, the last one added, is made the active sheet.
    book.setActiveSheet(calculation);
    return book;
}

} // namespace tarvo::planning
