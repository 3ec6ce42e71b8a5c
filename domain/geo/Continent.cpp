#include "domain/geo/Continent.h"

#include "domain/support/RawValueTable.h"

#include <QHash>
#include <QStringList>

namespace sitemere::continent {

namespace {

struct Names {
    Continent continent;
    const char* raw;
    const char* title;
};

constexpr Names names[] = {
    {Continent::africa, "africa", "Africa"},
    {Continent::antarctica, "antarctica", "Antarctica"},
    {Continent::asia, "asia", "Asia"},
    {Continent::europe, "europe", "Europe"},
    {Continent::northAmerica, "northAmerica", "North America"},
    {Continent::oceania, "oceania", "Oceania"},
    {Continent::southAmerica, "southAmerica", "South America"},
};
static_assert(std::size(names) == allCases.size() && rawvalues::inDeclarationOrder(names, &Names::continent));

// One row per continent, in the order the table is built.
struct Row {
    Continent continent;
    const char* codes;
};

constexpr Row rows[] = {
    {Continent::africa, "DZ AO BJ BW BF BI CV CM CF TD KM CG CD CI DJ EG GQ ER SZ ET GA GM GH GN GW KE LS LR LY MG "
                        "MW ML MR MU YT MA MZ NA NE NG RE RW SH ST SN SC SL SO ZA SS SD TZ TG TN UG EH ZM ZW"},
    {Continent::asia, "AF AM AZ BH BD BT BN KH CN CY GE HK IN ID IR IQ IL JP JO KZ KW KG LA LB MO MY MV MN MM NP KP "
                      "OM PK PS PH QA SA SG KR LK SY TW TJ TH TL TR TM AE UZ VN YE IO"},
    {Continent::europe, "AL AD AT BY BE BA BG HR CZ DK EE FO FI FR DE GI GR GG HU IS IE IM IT JE XK LV LI LT LU MT "
                        "MD MC ME NL MK NO PL PT RO RU SM RS SK SI ES SJ SE CH UA GB VA AX"},
    {Continent::northAmerica, "AI AG AW BS BB BZ BM BQ VG CA KY CR CU CW DM DO SV GL GD GP GT HT HN JM MQ MX MS NI "
                              "PA PR BL KN LC MF PM VC SX TT TC US VI UM"},
    {Continent::southAmerica, "AR BO BR CL CO EC FK GF GY PY PE SR UY VE"},
    {Continent::oceania, "AS AU CK FJ PF GU KI MH FM NR NC NZ NU NF MP PW PG PN WS SB TK TO TV VU WF"},
    {Continent::antarctica, "AQ TF GS HM BV"},
};

const QHash<QString, Continent>& table() {
    // Built once; a function-local static is safe against concurrent first use.
    static const QHash<QString, Continent> built = [] {
        QHash<QString, Continent> codes;
        for (const Row& row : rows) {
            const QStringList parts = QString::fromLatin1(row.codes).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (const QString& code : parts)
                codes.insert(code, row.continent);
        }
        return codes;
    }();
    return built;
}

} // namespace

QString rawValue(Continent c) {
    return rawvalues::rawValue(names, c);
}
QString title(Continent c) {
    return rawvalues::title(names, c);
}

std::optional<Continent> fromRawValue(const QString& raw) {
    return rawvalues::fromRawValue<Continent>(names, raw);
}

std::optional<Continent> ofCountry(const QString& code) {
    const auto& codes = table();
    const auto it = codes.constFind(code.toUpper());
    if (it == codes.constEnd())
        return std::nullopt;
    return *it;
}

} // namespace sitemere::continent
